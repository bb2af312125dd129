#pragma once

#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/controls/foreground_layer.h"

#include <QStyledItemDelegate>

#include <optional>

namespace velmark {

/// The data grid with striped rows, which can also highlight the leading columns of the current row.
class TBriskXPThemeZebraGRID : public TThemeDBGrid
{
    Q_OBJECT

public:
    explicit TBriskXPThemeZebraGRID(QWidget* parent = nullptr);

    void setZebra(bool on);
    void setZebraColor(const QColor& colour);
    void setZebraFontColor(const QColor& colour);
    void setZebraColorStatics(bool on);
    int ZebraStaticCount() const { return m_staticCount; }
    void setZebraStaticCount(int count);

    /// Gives a cell its stripe or its highlight.
    void colourCell(QStyleOptionViewItem& option, const QModelIndex& index) const;

    /// Forgets the text drawn into the cells, so that the next paint draws every cell afresh.
    void invalidateForegrounds() { m_foregrounds.clear(); }
    /// Where the cells lay their text while the grid paints; null when it paints each cell whole.
    ForegroundLayer* foregroundLayer();
    /// Whether the grid may keep the text of its cells between paints (by default it does wherever the text can be
    /// kept apart from its background). Off, every paint draws each cell whole, and the kept text is let go.
    void setKeepsText(bool on);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawGridLines();

    bool m_zebra = true;
    QColor m_zebraColor{0xa6, 0xca, 0xf0};
    QColor m_zebraFontColor = Qt::black;
    bool m_colorStatics = false;
    int m_staticCount = 0;
    mutable std::optional<QPalette> m_stripedFrom;
    mutable QPalette m_striped;
    /// Only a striped grid repaints every row on a scroll.
    ForegroundLayer m_foregrounds;
    bool m_keepsText = false;
    bool m_mayKeepText = true;
};

/// Paints the cells of a striped grid. A delegate that edits them derives from it.
class ZebraDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZebraDelegate(TBriskXPThemeZebraGRID& grid);

    /// A cell that shows only text takes it from the grid's foreground layer.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    TBriskXPThemeZebraGRID& grid() const { return m_grid; }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TBriskXPThemeZebraGRID& m_grid;
};

} // namespace velmark
