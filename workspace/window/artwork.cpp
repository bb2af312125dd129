#include "workspace/window/artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace velmark::artwork {

namespace {

const QColor navy(0x1d, 0x3f, 0x6e);
const QColor blue(0x2f, 0x78, 0xc4);
const QColor green(0x2e, 0x9e, 0x4f);
const QColor red(0xd2, 0x3b, 0x34);
constexpr int canvas = 24;

QPen stroke(const QColor& colour, qreal width)
{
    return {colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

/// Draws on a canvas of 24 by 24 units, in each size that the desktop may ask for.
template <typename Draw>
QIcon iconOf(Draw draw)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(qreal(size) / canvas, qreal(size) / canvas);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

/// A price tag with a V on it.
void drawEmblem(QPainter& painter, const QColor& tag, const QColor& mark)
{
    painter.setPen(stroke(tag, 2));
    painter.setBrush(tag);
    painter.drawPolygon(QPolygonF({{12, 2}, {20, 8}, {20, 22}, {4, 22}, {4, 8}}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawEllipse(QPointF(12, 6.5), 1.4, 1.4);
    painter.setPen(stroke(mark, 2.4));
    painter.drawPolyline(QPolygonF({{8, 11.5}, {12, 19}, {16, 11.5}}));
}

void drawFunnel(QPainter& painter)
{
    painter.setPen(stroke(blue, 1.5));
    painter.setBrush(blue.lighter(170));
    painter.drawPolygon(QPolygonF({{3, 4}, {21, 4}, {14, 12.5}, {14, 20.5}, {10, 18}, {10, 12.5}}));
}

void drawCross(QPainter& painter, const QRectF& box, qreal width)
{
    painter.setPen(stroke(red, width));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

void drawTool(QPainter& painter, Tool tool)
{
    switch (tool) {
    case Tool::Filter:
        return drawFunnel(painter);
    case Tool::RemoveFilter:
        drawFunnel(painter);
        return drawCross(painter, {16, 15, 6, 6}, 2);
    case Tool::Columns:
        painter.fillRect(QRectF(9, 4, 6, 16), blue.lighter(170));
        painter.setPen(stroke(blue, 1.5));
        painter.drawRoundedRect(QRectF(3, 4, 18, 16), 1.5, 1.5);
        return painter.drawLines(QList<QLineF>{{9, 4, 9, 20}, {15, 4, 15, 20}, {3, 8.5, 21, 8.5}});
    case Tool::Commit:
        painter.setPen(stroke(green, 3));
        return painter.drawPolyline(QPolygonF({{4, 13}, {9.5, 18.5}, {20, 6}}));
    case Tool::Discard:
        return drawCross(painter, {6, 6, 12, 12}, 3);
    case Tool::Refresh:
        painter.setPen(stroke(blue, 2.4));
        painter.drawArc(QRectF(4.5, 4.5, 15, 15), 40 * 16, 290 * 16);
        return painter.drawPolyline(QPolygonF({{19.5, 3.5}, {19.5, 9}, {14, 9}}));
    }
}

} // namespace

QIcon applicationIcon()
{
    return iconOf([](QPainter& painter) { drawEmblem(painter, blue, Qt::white); });
}

QIcon icon(Tool tool)
{
    return iconOf([tool](QPainter& painter) { drawTool(painter, tool); });
}

QPixmap splash(qreal devicePixelRatio)
{
    const QRect area(0, 0, 440, 200);
    QPixmap pixmap(area.size() * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setStops({{0, navy}, {1, blue}});
    painter.fillRect(area, background);

    QFont font = painter.font();
    painter.setPen(Qt::white);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QPoint(163, 132), "Your web store's product data");
    font.setPixelSize(46);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QPoint(160, 106), "Velmark");

    painter.translate(36, 46);
    painter.scale(4.5, 4.5);
    drawEmblem(painter, Qt::white, navy);
    painter.end();
    return pixmap;
}

} // namespace velmark::artwork
