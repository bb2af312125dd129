#include "tests/support/recording_server.h"

namespace velmark::test {
namespace {

bool matches(const QString& sql, const QString& pattern)
{
    return sql.simplified().contains(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
}

void append(ColumnStore& column, const QVariant& value)
{
    if (value.typeId() == QMetaType::Int)
        column.appendInteger(value.toInt());
    else if (value.typeId() == QMetaType::QByteArray)
        column.appendBlob(value.toByteArray().toStdString());
    else
        column.appendText(value.toString().toStdString());
}

} // namespace

class RecordingServer::RecordedStatement : public Statement
{
public:
    RecordedStatement(RecordingServer& server, QString sql)
        : m_server(server)
        , m_sql(std::move(sql))
    {}

    qint64 execute(std::span<const QVariant> parameters) override
    {
        m_server.receive({m_sql, {parameters.begin(), parameters.end()}});
        return 1;
    }

    void query(std::span<const QVariant> parameters, RowStore& rows) override
    {
        execute(parameters);
        if (matches(m_sql, "sysprogress.systables")) {
            m_answer = {.columns = {"TBL"}};
            for (const QString& table : m_server.tables)
                m_answer.rows.append({table});
        }
        for (const Answer& answer : m_server.m_answers) {
            if (matches(m_sql, answer.pattern))
                m_answer = answer;
        }
        rows.reset(int(m_answer.columns.size()));
        for (const QVariantList& row : m_answer.rows) {
            for (int column = 0; column < row.size(); ++column)
                append(rows.column(column), row[column]);
        }
    }

    std::vector<FieldDef> columns() const override
    {
        std::vector<FieldDef> columns;
        for (const QString& name : m_answer.columns)
            columns.push_back({name});
        return columns;
    }

private:
    RecordingServer& m_server;
    QString m_sql;
    Answer m_answer{.columns = {"nothing"}};
};

class RecordingServer::RecordingDriver : public Driver
{
public:
    explicit RecordingDriver(RecordingServer& server)
        : m_server(server)
    {}

    const Dialect& dialect() const override { return m_server.dialect; }
    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds) override
    {
        return std::make_unique<RecordedStatement>(m_server, sql);
    }
    void begin() override {}
    void commit() override {}
    void rollback() override {}
    QStringList tableNames() override { return m_server.tables; }
    QStringList keyColumns(const QString&) override { return {}; }

private:
    RecordingServer& m_server;
};

void RecordingServer::connect(Connection& connection, const QString& connectionString)
{
    connection.close();
    connection.setDriverFactory([this](const QString&) { return std::make_unique<RecordingDriver>(*this); });
    connection.setConnectionString(connectionString);
    connection.open();
}

void RecordingServer::answer(const QString& pattern, const QStringList& columns, const QList<QVariantList>& rows)
{
    m_answers.append({pattern, columns, rows});
}

void RecordingServer::refuse(const QString& pattern, const QString& message)
{
    m_refusals.insert(pattern, message);
}

void RecordingServer::receive(const Sent& statement)
{
    sent.append(statement);
    for (const auto& [pattern, message] : m_refusals.asKeyValueRange()) {
        if (matches(statement.sql, pattern))
            throw DatabaseError(DatabaseError::Kind::Other, message, statement.sql);
    }
    static const QRegularExpression create(R"re(^CREATE TABLE (?:dbo\.)?(?|\[(.*?)\]|"(.*?)"|(\w+)) \()re");
    if (const auto match = create.match(statement.sql); match.hasMatch())
        tables.append(match.captured(1).replace("]]", "]").replace(R"("")", R"(")"));
}

QStringList RecordingServer::statements(const QString& pattern) const
{
    QStringList found;
    for (const Sent& statement : sent) {
        if (matches(statement.sql, pattern))
            found.append(statement.sql.simplified());
    }
    return found;
}

QVariantList RecordingServer::parameters(const QString& pattern) const
{
    QVariantList last;
    for (const Sent& statement : sent) {
        if (matches(statement.sql, pattern))
            last = statement.parameters;
    }
    return last;
}

} // namespace velmark::test
