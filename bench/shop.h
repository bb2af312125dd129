#pragma once

#include "bench/figure.h"
#include "platform/ui/prompt.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_database.h"
#include "workspace/edition/app_context.h"
#include "workspace/form_main.h"

namespace velmark::bench {

class BareOdbc;

/// The program, open on a fresh copy of a generated shop with 25 columns showing, and a user who agrees to everything.
/// The copy is a SQLite file, or tables on a MariaDB server of the shop's own.
///
/// Each shop has settings of its own, and only the one made last may be reloaded or closed.
class Shop : private Prompter
{
public:
    explicit Shop(int itemCount = bench::itemCount());
    /// Lets `beforeStart` see the window before it starts, and so before it loads the list the first time.
    Shop(int itemCount, const std::function<void(TfrmMain&)>& beforeStart, test::Engine engine = test::Engine::Sqlite);
    ~Shop() override;
    Q_DISABLE_COPY_MOVE(Shop)

    AppContext& context() { return *m_context; }
    TfrmMain& window() { return *m_window; }
    DataSet& items() { return m_window->qryItems(); }
    TBriskXPThemeZebraGRID& grid() { return m_window->grdMain(); }
    /// A path for a file that lives as long as the shop.
    QString path(const QString& name) const { return m_sandbox.path(name); }
    QString databasePath() const { return path("shop.sqlite"); }

    /// Fills in and closes the modal dialogs from now on. Each is shown before it is handed over.
    void onDialog(std::function<void(QDialog&)> drive) { m_drive = std::move(drive); }
    /// Lets the window do what it has put off, and paints the grid.
    void settle();

    /// Steps through the item query with SQLite's C API, or reads it through ODBC as fast as ODBC allows, touching
    /// every value.
    Side bareRead();
    /// The bytes of those values, a number counting 8.
    qint64 valueBytes();

private:
    QMessageBox::StandardButton show(QWidget* parent, const Message& message) override;
    int run(QDialog& dialog) override;

    test::Sandbox m_sandbox;
    std::optional<test::MariaDbServer> m_server;
    /// Opened once, so that no read of it pays for the login.
    std::unique_ptr<BareOdbc> m_bareOdbc;
    Prompter* m_previousPrompter = &Prompter::current();
    std::function<void(QDialog&)> m_drive;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<TfrmMain> m_window;
};

} // namespace velmark::bench
