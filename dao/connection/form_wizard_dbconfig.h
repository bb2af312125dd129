#pragma once

#include "platform/data/connection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace velmark {

/// Builds a SQL Server connection string in four pages: server, authentication, database, done.
class TfrmDBWizard : public QDialog
{
    Q_OBJECT

public:
    /// Sets the connection up some other way, over the given window; true when that made a connection.
    using TBriskShowAdvConfigFunc = std::function<bool(QWidget* form)>;
    enum class TDatabaseType { dbNone, dbRMSDatabase, dbGreatPlains };

    /// The dialog's result when the "..." button has led to a connection.
    static constexpr int ConfiguredElsewhere = 5;

    /// Starts on the string of `target`. `problem` tells why that does not connect, and may be empty.
    TfrmDBWizard(const Connection& target, const QString& problem, TBriskShowAdvConfigFunc showAdvancedConfig,
                 QWidget* parent);

    void forbidWindowsAuthentication();
    void setDatabaseRestrictions(const QList<TDatabaseType>& types) { m_restrictions = types; }

    QString GetDBConnectionString() const { return connectionStringFor(m_database); }

private:
    enum Page { ServerPage, AuthenticationPage, DatabasePage, DonePage };

    QWidget* buildHeader();
    QWidget* buildServerPage(const QString& problem);
    QWidget* buildAuthenticationPage();
    QWidget* buildDatabasePage();
    QLayout* buildButtons();

    Page page() const;
    void showPage(int index);
    void updateButtons();
    void useSqlAuthentication(bool on);
    void next();
    bool acceptServer();
    bool acceptAuthentication();
    bool acceptDatabase();
    void listDatabases(Connection& server);
    bool confirmRmsDatabase();
    void focusDatabaseChoice();
    QString connectionStringFor(const QString& database) const;

    const Connection& m_target;
    TBriskShowAdvConfigFunc m_showAdvancedConfig;
    QList<TDatabaseType> m_restrictions;
    QString m_database;

    QLabel* m_caption = nullptr;
    QLabel* m_subCaption = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_servers = nullptr;
    QLineEdit* m_host = nullptr;
    QRadioButton* m_windowsAuthentication = nullptr;
    QRadioButton* m_sqlAuthentication = nullptr;
    QWidget* m_credentials = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QListWidget* m_databases = nullptr;
    QLineEdit* m_databaseName = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};

} // namespace velmark
