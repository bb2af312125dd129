#include "workspace/filter/item_search.h"

#include "platform/ui/prompt.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/filter/list_sort.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmark {

ItemSearch::ItemSearch(TThemeDBGrid& grid, ListSort& sort, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_sort(sort)
    , m_title(new QLabel)
    , m_text(new QLineEdit)
{
    m_title->setObjectName("lblTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_text->setObjectName("txtColSearch");
    m_title->setBuddy(m_text);
    setFocusProxy(m_text);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);

    m_delay.setSingleShot(true);
    m_delay.setInterval(100);
    connect(&m_delay, &QTimer::timeout, this, guarded([this] { search(); }));
    connect(m_text, &QLineEdit::textEdited, &m_delay, qOverload<>(&QTimer::start));
    connect(m_text, &QLineEdit::returnPressed, &m_delay, qOverload<>(&QTimer::start));
    connect(&grid, &QAbstractItemView::clicked, this, &ItemSearch::showCurrentValue);
    connect(grid.dataSet(), &DataSet::rowsReset, this, &ItemSearch::SetSearchCaption);
    connect(&sort, &ListSort::columnChosen, this, [this] {
        SetSearchCaption();
        m_text->setFocus();
        showCurrentValue();
    });
    SetSearchCaption();
}

void ItemSearch::search()
{
    DataSet& items = *m_grid.dataSet();
    if (items.findField(m_sort.fieldName())
        && items.locate(m_sort.fieldName(), m_text->text(), DataSet::Match::PrefixIgnoreCase))
        m_grid.scrollCurrentRowToTop();
}

void ItemSearch::SetSearchCaption()
{
    if (const int position = m_grid.positionOf(m_sort.fieldName()); position >= 0)
        m_title->setText(QString("&Search %1:").arg(QString(m_grid.column(position).caption).replace('&', "&&")));
}

void ItemSearch::showCurrentValue()
{
    m_delay.stop();
    if (const Field* field = m_grid.dataSet()->findField(m_sort.fieldName())) {
        m_text->setText(field->asString());
        // Selected, the text would look as if it had the keyboard while a cell has.
        if (window()->focusWidget() == m_text)
            m_text->selectAll();
    }
}

} // namespace velmark
