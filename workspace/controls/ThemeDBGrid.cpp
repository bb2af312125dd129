#include "workspace/controls/ThemeDBGrid.h"

#include "platform/system/names.h"
#include "platform/ui/prompt.h"

#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace velmark {

namespace {

/// The narrow column at the left, with an arrow at the current row.
class Indicator : public QHeaderView
{
public:
    explicit Indicator(QWidget* parent)
        : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(1);
        setDefaultSectionSize(fontMetrics().height() + 7);
    }

    QSize sizeHint() const override { return {fontMetrics().height(), 0}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        if (section != selectionModel()->currentIndex().row())
            return;
        const QPointF centre = QRectF(rect).center();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().buttonText());
        painter->drawPolygon(QPolygonF({{-3, -5}, {3, 0}, {-3, 5}}).translated(centre));
    }
};

/// A scroll bar that repaints only when it looks different. Over many rows one row is much less than a pixel, so
/// a step to the next row seldom moves the slider.
class RowScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change != SliderValueChange || look() != m_painted)
            QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override
    {
        m_painted = look();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look
    {
        QRect slider;
        // Some styles grey the arrow at an end.
        bool atMinimum = false;
        bool atMaximum = false;

        bool operator==(const Look&) const = default;
    };

    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    Look m_painted;
};

} // namespace

TThemeDBGrid::TThemeDBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
{
    setVerticalHeader(new Indicator(this));
    setVerticalScrollBar(new RowScrollBar(Qt::Vertical, this));
    setModel(m_model);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setCornerButtonEnabled(false);
    setWordWrap(false);

    QHeaderView* titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    titles->setTextElideMode(Qt::ElideRight);
    titles->viewport()->installEventFilter(this);
    // A table view would select the whole column, and so move the cursor to its top.
    disconnect(titles, SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(titles, SIGNAL(sectionEntered(int)), this, nullptr);
    connect(titles, &QHeaderView::sectionClicked, this, [this, titles](int section) {
        emit titleClicked(titles->visualIndex(section));
        applySortArrow();
    });
    connect(titles, &QHeaderView::sectionMoved, this, [this](int, int from, int to) { sectionMoved(from, to); });
    connect(titles, &QHeaderView::sectionResized, this, [this](int section) { m_sizedColumn = section; });
}

void TThemeDBGrid::setDataSet(DataSet* dataSet)
{
    if (DataSet* previous = m_model->dataSet())
        previous->disconnect(this);
    m_model->setDataSet(dataSet);
    if (dataSet) {
        connect(dataSet, &DataSet::afterScroll, this, &TThemeDBGrid::followCursor);
        connect(dataSet, &DataSet::flushRequested, this, &TThemeDBGrid::finishEditing);
    }
    followCursor();
}

void TThemeDBGrid::setColumns(const QList<GridColumn>& columns)
{
    finishEditing();
    const QString selected = m_model->columns().value(m_selectedColumn).fieldName;
    {
        const QScopedValueRollback arranging(m_arranging, true);
        for (int section = 0; section < columnCount(); ++section)
            horizontalHeader()->moveSection(horizontalHeader()->visualIndex(section), section);
    }
    m_model->setColumns(columns);
    m_selectedColumn = std::max(0, positionOf(selected));
    applyColumnShares();
    applySortArrow();
    followCursor();
}

QList<GridColumn> TThemeDBGrid::columns() const
{
    QList<GridColumn> shown;
    for (int position = 0; position < columnCount(); ++position)
        shown.append(column(position));
    return shown;
}

const GridColumn& TThemeDBGrid::column(int position) const
{
    return m_model->columns().at(horizontalHeader()->logicalIndex(position));
}

int TThemeDBGrid::positionOf(const QString& fieldName) const
{
    int position = columnCount() - 1;
    while (position >= 0 && !names::same(column(position).fieldName, fieldName))
        --position;
    return position;
}

int TThemeDBGrid::widthAt(int position) const
{
    return columnWidth(horizontalHeader()->logicalIndex(position));
}

void TThemeDBGrid::setWidthAt(int position, int width)
{
    setColumnWidth(horizontalHeader()->logicalIndex(position), width);
    m_sizedColumn = -1;
}

int TThemeDBGrid::titleWidthAt(int position) const
{
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    return metrics.horizontalAdvance(column(position).caption) + metrics.height() * 2;
}

void TThemeDBGrid::setColumnShares(const QList<double>& shares)
{
    m_shares = shares;
    applyColumnShares();
}

void TThemeDBGrid::applyColumnShares()
{
    for (int position = 0; position < std::min<qsizetype>(m_shares.size(), columnCount()); ++position)
        setWidthAt(position, int(viewport()->width() * m_shares[position]));
}

int TThemeDBGrid::selectedIndex() const
{
    return std::max(0, horizontalHeader()->visualIndex(m_selectedColumn));
}

void TThemeDBGrid::setSelectedIndex(int position)
{
    const int section = horizontalHeader()->logicalIndex(position);
    if (dataSet() && !dataSet()->isEmpty())
        setCurrentIndex(m_model->index(dataSet()->position(), section));
    m_selectedColumn = section;
}

void TThemeDBGrid::setIndicatorVisible(bool visible)
{
    verticalHeader()->setVisible(visible);
}

void TThemeDBGrid::setColumnsResizable(bool resizable)
{
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TThemeDBGrid::setColumnsMovable(int fixedCount)
{
    m_fixedCount = fixedCount;
    horizontalHeader()->setSectionsMovable(true);
}

void TThemeDBGrid::sectionMoved(int from, int to)
{
    if (m_arranging)
        return;
    {
        const QScopedValueRollback arranging(m_arranging, true);
        horizontalHeader()->moveSection(to, from < m_fixedCount ? from : std::max(to, m_fixedCount));
    }
    emit columnMovedByUser(from, to);
}

void TThemeDBGrid::showSortArrow(const QString& fieldName, Qt::SortOrder order)
{
    m_sortField = fieldName;
    m_sortOrder = order;
    applySortArrow();
}

/// Also after every title click, because the header turns the arrow by itself.
void TThemeDBGrid::applySortArrow()
{
    const int position = positionOf(m_sortField);
    horizontalHeader()->setSortIndicatorShown(position >= 0);
    if (position < 0)
        return;
    // Some styles draw "ascending" pointing down, and ours always points up.
    const auto* proxy = qobject_cast<const QProxyStyle*>(style());
    const QStyle* drawing = proxy ? proxy->baseStyle() : style();
    const bool upsideDown = drawing->name() == "fusion" && QSysInfo::kernelType() == "linux";
    const bool ascending = (m_sortOrder == Qt::AscendingOrder) != upsideDown;
    horizontalHeader()->setSortIndicator(horizontalHeader()->logicalIndex(position),
                                         ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TThemeDBGrid::scrollCurrentRowToTop()
{
    scrollTo(currentIndex(), PositionAtTop);
}

void TThemeDBGrid::finishEditing()
{
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!editor || m_finishing)
        return;
    const QScopedValueRollback finishing(m_finishing, true);
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TThemeDBGrid::followCursor()
{
    if (!dataSet() || dataSet()->isEmpty())
        return;
    const QModelIndex cursor = m_model->index(dataSet()->position(), m_selectedColumn);
    if (cursor != currentIndex())
        selectionModel()->setCurrentIndex(cursor, selectionBehavior() == SelectRows
                                                      ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                      : QItemSelectionModel::ClearAndSelect);
}

void TThemeDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // First, because this hands the open editor's text to the row that it was typed for.
    QTableView::currentChanged(current, previous);
    if (!current.isValid() || !dataSet())
        return;

    const bool entered = std::exchange(m_selectedColumn, current.column()) != current.column();
    if (current.row() != dataSet()->position() && !runGuarded([&] { dataSet()->moveTo(current.row()); }))
        followCursor();
    if (entered)
        emit columnEntered(selectedIndex());
}

void TThemeDBGrid::wheelEvent(QWheelEvent* event)
{
    if (!dataSet() || event->angleDelta().y() == 0)
        return QTableView::wheelEvent(event);
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    runGuarded([&] { dataSet()->moveTo(dataSet()->position() - notches); });
    event->accept();
}

void TThemeDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnShares();
    emit resized();
}

void TThemeDBGrid::focusInEvent(QFocusEvent* event)
{
    changeFocus([&] { QTableView::focusInEvent(event); });
}

void TThemeDBGrid::focusOutEvent(QFocusEvent* event)
{
    changeFocus([&] { QTableView::focusOutEvent(event); });
}

/// Qt repaints the whole view, and so every cell, when it gains or loses the focus, as an editor opens or closes. Of
/// the cells only the current one shows the focus; of the rest, at most the frame does.
void TThemeDBGrid::changeFocus(const std::function<void()>& handle)
{
    // Not setUpdatesEnabled(), which repaints everything when it is switched back on.
    const std::array<QWidget*, 2> painted{this, viewport()};
    std::array<bool, 2> wasDisabled{};
    for (std::size_t index = 0; index < painted.size(); ++index) {
        wasDisabled[index] = painted[index]->testAttribute(Qt::WA_UpdatesDisabled);
        painted[index]->setAttribute(Qt::WA_UpdatesDisabled);
    }
    handle();
    for (std::size_t index = 0; index < painted.size(); ++index)
        painted[index]->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled[index]);
    update(QRegion(rect()).subtracted(contentsRect()));
    update(currentIndex());
}

bool TThemeDBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_sizedColumn = -1;
        else if (event->type() == QEvent::MouseButtonRelease && m_sizedColumn >= 0)
            emit columnResizedByUser(horizontalHeader()->visualIndex(std::exchange(m_sizedColumn, -1)));
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace velmark
