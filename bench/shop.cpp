#include "bench/shop.h"

#include "bench/bare_odbc.h"
#include "bench/bare_sqlite.h"
#include "bench/mariadb_shop.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "scripts/sample/sample_shop.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <qtestsupport_widgets.h>

namespace velmark::bench {

namespace {

constexpr int shownColumnCount = 25;
/// Taken before any shop has put its own in place.
const QString temporaryFolder = QDir::tempPath();

/// With the two static and the two navigation columns, these make the 25.
const QStringList attributeColumns{
    "Attr",         "Cost",         "CreatedDate",     "Desc2",          "Price",      "Qty",
    "UPC",          "VendorCode",   "Weight",          "WebDescription", "WebItem",    "VEL_Brand",
    "VEL_Keywords", "VEL_LeadTime", "VEL_NewProduct",  "VEL_Priority",   "VEL_Rating", "VEL_ReleaseDate",
    "VEL_Theme",    "VEL_WebPrice", "VEL_WebSalePrice"};

/// Each size of shop is generated once in a run.
QString generatedShop(int itemCount)
{
    static const QTemporaryDir folder(temporaryFolder + "/velmark-bench");
    const QString path = folder.filePath(QString::number(itemCount));
    if (!QFile::exists(path))
        sample::createShop(path, itemCount);
    return path;
}

} // namespace

Shop::Shop(int itemCount)
    : Shop(itemCount, {})
{}

Shop::Shop(int itemCount, const std::function<void(TfrmMain&)>& beforeStart, test::Engine engine)
{
    QString configuration = QString::fromUtf8(files::read(test::sourcePath("assets/VEL.xml")));
    if (engine == test::Engine::MariaDb) {
        // The database's name chooses the plugin of MySQL.
        const QString connectionString = m_server.emplace("ordorite").connectionString();
        copyShopToMariaDb(generatedShop(itemCount), connectionString);
        configuration.replace("<EDITIONS>", "<EDITIONS>" + mariaDbEdition());
        sample::install("BENCHSHOP", connectionString, attributeColumns);
    } else {
        require(QFile::copy(generatedShop(itemCount), databasePath()), "the shop can be copied");
        sample::install(databasePath(), attributeColumns);
    }
    files::write(folders::program() + "/VEL.config", configuration.toUtf8());

    install(this);
    m_context = AppContext::create("any key opens a plain configuration");
    require(m_context != nullptr, "the configuration can be read");
    m_window = std::make_unique<TfrmMain>(*m_context);
    if (beforeStart)
        beforeStart(*m_window);
    require(m_window->start(), "the program starts");
    m_window->resize(1920, 1080);
    m_window->activateWindow();
    require(QTest::qWaitForWindowActive(m_window.get()), "the window shows");
    require(items().recordCount() == itemCount && grid().columnCount() == shownColumnCount, "the whole shop is shown");
}

Shop::~Shop()
{
    install(m_previousPrompter);
}

void Shop::settle()
{
    QApplication::processEvents();
    grid().viewport()->repaint();
}

Side Shop::bareRead()
{
    if (m_server && !m_bareOdbc)
        m_bareOdbc = std::make_unique<BareOdbc>(m_server->connectionString());
    return {"bare read", [this] { return seconds([this] { valueBytes(); }); }};
}

qint64 Shop::valueBytes()
{
    if (m_server) {
        if (!m_bareOdbc)
            m_bareOdbc = std::make_unique<BareOdbc>(m_server->connectionString());
        return m_bareOdbc->readAll(items().commandText());
    }
    return BareSqlite(databasePath()).readAll(items().commandText());
}

QMessageBox::StandardButton Shop::show(QWidget*, const Message& message)
{
    // Not an exception: the box may come from inside one of Qt's own calls.
    if (message.icon == QMessageBox::Critical)
        qFatal("The program showed an error: %s", qUtf8Printable(message.text));
    return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

int Shop::run(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    if (m_drive)
        m_drive(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace velmark::bench
