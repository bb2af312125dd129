#pragma once

#include "platform/data/database_error.h"
#include "platform/data/driver.h"

#include <QMap>
#include <QObject>

#include <functional>

namespace velmark {

/// Values for the `:name` placeholders of a statement. A statement without parameters is sent as it stands.
using Parameters = QMap<QString, QVariant>;

inline constexpr std::chrono::seconds defaultTimeout{30};

/// Opens the driver that a connection string asks for: the embedded one for "Provider=SQLite", else ODBC.
std::unique_ptr<Driver> openDriver(const QString& connectionString);

/// A connection to a database. Every failure is a DatabaseError.
class Connection : public QObject
{
    Q_OBJECT

public:
    using DriverFactory = std::function<std::unique_ptr<Driver>(const QString& connectionString)>;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    const QString& connectionString() const { return m_connectionString; }
    /// Takes effect at the next open().
    void setConnectionString(const QString& text) { m_connectionString = text; }
    /// The string's "Provider" value.
    QString provider() const;
    void setDriverFactory(DriverFactory factory) { m_driverFactory = std::move(factory); }
    const DriverFactory& driverFactory() const { return m_driverFactory; }

    bool isOpen() const { return m_driver != nullptr; }
    void open();
    /// Open datasets keep their rows and their pending edits.
    void close();

    QStringList tableNames();
    /// Runs a command and returns the number of rows affected.
    qint64 execute(const QString& sql, const Parameters& parameters = {},
                   std::chrono::seconds timeout = defaultTimeout);
    /// Runs a query into `rows` and returns its columns.
    std::vector<FieldDef> query(const QString& sql, const Parameters& parameters, RowStore& rows,
                                std::chrono::seconds timeout = defaultTimeout);
    /// The same, and the mark that the driver took while it read the rows.
    std::vector<FieldDef> query(const QString& sql, const Parameters& parameters, RowStore& rows,
                                std::chrono::seconds timeout, std::optional<ReadMark>& mark);
    /// ReadMark::ownRows as it stands now; nothing when the driver gives no marks.
    std::optional<qint64> ownRowChanges();
    /// The first value of a query's first row; invalid when it is NULL or there is no row.
    QVariant scalar(const QString& sql, const Parameters& parameters = {});

    bool inTransaction() const { return m_transactionDepth > 0; }
    /// Throws when the connection is closed.
    Driver& driver();

signals:
    void afterConnect();
    /// The last chance to write.
    void beforeDisconnect();
    void afterDisconnect();

private:
    friend class Transaction;

    QString m_connectionString;
    DriverFactory m_driverFactory = openDriver;
    std::unique_ptr<Driver> m_driver;
    quint64 m_session = 0;
    int m_transactionDepth = 0;
    bool m_transactionDoomed = false;
};

/// A database transaction that rolls back unless it is committed. Never keep one while the user is being asked.
///
/// An inner transaction joins the outer one; when it is not committed, the outer one cannot be either.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Q_DISABLE_COPY_MOVE(Transaction)

    void commit();

private:
    Connection& m_connection;
    bool m_committed = false;
};

} // namespace velmark
