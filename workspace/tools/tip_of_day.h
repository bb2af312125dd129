#pragma once

class QWidget;

namespace velmark {

class SettingsStore;

/// Shows the tip after the one that was shown last.
void showTipOfTheDay(SettingsStore& settings, QWidget* window);
/// Does so a moment from now, unless the user has switched that off or the window is gone by then.
void scheduleTipOfTheDay(SettingsStore& settings, QWidget* window);

} // namespace velmark
