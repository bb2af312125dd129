#include "workspace/tools/about_box.h"

#include "platform/system/settings_store.h"
#include "platform/ui/prompt.h"
#include "workspace/tools/form_about.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace velmark {

namespace {
constexpr char section[] = "About";
}

TBriskOrbAboutBox::TBriskOrbAboutBox(const SettingsStore& settings)
    : WebSiteHost(settings.readString(section, "WebSite", "www.brisklane.example"))
    , SupportHost(settings.readString(section, "SupportSite", "support.brisklane.example"))
{
    for (int line = 1; line <= 4; ++line) {
        if (const QString text = settings.readString(section, QString("AddressLine%1").arg(line)); !text.isEmpty())
            DealerAddress.append(text);
    }
    if (DealerAddress.isEmpty())
        DealerAddress.append("The dealer who installed " + ApplicationName);
}

void TBriskOrbAboutBox::Show(QWidget* parent) const
{
    TfrmAbout dialog(*this, parent);
    prompt::run(dialog);
}

QString getVersionString()
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (version.isNull())
        return {};
    return QString("%1.%2.%3 Build %4")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion())
        .arg(version.segmentAt(3));
}

QString getMSInfoPath()
{
    return RegistryKey(RegistryRoot::LocalMachine, R"(Software\Microsoft\Shared Tools\MSInfo)")
        .value("Path")
        .toString();
}

} // namespace velmark
