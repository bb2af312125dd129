#include "platform/data/odbc/odbc_engine.h"

#include <QRegularExpression>

namespace velmark::odbc {

namespace {

using Kind = DatabaseError::Kind;

/// The session's sql_mode between commas, without these modes. The modes that stand for a set of others stay in the
/// list and bring them back, so they go too; what they brought stays.
QString withoutModes(const QStringList& modes)
{
    QString list = "CONCAT(',', @@sql_mode, ',')";
    for (const QString& mode : modes)
        list = QString("REPLACE(%1, ',%2,', ',')").arg(list, mode);
    return list;
}

Engine mySql()
{
    return {
        .dialect = {.openQuote = '`',
                    .closeQuote = '`',
                    .lockSuffix = " FOR UPDATE",
                    .lastKeyQuery = "SELECT LAST_INSERT_ID()",
                    .backslashEscapes = true,
                    // A FLOAT is no double, and is left to be read. Text compares by the column's collation, which
                    // may ignore case and trailing blanks, and by its bytes, which may be in another character set.
                    .sameValue = "%1 <=> ?",
                    .sameText = "%1 <=> ? AND CAST(%1 AS BINARY) <=> CAST(? AS BINARY)",
                    .sameExactNumber = "%1 <=> CAST(? AS DECIMAL(65, 30))",
                    .textBytes = "CAST(%1 AS BINARY)"},
        // Unless it is strict, the server cuts and clamps what does not fit and calls that success. Literals are
        // escaped with backslashes and names quoted with backticks, so the session must read them that way, and
        // double quotes enclose text, as they do by default.
        .sessionSetUp = {"SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT("
                         + withoutModes({"NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "ANSI", "ORACLE", "MSSQL", "DB2",
                                         "POSTGRESQL", "MAXDB"})
                         + ", 'STRICT_ALL_TABLES'))"},
        // A server obeys only those of the comments that are meant for its make and version.
        .timeoutCommand = "SET @timeout = %1 /*!50503 , lock_wait_timeout = IF(%1 = 0, 31536000, %1) */ "
                          "/*!50708 , max_execution_time = %1 * 1000 */ /*M!100101 , max_statement_time = %1 */",
        .booleanColumnsQuery = "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_NAME = ? AND COLUMN_TYPE LIKE 'tinyint(1)%'",
        // Strict, the server refuses what does not fit rather than change it. CHAR loses trailing blanks, and text
        // goes through the client's character set on its way.
        .keptValuesQuery = "SELECT CASE WHEN DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', 'int', 'bigint') "
                           "THEN 'integer' WHEN DATA_TYPE IN ('varchar', 'tinytext', 'text', 'mediumtext', 'longtext') "
                           "AND CHARACTER_SET_NAME = 'utf8mb4' AND @@character_set_client = 'utf8mb4' THEN 'text' END "
                           "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                           "AND COLUMN_NAME = ?",
        // Besides being slow, the driver's own conversion ends a text at its first NUL.
        .sendsUtf8Query = "SELECT @@character_set_results LIKE 'utf8%'",
        // MariaDB's driver takes the semicolons of a compound statement for a batch, and then crashes.
        .singleResultStatements = R"(^\s*((CREATE|ALTER)\b[^;(]*\b(TRIGGER|EVENT|PROCEDURE|FUNCTION))"
                                  R"(|IF|CASE|WHILE|LOOP|REPEAT|FOR)\b)",
        // Executed directly, a statement that fails has the server's message, and any "%s" that it quotes, taken
        // for a printf format by MariaDB's client library, which then reads what is not there.
        .prepareEveryStatement = true,
        .lexicon = Engine::Lexicon::MySql,
        .errorCodes = {{Kind::Busy, {1205, 1213, 1969, 3024}},
                       {Kind::ConnectionLost, {1053, 1927, 2002, 2003, 2006, 2013, 2055, 4031}},
                       {Kind::Refused, {1264, 1265, 1292, 1364, 1366, 1406, 1644, 1906, 3105, 3819, 4025}},
                       {Kind::Storage, {1021, 1030, 1034, 1036, 1114, 1194, 1195, 1290, 1792, 1836}}},
    };
}

Engine sqlServer()
{
    return {
        // Each parameterised statement is a scope of its own, which leaves SCOPE_IDENTITY() NULL afterwards.
        .dialect = {.openQuote = '[',
                    .closeQuote = ']',
                    .lockHint = " WITH (UPDLOCK, ROWLOCK)",
                    .lastKeyQuery = "SELECT @@IDENTITY",
                    .transactSql = true,
                    .savepoint = "SAVE TRANSACTION %1",
                    .rollbackToSavepoint = "ROLLBACK TRANSACTION %1",
                    .releaseSavepoint = {}},
        // The server cuts long values to TEXTSIZE without a word, and NOCOUNT would hide the rows affected. For a
        // login whose language puts the day first, it would read the datetime '2024-03-05' as the third of May.
        .sessionSetUp = {"SET TEXTSIZE 2147483647", "SET NOCOUNT OFF", "SET DATEFORMAT mdy"},
        .errorCodes = {{Kind::Busy, {1205, 1222}},
                       {Kind::Refused, {220, 241, 242, 245, 515, 547, 2601, 2627, 2628, 8114, 8115, 8152}},
                       {Kind::Storage, {823, 824, 1101, 1105, 3906, 9002}}},
    };
}

} // namespace

const Engine& engineNamed(const QString& product)
{
    static const std::pair<const char*, Engine> engines[] = {
        {"MariaDB|MySQL", mySql()},
        {"SQL Server", sqlServer()},
        {"Pervasive|PSQL|\\bZen\\b", {.dialect = {.lockSuffix = " FOR UPDATE", .lastKeyQuery = "SELECT @@IDENTITY"}}},
        // Whether its SQL has savepoints is not known here.
        {"OpenEdge|Progress", {.dialect = {.lockSuffix = " FOR UPDATE", .savepoint = {}}}},
    };
    for (const auto& [pattern, engine] : engines) {
        if (product.contains(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)))
            return engine;
    }
    static const Engine standard;
    return standard;
}

} // namespace velmark::odbc
