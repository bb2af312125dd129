#include "workspace/tools/commands/form_cmd_builder.h"

#include "dao/unit_XMLUtils.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/tools/commands/command_panel.h"
#include "workspace/tools/commands/command_tokens.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTextStream>

namespace velmark {

namespace {

using namespace std::chrono_literals;

QString inSeconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000, 'f', 2);
}

QColor statusColour(std::chrono::milliseconds elapsed)
{
    return elapsed > 1s ? Qt::blue : elapsed > 500ms ? Qt::darkMagenta : Qt::darkGreen;
}

/// Without input, so that nobody deletes a panel while its command runs.
void showProgress()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void saveDocument(const QDomDocument& document)
{
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTextStream stream(&xml);
    document.documentElement().save(stream, 2);
    stream.flush();
    // The next start depends on this file.
    if (LoadXmlDocument(xml).isNull())
        throw Error("VEL.xml was not written: a command holds a character that XML does not allow.");
    files::write(folders::program() + "/VEL.xml", xml.toUtf8());
}

} // namespace

TfrmCmdBuilder::TfrmCmdBuilder(AppContext& context, const QDomElement& rootElement, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_rootElement(rootElement)
    , m_scroller(new QScrollArea)
    , m_list(new QVBoxLayout)
    , m_totalTime(new QLabel)
    , m_save(pushButton("btnSave", "&Update", [this] { accept(); }))
    , m_menu(new QMenu(this))
{
    setWindowTitle(GetAttrDef(rootElement, "NAME") + " Table Command Builder");
    createMenu();
    layOut();
    for (const EditionCommand& command : readCommands(commandContainer(rootElement)))
        AddCommandPanel(command, m_list->count());
    m_save->setEnabled(false);
    resize(820, 600);
}

void TfrmCmdBuilder::createMenu()
{
    const auto add = [this](const char* name, const QString& text, const std::function<void(int position)>& handler) {
        m_menu
            ->addAction(text, this, guarded([this, handler] {
                            if (m_menuPanel)
                                handler(m_list->indexOf(m_menuPanel));
                        }))
            ->setObjectName(name);
    };
    m_menu->setObjectName("mnuCommand");
    add("mnuAddBefore", "Add Command &before here", [this](int position) { addEmptyCommand(position); });
    add("mnuAddAfter", "Add Command &after here", [this](int position) { addEmptyCommand(position + 1); });
    m_menu->addSeparator();
    add("mnuDeleteCommand", "De&lete Command", [this](int) { DeleteCommandPanel(m_menuPanel); });
    m_menu->addSeparator();
    add("mnuMoveUp", "Move &Up", [this](int position) { MoveCommandPanel(m_menuPanel, position - 1); });
    add("mnuMoveDown", "Move &Down", [this](int position) { MoveCommandPanel(m_menuPanel, position + 1); });
    m_menu->addSeparator();
    add("mnuMoveToTop", "Move To &Top", [this](int) { MoveCommandPanel(m_menuPanel, 0); });
    add("mnuMoveToBottom", "Move To B&ottom", [this](int) { MoveCommandPanel(m_menuPanel, m_list->count()); });
}

void TfrmCmdBuilder::layOut()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins({});
    column->addLayout(m_list);
    column->addStretch(1);
    m_scroller->setObjectName("commandList");
    m_scroller->setWidgetResizable(true);
    m_scroller->setWidget(content);

    m_totalTime->setObjectName("lblTotalTime");
    m_totalTime->setAlignment(Qt::AlignCenter);
    QFont large = m_totalTime->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    m_totalTime->setFont(large);
    QPalette grey = m_totalTime->palette();
    grey.setColor(QPalette::WindowText, Qt::darkGray);
    m_totalTime->setPalette(grey);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroller);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(pushButton("btnExecuteAll", "&Execute All", [this] { executeAll(); }));
    buttons->addWidget(pushButton("btnAddCommand", "&Add Command", [this] { addEmptyCommand(m_list->count()); }));
    buttons->addWidget(m_totalTime, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(pushButton("btnCancel", "Cancel", [this] { reject(); }));
}

QList<CommandPanel*> TfrmCmdBuilder::GetSortedCommands() const
{
    QList<CommandPanel*> panels;
    for (int position = 0; position < m_list->count(); ++position)
        panels.append(static_cast<CommandPanel*>(m_list->itemAt(position)->widget()));
    return panels;
}

CommandPanel* TfrmCmdBuilder::AddCommandPanel(const EditionCommand& command, int position)
{
    auto* panel = new CommandPanel(command, m_scroller->widget());
    m_list->insertWidget(position, panel);
    panel->show();
    connect(panel, &CommandPanel::changed, this, &TfrmCmdBuilder::MarkCommandsChanged);
    connect(panel, &CommandPanel::runRequested, this, guarded([this, panel] { ExecuteCommand(*panel); }));
    connect(panel, &QWidget::customContextMenuRequested, this, [this, panel](const QPoint& point) {
        m_menuPanel = panel;
        m_menu->popup(panel->mapToGlobal(point));
    });
    return panel;
}

void TfrmCmdBuilder::addEmptyCommand(int position)
{
    CommandPanel* panel = AddCommandPanel({}, position);
    arrange(panel);
    panel->setFocus();
}

void TfrmCmdBuilder::DeleteCommandPanel(CommandPanel* panel)
{
    if (!prompt::confirm(this, "Confirm Delete", "Are you sure you wish to delete this command?"))
        return;
    delete panel;
    MarkCommandsChanged();
}

void TfrmCmdBuilder::MoveCommandPanel(CommandPanel* panel, int position)
{
    m_list->removeWidget(panel);
    m_list->insertWidget(std::clamp(position, 0, m_list->count()), panel);
    arrange(panel);
    MarkCommandsChanged();
}

/// Makes the tab order follow the panels, and scrolls to one of them.
void TfrmCmdBuilder::arrange(CommandPanel* shown)
{
    QWidget* previous = m_scroller;
    for (const CommandPanel* panel : GetSortedCommands()) {
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() != Qt::NoFocus)
                setTabOrder(std::exchange(previous, control), control);
        }
    }
    // Twice: the list's new size reaches the scroll bars by a request that the first round posts.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroller->ensureWidgetVisible(shown);
}

void TfrmCmdBuilder::MarkCommandsChanged()
{
    m_totalTime->clear();
    m_commandsChanged = true;
    m_save->setEnabled(true);
}

void TfrmCmdBuilder::executeAll()
{
    m_totalTime->clear();
    QElapsedTimer clock;
    clock.start();
    for (CommandPanel* panel : GetSortedCommands())
        ExecuteCommand(*panel);
    m_totalTime->setText(QString("Execution Time: %1 seconds").arg(inSeconds(clock.elapsed())));
}

void TfrmCmdBuilder::ExecuteCommand(CommandPanel& panel)
{
    const WaitCursor busy;
    panel.setRunning(true);
    const auto finish = qScopeGuard([&panel] {
        panel.setRunning(false);
        showProgress();
    });
    m_scroller->ensureWidgetVisible(&panel);
    try {
        run(panel);
    } catch (const Error& failure) {
        if (panel.command().ignoreErrors)
            panel.setStatus("Executed with error (but that's OK!?): " + failure.message());
        else
            panel.setStatus(failure.message(), Qt::red);
    }
}

void TfrmCmdBuilder::run(CommandPanel& panel)
{
    if (panel.isDisabled())
        return panel.setStatus("Command is disabled!");
    panel.setStatus("Executing..");
    showProgress();

    TBriskSyncDAOBase& dao = m_context.DAO;
    dao.reloadTables();
    const EditionCommand command = panel.command();
    if (command.condition != EditionCommand::Condition::Always && !command.table.isEmpty()) {
        const bool exists = dao.tableExists(command.table);
        if (exists != (command.condition == EditionCommand::Condition::IfExists))
            return panel.setStatus(command.table + (exists ? " does EXIST" : " does NOT exist")
                                   + " so command skipped");
    }

    const QString sql = ExpandCommandTokens(command.sql, m_rootElement.ownerDocument().documentElement());
    QElapsedTimer clock;
    clock.start();
    const qint64 rows = m_context.connection.execute(sql, {}, std::chrono::seconds(dao.getDefaultCommandTimeout()));
    const std::chrono::milliseconds elapsed(clock.elapsed());
    panel.setStatus(
        QString("All good! Query took %1 seconds with %2 rows affected").arg(inSeconds(elapsed.count())).arg(rows),
        statusColour(elapsed));
}

void TfrmCmdBuilder::accept()
{
    QList<EditionCommand> commands;
    for (const CommandPanel* panel : GetSortedCommands())
        commands.append(panel->command());
    writeCommands(commandContainer(m_rootElement), commands);
    m_commandsChanged = false;
    m_save->setEnabled(false);
    QDialog::accept();
}

void TfrmCmdBuilder::reject()
{
    const auto answer = m_commandsChanged
                            ? prompt::yesNoCancel(this, "Save Changes?", "There are unsaved changes - save them now?")
                            : QMessageBox::No;
    if (answer == QMessageBox::Yes)
        accept();
    else if (answer == QMessageBox::No)
        QDialog::reject();
}

void showCommandBuilder(AppContext& context, const QDomElement& rootElement, QWidget* parent)
{
    if (commandContainer(rootElement).isNull())
        return prompt::message(parent, "Table definition is missing! Aborting..");
    TfrmCmdBuilder builder(context, rootElement, parent);
    if (prompt::run(builder) == QDialog::Accepted)
        saveDocument(rootElement.ownerDocument());
}

} // namespace velmark
