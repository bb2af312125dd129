#pragma once

#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_database.h"
#include "tests/support/widgets.h"
#include "workspace/edition/app_context.h"
#include "workspace/form_main.h"

namespace velmark::test {

/// An installation of the program on an empty machine, with a small shop, driven through its real main window.
///
/// The shop is of the edition REPROv9 on SQLite, or of a like edition on MariaDB:
///
///     ID  ALU  Desc1    Price  department  category  Brand  Web Price  Rating  Release Date
///     1   A-1  Anvil    50     1 Tools     1 Heavy   Acme   49.99      3       2024-05-01 14:30:00
///     2   B-2  Bolt     0.5    1 Tools     2 Small   Acme   0.45       NULL    NULL
///     3   C-3  Cap      12     2 Clothes   3 Hats    Éclat  NULL       5       NULL
///     4   D-4  Cap      15     2 Clothes   3 Hats    NULL   15         1       NULL
///     5   E-5  Engine   900    0           0         Zenit  899        4       2025-01-31
///
/// The web navigation has the departments 1 Home and 2 Garden and the categories 1 Kitchen (Home) and 2 Sheds
/// (Garden), and no items in them. Item 1 is the only web item.
class Installation
{
public:
    explicit Installation(Engine engine = Engine::Sqlite);
    ~Installation();

    /// Starts the program, or starts it again, and gives its window the keyboard.
    void launch();
    /// The first half of launch(), for a test that must step in before the program connects.
    bool createWindow();
    /// Closes the window, which must agree to it, and ends the program.
    void quit();

    /// For the next launch. Replacing a piece of the shipped configuration fails the test when it is not there.
    void setEdition(const QString& code, const QString& connectionString);
    void editConfiguration(const QString& piece, const QString& replacement);
    void showColumns(const QStringList& fieldNames);

    AppContext& context() { return *m_context; }
    TfrmMain& window() { return *m_window; }
    DataSet& items() { return m_window->qryItems(); }
    TBriskXPThemeZebraGRID& grid() { return m_window->grdMain(); }
    /// The attribute table's name.
    QString attributes() const;

    void choose(const QString& actionName) { trigger(*m_window, actionName); }
    QAction& action(const QString& name) { return child<QAction>(*m_window, name); }
    /// Puts the keyboard into a cell of the item with this look-up code.
    void goTo(const QString& code, const QString& fieldName);
    /// Types a value over the cell and presses Enter.
    void enter(const QString& code, const QString& fieldName, const QString& text);
    void clickTitle(const QString& fieldName);
    /// Commits, and expects to be told of success.
    void commit();

    /// A column as the grid shows it, from the top.
    QStringList shown(const QString& fieldName);
    QStringList shownFields();
    /// A column of the attribute table as the database holds it, by item ID; NULL reads "NULL".
    QStringList stored(const QString& column);
    QString statusText(const QString& panelName);

    Sandbox sandbox;
    ScriptedPrompter user;
    TestDatabase database;

private:
    void createShop();

    QString m_configuration;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<TfrmMain> m_window;
};

class WindowTest : public testing::Test, protected Installation
{
};

/// Instantiate with `bothEngines()`.
class WindowOnBothEngines : public testing::TestWithParam<Engine>, protected Installation
{
protected:
    WindowOnBothEngines()
        : Installation(GetParam())
    {}
};

} // namespace velmark::test
