#include "platform/data/odbc/odbc_result.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace velmark::odbc {

namespace {

using Form = Result::Form;

constexpr SQLSMALLINT sqlServerTime = -154;
constexpr SQLLEN longestBoundColumn = 8000;
/// Holds any decimal, date, time or GUID as text.
constexpr size_t shortTextCapacity = 96;
constexpr size_t blockBytes = 1 << 20;
constexpr size_t mostBlockRows = 1000;

SQLSMALLINT cType(Form form)
{
    switch (form) {
    case Form::Bit:
        return SQL_C_BIT;
    case Form::Integer:
        return SQL_C_SBIGINT;
    case Form::Single: // MariaDB's driver spaces a block of floats as if they were doubles.
    case Form::Double:
        return SQL_C_DOUBLE;
    case Form::Text:
        return SQL_C_WCHAR;
    case Form::Utf8:
    case Form::Bytes:
        return SQL_C_BINARY;
    default:
        return SQL_C_CHAR;
    }
}

/// The bytes of a value that the driver writes whole, in the C type that it is asked for; 0 for one of any length.
size_t fixedSize(Form form)
{
    switch (form) {
    case Form::Bit:
        return sizeof(SQLCHAR);
    case Form::Integer:
        return sizeof(SQLBIGINT);
    case Form::Single:
    case Form::Double:
        return sizeof(SQLDOUBLE);
    default:
        return 0;
    }
}

bool isNumber(Form form)
{
    return fixedSize(form) > 0;
}

size_t terminatorSize(Form form)
{
    const SQLSMALLINT type = cType(form);
    return type == SQL_C_WCHAR ? sizeof(SQLWCHAR) : type == SQL_C_CHAR ? 1 : 0;
}

/// What the driver says about one column.
class Description
{
public:
    Description(const Handle& statement, int index)
        : m_statement(statement)
        , m_number(SQLUSMALLINT(index + 1))
    {
        std::array<SQLWCHAR, 1024> buffer{};
        SQLSMALLINT length = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLULEN columnSize = 0;
        statement.check(SQLDescribeColW(statement.get(), m_number, buffer.data(), SQLSMALLINT(buffer.size() - 1),
                                        &length, &type, &columnSize, &digits, &nullable));
        name = fromWide(buffer.data());
        size = SQLLEN(columnSize);
    }

    // Drivers need not know every attribute, so a failure reads as 0 or empty.
    SQLLEN number(SQLUSMALLINT field) const
    {
        SQLLEN value = 0;
        SQLColAttributeW(m_statement.get(), m_number, field, nullptr, 0, nullptr, &value);
        return value;
    }

    QString text(SQLUSMALLINT field) const
    {
        std::array<SQLWCHAR, 1024> buffer{};
        SQLSMALLINT length = 0;
        SQLColAttributeW(m_statement.get(), m_number, field, buffer.data(), SQLSMALLINT(buffer.size()), &length,
                         nullptr);
        return fromWide(buffer.data());
    }

    bool isUnsigned() const { return number(SQL_DESC_UNSIGNED) == SQL_TRUE; }
    bool isBounded() const { return size > 0 && size <= longestBoundColumn; }

    QString name;
    SQLSMALLINT type = SQL_UNKNOWN_TYPE;
    SQLLEN size = 0;

private:
    const Handle& m_statement;
    SQLUSMALLINT m_number;
};

std::pair<FieldType, Form> typeOf(const Description& column)
{
    switch (column.type) {
    // MariaDB's driver writes one byte of a bit whatever it is asked for.
    case SQL_BIT:
        return {FieldType::Boolean, Form::Bit};
    case SQL_TINYINT:
    case SQL_SMALLINT:
        return {column.isUnsigned() ? FieldType::Word : FieldType::SmallInt, Form::Integer};
    case SQL_INTEGER:
        return {column.isUnsigned() ? FieldType::LargeInt : FieldType::Integer, Form::Integer};
    case SQL_BIGINT:
        return {FieldType::LargeInt, column.isUnsigned() ? Form::Unsigned : Form::Integer};
    case SQL_REAL:
        return {FieldType::Float, Form::Single};
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {FieldType::Float, Form::Double};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return {column.text(SQL_DESC_TYPE_NAME).contains("money", Qt::CaseInsensitive) ? FieldType::Currency
                                                                                       : FieldType::Decimal,
                Form::Decimal};
    case SQL_TYPE_DATE:
        return {FieldType::Date, Form::Moment};
    case SQL_TYPE_TIME:
    case sqlServerTime:
        return {FieldType::Time, Form::Moment};
    case SQL_TYPE_TIMESTAMP:
        return {FieldType::DateTime, Form::Moment};
    case SQL_GUID:
        return {FieldType::Guid, Form::Guid};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return {FieldType::Blob, Form::Bytes};
    case SQL_CHAR:
    case SQL_VARCHAR:
        return {column.isBounded() ? FieldType::String : FieldType::Memo, Form::Text};
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return {column.isBounded() ? FieldType::WideString : FieldType::Memo, Form::Text};
    default:
        return {FieldType::Memo, Form::Text};
    }
}

size_t capacityOf(const Description& column, FieldType type, Form form)
{
    if (isNumber(form))
        return fixedSize(form);
    if (form == Form::Bytes)
        return column.isBounded() && column.type != SQL_LONGVARBINARY ? size_t(column.size) : 0;
    if (form == Form::Text || form == Form::Utf8) // Either way, a character may take four bytes.
        return type == FieldType::Memo ? 0 : 4 * size_t(column.size) + sizeof(SQLWCHAR);
    return shortTextCapacity;
}

Result::Column describe(const Handle& statement, int index, Form textForm)
{
    const Description column(statement, index);
    auto [type, form] = typeOf(column);
    if (form == Form::Text)
        form = textForm;
    FieldDef def{.name = column.name, .type = type};
    if (type == FieldType::String || type == FieldType::WideString)
        def.size = int(column.size);
    def.table = column.text(SQL_DESC_BASE_TABLE_NAME);
    if (!def.table.isEmpty())
        def.column = column.text(SQL_DESC_BASE_COLUMN_NAME);
    def.generated = column.number(SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    return {def, form, capacityOf(column, type, form)};
}

template <typename Number>
Number load(std::string_view bytes)
{
    Number number;
    std::memcpy(&number, bytes.data(), sizeof number);
    return number;
}

/// The double that is written like the float: 9.99, not 9.989999771118164.
double widened(float value)
{
    std::array<char, 32> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    double result = value;
    std::from_chars(digits.data(), end, result);
    return result;
}

void appendUnsigned(std::string_view digits, ColumnStore& store)
{
    qint64 value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc())
        store.appendInteger(value);
    else
        store.appendText(digits);
}

/// Some drivers leave out the zero before the point.
void appendDecimal(std::string_view digits, ColumnStore& store)
{
    if (digits.starts_with('.') || digits.starts_with("-."))
        store.appendText(std::string(digits).insert(digits.find('.'), "0"));
    else
        store.appendText(digits);
}

void append(Form form, std::string_view bytes, ColumnStore& store)
{
    switch (form) {
    case Form::Bit:
        return store.appendInteger(load<SQLCHAR>(bytes) != 0);
    case Form::Integer:
        return store.appendInteger(load<qint64>(bytes));
    case Form::Unsigned:
        return appendUnsigned(bytes, store);
    case Form::Single:
        return store.appendReal(widened(float(load<double>(bytes))));
    case Form::Double:
        return store.appendReal(load<double>(bytes));
    case Form::Decimal:
        return appendDecimal(bytes, store);
    case Form::Moment:
    case Form::Utf8:
        return store.appendText(bytes);
    case Form::Guid:
        return store.appendText('{' + QByteArray(bytes.data(), qsizetype(bytes.size())).toUpper().toStdString() + '}');
    case Form::Text: {
        const QByteArray utf8 =
            QStringView(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / sizeof(QChar))).toUtf8();
        return store.appendText({utf8.constData(), size_t(utf8.size())});
    }
    case Form::Bytes:
        return store.appendBlob(bytes);
    }
}

/// Where the driver puts one column of a block of rows.
struct Block
{
    std::vector<char> values;
    std::vector<SQLLEN> lengths;

    bool appendTo(ColumnStore& store, const Result::Column& column, size_t rowCount) const
    {
        const size_t room = column.capacity - terminatorSize(column.form);
        for (size_t row = 0; row < rowCount; ++row) {
            const size_t length = isNumber(column.form) ? room : size_t(lengths[row]);
            if (lengths[row] == SQL_NULL_DATA)
                store.appendNull();
            else if (length <= room)
                append(column.form, {values.data() + row * column.capacity, length}, store);
            else
                return false;
        }
        return true;
    }
};

} // namespace

Result::Result(const Handle& statement, Form textForm)
    : m_statement(statement)
{
    SQLSMALLINT count = 0;
    statement.check(SQLNumResultCols(statement.get(), &count));
    for (int index = 0; index < count; ++index)
        m_columns.push_back(describe(statement, index, textForm));
}

std::vector<FieldDef> Result::fields() const
{
    std::vector<FieldDef> fields;
    for (const Column& column : m_columns)
        fields.push_back(column.def);
    return fields;
}

bool Result::hasLongColumns() const
{
    return std::ranges::any_of(m_columns, [](const Column& column) { return column.capacity == 0; });
}

bool Result::readInBlocks(RowStore& rows) const
{
    const SQLHANDLE statement = m_statement.get();
    size_t rowBytes = 1;
    for (const Column& column : m_columns)
        rowBytes += column.capacity;
    const size_t blockRows = std::clamp<size_t>(blockBytes / rowBytes, 1, mostBlockRows);

    std::vector<Block> blocks(m_columns.size());
    SQLULEN fetched = 0;
    const auto unbind = qScopeGuard([statement] {
        SQLFreeStmt(statement, SQL_UNBIND);
        SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE, attribute(1), 0);
    });
    m_statement.check(SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE, attribute(blockRows), 0));
    m_statement.check(SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
    for (size_t index = 0; index < blocks.size(); ++index) {
        const Column& column = m_columns[index];
        Block& block = blocks[index];
        block.values.resize(blockRows * column.capacity);
        block.lengths.resize(blockRows);
        m_statement.check(SQLBindCol(statement, SQLUSMALLINT(index + 1), cType(column.form), block.values.data(),
                                     SQLLEN(column.capacity), block.lengths.data()));
    }

    rows.reset(int(m_columns.size()));
    while (m_statement.checkExecution(SQLFetch(statement))) {
        for (size_t index = 0; index < blocks.size(); ++index) {
            if (!blocks[index].appendTo(rows.column(int(index)), m_columns[index], fetched))
                return false;
        }
    }
    return true;
}

void Result::readRowByRow(RowStore& rows) const
{
    std::vector<char> buffer(4096);
    rows.reset(int(m_columns.size()));
    while (m_statement.checkExecution(SQLFetch(m_statement.get()))) {
        for (int index = 0; index < rows.columnCount(); ++index)
            readCell(index, buffer, rows.column(index));
    }
}

void Result::readCell(int index, std::vector<char>& buffer, ColumnStore& store) const
{
    const Form form = m_columns[index].form;
    const size_t terminator = terminatorSize(form);
    size_t size = 0;
    SQLLEN remaining = 0;
    // What an earlier cell left must never pass for part of this one's value.
    std::fill_n(buffer.begin(), fixedSize(form), 0);
    while (m_statement.check(SQLGetData(m_statement.get(), SQLUSMALLINT(index + 1), cType(form), buffer.data() + size,
                                        SQLLEN(buffer.size() - size), &remaining))) {
        if (remaining == SQL_NULL_DATA)
            return store.appendNull();
        const size_t room = buffer.size() - size - terminator;
        if (isNumber(form) || (remaining != SQL_NO_TOTAL && size_t(remaining) <= room)) {
            size += isNumber(form) ? fixedSize(form) : size_t(remaining);
            break;
        }
        const size_t needed = remaining == SQL_NO_TOTAL ? 2 * buffer.size() : size + size_t(remaining) + terminator;
        // The buffer serves later cells too, and a driver fills it with whole characters only.
        buffer.resize(needed + needed % sizeof(SQLWCHAR));
        size += room;
    }
    append(form, {buffer.data(), size}, store);
}

} // namespace velmark::odbc
