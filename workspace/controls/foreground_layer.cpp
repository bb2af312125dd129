#include "workspace/controls/foreground_layer.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace velmark {

namespace {

/// The brush of the text of a cell that is not selected, as the styles choose it.
QBrush brushOf(const QStyleOptionViewItem& option)
{
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return option.palette.brush(group, QPalette::Text);
}

} // namespace

bool ForegroundLayer::keeps(const QFont& font)
{
    // Drawn into an image, as Windows draws ClearType into one too.
    QImage probe(QFontMetrics(font).size(0, "W") + QSize(4, 4), QImage::Format_RGB32);
    probe.fill(Qt::white);
    {
        QPainter painter(&probe);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(probe.rect(), Qt::AlignCenter, "W");
    }
    for (int y = 0; y < probe.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x]))
                return false;
        }
    }
    return true;
}

void ForegroundLayer::beginPaint(const QSize& viewport, qreal devicePixelRatio)
{
    if (devicePixelRatio != std::round(devicePixelRatio))
        return;
    if (viewport != m_viewport || devicePixelRatio != m_ratio) {
        release();
        m_viewport = viewport;
        m_ratio = devicePixelRatio;
    }
    m_painting = true;
}

void ForegroundLayer::endPaint()
{
    m_painter.reset();
    m_painting = false;
}

void ForegroundLayer::clear()
{
    for (Band& band : m_bands)
        band.row = -1;
}

void ForegroundLayer::release()
{
    m_painter.reset();
    m_image = QImage();
    m_bands.clear();
    m_bandHeight = 0;
}

/// Makes room for a screenful of rows of this height, and one more for a row that shows only in part.
void ForegroundLayer::arrange(int rowHeight)
{
    release();
    m_bandHeight = rowHeight;
    m_bands.resize(m_viewport.height() / rowHeight + 2);
    m_image = QImage(QSize(m_viewport.width(), int(m_bands.size()) * rowHeight) * m_ratio,
                     QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(m_ratio);
    m_image.fill(Qt::transparent);
}

ForegroundLayer::Band& ForegroundLayer::bandOf(int row)
{
    const std::size_t slot = std::size_t(row) % m_bands.size();
    Band& band = m_bands[slot];
    if (band.row != row) {
        band.row = row;
        for (Cell& cell : band.cells)
            cell.kept = false;
        if (std::exchange(band.drawn, false)) {
            const int top = int(slot) * m_bandHeight * int(m_ratio);
            const int height = m_bandHeight * int(m_ratio);
            std::memset(m_image.scanLine(top), 0, std::size_t(m_image.bytesPerLine()) * std::size_t(height));
        }
    }
    return band;
}

QPainter& ForegroundLayer::layerPainter()
{
    if (!m_painter)
        m_painter.emplace(&m_image);
    return *m_painter;
}

bool ForegroundLayer::Cell::drawsLike(const QStyleOptionViewItem& option, const QBrush& textBrush) const
{
    return kept && left == option.rect.left() && size == option.rect.size() && state == option.state
           && features == option.features && alignment == option.displayAlignment && elideMode == option.textElideMode
           && direction == option.direction && text == option.text && brush == textBrush && font == option.font;
}

void ForegroundLayer::paint(QPainter& painter, const QStyleOptionViewItem& option, int row, int column,
                            const Draw& draw)
{
    const QRect& rect = option.rect;
    if (rect.isEmpty())
        return;
    if (rect.height() > m_bandHeight)
        arrange(rect.height());
    const int slot = int(std::size_t(row) % m_bands.size());
    Band& band = bandOf(row);
    if (band.cells.size() <= std::size_t(column))
        band.cells.resize(std::size_t(column) + 1);
    Cell& cell = band.cells[std::size_t(column)];
    const QBrush brush = brushOf(option);
    const int bandTop = slot * m_bandHeight;
    const QRect inLayer = rect.translated(0, bandTop - rect.top());

    if (!cell.drawsLike(option, brush)) {
        QPainter& layer = layerPainter();
        if (band.drawn) {
            // Another column that was drawn here has moved away.
            for (Cell& other : band.cells) {
                if (other.kept && other.left <= rect.right() && rect.left() < other.left + other.size.width())
                    other.kept = false;
            }
            layer.setCompositionMode(QPainter::CompositionMode_Source);
            layer.fillRect(inLayer, Qt::transparent);
            layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        cell = {true,
                !option.text.isEmpty(),
                rect.left(),
                rect.size(),
                option.text,
                option.font,
                brush,
                option.state,
                option.displayAlignment,
                option.textElideMode,
                option.features,
                option.direction};
        if (cell.inked) {
            QStyleOptionViewItem foreground = option;
            foreground.rect = inLayer;
            foreground.backgroundBrush = Qt::NoBrush;
            draw(layer, foreground);
            band.drawn = true;
        }
    }
    if (!cell.inked)
        return;
    const QRect shown = rect & QRect(0, rect.top(), m_viewport.width(), rect.height());
    if (shown.isEmpty())
        return;
    const QRect source = shown.translated(0, bandTop - rect.top());
    painter.drawImage(
        QRectF(shown), m_image,
        QRectF(source.x() * m_ratio, source.y() * m_ratio, source.width() * m_ratio, source.height() * m_ratio));
}

} // namespace velmark
