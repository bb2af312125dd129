#pragma once

#include "workspace/tools/commands/edition_command.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace velmark {

class AppContext;
class CommandPanel;

/// A developer's tool that edits and runs the SQL commands of an element of the configuration document.
class TfrmCmdBuilder : public QDialog
{
    Q_OBJECT

public:
    /// "Update" changes the element's commands, and accepts.
    TfrmCmdBuilder(AppContext& context, const QDomElement& rootElement, QWidget* parent);

    void accept() override;
    void reject() override;

private:
    void createMenu();
    void layOut();
    QList<CommandPanel*> GetSortedCommands() const;
    CommandPanel* AddCommandPanel(const EditionCommand& command, int position);
    void addEmptyCommand(int position);
    void DeleteCommandPanel(CommandPanel* panel);
    void MoveCommandPanel(CommandPanel* panel, int position);
    void arrange(CommandPanel* shown);
    void MarkCommandsChanged();
    void executeAll();
    void ExecuteCommand(CommandPanel& panel);
    void run(CommandPanel& panel);

    AppContext& m_context;
    QDomElement m_rootElement;
    QScrollArea* m_scroller;
    /// Holds the panels and nothing else.
    QVBoxLayout* m_list;
    QLabel* m_totalTime;
    QPushButton* m_save;
    QMenu* m_menu;
    QPointer<CommandPanel> m_menuPanel;
    bool m_commandsChanged = false;
};

/// Shows the builder for an element of the configuration document and, after "Update", writes the whole document as
/// "VEL.xml" beside the program.
void showCommandBuilder(AppContext& context, const QDomElement& rootElement, QWidget* parent);

} // namespace velmark
