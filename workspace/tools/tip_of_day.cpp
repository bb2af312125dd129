#include "workspace/tools/tip_of_day.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/settings_store.h"
#include "platform/ui/prompt.h"
#include "workspace/tools/form_tip_of_day.h"

#include <QFile>
#include <QTimer>

namespace velmark {

namespace {

constexpr char section[] = "Settings";
constexpr char showKey[] = "ShowTipOfDay";
constexpr char lastTipKey[] = "LastTipNo";
constexpr std::chrono::milliseconds startUpDelay{400};

} // namespace

void showTipOfTheDay(SettingsStore& settings, QWidget* window)
{
    const QString path = folders::program() + "/tips.txt";
    TfrmTipOfDay dialog(QFile::exists(path) ? files::readLines(path) : QStringList(),
                        settings.readBool(section, showKey, true), window);
    dialog.setCurrentTipNo(qint64(settings.readInteger(section, lastTipKey, -1)) + 1);
    prompt::run(dialog);
    settings.writeBool(section, showKey, dialog.showsAtStartUp());
    settings.writeInteger(section, lastTipKey, dialog.CurrentTipNo());
}

void scheduleTipOfTheDay(SettingsStore& settings, QWidget* window)
{
    if (!settings.readBool(section, showKey, true))
        return;
    auto* timer = new QTimer(window);
    timer->setObjectName("tmrTipDisplay");
    timer->setSingleShot(true);
    timer->callOnTimeout(window, guarded([&settings, window] { showTipOfTheDay(settings, window); }));
    timer->start(startUpDelay);
}

} // namespace velmark
