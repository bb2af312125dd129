#pragma once

#include "platform/data/connection.h"

#include <QDialog>

class QLineEdit;

namespace velmark {

/// Edits and tests the connection string of any provider. Passwords that it starts with are shown as stars.
class ConnectionStringDialog : public QDialog
{
    Q_OBJECT

public:
    /// Starts on the string of `current`. `problem` tells why that does not connect, and may be empty.
    ConnectionStringDialog(const Connection& current, const QString& problem, QWidget* parent);

    QString connectionString() const;

private:
    using StringMaker = QString (*)(const QString& name);

    QLayout* buildSourceList(const char* name, const QString& caption, const QStringList& sources, StringMaker make);
    QLayout* buildSqliteRow();
    QLayout* buildButtons();
    void propose(const QString& text);
    QString sqliteFile() const;
    void browseForSqliteFile();
    void createSqliteFile();
    void test();

    const Connection& m_current;
    QString m_original;
    QLineEdit* m_text;
};

} // namespace velmark
