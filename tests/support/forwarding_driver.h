#pragma once

#include "platform/data/driver.h"

#include <memory>

namespace velmark::test {

/// Passes every call on to a real driver. A test derives from it to change the one call that it is about, and the
/// rest behaves as the real driver does.
class ForwardingDriver : public Driver
{
public:
    explicit ForwardingDriver(std::unique_ptr<Driver> real)
        : m_real(std::move(real))
    {}

    const Dialect& dialect() const override { return m_real->dialect(); }
    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        return m_real->prepare(sql, timeout);
    }
    void begin() override { m_real->begin(); }
    void commit() override { m_real->commit(); }
    void rollback() override { m_real->rollback(); }
    QStringList tableNames() override { return m_real->tableNames(); }
    QStringList keyColumns(const QString& table) override { return m_real->keyColumns(table); }
    StoredForm storedForm(const QString& table, const QString& column) override
    {
        return m_real->storedForm(table, column);
    }
    std::optional<qint64> ownRowChanges() const override { return m_real->ownRowChanges(); }

private:
    std::unique_ptr<Driver> m_real;
};

/// Passes every call on to a real statement, as ForwardingDriver does.
class ForwardingStatement : public Statement
{
public:
    explicit ForwardingStatement(std::unique_ptr<Statement> real)
        : m_real(std::move(real))
    {}

    qint64 execute(std::span<const QVariant> parameters) override { return m_real->execute(parameters); }
    void query(std::span<const QVariant> parameters, RowStore& rows) override { m_real->query(parameters, rows); }
    std::vector<FieldDef> columns() const override { return m_real->columns(); }
    void markReads() override { m_real->markReads(); }
    std::optional<ReadMark> readMark() const override { return m_real->readMark(); }

private:
    std::unique_ptr<Statement> m_real;
};

} // namespace velmark::test
