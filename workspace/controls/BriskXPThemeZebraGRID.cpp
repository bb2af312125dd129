#include "workspace/controls/BriskXPThemeZebraGRID.h"

#include <QHeaderView>

namespace velmark {

TBriskXPThemeZebraGRID::TBriskXPThemeZebraGRID(QWidget* parent)
    : TThemeDBGrid(parent)
{
    setItemDelegate(new ZebraDelegate(*this));
}

void TBriskXPThemeZebraGRID::setZebra(bool on)
{
    m_zebra = on;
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
        option.palette.setColor(QPalette::Text, m_zebraFontColor);
    }
    if (m_colorStatics && index.row() == currentIndex().row()
        && horizontalHeader()->visualIndex(index.column()) < m_staticCount)
        option.state |= QStyle::State_Selected;
}

void TBriskXPThemeZebraGRID::scrollContentsBy(int dx, int dy)
{
    TThemeDBGrid::scrollContentsBy(dx, dy);
    if (m_zebra && dy != 0)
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

ZebraDelegate::ZebraDelegate(TBriskXPThemeZebraGRID& grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{}

void ZebraDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    m_grid.colourCell(*option, index);
}

} // namespace velmark
