#pragma once

#include "platform/data/connection.h"

#include <QRegularExpression>

namespace velmark::test {

/// Stands in for an engine that cannot run here. It records what it is sent, keeps track of which tables were made,
/// and gives the answers that the test prepared; any other query has no rows.
///
/// Patterns are regular expressions that ignore case, and runs of white space in a statement are single blanks.
class RecordingServer
{
public:
    struct Sent
    {
        QString sql;
        QVariantList parameters;
    };

    Dialect dialect;
    QStringList tables;
    QList<Sent> sent;

    /// Opens the connection to this server, which must outlive it.
    void connect(Connection& connection, const QString& connectionString);
    void answer(const QString& pattern, const QStringList& columns, const QList<QVariantList>& rows);
    void refuse(const QString& pattern, const QString& message = "Refused");
    void acceptEverything() { m_refusals.clear(); }

    /// The recorded statements that match.
    QStringList statements(const QString& pattern = {}) const;
    /// The parameters of the last statement that matches.
    QVariantList parameters(const QString& pattern) const;

private:
    class RecordingDriver;
    class RecordedStatement;
    struct Answer
    {
        QString pattern;
        QStringList columns;
        QList<QVariantList> rows;
    };

    void receive(const Sent& statement);

    QList<Answer> m_answers;
    QMap<QString, QString> m_refusals;
};

} // namespace velmark::test
