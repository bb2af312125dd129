#include "workspace/window/window_state.h"

#include "platform/system/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmark {

namespace {

constexpr char section[] = "Settings";
enum StoredState { Normal, Minimised, Maximised };

} // namespace

void restoreWindowState(QWidget& window, const SettingsStore& store)
{
    window.resize(QSize(1280, 760).boundedTo(window.screen()->availableSize() * 0.95));
    if (!store.readBool(section, "RememberLastPosition", false))
        return;

    const QRect place(store.readInteger(section, "LastPosition_Left", window.x()),
                      store.readInteger(section, "LastPosition_Top", window.y()),
                      store.readInteger(section, "LastPosition_Width", window.width()),
                      store.readInteger(section, "LastPosition_Height", window.height()));
    window.resize(place.size());
    if (QGuiApplication::screenAt(place.center()))
        window.move(place.topLeft());
    if (store.readInteger(section, "WindowState", Normal) == Maximised)
        window.setWindowState(Qt::WindowMaximized);
}

void saveWindowState(const QWidget& window, SettingsStore& store)
{
    SettingsStore::Entries entries;
    const auto put = [&](const QString& key, int value) { entries.append({key, QString::number(value)}); };
    put("RememberLastPosition", store.readBool(section, "RememberLastPosition", true));
    put("RememberLastColumns", true);
    put("WindowState", window.isMaximized() ? Maximised : (window.isMinimized() ? Minimised : Normal));
    if (!window.isMaximized()) {
        put("LastPosition_Left", window.x());
        put("LastPosition_Top", window.y());
        put("LastPosition_Height", window.height());
        put("LastPosition_Width", window.width());
    }
    store.writeEntries(section, entries);
}

} // namespace velmark
