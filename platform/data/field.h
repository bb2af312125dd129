#pragma once

#include "platform/data/field_def.h"

#include <QDateTime>
#include <QVariant>

#include <functional>

namespace velmark {

class DataSet;
class Field;

/// A read-only look at one row of a dataset, without moving its cursor. Valid until the rows change.
class Record
{
public:
    /// Invalid for NULL, else a bool, qint64, double, QString, QByteArray or QDateTime as the field's type says.
    /// An exact decimal is its digits as a QString, and a value that does not fit the type comes as it is stored.
    /// A QDateTime carries the stored date and time of day under the UTC label, so no zone ever moves it.
    QVariant value(const Field& field) const;
    QVariant value(const QString& fieldName) const;
    /// The value as the user sees and types it.
    QString text(const Field& field) const;
    QString text(const QString& fieldName) const;

    /// The row has changes that the batch has yet to write.
    bool isPending() const;
    /// The database refused the row's changes because someone else's came first.
    bool isConflicting() const;
    /// The user's value of the field that such a conflict kept out; NULL where it kept none.
    QVariant refusedValue(const Field& field) const;

    /// Both stand for the same row of the same dataset.
    bool operator==(const Record& other) const { return m_dataSet == other.m_dataSet && m_row == other.m_row; }

private:
    friend class DataSet;
    Record(const DataSet& dataSet, int row)
        : m_dataSet(&dataSet)
        , m_row(row)
    {}

    const DataSet* m_dataSet;
    int m_row;
};

/// One column of an open dataset, reading and writing the current row. It lives until the dataset closes.
class Field
{
public:
    using Calculation = std::function<QVariant(const Record&)>;

    Field(DataSet& dataSet, FieldDef def, int index, Calculation calculation = {});

    const FieldDef& def() const { return m_def; }
    const QString& name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    FieldKind kind() const { return kindOf(m_def.type); }
    int size() const { return m_def.size; }
    bool isReadOnly() const { return m_def.readOnly; }
    bool isCalculated() const { return bool(m_calculation); }
    /// The position among the dataset's fields; result columns come first, in their order.
    int index() const { return m_index; }

    /// See Record::value(). Without a current row every field is NULL, which reads as empty, 0 or false.
    QVariant value() const;
    bool isNull() const { return !value().isValid(); }
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    /// Changes the row being edited or inserted. A text is read as the field's type, an empty one as NULL unless the
    /// field holds text. Throws a Refused DatabaseError, changing nothing, for a value that does not fit.
    void setValue(const QVariant& value);
    void clear() { setValue({}); }

private:
    friend class DataSet;

    DataSet& m_dataSet;
    FieldDef m_def;
    int m_index;
    Calculation m_calculation;
};

} // namespace velmark
