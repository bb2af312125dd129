#include "build_settings.h"
#include "platform/system/memory.h"
#include "platform/system/switches.h"
#include "platform/ui/application_style.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/form_main.h"
#include "workspace/window/artwork.h"

#include <QApplication>
#include <QSessionManager>

using namespace velmark;

int main(int argc, char** argv)
{
    keepLargeBlocksAtHand();
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Velmark");
    QApplication::setApplicationVersion(build::version);
    QApplication::setStyle(new ApplicationStyle);
    QApplication::setWindowIcon(artwork::applicationIcon());
    switches::setArguments(QApplication::arguments().mid(1));

    int status = EXIT_FAILURE;
    runGuarded([&] {
        const std::unique_ptr<AppContext> context = AppContext::create(build::configKey);
        if (!context)
            return;
        TfrmMain frmMain(*context);
        QObject::connect(&frmMain, &TfrmMain::terminated, [] { QApplication::exit(EXIT_FAILURE); });
        // Logging off does not close the windows, so it would not ask about pending changes.
        QObject::connect(&application, &QApplication::commitDataRequest, &frmMain, [&](QSessionManager& manager) {
            if (manager.allowsInteraction() && !frmMain.close())
                manager.cancel();
        });
        if (frmMain.start())
            status = QApplication::exec();
    });
    return status;
}
