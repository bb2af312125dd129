#include "workspace/tools/form_about.h"

#include "platform/system/folders.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/tools/about_box.h"
#include "workspace/window/artwork.h"

#include <QBoxLayout>
#include <QDate>
#include <QUrl>

namespace velmark {

namespace {

QLabel* link(const char* name, const QString& text, const QString& host)
{
    const QString address = "https://" + host;
    auto* result = new QLabel(QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text));
    result->setObjectName(name);
    result->setToolTip(address);
    result->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(result, &QLabel::linkActivated, result, [address] { prompt::open(QUrl(address)); });
    return result;
}

} // namespace

TfrmAbout::TfrmAbout(const TBriskOrbAboutBox& about, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(about.ApplicationName);

    auto* icon = new QLabel;
    icon->setObjectName("imgApplication");
    icon->setPixmap(artwork::applicationIcon().pixmap(48));
    QLabel* title = paragraph(about.ApplicationNameWithVersion + " v" + getVersionString(), "lblTitle");
    setBold(*title);
    QLabel* address = paragraph(about.DealerAddress.join('\n'), "lblAddress");
    address->setIndent(16);
    QLabel* warning = paragraph("Warning: this program is protected by copyright law. It may be copied and "
                                "passed on only as its licence allows.",
                                "lblWarning");
    warning->setMinimumWidth(fontMetrics().averageCharWidth() * 55);
    QPushButton* ok = pushButton("btnOK", "OK", [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(10);
    auto* heading = new QHBoxLayout;
    layout->addLayout(heading);
    heading->addWidget(icon);
    heading->addWidget(title, 1);
    layout->addWidget(
        paragraph(QString("Copyright © %1 Brisklane Limited").arg(QDate::currentDate().year()), "lblCopyright"));
    layout->addWidget(paragraph("For technical support, contact:", "lblContact"));
    layout->addWidget(address);
    auto* links = new QHBoxLayout;
    layout->addLayout(links);
    links->addWidget(link("lblSupport", "Contact Support", about.SupportHost));
    links->addWidget(link("lblWebsite", "Visit Website", about.WebSiteHost));
    links->addStretch();
    layout->addWidget(warning);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    buttons->addWidget(pushButton("btnInfo", "&System Info...", [this] { showSystemInformation(); }));
    buttons->addWidget(ok);
    ok->setDefault(true);
    ok->setFocus();
}

void TfrmAbout::showSystemInformation()
{
    if (const QString program = getMSInfoPath(); !program.isEmpty())
        prompt::open(QUrl::fromLocalFile(folders::fromStoredPath(program)));
    reject();
}

} // namespace velmark
