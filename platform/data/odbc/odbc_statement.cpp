#include "platform/data/odbc/odbc_statement.h"

#include "platform/data/odbc/odbc_result.h"
#include "platform/data/odbc/odbc_session.h"
#include "platform/data/values.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace velmark::odbc {

namespace {

/// A value in the form that ODBC takes it.
struct Parameter
{
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    QByteArray bytes;
    SQLLEN length = SQL_NULL_DATA;
};

template <typename Value>
Parameter fixedParameter(SQLSMALLINT cType, SQLSMALLINT sqlType, const Value& value, SQLULEN size = 0,
                         SQLSMALLINT digits = 0)
{
    return {cType,       sqlType, size, digits, QByteArray(reinterpret_cast<const char*>(&value), sizeof value),
            sizeof value};
}

Parameter textParameter(const QString& text)
{
    constexpr qsizetype longestShort = 4000;
    const bool isLong = text.size() > longestShort;
    // SQL Server cannot use the index of a narrow column to find a wide value.
    const bool isAscii = std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
    const int sqlType = isAscii ? (isLong ? SQL_LONGVARCHAR : SQL_VARCHAR) : (isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR);
    const qsizetype length = text.size() * qsizetype(sizeof(QChar));
    return {SQL_C_WCHAR,
            SQLSMALLINT(sqlType),
            SQLULEN(std::max(text.size(), longestShort)),
            0,
            QByteArray(reinterpret_cast<const char*>(text.utf16()), length + qsizetype(sizeof(QChar))),
            length};
}

Parameter bytesParameter(const QByteArray& bytes)
{
    constexpr qsizetype longestShort = 8000;
    return {SQL_C_BINARY,
            SQLSMALLINT(bytes.size() > longestShort ? SQL_LONGVARBINARY : SQL_VARBINARY),
            SQLULEN(std::max(bytes.size(), longestShort)),
            0,
            bytes,
            bytes.size()};
}

Parameter integerParameter(qint64 value)
{
    if (std::in_range<SQLINTEGER>(value))
        return fixedParameter(SQL_C_SLONG, SQL_INTEGER, SQLINTEGER(value));
    return fixedParameter(SQL_C_SBIGINT, SQL_BIGINT, value);
}

Parameter dateParameter(QDate date)
{
    const SQL_DATE_STRUCT value{SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day())};
    return fixedParameter(SQL_C_TYPE_DATE, SQL_TYPE_DATE, value, SQL_DATE_LEN);
}

Parameter timeParameter(QTime time)
{
    if (time.msec() != 0) // ODBC's structure has no room for them.
        return textParameter(time.toString("HH:mm:ss.zzz"));
    const SQL_TIME_STRUCT value{SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second())};
    return fixedParameter(SQL_C_TYPE_TIME, SQL_TYPE_TIME, value, SQL_TIME_LEN);
}

Parameter timestampParameter(QDate date, QTime time)
{
    const SQL_TIMESTAMP_STRUCT value{SQLSMALLINT(date.year()),
                                     SQLUSMALLINT(date.month()),
                                     SQLUSMALLINT(date.day()),
                                     SQLUSMALLINT(time.hour()),
                                     SQLUSMALLINT(time.minute()),
                                     SQLUSMALLINT(time.second()),
                                     SQLUINTEGER(time.msec()) * 1'000'000};
    return fixedParameter(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, value, SQL_TIMESTAMP_LEN + 4, 3);
}

Parameter parameterFor(const QVariant& value)
{
    // Compared as bytes with the bytes that the column holds, as it was read.
    if (const QByteArray* raw = values::rawText(value))
        return bytesParameter(*raw);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return fixedParameter(SQL_C_BIT, SQL_BIT, SQLCHAR(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return integerParameter(value.toLongLong());
    case QMetaType::Double:
        return fixedParameter(SQL_C_DOUBLE, SQL_DOUBLE, value.toDouble());
    case QMetaType::QByteArray:
        return bytesParameter(value.toByteArray());
    case QMetaType::QDate:
        return value.toDate().isValid() ? dateParameter(value.toDate()) : Parameter();
    case QMetaType::QTime:
        return value.toTime().isValid() ? timeParameter(value.toTime()) : Parameter();
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.date().isValid() ? timestampParameter(moment.date(), moment.time()) : Parameter();
    }
    default:
        return textParameter(value.toString());
    }
}

enum class DoubleQuotes { EncloseText, EncloseNames };

/// Whether anything but blanks, comments and semicolons follows the first statement, in MySQL's lexicon.
bool hasSecondStatement(QStringView sql, DoubleQuotes doubleQuotes)
{
    bool ended = false;
    for (qsizetype at = 0; at < sql.size(); ++at) {
        const QChar c = sql[at];
        const QStringView rest = sql.sliced(at);
        if (c.isSpace())
            continue;
        if (rest.startsWith(u"#") || (rest.startsWith(u"--") && (rest.size() == 2 || rest[2].isSpace()))) {
            at = sql.indexOf(u'\n', at);
            if (at < 0)
                break;
        } else if (rest.startsWith(u"/*")) {
            at = sql.indexOf(u"*/", at + 2);
            if (at < 0)
                break;
            ++at;
        } else if (c == u';') {
            ended = true;
        } else if (ended) {
            return true;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // Inside, a doubled quote stands for itself and, but in a name, a backslash escapes what follows.
            const bool isName = c == u'`' || (c == u'"' && doubleQuotes == DoubleQuotes::EncloseNames);
            for (++at; at < sql.size(); ++at) {
                const bool escapes = sql[at] == u'\\' && !isName;
                if (!escapes && sql[at] == c && (at + 1 == sql.size() || sql[at + 1] != c))
                    break;
                if (escapes || sql[at] == c)
                    ++at;
            }
        }
    }
    return false;
}

/// Whichever way the session reads double quotes: ANSI_QUOTES in its sql_mode makes them enclose names, in which a
/// backslash is no escape, and a statement may have changed that mode since the connection was set up.
bool hasSecondStatement(QStringView sql)
{
    return hasSecondStatement(sql, DoubleQuotes::EncloseText) || hasSecondStatement(sql, DoubleQuotes::EncloseNames);
}

class OdbcStatement : public Statement
{
public:
    OdbcStatement(Session& session, const QString& sql, std::chrono::seconds timeout)
        : m_session(session)
        , m_sql(sql)
        , m_timeout(timeout)
        , m_handle(SQL_HANDLE_STMT, session.connection(), sql)
    {
        SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_CURSOR_TYPE, attribute(SQL_CURSOR_FORWARD_ONLY), 0);
        SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_QUERY_TIMEOUT, attribute(timeout.count()), 0);
        if (const QString& pattern = session.engine().singleResultStatements; !pattern.isEmpty() && sql.contains(';'))
            m_hasSingleResult = sql.contains(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    }

    qint64 execute(std::span<const QVariant> parameters) override
    {
        const auto closing = qScopeGuard([this] { close(); });
        start(parameters);
        // The counts of a trigger's statements come before that of the statement which fired it.
        qint64 affected = 0;
        do {
            SQLLEN count = 0;
            if (!hasRows() && SQL_SUCCEEDED(SQLRowCount(m_handle.get(), &count)) && count >= 0)
                affected = count;
        } while (nextResult());
        return affected;
    }

    void query(std::span<const QVariant> parameters, RowStore& rows) override
    {
        static const QRegularExpression select(R"(^[\s(]*(SELECT|WITH)\b)", QRegularExpression::CaseInsensitiveOption);
        if (m_session.engine().lexicon == Engine::Lexicon::MySql && m_sql.contains(';') && m_sql.contains(select)
            && hasSecondStatement(m_sql))
            throw DatabaseError(DatabaseError::Kind::Other, "The query holds a second statement, which is not run.",
                                m_sql);
        // Only what is harmless to run twice is read in blocks, since a block cannot give up a value that overflows.
        static const QRegularExpression plainSelect(R"(^\s*SELECT\b[^;]*;?\s*$)",
                                                    QRegularExpression::CaseInsensitiveOption);
        if (!read(parameters, rows, m_sql.contains(plainSelect)))
            read(parameters, rows, false);
    }

    std::vector<FieldDef> columns() const override
    {
        std::vector<FieldDef> columns = m_columns;
        QHash<QString, QStringList> booleans;
        for (FieldDef& def : columns) {
            if (def.table.isEmpty() || (def.type != FieldType::SmallInt && def.type != FieldType::Word))
                continue;
            if (!booleans.contains(def.table))
                booleans.insert(def.table, booleanColumns(def.table));
            if (booleans.value(def.table).contains(def.column, Qt::CaseInsensitive))
                def.type = FieldType::Boolean;
        }
        return columns;
    }

private:
    QStringList booleanColumns(const QVariant& table) const
    {
        const QString& sql = m_session.engine().booleanColumnsQuery;
        RowStore rows;
        if (!sql.isEmpty())
            OdbcStatement(m_session, sql, m_timeout).query({&table, 1}, rows);
        QStringList names;
        for (int row = 0; row < rows.rowCount(); ++row)
            names.append(rows.column(0).value(row).toString());
        return names;
    }

    bool read(std::span<const QVariant> parameters, RowStore& rows, bool inBlocks)
    {
        const auto closing = qScopeGuard([this] { close(); });
        start(parameters);
        while (!hasRows()) {
            if (!nextResult()) {
                m_columns.clear();
                rows.reset(0);
                return true;
            }
        }
        const Result result(m_handle, m_session.sendsUtf8() ? Result::Form::Utf8 : Result::Form::Text);
        m_columns = result.fields();
        if (m_session.engine().dialect.transactSql)
            forgetOrigins();
        if (!inBlocks || result.hasLongColumns())
            result.readRowByRow(rows);
        else if (!result.readInBlocks(rows))
            return false;
        // A later statement of the batch may yet have failed.
        while (nextResult()) {
        }
        return true;
    }

    /// SQL Server names the table of text and image columns only, which would make the others pass for expressions.
    void forgetOrigins()
    {
        for (FieldDef& def : m_columns)
            def.table = def.column = QString();
    }

    void start(std::span<const QVariant> values)
    {
        m_session.limitTime(m_timeout);
        if (values.empty() && !m_session.engine().prepareEveryStatement) {
            m_handle.checkExecution(SQLExecDirectW(m_handle.get(), wide(m_sql), SQL_NTS));
            return;
        }
        if (!m_prepared)
            m_handle.check(SQLPrepareW(m_handle.get(), wide(m_sql), SQL_NTS));
        m_prepared = true;
        bind(values);
        m_handle.checkExecution(SQLExecute(m_handle.get()));
    }

    void bind(std::span<const QVariant> values)
    {
        m_parameters.clear();
        for (const QVariant& value : values)
            m_parameters.push_back(value.isValid() ? parameterFor(value) : nullParameter(m_parameters.size() + 1));
        SQLUSMALLINT number = 0;
        for (Parameter& parameter : m_parameters) {
            m_handle.check(SQLBindParameter(m_handle.get(), ++number, SQL_PARAM_INPUT, parameter.cType,
                                            parameter.sqlType, parameter.size, parameter.digits,
                                            const_cast<char*>(parameter.bytes.constData()), parameter.bytes.size(),
                                            &parameter.length));
        }
    }

    /// A NULL of the text type suits every column but SQL Server's binary ones.
    Parameter nullParameter(size_t number) const
    {
        SQLSMALLINT type = SQL_UNKNOWN_TYPE;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLDescribeParam(m_handle.get(), SQLUSMALLINT(number), &type, &size, &digits, &nullable);
        if (type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY)
            return {.cType = SQL_C_BINARY, .sqlType = SQL_VARBINARY};
        return {};
    }

    bool hasRows() const
    {
        SQLSMALLINT count = 0;
        m_handle.check(SQLNumResultCols(m_handle.get(), &count));
        return count > 0;
    }

    bool nextResult() const { return !m_hasSingleResult && m_handle.checkExecution(SQLMoreResults(m_handle.get())); }

    void close() const
    {
        SQLFreeStmt(m_handle.get(), SQL_CLOSE);
        SQLFreeStmt(m_handle.get(), SQL_RESET_PARAMS);
    }

    Session& m_session;
    QString m_sql;
    std::chrono::seconds m_timeout;
    Handle m_handle;
    bool m_hasSingleResult = false;
    bool m_prepared = false;
    std::vector<Parameter> m_parameters;
    std::vector<FieldDef> m_columns;
};

} // namespace

std::unique_ptr<Statement> makeStatement(Session& session, const QString& sql, std::chrono::seconds timeout)
{
    return std::make_unique<OdbcStatement>(session, sql, timeout);
}

} // namespace velmark::odbc
