#include "workspace/controls/BriskXPThemeZebraGRID.h"

#include <QApplication>
#include <QHeaderView>

namespace velmark {

TBriskXPThemeZebraGRID::TBriskXPThemeZebraGRID(QWidget* parent)
    : TThemeDBGrid(parent)
{
    setItemDelegate(new ZebraDelegate(*this));
    m_keepsText = ForegroundLayer::keeps(font());
    // The table view would draw them with a pen, which costs more than all of the kept text; see drawGridLines().
    setGridStyle(Qt::NoPen);
}

void TBriskXPThemeZebraGRID::setZebra(bool on)
{
    m_zebra = on;
    if (!on)
        m_foregrounds.release();
    viewport()->update();
}

void TBriskXPThemeZebraGRID::setZebraColor(const QColor& colour)
{
    m_zebraColor = colour;
    viewport()->update();
}

void TBriskXPThemeZebraGRID::setZebraFontColor(const QColor& colour)
{
    m_zebraFontColor = colour;
    m_stripedFrom.reset();
    viewport()->update();
}

void TBriskXPThemeZebraGRID::setZebraColorStatics(bool on)
{
    m_colorStatics = on;
    viewport()->update();
}

void TBriskXPThemeZebraGRID::setZebraStaticCount(int count)
{
    m_staticCount = count;
    viewport()->update();
}

void TBriskXPThemeZebraGRID::colourCell(QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The stripes belong to the screen's rows, not to the records.
    if (m_zebra && (index.row() - rowAt(0)) % 2 != 0) {
        option.backgroundBrush = m_zebraColor;
        // The cells mostly come with the grid's own palette; this changes it once for them all.
        if (!m_stripedFrom || !option.palette.isCopyOf(*m_stripedFrom)) {
            m_stripedFrom = option.palette;
            m_striped = option.palette;
            m_striped.setColor(QPalette::Text, m_zebraFontColor);
        }
        option.palette = m_striped;
    }
    if (m_colorStatics && index.row() == currentIndex().row()
        && horizontalHeader()->visualIndex(index.column()) < m_staticCount)
        option.state |= QStyle::State_Selected;
}

void TBriskXPThemeZebraGRID::scrollContentsBy(int dx, int dy)
{
    if (!m_zebra || dy == 0)
        return TThemeDBGrid::scrollContentsBy(dx, dy);
    // Every row is painted anew, so moving the old pixels first would be wasted. A viewport that takes no updates does
    // not move them unless it must move an editor with them.
    const bool wasDisabled = viewport()->testAttribute(Qt::WA_UpdatesDisabled);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled);
    TThemeDBGrid::scrollContentsBy(dx, dy);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled);
    viewport()->update();
}

void TBriskXPThemeZebraGRID::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    TThemeDBGrid::currentChanged(current, previous);
    for (const int row : {previous.row(), current.row()}) {
        if (m_colorStatics && row >= 0)
            viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    }
}

ForegroundLayer* TBriskXPThemeZebraGRID::foregroundLayer()
{
    return m_foregrounds.isPainting() ? &m_foregrounds : nullptr;
}

void TBriskXPThemeZebraGRID::setKeepsText(bool on)
{
    m_mayKeepText = on;
    if (!on)
        m_foregrounds.release();
}

void TBriskXPThemeZebraGRID::paintEvent(QPaintEvent* event)
{
    if (m_zebra && m_keepsText && m_mayKeepText)
        m_foregrounds.beginPaint(viewport()->size(), viewport()->devicePixelRatio());
    TThemeDBGrid::paintEvent(event);
    m_foregrounds.endPaint();
    if (showGrid())
        drawGridLines();
}

/// The lines that the table view draws after the cells, in the same places and colour, as rectangles.
void TBriskXPThemeZebraGRID::drawGridLines()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QHeaderView& rows = *verticalHeader();
    const QHeaderView& columns = *horizontalHeader();
    // Below the last row and right of the last column there are none.
    const int right = std::min(viewport()->width(), columns.length() - columns.offset());
    const int bottom = std::min(viewport()->height(), rows.length() - rows.offset());
    if (right <= 0 || bottom <= 0)
        return;
    QPainter painter(viewport());
    const int lastRow = rows.visualIndexAt(bottom - 1);
    for (int visual = rows.visualIndexAt(0); visual >= 0 && visual <= lastRow; ++visual) {
        const int row = rows.logicalIndex(visual);
        if (!rows.isSectionHidden(row))
            painter.fillRect(0, rowViewportPosition(row) + rowHeight(row) - 1, right, 1, colour);
    }
    const int lastColumn = columns.visualIndexAt(right - 1);
    for (int visual = columns.visualIndexAt(0); visual >= 0 && visual <= lastColumn; ++visual) {
        const int column = columns.logicalIndex(visual);
        if (!columns.isSectionHidden(column))
            painter.fillRect(columnViewportPosition(column) + columnWidth(column) - 1, 0, 1, bottom, colour);
    }
    if (style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this)) {
        if (columns.isHidden())
            painter.fillRect(0, rowViewportPosition(rows.logicalIndex(rows.visualIndexAt(0))), right, 1, colour);
        if (rows.isHidden())
            painter.fillRect(columnViewportPosition(columns.logicalIndex(columns.visualIndexAt(0))), 0, 1, bottom,
                             colour);
    }
}

void TBriskXPThemeZebraGRID::changeEvent(QEvent* event)
{
    // The rest of what the text depends on is in each cell's option.
    if (event->type() == QEvent::StyleChange)
        m_foregrounds.clear();
    else if (event->type() == QEvent::FontChange)
        m_keepsText = ForegroundLayer::keeps(font());
    TThemeDBGrid::changeEvent(event);
}

ZebraDelegate::ZebraDelegate(TBriskXPThemeZebraGRID& grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{}

void ZebraDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    m_grid.colourCell(*option, index);
}

void ZebraDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    ForegroundLayer* layer = m_grid.foregroundLayer();
    if (!layer)
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // What the style draws for these depends on more than the text.
    constexpr QStyle::State drawnWhole =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
    constexpr QStyleOptionViewItem::ViewItemFeatures pictured =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((cell.state & drawnWhole) || (cell.features & pictured))
        return style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // What the style draws under the text, as it would in that item. With no brush and no state that it shows, an
    // item has nothing there.
    if (cell.backgroundBrush.style() != Qt::NoBrush)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    layer->paint(*painter, cell, index.row(), index.column(),
                 [style, widget](QPainter& onto, const QStyleOptionViewItem& foreground) {
                     style->drawControl(QStyle::CE_ItemViewItem, &foreground, &onto, widget);
                 });
}

} // namespace velmark
