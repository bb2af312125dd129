#include "pictures/item_picture_box.h"

#include "pictures/formats/resample.h"
#include "pictures/screen_picture.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace velmark {

namespace {
constexpr QSize previewBox(190, 200);
}

ItemPictureBox::ItemPictureBox(QWidget* parent)
    : QGroupBox("Item Picture:", parent)
    , m_picture(new QLabel)
    , m_noPicture(new QLabel("No Image - Click to Assign one"))
{
    m_picture->setObjectName("imgProduct");
    m_picture->setMinimumWidth(previewBox.width());
    m_picture->setFixedHeight(previewBox.height());
    m_noPicture->setObjectName("lblNoPicture");
    m_noPicture->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QLabel* label : {m_picture, m_noPicture}) {
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        layout->addWidget(label, 0, 0);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool ItemPictureBox::LoadImagePreview(const QByteArray& data)
{
    clear();
    const QSize pixels = previewBox * devicePixelRatio();
    const std::optional<QImage> fitted = FitImageStreamToBox(data, pixels.width(), pixels.height());
    if (fitted)
        m_picture->setPixmap(screenPicture(*fitted, previewBox));
    return fitted.has_value();
}

void ItemPictureBox::showNoPicture()
{
    m_picture->clear();
    m_noPicture->show();
}

void ItemPictureBox::clear()
{
    m_picture->clear();
    m_noPicture->hide();
}

void ItemPictureBox::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // Else the release goes elsewhere.
}

void ItemPictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_picture->geometry().contains(event->position().toPoint()))
        emit pictureClicked();
}

} // namespace velmark
