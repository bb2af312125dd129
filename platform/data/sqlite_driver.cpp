#include "platform/data/sqlite_driver.h"

#include "platform/data/database_error.h"
#include "platform/data/sqlite_driver_targets.h"
#include "platform/data/values.h"
#include "platform/system/files.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QThread>

#include <cmath>

#include <sqlite3.h>

namespace velmark {

namespace {

using namespace std::chrono_literals;
using Kind = DatabaseError::Kind;
using DatabaseHandle = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Kind kindOfCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return Kind::Refused;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_INTERRUPT:
        return Kind::Busy;
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return Kind::Storage;
    default:
        return Kind::Other;
    }
}

FieldType typeOfDeclaration(const QString& declaration)
{
    static constexpr std::pair<const char*, FieldType> words[] = {
        {"text", FieldType::Memo},
        {"clob", FieldType::Memo},
        {"char", FieldType::WideString},
        {"blob", FieldType::Blob},
        {"image", FieldType::Blob},
        {"binary", FieldType::Blob},
        {"datetime", FieldType::DateTime},
        {"timestamp", FieldType::DateTime},
        {"date", FieldType::Date},
        {"time", FieldType::Time},
        {"uniqueidentifier", FieldType::Guid},
        {"bit", FieldType::Boolean},
        {"bool", FieldType::Boolean},
        {"int", FieldType::LargeInt},
        {"real", FieldType::Float},
        {"floa", FieldType::Float},
        {"doub", FieldType::Float},
        {"dec", FieldType::Float},
        {"num", FieldType::Float},
        {"money", FieldType::Float},
        {"string", FieldType::WideString},
    };
    for (const auto& [word, type] : words) {
        if (declaration.contains(QLatin1String(word), Qt::CaseInsensitive))
            return type;
    }
    return FieldType::Unknown;
}

/// SQLite keeps whatever text it is given, so a date is written without a time of day, as the dates of other rows
/// are, where the column is declared to hold dates.
QString momentText(const QDateTime& moment, FieldType column)
{
    switch (column) {
    case FieldType::Date:
        return values::isoDate(moment.date());
    case FieldType::Time:
        return values::text(moment.time());
    default:
        return values::sqlText(moment);
    }
}

void unicodeUpper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text)
        return sqlite3_result_null(context);
    const QByteArray upper = QString::fromUtf8(text, sqlite3_value_bytes(arguments[0])).toUpper().toUtf8();
    sqlite3_result_text64(context, upper.constData(), upper.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

class SqliteDriver final : public Driver
{
public:
    explicit SqliteDriver(const QString& path);

    const Dialect& dialect() const override { return m_dialect; }
    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override;
    // Taking the write lock at once means that no row can change between its check and its update.
    void begin() override { run("BEGIN IMMEDIATE"); }
    void commit() override { run("COMMIT"); }
    void rollback() override;
    QStringList tableNames() override;
    QStringList keyColumns(const QString& table) override;
    StoredForm storedForm(const QString& table, const QString& column) override;
    std::optional<qint64> ownRowChanges() const override { return m_ownRows; }

    sqlite3* handle() const { return m_database.get(); }
    /// Only while a statement that read rows is still active, so that the mark is of the rows it read.
    ReadMark markOfRead();
    /// After each statement, with the total of changes from before it.
    void countOwnRows(qint64 totalBefore);
    void startClock(std::chrono::seconds timeout);
    [[noreturn]] void fail(const QString& sql) const;

private:
    QStringList run(const QString& sql, const QVariantList& parameters = {});
    bool waitForLock(int attempts);
    bool isOverdue();

    // A name in double quotes that is no column would silently be taken for a string.
    // Without affinity and with the binary collation, IS compares exactly, but it takes an integer for an equal real.
    Dialect m_dialect{.openQuote = '`',
                      .closeQuote = '`',
                      .lastKeyQuery = "SELECT last_insert_rowid()",
                      .sameValue = "+%1 IS ? COLLATE BINARY AND typeof(%1) = typeof(?)"};
    // Outlives the handle: nothing else in the process may open the files while SQLite holds locks on them.
    std::optional<files::Reservation> m_files;
    DatabaseHandle m_database{nullptr, sqlite3_close_v2};
    StatementHandle m_versions{nullptr, sqlite3_finalize};
    qint64 m_ownRows = 0;
    std::chrono::seconds m_timeout{};
    std::optional<QDeadlineTimer> m_statementDeadline;
    QDeadlineTimer m_lockDeadline;
    QDeadlineTimer m_recentlyLocked;
};

class SqliteStatement final : public Statement
{
public:
    SqliteStatement(SqliteDriver& driver, const QString& sql, std::chrono::seconds timeout)
        : m_driver(driver)
        , m_sql(sql)
        , m_utf8(sql.toUtf8())
        , m_timeout(timeout)
    {}

    qint64 execute(std::span<const QVariant> parameters) override;
    void query(std::span<const QVariant> parameters, RowStore& rows) override;
    std::vector<FieldDef> columns() const override;
    void markReads() override { m_marksReads = true; }
    std::optional<ReadMark> readMark() const override { return m_mark; }

private:
    void run(std::span<const QVariant> parameters, RowStore* rows);
    void refuseTail(const char* rest) const;
    void step(std::span<const QVariant> parameters, RowStore* rows);
    int bind(int index, const QVariant& value);
    int bindText(int index, QStringView text);
    FieldType parameterType(int index);
    void appendRow(RowStore& rows);

    SqliteDriver& m_driver;
    QString m_sql;
    QByteArray m_utf8;
    std::chrono::seconds m_timeout;
    StatementHandle m_statement{nullptr, sqlite3_finalize};
    bool m_reusable = false;
    /// The declared types of the columns that the parameters of m_statement go to, once a moment needs them.
    std::optional<std::vector<FieldType>> m_parameterTypes;
    bool m_marksReads = false;
    std::optional<ReadMark> m_mark;
    /// The UTF-8 of the text parameters, by index, which SQLite reads in place until they are bound again.
    std::vector<QByteArray> m_texts;
};

SqliteDriver::SqliteDriver(const QString& path)
{
    // SQLite would open a temporary database, and all the work put into it would vanish.
    if (path.isEmpty())
        throw DatabaseError(Kind::Other, "The connection string names no SQLite file in its Data Source.");

    // SQLite would take a log or journal for a database of its own, and drop the locks of the one it belongs to.
    if (files::reservation(path) == files::Reserved::Companion)
        throw DatabaseError(Kind::Other, QString("%1 cannot be opened: It belongs to the open database.").arg(path));

    sqlite3* database = nullptr;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    m_database.reset(database);
    try {
        if (code != SQLITE_OK)
            fail({});
        constexpr int stepsBetweenChecks = 100'000;
        sqlite3_progress_handler(
            database, stepsBetweenChecks, [](void* self) { return int(static_cast<SqliteDriver*>(self)->isOverdue()); },
            this);
        sqlite3_busy_handler(
            database,
            [](void* self, int attempts) { return int(static_cast<SqliteDriver*>(self)->waitForLock(attempts)); },
            this);
        sqlite3_create_function(database, "UNICODE_UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unicodeUpper,
                                nullptr, nullptr);
        // Opening reads nothing, so a file that is no database would pass for one.
        run("SELECT count(*) FROM sqlite_master");
    } catch (const DatabaseError& error) {
        throw DatabaseError(error.kind(), QString("%1 cannot be opened: %2").arg(path, error.message()));
    }
    m_files.emplace(QString::fromUtf8(sqlite3_db_filename(database, "main")), QStringList{"-wal", "-shm", "-journal"},
                    "the open database");
}

std::unique_ptr<Statement> SqliteDriver::prepare(const QString& sql, std::chrono::seconds timeout)
{
    return std::make_unique<SqliteStatement>(*this, sql, timeout);
}

void SqliteDriver::rollback()
{
    if (!sqlite3_get_autocommit(handle()))
        run("ROLLBACK");
}

QStringList SqliteDriver::tableNames()
{
    return run(R"(SELECT name FROM sqlite_master
                  WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\_%' ESCAPE '\' ORDER BY name)");
}

QStringList SqliteDriver::keyColumns(const QString& table)
{
    const QStringList primary = run("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {table});
    if (!primary.isEmpty())
        return primary;
    return run(R"(SELECT name FROM pragma_index_info(
                      (SELECT name FROM pragma_index_list(?) WHERE "unique" AND NOT partial ORDER BY seq DESC))
                  ORDER BY seqno)",
               {table});
}

/// Only the column's affinity converts what is stored, and only some kinds of value.
Driver::StoredForm SqliteDriver::storedForm(const QString& table, const QString& column)
{
    const char* declaration = nullptr;
    if (sqlite3_table_column_metadata(handle(), nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      &declaration, nullptr, nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        return {};
    }
    // The rules by which SQLite gives a declared type its affinity.
    const QString type = QString::fromUtf8(declaration).toUpper();
    const QMetaType::Type kept =
        type.contains("INT")                                                      ? QMetaType::LongLong
        : type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT") ? QMetaType::QString
        : type.contains("BLOB") || type.isEmpty()                                 ? QMetaType::UnknownType
        : type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB") ? QMetaType::Double
                                                                                  : QMetaType::LongLong;
    const FieldType declared = typeOfDeclaration(QString::fromUtf8(declaration));
    return [kept, declared](const QVariant& written) -> std::optional<QVariant> {
        const int given = written.typeId();
        if (given == QMetaType::UnknownType || given == QMetaType::QByteArray)
            return written;
        // Written as an integer, which only a text or a real column would turn into another kind.
        if (given == QMetaType::Bool && (kept == QMetaType::LongLong || kept == QMetaType::UnknownType))
            return QVariant(qint64(written.toBool()));
        // Written as text that no affinity takes for a number, since it holds a dash or a colon.
        if (given == QMetaType::QDateTime)
            return QVariant(momentText(written.toDateTime(), declared));
        // A real that is NaN or a negative zero does not come back as it was.
        if (given == QMetaType::Double && (std::isnan(written.toDouble()) || written.toDouble() == 0))
            return std::nullopt;
        const bool simple =
            given == QMetaType::LongLong || given == QMetaType::Double
            || (given == QMetaType::QString && static_cast<const QString*>(written.constData())->isValidUtf16());
        if (simple && (kept == QMetaType::UnknownType || kept == given))
            return written;
        return std::nullopt;
    };
}

QStringList SqliteDriver::run(const QString& sql, const QVariantList& parameters)
{
    RowStore rows;
    SqliteStatement(*this, sql, 0s).query({parameters.data(), std::size_t(parameters.size())}, rows);
    QStringList firstColumn;
    for (int row = 0; row < rows.rowCount(); ++row)
        firstColumn.append(rows.column(0).value(row).toString());
    return firstColumn;
}

ReadMark SqliteDriver::markOfRead()
{
    // data_version moves only with other connections' commits, and schema_version with any change of the schema.
    if (!m_versions) {
        sqlite3_stmt* versions = nullptr;
        if (sqlite3_prepare_v2(handle(),
                               "SELECT data_version, (SELECT schema_version FROM pragma_schema_version) "
                               "FROM pragma_data_version",
                               -1, &versions, nullptr)
            != SQLITE_OK)
            fail({});
        m_versions.reset(versions);
    }
    sqlite3_stmt* versions = m_versions.get();
    const auto release = qScopeGuard([versions] { sqlite3_reset(versions); });
    if (sqlite3_step(versions) != SQLITE_ROW)
        fail({});
    // The total counts what triggers changed too; of that, only our statements' own rows are known to the caller.
    const qint64 byOthers = sqlite3_total_changes64(handle()) - m_ownRows;
    return {.outside = sqlite3_column_int64(versions, 0) + sqlite3_column_int64(versions, 1) + byOthers,
            .ownRows = m_ownRows};
}

void SqliteDriver::countOwnRows(qint64 totalBefore)
{
    // sqlite3_changes64() keeps its count through statements that change nothing.
    if (sqlite3_total_changes64(handle()) != totalBefore)
        m_ownRows += sqlite3_changes64(handle());
}

void SqliteDriver::startClock(std::chrono::seconds timeout)
{
    m_timeout = timeout;
    m_statementDeadline.reset();
}

bool SqliteDriver::isOverdue()
{
    // The deadline is set at the first check, which spares the many short statements a look at the clock.
    if (!m_statementDeadline)
        m_statementDeadline = QDeadlineTimer(m_timeout);
    return m_timeout > 0s && m_statementDeadline->hasExpired();
}

bool SqliteDriver::waitForLock(int attempts)
{
    // The window is frozen while we wait. A run of statements against a lock that stays must not pay for it each time.
    if (attempts == 0)
        m_lockDeadline = QDeadlineTimer(m_recentlyLocked.hasExpired() ? 5000ms : 50ms);
    if (m_lockDeadline.hasExpired()) {
        m_recentlyLocked = QDeadlineTimer(500ms);
        return false;
    }
    QThread::msleep(2);
    return true;
}

void SqliteDriver::fail(const QString& sql) const
{
    const int code = sqlite3_errcode(handle());
    const char* message = code == SQLITE_INTERRUPT ? "The statement took too long." : sqlite3_errmsg(handle());
    throw DatabaseError(kindOfCode(code), QString::fromUtf8(message), sql);
}

qint64 SqliteStatement::execute(std::span<const QVariant> parameters)
{
    const qint64 before = sqlite3_total_changes64(m_driver.handle());
    run(parameters, nullptr);
    // The count of changes outlasts statements that change no rows.
    return sqlite3_total_changes64(m_driver.handle()) == before ? 0 : sqlite3_changes64(m_driver.handle());
}

void SqliteStatement::query(std::span<const QVariant> parameters, RowStore& rows)
{
    run(parameters, &rows);
    if (!m_statement)
        rows.reset(0);
}

/// The text of a command may hold several statements. Each can be compiled only after those before it have run.
void SqliteStatement::run(std::span<const QVariant> parameters, RowStore* rows)
{
    m_driver.startClock(m_timeout);
    if (m_reusable)
        return step(parameters, rows);

    int count = 0;
    for (const char* rest = m_utf8.constData(); *rest;) {
        sqlite3_stmt* next = nullptr;
        if (sqlite3_prepare_v2(m_driver.handle(), rest, -1, &next, &rest) != SQLITE_OK)
            m_driver.fail(m_sql);
        if (!next)
            continue;
        m_statement.reset(next);
        m_parameterTypes.reset();
        if (rows)
            refuseTail(rest);
        step(parameters, rows);
        parameters = parameters.subspan(sqlite3_bind_parameter_count(next));
        ++count;
    }
    m_reusable = count == 1;
}

/// A query is one statement, so that a condition pasted into it can never run one of its own.
void SqliteStatement::refuseTail(const char* rest) const
{
    while (*rest) {
        sqlite3_stmt* next = nullptr;
        const int code = sqlite3_prepare_v2(m_driver.handle(), rest, -1, &next, &rest);
        sqlite3_finalize(next);
        if (code != SQLITE_OK || next)
            throw DatabaseError(Kind::Other, "The query holds a second statement, which is not run.", m_sql);
    }
}

void SqliteStatement::step(std::span<const QVariant> parameters, RowStore* rows)
{
    sqlite3_stmt* statement = m_statement.get();
    const auto release = qScopeGuard([statement] { sqlite3_reset(statement); });

    const int wanted = sqlite3_bind_parameter_count(statement);
    if (std::size_t(wanted) > parameters.size())
        throw DatabaseError(Kind::Other, "A parameter of the statement has no value.", m_sql);
    for (int index = 0; index < wanted; ++index) {
        if (bind(index + 1, parameters[index]) != SQLITE_OK)
            m_driver.fail(m_sql);
    }

    // The first step compiles the statement anew when the schema has changed, so only then are its columns known.
    const qint64 changesBefore = sqlite3_total_changes64(m_driver.handle());
    const auto count = qScopeGuard([&] { m_driver.countOwnRows(changesBefore); });
    int code = sqlite3_step(statement);
    if (rows)
        rows->reset(sqlite3_column_count(statement));
    m_mark.reset();
    if (m_marksReads && code == SQLITE_ROW && sqlite3_stmt_readonly(statement))
        m_mark = m_driver.markOfRead();
    for (; code == SQLITE_ROW; code = sqlite3_step(statement)) {
        if (rows)
            appendRow(*rows);
    }
    if (code != SQLITE_DONE)
        m_driver.fail(m_sql);
}

int SqliteStatement::bind(int index, const QVariant& value)
{
    sqlite3_stmt* statement = m_statement.get();
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob64(statement, index, bytes->constData(), bytes->size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return bindText(index, momentText(value.toDateTime(), parameterType(index)));
    case QMetaType::QString:
        return bindText(index, *static_cast<const QString*>(value.constData()));
    case QMetaType::QDate:
    case QMetaType::QTime:
        return bindText(index, values::text(value));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, *static_cast<const bool*>(value.constData()) ? 1 : 0);
    default:
        if (const QByteArray* raw = values::rawText(value))
            return sqlite3_bind_text64(statement, index, raw->constData(), raw->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    }
}

/// The text is encoded into a buffer of the parameter's own, which outlives the step and is reused by the next row,
/// so that SQLite need not copy it again.
int SqliteStatement::bindText(int index, QStringView text)
{
    if (m_texts.size() < std::size_t(index))
        m_texts.resize(index);
    QByteArray& utf8 = m_texts[index - 1];
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    utf8.resize(encoder.requiredSpace(text.size()));
    utf8.truncate(encoder.appendToBuffer(utf8.data(), text) - utf8.constData());
    // A lone surrogate becomes what it always became, which the encoder would give another replacement.
    if (encoder.hasError())
        utf8 = text.toUtf8();
    // A long text is not worth holding on to three times its size for.
    constexpr qsizetype longText = 1 << 20;
    if (utf8.capacity() > longText && utf8.capacity() > 2 * utf8.size())
        utf8.squeeze();
    return sqlite3_bind_text64(m_statement.get(), index, utf8.constData(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8);
}

FieldType SqliteStatement::parameterType(int index)
{
    if (!m_parameterTypes) {
        std::vector<FieldType>& types = m_parameterTypes.emplace();
        for (const ParameterTarget& target : parameterTargets(sqlite3_sql(m_statement.get()))) {
            const char* declaration = nullptr;
            if (target.column.isEmpty()
                || sqlite3_table_column_metadata(m_driver.handle(), nullptr, target.table.toUtf8().constData(),
                                                 target.column.toUtf8().constData(), &declaration, nullptr, nullptr,
                                                 nullptr, nullptr)
                       != SQLITE_OK) {
                declaration = nullptr;
            }
            types.push_back(declaration ? typeOfDeclaration(QString::fromUtf8(declaration)) : FieldType::Unknown);
        }
    }
    return index <= int(m_parameterTypes->size()) ? (*m_parameterTypes)[index - 1] : FieldType::Unknown;
}

void SqliteStatement::appendRow(RowStore& rows)
{
    for (int index = 0, count = rows.columnCount(); index < count; ++index) {
        ColumnStore& column = rows.column(index);
        // One look-up per cell. The value is "unprotected", which is safe on a connection without mutexes.
        sqlite3_value* cell = sqlite3_column_value(m_statement.get(), index);
        const auto content = [cell](const void* bytes) {
            return std::string_view(static_cast<const char*>(bytes), sqlite3_value_bytes(cell));
        };
        switch (sqlite3_value_type(cell)) {
        case SQLITE_INTEGER:
            column.appendInteger(sqlite3_value_int64(cell));
            break;
        case SQLITE_FLOAT:
            column.appendReal(sqlite3_value_double(cell));
            break;
        case SQLITE_TEXT:
            column.appendText(content(sqlite3_value_text(cell)));
            break;
        case SQLITE_BLOB:
            column.appendBlob(content(sqlite3_value_blob(cell)));
            break;
        default:
            column.appendNull();
        }
    }
}

std::vector<FieldDef> SqliteStatement::columns() const
{
    static const QRegularExpression length(R"(\(\s*(\d+)\s*\))");
    sqlite3_stmt* statement = m_statement.get();
    std::vector<FieldDef> columns(sqlite3_column_count(statement));
    for (int index = 0; index < int(columns.size()); ++index) {
        const QString declaration = QString::fromUtf8(sqlite3_column_decltype(statement, index));
        const char* table = sqlite3_column_table_name(statement, index);
        const char* origin = sqlite3_column_origin_name(statement, index);

        FieldDef& def = columns[index];
        def.name = QString::fromUtf8(sqlite3_column_name(statement, index));
        def.type = typeOfDeclaration(declaration);
        def.size = def.type == FieldType::WideString ? length.match(declaration).captured(1).toInt() : 0;
        def.table = QString::fromUtf8(table);
        def.column = QString::fromUtf8(origin);
        int isKey = 0;
        if (table && origin && declaration.compare("INTEGER", Qt::CaseInsensitive) == 0) {
            sqlite3_table_column_metadata(m_driver.handle(), nullptr, table, origin, nullptr, nullptr, nullptr, &isKey,
                                          nullptr);
        }
        def.generated = isKey != 0;
    }
    return columns;
}

} // namespace

std::unique_ptr<Driver> openSqliteDriver(const QString& path)
{
    return std::make_unique<SqliteDriver>(path);
}

} // namespace velmark
