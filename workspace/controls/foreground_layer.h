#pragma once

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <functional>
#include <optional>
#include <vector>

namespace velmark {

/// The foregrounds of a grid's cells (their text, over no background), kept by record row between paints.
///
/// A striped grid repaints every row on each scroll, because its stripes stay with the screen while the records move.
/// Drawing text is most of the cost of painting a cell, so the grid paints each cell's background afresh and lays
/// over it the text that it drew before, as long as the cell is drawn from the same option. A cell's entry
/// remembers all of the option that the text depends on, so a changed value, colour, font or size draws it anew.
///
/// Laid over a background, the kept text gives the very pixels that drawing it there would, since the background
/// counts for nothing when glyphs are blended by one coverage for each pixel. LCD (subpixel) antialiasing blends
/// each colour channel by its own, through the background, so it cannot be kept apart; `keeps()` is then false.
class ForegroundLayer
{
public:
    using Draw = std::function<void(QPainter& painter, const QStyleOptionViewItem& option)>;

    /// Whether text in this font can be kept apart from its background.
    static bool keeps(const QFont& font);

    /// Starts a paint of a viewport of this size, in logical pixels. Only whole device pixel ratios are kept.
    void beginPaint(const QSize& viewport, qreal devicePixelRatio);
    void endPaint();
    bool isPainting() const { return m_painting; }

    /// Lays the foreground of the cell at `row`, `column` over `painter` at the option's rectangle: as drawn before
    /// from the same option, or else as `draw` draws it now into the layer.
    void paint(QPainter& painter, const QStyleOptionViewItem& option, int row, int column, const Draw& draw);

    /// Forgets every foreground, so that each cell is drawn afresh when it is painted next.
    void clear();
    /// Frees the memory too.
    void release();

private:
    /// What a cell's foreground was drawn from.
    struct Cell
    {
        bool kept = false;
        bool inked = false;
        /// Rows move up and down the screen, and their text with them.
        int left = 0;
        QSize size;
        QString text;
        QFont font;
        QBrush brush;
        QStyle::State state;
        Qt::Alignment alignment;
        Qt::TextElideMode elideMode = Qt::ElideRight;
        QStyleOptionViewItem::ViewItemFeatures features;
        Qt::LayoutDirection direction = Qt::LeftToRight;

        bool drawsLike(const QStyleOptionViewItem& option, const QBrush& textBrush) const;
    };

    /// One record row's foregrounds, in a band of the layer as high as a row.
    struct Band
    {
        int row = -1;
        std::vector<Cell> cells;
        /// Anything at all has been drawn into the band since it was last cleared.
        bool drawn = false;
    };

    void arrange(int rowHeight);
    Band& bandOf(int row);
    QPainter& layerPainter();

    QImage m_image;
    std::vector<Band> m_bands;
    QSize m_viewport;
    qreal m_ratio = 1;
    int m_bandHeight = 0;
    bool m_painting = false;
    std::optional<QPainter> m_painter;
};

} // namespace velmark
