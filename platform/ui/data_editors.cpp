#include "platform/ui/data_editors.h"

#include "platform/data/values.h"
#include "platform/ui/prompt.h"

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <tuple>

namespace velmark {

DataMemo::DataMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::store);
}

void DataMemo::setDataSet(DataSet* dataSet)
{
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::dataChanged, this, &DataMemo::reload);
        // The next row's text may be the same, and undoing must not carry this row's earlier one into it.
        connect(dataSet, &DataSet::afterScroll, this, [this] { document()->clearUndoRedoStacks(); });
    }
    reload();
}

void DataMemo::setDataField(const QString& name)
{
    m_dataField = name;
    reload();
}

QString DataMemo::storedText() const
{
    // toPlainText() would turn non-breaking spaces into plain ones.
    return withStoredLineBreaks(document()->toRawText());
}

QString DataMemo::withStoredLineBreaks(QString text)
{
    static const QRegularExpression lineBreak(R"(\r\n|[\r\n\x{2028}\x{2029}])");
    return text.replace(lineBreak, "\r\n");
}

void DataMemo::storeText(const QString& text)
{
    Field* target = field();
    if (!target)
        throw Error("There is no field to take the text.");
    m_dataSet->edit();
    target->setValue(withStoredLineBreaks(text));
    m_dataSet->post();
}

void DataMemo::LoadMemo()
{
    const Field* source = field();
    setReadOnly(!source || source->isReadOnly() || m_dataSet->isEmpty());
    showText(source ? source->asString() : QString());
}

void DataMemo::UpdateData()
{
    if (Field* target = field()) {
        m_dataSet->edit();
        target->setValue(storedText());
    }
}

void DataMemo::showText(const QString& text)
{
    const QScopedValueRollback syncing(m_syncing, true);
    if (withStoredLineBreaks(text) == storedText())
        return;
    // A new text repaints the scroll bar, and with it whatever shows through it, even where the bar looks as it did,
    // which it does for most texts: a bar with nothing to scroll through is drawn alike whatever its page step.
    QScrollBar& bar = *verticalScrollBar();
    const auto looks = [&bar] {
        return bar.minimum() == bar.maximum() ? std::tuple(bar.minimum(), bar.maximum(), 0, 0)
                                              : std::tuple(bar.minimum(), bar.maximum(), bar.value(), bar.pageStep());
    };
    const auto before = looks();
    const bool showing = bar.isVisible() && bar.updatesEnabled();
    if (showing)
        bar.setAttribute(Qt::WA_UpdatesDisabled);
    setPlainText(text);
    if (showing) {
        bar.setAttribute(Qt::WA_UpdatesDisabled, false);
        if (looks() != before)
            bar.update();
    }
}

Field* DataMemo::field() const
{
    return m_dataSet ? m_dataSet->findField(m_dataField) : nullptr;
}

void DataMemo::reload()
{
    if (!m_syncing)
        runGuarded([this] { LoadMemo(); });
}

void DataMemo::store()
{
    if (m_syncing)
        return;
    const bool stored = runGuarded([this] {
        const QScopedValueRollback syncing(m_syncing, true);
        UpdateData();
    });
    if (!stored)
        QMetaObject::invokeMethod(this, &DataMemo::reload, Qt::QueuedConnection);
}

LookupCombo::LookupCombo(QWidget* parent)
    : QComboBox(parent)
{
    setMaxVisibleItems(20);
}

void LookupCombo::setListSource(DataSet* rows, const QString& keyField, const QString& listField)
{
    if (m_rows)
        m_rows->disconnect(this);
    m_rows = rows;
    m_keyField = keyField;
    m_listField = listField;
    if (rows)
        connect(rows, &DataSet::rowsReset, this, &LookupCombo::refill);
    setCurrentIndex(-1);
    refill();
}

void LookupCombo::setKeyValue(const QVariant& key)
{
    // As text: the two sides of a foreign key need not be of one type.
    const QString wanted = values::text(key).trimmed();
    int index = key.isValid() ? count() - 1 : -1;
    while (index >= 0 && values::text(itemData(index)).trimmed() != wanted)
        --index;
    setCurrentIndex(index);
}

void LookupCombo::setDropDownWidth(int width)
{
    view()->setMinimumWidth(width);
}

void LookupCombo::refill()
{
    const QVariant chosen = keyValue();
    {
        const QSignalBlocker quiet(this);
        clear();
        const Field* key = m_rows ? m_rows->findField(m_keyField) : nullptr;
        const Field* shown = m_rows ? m_rows->findField(m_listField) : nullptr;
        if (key && shown) {
            for (const Record& row : m_rows->records())
                addItem(row.text(*shown), row.value(*key));
        }
        setKeyValue(chosen);
    }
    if (chosen.isValid() && currentIndex() < 0)
        emit currentIndexChanged(-1);
}

} // namespace velmark
