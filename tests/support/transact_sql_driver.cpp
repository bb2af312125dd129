#include "tests/support/transact_sql_driver.h"

#include "platform/data/connection.h"

#include <QRegularExpression>

namespace velmark::test {

namespace {

/// In braces and upper case, as the ODBC driver gives a GUID.
constexpr char newGuid[] = "('{' || hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-' || hex(randomblob(2)) || "
                           "'-' || hex(randomblob(2)) || '-' || hex(randomblob(6)) || '}')";

QString translated(const QString& sql)
{
    static const QRegularExpression token(R"re('[^']*'|"[^"]*"|\[[^\]]*\]|--[^\n]*|/\*[\s\S]*?\*/)re"
                                          R"re(|\bTOP\s+(?<top>\d+)|(?<isnull>\bISNULL(?=\s*\()))re"
                                          R"re(|(?<newid>\bNEWID\s*\(\s*\))|(?<national>\bN(?='))|[();])re",
                                          QRegularExpression::CaseInsensitiveOption);
    QString result;
    QStringList limits{QString()}; // What must end each open bracket, and the statement.
    qsizetype copied = 0;
    for (const auto& match : token.globalMatch(sql)) {
        result += sql.sliced(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        const QString text = match.captured();
        if (match.hasCaptured("top")) {
            limits.last() = "\nLIMIT " + match.captured("top");
        } else if (match.hasCaptured("isnull")) {
            result += "IFNULL";
        } else if (match.hasCaptured("newid")) {
            result += newGuid;
        } else if (!match.hasCaptured("national")) {
            if (text == ")" || text == ";")
                result += limits.takeLast();
            if (text == "(" || limits.isEmpty())
                limits.append(QString());
            result += text;
        }
    }
    return result + sql.sliced(copied) + limits.last();
}

class TransactSqlDriver : public Driver
{
public:
    explicit TransactSqlDriver(const QString& connectionString)
        : m_sqlite(openDriver(connectionString))
    {}

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        return m_sqlite->prepare(translated(sql), timeout);
    }

    const Dialect& dialect() const override { return m_sqlite->dialect(); }
    void begin() override { m_sqlite->begin(); }
    void commit() override { m_sqlite->commit(); }
    void rollback() override { m_sqlite->rollback(); }
    QStringList tableNames() override { return m_sqlite->tableNames(); }
    QStringList keyColumns(const QString& table) override { return m_sqlite->keyColumns(table); }

private:
    std::unique_ptr<Driver> m_sqlite;
};

} // namespace

std::unique_ptr<Driver> openTransactSqlDriver(const QString& connectionString)
{
    return std::make_unique<TransactSqlDriver>(connectionString);
}

} // namespace velmark::test
