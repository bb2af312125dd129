#include "tests/pictures/picture_shop.h"

#include "tests/support/transact_sql_driver.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTabBar>
#include <QWindow>
#include <qtestsupport_core.h>

namespace velmark::test {

PictureShop::PictureShop()
    : m_debugger("Pictures", sandbox.path("debug.log"), true)
    , m_dao([this](const QString& message, const QColor&) { trace << message; }, m_debugger)
    , m_registrySettings({RegistryRoot::CurrentUser, R"(Software\Pictures)"})
    , m_editionSettings(sandbox.path("settings.ini"))
{
    connection.setDriverFactory(openTransactSqlDriver);
    connection.setConnectionString(database.connectionString());
    connection.open();
    items.setWriteMode(DataSet::WriteMode::Batch);
    QDir().mkpath(pictureDirectory());
}

void PictureShop::Reload()
{
    items.close();
    items.open();
    panel->setDataset(items);
}

void PictureShop::openPanel(const QString& editionCode, PictureStore pictures, const QString& itemQuery)
{
    edition = editionCode;
    store = pictures;
    setCustomPictureDirectory(edition, pictureDirectory());
    m_dao.reconfigure(connection);
    items.setCommandText(itemQuery);
    panel = std::make_unique<TfrmExtendedItemEditor>(*this);
    Reload();
    // The panel cuts its own connections to the dataset at every reload.
    QObject::connect(&items, &DataSet::afterScroll, new QObject(panel.get()),
                     [this] { panel->triggerRecordChanged(); });
    panel->resize(249, 560);
    showAndActivate(*panel);
}

QString PictureShop::pictureFile(const QString& name, const QColor& colour) const
{
    const QFileInfo file(sandbox.path(name));
    QDir().mkpath(file.path());
    files::write(file.filePath(), plainPicture(colour, {400, 300}, qPrintable(file.suffix().toLower())));
    return file.filePath();
}

void PictureShop::showTab(const QString& title)
{
    QTabBar& tabs = *panel->findChild<QTabBar*>();
    for (int index = 0; index < tabs.count(); ++index) {
        if (tabs.tabText(index) == title && tabs.isTabVisible(index))
            return QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }
    throw std::runtime_error("No such tab: " + title.toStdString());
}

void PictureShop::clickPicture()
{
    const QWidget& picture = child(*panel, "imgProduct");
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, picture.mapTo(panel.get(), picture.rect().center()));
}

void PictureShop::drop(const QStringList& fileNames, const QString& onto)
{
    QList<QUrl> urls;
    for (const QString& fileName : fileNames)
        urls << QUrl::fromLocalFile(fileName);
    QMimeData data;
    data.setUrls(urls);

    const QWidget& target = child(*panel, onto);
    const QPoint at = target.mapTo(panel.get(), target.rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(panel->windowHandle(), &enter);
    QDropEvent dropped(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(panel->windowHandle(), &dropped);
    EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    QApplication::processEvents();
}

void PictureShop::waitForRefresh()
{
    const auto refreshes = [this] { return trace.count("Item picture has changed..."); };
    const qsizetype before = refreshes();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes() > before; })) << "The panel did not refresh";
}

QString PictureShop::shownPicture() const
{
    return colourOf(child<QLabel>(*panel, "imgProduct").pixmap().toImage());
}

QListWidget& PictureShop::gallery() const
{
    return child<QListWidget>(*panel, "productImages");
}

QStringList PictureShop::galleryColours() const
{
    QStringList colours;
    for (int row = 0; row < gallery().count(); ++row)
        colours << colourOf(gallery().item(row)->icon().pixmap(gallery().iconSize()).toImage());
    return colours;
}

void PictureShop::deleteFromGallery(int row, const QString& expectedError)
{
    gallery().setCurrentRow(row);
    user.expectMessage("Confirm Deletion", "delete the selected photo?", QMessageBox::Yes);
    if (!expectedError.isEmpty())
        user.expectMessage({}, expectedError);
    trigger(*panel, "DeleteImage");
}

void PictureShop::refuse(const QString& event)
{
    database.execute("CREATE TRIGGER refusal BEFORE " + event + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

void PictureShop::allow()
{
    database.execute("DROP TRIGGER refusal");
}

} // namespace velmark::test
