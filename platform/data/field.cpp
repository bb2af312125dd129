#include "platform/data/field.h"

#include "platform/data/dataset.h"
#include "platform/data/values.h"

namespace velmark {

QVariant Record::value(const Field& field) const
{
    return m_dataSet->value(m_row, field);
}

QVariant Record::value(const QString& fieldName) const
{
    return value(m_dataSet->field(fieldName));
}

QString Record::text(const Field& field) const
{
    return values::text(value(field));
}

QString Record::text(const QString& fieldName) const
{
    return values::text(value(fieldName));
}

bool Record::isPending() const
{
    const RowEdit* edit = m_dataSet->m_edits.find(m_row);
    return edit && edit->action != RowEdit::Action::None;
}

bool Record::isConflicting() const
{
    const RowEdit* edit = m_dataSet->m_edits.find(m_row);
    return edit && edit->outcome == RowEdit::Outcome::Conflict;
}

QVariant Record::refusedValue(const Field& field) const
{
    const RowEdit* edit = m_dataSet->m_edits.find(m_row);
    const QVariant* refused = edit ? edit->refused.find(field.index()) : nullptr;
    return refused ? *refused : QVariant();
}

Field::Field(DataSet& dataSet, FieldDef def, int index, Calculation calculation)
    : m_dataSet(dataSet)
    , m_def(std::move(def))
    , m_index(index)
    , m_calculation(std::move(calculation))
{}

QVariant Field::value() const
{
    return m_dataSet.current().value(*this);
}

QString Field::asString() const
{
    return values::text(value());
}

qint64 Field::asInteger() const
{
    const QVariant content = value();
    bool whole = false;
    const qint64 number = content.toLongLong(&whole);
    return whole ? number : QVariant(content.toDouble()).toLongLong();
}

double Field::asFloat() const
{
    return value().toDouble();
}

bool Field::asBoolean() const
{
    return values::typed(value(), FieldType::Boolean) == QVariant(true);
}

QDateTime Field::asDateTime() const
{
    return values::typed(value(), FieldType::DateTime).toDateTime();
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

void Field::setValue(const QVariant& value)
{
    m_dataSet.assign(*this, value);
}

} // namespace velmark
