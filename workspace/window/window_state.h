#pragma once

class QWidget;

namespace velmark {

class SettingsStore;

/// Gives the window the place and size that it had last time, when they are remembered and still on a screen.
void restoreWindowState(QWidget& window, const SettingsStore& store);
void saveWindowState(const QWidget& window, SettingsStore& store);

} // namespace velmark
