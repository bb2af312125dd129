#pragma once

#include <QDialogButtonBox>
#include <QPushButton>

#include <functional>

namespace velmark {

/// A button of the dialog whose handler may throw. Enter does not press it unless it is made the default.
QPushButton* pushButton(const char* name, const QString& text, QDialog& dialog, std::function<void()> handler);
/// "btnOK" and "btnCancel", which accept and reject the dialog.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

} // namespace velmark
