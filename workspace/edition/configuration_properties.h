#pragma once

class QWidget;

namespace velmark {

class AppContext;

/// Fills in the properties that have only one possible value and asks for the rest. False when some stay missing.
bool CheckConfigurationProperties(AppContext& context, QWidget* parent);
/// Shows the property editor and saves on OK. False when the user cancels.
bool EditConfigurationProperties(AppContext& context, QWidget* parent);

} // namespace velmark
