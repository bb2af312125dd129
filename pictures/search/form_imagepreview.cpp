#include "pictures/search/form_imagepreview.h"

#include "pictures/formats/resample.h"
#include "pictures/screen_picture.h"
#include "pictures/search/form_disclaimer.h"
#include "platform/system/settings_store.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmark {

namespace {

constexpr char section[] = "Settings";
constexpr char agreementsSetting[] = "DisclaimerAgreementCount";
constexpr int enoughAgreements = 10;
constexpr QSize smallestSize(200, 50);

} // namespace

TfrmImagePreview::TfrmImagePreview(const TBriskJpegImage& picture, SettingsStore& settings, QWidget& mainWindow)
    : QDialog(&mainWindow, Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_settings(settings)
{
    setObjectName("frmImagePreview");
    setWindowTitle(QString("Preview Image %1 x %2 pixels").arg(picture.size().width()).arg(picture.size().height()));

    auto* use = new QPushButton("&Use Picture");
    use->setObjectName("btnUsePicture");
    use->setCursor(Qt::PointingHandCursor);
    connect(use, &QPushButton::clicked, this, guarded([this] { done(userAgrees() ? Accepted : Rejected); }));
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(use);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(line);

    const QSize room = (mainWindow.size() - QSize(0, layout->sizeHint().height())).expandedTo(smallestSize);
    auto* image = new QLabel;
    image->setObjectName("imgPreviewImage");
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(screenPicture(picture.bitmap(room * mainWindow.devicePixelRatio()), room));
    layout->addWidget(image, 1);
    setFixedSize(layout->sizeHint().expandedTo(smallestSize));
}

bool TfrmImagePreview::userAgrees()
{
    const int agreements = m_settings.readInteger(section, agreementsSetting, 0);
    if (agreements >= enoughAgreements)
        return true;
    TfrmDisclaimer disclaimer(this);
    if (prompt::run(disclaimer) != Accepted)
        return false;
    m_settings.writeInteger(section, agreementsSetting, agreements + 1);
    return true;
}

} // namespace velmark
