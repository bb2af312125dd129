#pragma once

#include "platform/data/field_def.h"
#include "platform/data/row_store.h"
#include "platform/data/sql_quoting.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace velmark {

/// The little that the data layer must know of an engine's SQL in order to write rows back.
struct Dialect
{
    QChar openQuote = '"';
    QChar closeQuote = '"';
    /// Follow the table name, and the whole statement, of a SELECT that locks its rows until the transaction ends.
    QString lockHint;
    QString lockSuffix;
    /// Gives the key that the last INSERT generated; empty when the engine cannot tell.
    QString lastKeyQuery;
    /// A backslash escapes the next character of a string literal.
    bool backslashEscapes = false;
    /// The engine is Microsoft SQL Server, which a connection string need not tell.
    bool transactSql = false;
    /// A condition that holds only when the column %1 holds exactly the value of the parameter, each "?" taking it: no
    /// rounding, no collation, the same kind of value, as the driver reads it. `sameText` stands in for text fields and
    /// `sameExactNumber` for whole and decimal numbers, where they are given. When the condition for a field is empty
    /// the engine cannot say so, and its rows are read before they are written.
    QString sameValue;
    QString sameText;
    QString sameExactNumber;
    /// The bytes that the text column %1 holds, where a text may be read otherwise: the server gives "?" for a
    /// character that the connection's character set lacks, and texts that differ then read the same. Empty where
    /// every text is read as it is held.
    QString textBytes;
    /// Set, go back to and drop the savepoint %1. Without the first, a row that differs from what was read is a
    /// conflict even when it already holds what would be written; the last may be empty.
    QString savepoint = "SAVEPOINT %1";
    QString rollbackToSavepoint = "ROLLBACK TO SAVEPOINT %1";
    QString releaseSavepoint = "RELEASE SAVEPOINT %1";

    QString quoted(const QString& name) const { return sql::enclosed(name, openQuote, closeQuote); }
};

/// What a connection had seen of the database when it read a result: two marks that are equal mean that the rows it
/// read then still stand, but for the rows that the connection's own statements have written since.
struct ReadMark
{
    /// Tells apart the marks of each time the connection was opened.
    quint64 session = 0;
    /// Moves with every change that is not a row written by this connection's own statements: commits by other
    /// connections, what triggers changed, and changes of the schema.
    qint64 outside = 0;
    /// The rows that this connection's statements have inserted, updated or deleted themselves.
    qint64 ownRows = 0;

    bool operator==(const ReadMark&) const = default;
};

/// One statement with "?" placeholders, to be run any number of times. It must not outlive its driver.
///
/// A parameter is invalid (NULL), a bool, an integer, a double, a QString, a QByteArray, a QDate, a QTime or a
/// QDateTime (taken at its face value, whatever its zone). No cursor stays open after a call.
class Statement
{
public:
    virtual ~Statement() = default;

    /// Drops any result and returns the number of rows affected.
    virtual qint64 execute(std::span<const QVariant> parameters) = 0;
    /// Replaces the content of `rows` by the whole result.
    virtual void query(std::span<const QVariant> parameters, RowStore& rows) = 0;
    /// The columns of the last query.
    virtual std::vector<FieldDef> columns() const = 0;
    /// Has the queries that follow take a ReadMark, which costs a little.
    virtual void markReads() {}
    /// Taken while the last query's rows were read, in the same transaction; nothing when the engine cannot tell, the
    /// query gave no row, or no marks were asked for.
    virtual std::optional<ReadMark> readMark() const { return std::nullopt; }
};

/// An open connection to one engine. Every failure is a DatabaseError.
class Driver
{
public:
    virtual ~Driver() = default;

    virtual const Dialect& dialect() const = 0;
    /// A time-out of zero means none.
    virtual std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    /// The tables and views, without the system's own.
    virtual QStringList tableNames() = 0;
    /// The columns of the table's primary key, else of a unique index; empty when it has neither.
    virtual QStringList keyColumns(const QString& table) = 0;

    /// Gives what reading the column will give once a value is written to it, where that is sure without reading;
    /// else nothing. Null when the driver never knows.
    using StoredForm = std::function<std::optional<QVariant>(const QVariant& written)>;
    virtual StoredForm storedForm(const QString& table, const QString& column)
    {
        Q_UNUSED(table)
        Q_UNUSED(column)
        return {};
    }
    /// ReadMark::ownRows as it stands now; nothing when the engine cannot give marks.
    virtual std::optional<qint64> ownRowChanges() const { return std::nullopt; }
};

} // namespace velmark
