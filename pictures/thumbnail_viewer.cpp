#include "pictures/thumbnail_viewer.h"

#include "pictures/formats/image_decoding.h"

#include <QPainter>

namespace velmark {

namespace {
constexpr int padding = 5;
}

ThumbnailViewer::ThumbnailViewer(QSize itemSize, QWidget* parent)
    : QListWidget(parent)
    , m_itemSize(itemSize)
{
    setViewMode(IconMode);
    setMovement(Static);
    setResizeMode(Adjust);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideLeft);
    setGridSize(itemSize + QSize(padding, padding));
    setIconSize(itemSize - QSize(2 * padding, 2 * padding + fontMetrics().height()));
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QListWidgetItem& ThumbnailViewer::addPicture(const QImage& picture, const QString& caption, const QString& hint)
{
    // Centred on a canvas of the full box, so that the captions line up whatever the pictures' shapes.
    QPixmap canvas(pictureBox());
    canvas.setDevicePixelRatio(devicePixelRatio());
    canvas.fill(Qt::transparent);
    QRect target({}, fittedSize(picture.size(), iconSize()));
    target.moveCenter(QRect({}, iconSize()).center());
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();

    auto* item = new QListWidgetItem(canvas, caption, this);
    item->setSizeHint(m_itemSize);
    item->setToolTip("<nobr>" + hint.toHtmlEscaped() + "</nobr>");
    return *item;
}

QListWidgetItem* ThumbnailViewer::selectedItem() const
{
    return currentItem() && currentItem()->isSelected() ? currentItem() : selectedItems().value(0);
}

void ThumbnailViewer::clearViewer()
{
    clear();
    scrollToTop();
}

} // namespace velmark
