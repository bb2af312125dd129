#include "workspace/tools/form_about.h"

#include "platform/system/folders.h"
#include "platform/ui/prompt.h"
#include "workspace/tools/about_box.h"
#include "workspace/window/artwork.h"
#include "workspace/window/dialog_buttons.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QUrl>

namespace velmark {

namespace {

QLabel* label(const char* name, const QString& text)
{
    auto* result = new QLabel(text);
    result->setObjectName(name);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    return result;
}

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
    QLabel* title = label("lblTitle", about.ApplicationName + " v" + getVersionString());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel* address = label("lblAddress", about.DealerAddress.join('\n'));
    address->setIndent(16);
    QLabel* warning = label("lblWarning", "Warning: this program is protected by copyright law. It may be copied and "
                                          "passed on only as its licence allows.");
    warning->setMinimumWidth(fontMetrics().averageCharWidth() * 55);
    QPushButton* ok = pushButton("btnOK", "OK", *this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(10);
    auto* heading = new QHBoxLayout;
    layout->addLayout(heading);
    heading->addWidget(icon);
    heading->addWidget(title, 1);
    layout->addWidget(
        label("lblCopyright", QString("Copyright © %1 Brisklane Limited").arg(QDate::currentDate().year())));
    layout->addWidget(label("lblContact", "For technical support, contact:"));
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
    buttons->addWidget(pushButton("btnInfo", "&System Info...", *this, [this] { showSystemInformation(); }));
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
