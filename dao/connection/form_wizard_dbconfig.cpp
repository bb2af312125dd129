#include "dao/connection/form_wizard_dbconfig.h"

#include "dao/connection/setup_common.h"
#include "platform/data/connection_string.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>

namespace velmark {

namespace {

struct Heading
{
    const char* caption;
    const char* subCaption;
};

constexpr Heading headings[] = {
    {"Database server selection", "Select the SQL Database Server you wish to use"},
    {"Select authentication method", "Select how you wish to authenticate to the database server"},
    {"Select database", "Select which database you wish to use"},
    {"Database Setup Completed", "Database setup was completed successfully"},
};

constexpr char databasesQuery[] =
    "SELECT * FROM sysdatabases WHERE (name != 'master' AND name != 'tempdb' AND name != 'model' AND name != 'msdb')";
constexpr char rmsMarkerQuery[] =
    "IF EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[Configuration]') AND "
    "OBJECTPROPERTY(id, N'IsUserTable') = 1) SELECT 1 as TableExists ELSE SELECT 0 as TableExists";

QWidget* buildDonePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(paragraph("Congratulations! The database settings have now been configured successfully ."));
    layout->addWidget(paragraph("This wizard has now finished, to close this window click the Finish button below."));
    layout->addStretch();
    return page;
}

void copySelectionInto(QListWidget* list, QLineEdit* box)
{
    const auto copy = [list, box] {
        if (const QListWidgetItem* item = list->selectedItems().value(0))
            box->setText(item->text());
    };
    QObject::connect(list, &QListWidget::itemSelectionChanged, box, copy);
    QObject::connect(list, &QListWidget::itemClicked, box, copy);
}

} // namespace

TfrmDBWizard::TfrmDBWizard(const Connection& target, const QString& problem, TBriskShowAdvConfigFunc showAdvancedConfig,
                           QWidget* parent)
    : QDialog(parent)
    , m_target(target)
    , m_showAdvancedConfig(std::move(showAdvancedConfig))
    , m_pages(new QStackedWidget)
{
    setWindowTitle("Database Configuration Wizard");
    m_pages->addWidget(buildServerPage(problem));
    m_pages->addWidget(buildAuthenticationPage());
    m_pages->addWidget(buildDatabasePage());
    m_pages->addWidget(buildDonePage());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addWidget(m_pages, 1);
    layout->addLayout(buildButtons());

    const ConnectionString current(target.connectionString());
    m_host->setText(current.value("Data Source"));
    m_databaseName->setText(current.value("Initial Catalog"));
    connect(m_host, &QLineEdit::textChanged, this, &TfrmDBWizard::updateButtons);
    showPage(ServerPage);
}

void TfrmDBWizard::forbidWindowsAuthentication()
{
    m_windowsAuthentication->setEnabled(false);
}

QWidget* TfrmDBWizard::buildHeader()
{
    m_caption = named<QLabel>("lblCaption");
    setBold(*m_caption);
    m_subCaption = named<QLabel>("lblSubCaption");

    auto* header = new QFrame;
    header->setFrameShape(QFrame::StyledPanel);
    header->setBackgroundRole(QPalette::Base);
    header->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(header);
    layout->addWidget(m_caption);
    layout->addWidget(m_subCaption);
    return header;
}

QWidget* TfrmDBWizard::buildServerPage(const QString& problem)
{
    m_servers = named<QListWidget>("lstServers");
    m_host = named<QLineEdit>("txtHostname");
    copySelectionInto(m_servers, m_host);
    QPushButton* advanced = pushButton("btnBuildConnectionString", "...", [this] {
        if (m_showAdvancedConfig(this))
            done(ConfiguredElsewhere);
    });
    advanced->setToolTip("Connect to another kind of database, or type a connection string");
    advanced->setAccessibleName(advanced->toolTip());
    auto* hostLabel = new QLabel("&Hostname or IP Address:");
    hostLabel->setBuddy(m_host);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    setup::addProblemNotice(*layout, problem);
    addCaptioned(*layout, "Available &servers:", m_servers);
    layout->addWidget(hostLabel);
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(m_host, 1);
    hostRow->addWidget(advanced);
    layout->addLayout(hostRow);
    layout->addWidget(paragraph("For a SQLite file or an ODBC data source, use the \"...\" button."));
    return page;
}

QWidget* TfrmDBWizard::buildAuthenticationPage()
{
    m_windowsAuthentication =
        named<QRadioButton>("chkAuthWindows", "I will authenticate using &Windows Authentication");
    m_sqlAuthentication = named<QRadioButton>(
        "chkAuthUserPass", "I will authenticate using &SQL Server authentication with the following credentials:");
    m_user = named<QLineEdit>("txtUsername", "sa");
    m_password = named<QLineEdit>("txtPass");
    m_password->setEchoMode(QLineEdit::Password);

    m_credentials = new QWidget;
    auto* form = new QFormLayout(m_credentials);
    form->setContentsMargins(fontMetrics().height() * 3 / 2, 0, 0, 0);
    form->addRow("&Username:", m_user);
    form->addRow("&Password:", m_password);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_windowsAuthentication);
    layout->addWidget(m_sqlAuthentication);
    layout->addWidget(m_credentials);
    layout->addStretch();

    m_windowsAuthentication->setChecked(true);
    useSqlAuthentication(false);
    connect(m_sqlAuthentication, &QRadioButton::toggled, this, &TfrmDBWizard::useSqlAuthentication);
    return page;
}

QWidget* TfrmDBWizard::buildDatabasePage()
{
    m_databases = named<QListWidget>("lstDatabases");
    m_databaseName = named<QLineEdit>("dbname");
    m_databaseName->setReadOnly(true);
    copySelectionInto(m_databases, m_databaseName);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    addCaptioned(*layout, "&Available databases:", m_databases);
    addCaptioned(*layout, "&Database Name:", m_databaseName);
    return page;
}

QLayout* TfrmDBWizard::buildButtons()
{
    m_back = pushButton("btnBack", "&Back", [this] { showPage(page() - 1); });
    m_next = pushButton("btnNext", "&Next", [this] { next(); });
    m_finish = pushButton("btnFinish", "&Finish", [this] { accept(); });

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_back);
    row->addWidget(m_next);
    row->addWidget(m_finish);
    row->addWidget(pushButton("btnCancel", "Cancel", [this] { reject(); }));
    return row;
}

TfrmDBWizard::Page TfrmDBWizard::page() const
{
    return Page(m_pages->currentIndex());
}

void TfrmDBWizard::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    m_caption->setText(headings[index].caption);
    m_subCaption->setText(headings[index].subCaption);
    updateButtons();

    switch (page()) {
    case ServerPage:
        return m_host->setFocus();
    case AuthenticationPage:
        if (!m_windowsAuthentication->isEnabled())
            m_sqlAuthentication->setChecked(true);
        return m_sqlAuthentication->isChecked() ? m_password->setFocus() : m_windowsAuthentication->setFocus();
    case DatabasePage:
        return focusDatabaseChoice();
    case DonePage:
        return m_finish->setFocus();
    }
}

void TfrmDBWizard::updateButtons()
{
    const bool last = page() == DonePage;
    m_back->setEnabled(page() != ServerPage);
    m_next->setEnabled(!m_host->text().isEmpty());
    m_next->setVisible(!last);
    m_finish->setVisible(last);
    (last ? m_finish : m_next)->setDefault(true);
}

void TfrmDBWizard::useSqlAuthentication(bool on)
{
    m_credentials->setEnabled(on);
    if (on)
        m_user->setFocus();
}

void TfrmDBWizard::next()
{
    const bool accepted = page() == ServerPage           ? acceptServer()
                          : page() == AuthenticationPage ? acceptAuthentication()
                                                         : acceptDatabase();
    if (accepted)
        showPage(page() + 1);
}

bool TfrmDBWizard::acceptServer()
{
    if (!m_host->text().trimmed().isEmpty())
        return true;
    prompt::error(this, "Database Error", "You must specify a database server!");
    return false;
}

bool TfrmDBWizard::acceptAuthentication()
{
    try {
        setup::TrialConnection server(m_target, connectionStringFor({}));
        listDatabases(server);
        return true;
    } catch (const Error& failure) {
        setup::reportConnectionFailure(this, failure.message());
        return false;
    }
}

void TfrmDBWizard::listDatabases(Connection& server)
{
    const QString wanted = m_databaseName->text();
    RowStore rows;
    bool listed = true;
    try {
        const WaitCursor busy;
        server.query(databasesQuery, {}, rows);
    } catch (const DatabaseError&) {
        listed = false; // A login that may not list the databases can still name one.
    }
    m_databases->clear();
    m_databases->setEnabled(listed);
    m_databaseName->setReadOnly(listed);
    if (!listed)
        return;

    for (int row = 0; row < rows.rowCount(); ++row)
        m_databases->addItem(rows.column(0).value(row).toString());
    QListWidgetItem* chosen = m_databases->findItems(wanted, Qt::MatchFixedString).value(0);
    if (!chosen)
        chosen = wanted.isEmpty() ? m_databases->item(0) : new QListWidgetItem(wanted, m_databases);
    m_databases->setCurrentItem(chosen);
}

bool TfrmDBWizard::acceptDatabase()
{
    m_database = m_databaseName->text().trimmed();
    if (m_database.isEmpty()) {
        prompt::error(this, "No Database Selected", "Invalid database selected - please select a database");
        focusDatabaseChoice();
        return false;
    }
    return !m_restrictions.contains(TDatabaseType::dbRMSDatabase) || confirmRmsDatabase();
}

bool TfrmDBWizard::confirmRmsDatabase()
{
    try {
        if (setup::TrialConnection(m_target, GetDBConnectionString()).scalar(rmsMarkerQuery).toInt() == 1)
            return true;
    } catch (const Error& failure) {
        setup::reportConnectionFailure(this, failure.message());
        return false;
    }
    return prompt::confirm(this, "Database Mismatch Error",
                           "WARNING: The database you selected is not a valid RMS database.\n\n"
                           "Do you want to use this database anyway?",
                           QMessageBox::Warning);
}

void TfrmDBWizard::focusDatabaseChoice()
{
    if (m_databases->isEnabled())
        m_databases->setFocus();
    else
        m_databaseName->setFocus();
}

QString TfrmDBWizard::connectionStringFor(const QString& database) const
{
    const auto quoted = ConnectionString::quoted;
    const QString current = m_target.provider();
    const QString provider = current.contains("SQLNCLI", Qt::CaseInsensitive) ? quoted(current) : "SQLOLEDB.1";
    const QString catalog = database.isEmpty() ? QString() : "Initial Catalog=" + quoted(database) + ';';
    const QString login = m_sqlAuthentication->isChecked()
                              ? QString("Password=%1;Persist Security Info=True;User ID=%2")
                                    .arg(quoted(m_password->text()), quoted(m_user->text()))
                              : "Integrated Security=SSPI;Persist Security Info=False";
    return QString("Provider=%1;%2%3;Data Source=%4").arg(provider, catalog, login, quoted(m_host->text().trimmed()));
}

} // namespace velmark
