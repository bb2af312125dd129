#include "dao/connection/form_connection_string.h"

#include "dao/connection/setup_common.h"
#include "platform/data/connection_string.h"
#include "platform/data/odbc/odbc_driver.h"
#include "platform/system/folders.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace velmark {

namespace {

constexpr char sqliteFilter[] = "SQLite databases (*.sqlite *.sqlite3 *.db *.db3);;All files (*)";

QString braced(QString name)
{
    return '{' + name.replace("}", "}}") + '}';
}

QString driverString(const QString& driver)
{
    return "Driver=" + braced(driver) + ";Server=localhost;Database=;UID=;PWD=";
}

QString dataSourceString(const QString& name)
{
    return "DSN=" + (ConnectionString::quoted(name) == name ? name : braced(name));
}

QString sqliteString(const QString& path)
{
    return "Provider=SQLite;Data Source=" + ConnectionString::quoted(QDir::toNativeSeparators(path));
}

/// A string whose last key still waits for its value is not complete, though a password may well be empty.
bool isComplete(const QString& text)
{
    const ConnectionString parsed(text);
    if (parsed.pairs().isEmpty())
        return false;
    const auto& [key, value] = parsed.pairs().last();
    return !value.isEmpty() || QStringList{"Password", "PWD"}.contains(key, Qt::CaseInsensitive);
}

} // namespace

ConnectionStringDialog::ConnectionStringDialog(const Connection& current, const QString& problem, QWidget* parent)
    : QDialog(parent)
    , m_current(current)
    , m_original(current.connectionString())
    , m_text(setup::named<QLineEdit>("txtConnectionString", ConnectionString::masked(m_original)))
{
    setWindowTitle("Database Connection");
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 90);

    auto* layout = new QVBoxLayout(this);
    setup::addProblemNotice(*layout, problem);
    setup::addCaptioned(*layout, "Connection &string:", m_text);
    layout->addWidget(setup::paragraph("Type the string, or start from one of the choices below."));
    auto* sources = new QHBoxLayout;
    sources->addLayout(buildSourceList("lstDrivers", "Installed ODBC &drivers:", installedOdbcDrivers(), driverString));
    sources->addLayout(buildSourceList("lstDataSources", "ODBC d&ata sources:", odbcDataSources(), dataSourceString));
    layout->addLayout(sources, 1);
    layout->addLayout(buildSqliteRow());
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buildButtons());

    findChild<QPushButton*>("btnOK")->setDefault(true);
    m_text->setFocus();
}

QString ConnectionStringDialog::connectionString() const
{
    return ConnectionString::unmasked(m_text->text().trimmed(), m_original);
}

QLayout* ConnectionStringDialog::buildSourceList(const char* name, const QString& caption, const QStringList& sources,
                                                 StringMaker make)
{
    auto* list = setup::named<QListWidget>(name);
    list->addItems(sources);
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list, make] {
        if (const QListWidgetItem* item = list->selectedItems().value(0))
            propose(make(item->text()));
    });
    auto* column = new QVBoxLayout;
    setup::addCaptioned(*column, caption, list);
    return column;
}

QLayout* ConnectionStringDialog::buildSqliteRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("SQLite file:"));
    row->addWidget(setup::button("btnBrowse", "&Browse...", [this] { browseForSqliteFile(); }));
    row->addWidget(setup::button("btnNewFile", "&New...", [this] { createSqliteFile(); }));
    row->addStretch();
    return row;
}

QLayout* ConnectionStringDialog::buildButtons()
{
    QPushButton* testButton = setup::button("btnTest", "&Test Connection", [this] { test(); });
    QPushButton* ok = setup::button("btnOK", "OK", [this] { accept(); });
    const auto enableWhenComplete = [=, this] {
        for (QPushButton* button : {testButton, ok})
            button->setEnabled(isComplete(m_text->text()));
    };
    connect(m_text, &QLineEdit::textChanged, this, enableWhenComplete);
    enableWhenComplete();

    auto* row = new QHBoxLayout;
    row->addWidget(testButton);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(setup::button("btnCancel", "Cancel", [this] { reject(); }));
    return row;
}

void ConnectionStringDialog::propose(const QString& text)
{
    // Unlike setText(), this can be undone.
    m_text->selectAll();
    m_text->insert(text);
}

QString ConnectionStringDialog::sqliteFile() const
{
    const ConnectionString parsed(m_text->text());
    const bool isSqlite = parsed.value("Provider").startsWith("SQLite", Qt::CaseInsensitive);
    return isSqlite ? folders::fromStoredPath(parsed.value("Data Source")) : QString();
}

void ConnectionStringDialog::browseForSqliteFile()
{
    const QString path = prompt::chooseFile(this, "Open SQLite Database", sqliteFile(), sqliteFilter);
    if (!path.isEmpty())
        propose(sqliteString(path));
}

void ConnectionStringDialog::createSqliteFile()
{
    const QString caption = "New SQLite Database";
    const QString path = prompt::chooseNewFile(this, caption, {}, sqliteFilter);
    if (path.isEmpty())
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    if (QFile file(path); file.exists()) {
        if (!prompt::confirm(this, caption, QString("\"%1\" already exists.\n\nUse it as it is?").arg(shownPath)))
            return;
    } else if (!file.open(QIODevice::NewOnly)) {
        throw Error(QString("Cannot create file \"%1\". %2").arg(shownPath, file.errorString()));
    }
    propose(sqliteString(path));
}

void ConnectionStringDialog::test()
{
    try {
        setup::TrialConnection(m_current, connectionString()).tableNames();
    } catch (const Error& failure) {
        setup::reportConnectionFailure(this, failure.message());
        return;
    }
    prompt::information(this, windowTitle(), "The connection works.");
}

} // namespace velmark
