#include "dao/connection/form_dbsetup.h"

#include "dao/connection/briskdbwizard.h"
#include "dao/connection/setup_common.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace velmark {

TfrmDBSetup::TfrmDBSetup(TBriskDBWizard& keeper, QWidget* parent)
    : QDialog(parent)
    , m_keeper(keeper)
    , m_server(named<QLineEdit>("txtDbServer"))
    , m_database(named<QLineEdit>("txtDbName"))
{
    setWindowTitle("Database Setup");
    m_server->setReadOnly(true);
    m_server->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    m_database->setReadOnly(true);

    auto* details = new QGroupBox("RMS Database Details");
    auto* form = new QFormLayout(details);
    form->addRow("&Server:", m_server);
    form->addRow("&Database Name:", m_database);

    QPushButton* configureButton = pushButton("btnTestDb", "&Configure Database", [this] { configure(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(configureButton);
    buttons->addWidget(pushButton("btnClose", "Close &Window", [this] { accept(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(details);
    layout->addLayout(buttons);

    configureButton->setDefault(true);
    configureButton->setFocus();
    showDetails();
}

void TfrmDBSetup::showDetails()
{
    const auto firstValueOf = [this](const QStringList& keys) {
        for (const QString& key : keys) {
            if (const QString value = m_keeper.GetConnectionStringValue(key); !value.isEmpty())
                return value;
        }
        return QString();
    };
    m_server->setText(firstValueOf({"Data Source", "Server", "DSN"}));
    m_database->setText(firstValueOf({"Initial Catalog", "Database"}));
}

void TfrmDBSetup::configure()
{
    if (m_keeper.DBConnection().isOpen()
        && !prompt::confirm(this, "Configure Database Connection",
                            "The database connection already seems to be configured.\n\nConfigure anyway?"))
        return;
    if (m_keeper.ConfigureDatabase(this))
        showDetails();
}

} // namespace velmark
