#include "pictures/search/form_disclaimer.h"
#include "pictures/search/form_imagepreview.h"
#include "platform/system/folders.h"
#include "tests/pictures/picture_shop.h"
#include "tests/pictures/search/web_server.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <qtestsupport_core.h>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr char searchPath[] = "/bing/v5.0/images/search";
constexpr char key[] = "0123456789abcdef0123456789abcdef";

class ImageSearch : public PictureShop
{
protected:
    ImageSearch()
    {
        database.execute("CREATE TABLE Item (ID %KEY%, Code VARCHAR(25), Description VARCHAR(80), PictureName TEXT)");
        database.execute("INSERT INTO Item VALUES (1, 'A', 'Steel-Anvil', NULL), (2, 'B', 'Bucket', NULL), "
                         "(3, 'C', 'Ox', NULL)");
        for (const auto& [name, colour] : {std::pair{"red", Qt::red}, {"green", Qt::green}, {"blue", Qt::blue}}) {
            server.answers["/small/"_qba + name] = WebServer::response(plainPicture(colour, {200, 150}));
            server.answers["/full/"_qba + name] = WebServer::response(plainPicture(colour, {1600, 1200}, "png"));
        }
        setUpService(server.hostAndPort());
        open();
    }
    ~ImageSearch() override { panel.reset(); }

    void open()
    {
        openPanel("RMSSO", {PictureHandlerKind::Rms, PictureDirectorySource::Rms}, "SELECT * FROM Item ORDER BY ID");
        panel->resize(510, 560);
    }

    void setUpService(const QString& endpoint, const QString& subscriptionKey = key)
    {
        editionSettings().writeEntries("ImageSearch", {{"Endpoint", endpoint}, {"SubscriptionKey", subscriptionKey}});
    }

    QByteArray found(const QStringList& names) const
    {
        QStringList entries;
        for (const QString& name : names) {
            entries << QString(R"({"thumbnailUrl": "%1", "contentUrl": "%2", "width": 1600, "height": 1200,
                                   "encodingFormat": "png"})")
                           .arg(server.url("/small/" + name), server.url("/full/" + name));
        }
        return WebServer::response(R"({"value": [)" + entries.join(',').toUtf8() + "]}");
    }

    static void waitUntil(const std::function<bool()>& done) { ASSERT_TRUE(QTest::qWaitFor(done)); }
    bool isEnabled(const QString& name) const { return child(*panel, name).isEnabled(); }
    QListWidget& results() const { return child<QListWidget>(*panel, "thumbnailList"); }

    /// The thumbnails' colours, once there are that many.
    QStringList waitForResults(int count) const
    {
        waitUntil([&] { return results().count() >= count; });
        QStringList colours;
        for (int row = 0; row < results().count(); ++row)
            colours << colourOf(results().item(row)->icon().pixmap(results().iconSize()).toImage());
        return colours;
    }

    void searchAndFind(const QString& colour)
    {
        server.answers[searchPath] = found({colour});
        showTab("Image Search");
        waitForResults(1);
    }

    void startPreview() const
    {
        const QPoint at = results().visualItemRect(results().item(0)).center();
        QTest::mouseClick(results().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results().viewport(), Qt::LeftButton, {}, at);
    }

    /// Previews the first result and waits until all is over.
    void preview()
    {
        startPreview();
        waitUntil([&] { return results().cursor() != Qt::WaitCursor; });
        user.verify();
    }

    void expectUsePicture()
    {
        user.expectDialog<TfrmImagePreview>([](QDialog& dialog) { click(dialog, "btnUsePicture"); });
    }

    int agreements() { return editionSettings().readInteger("Settings", "DisclaimerAgreementCount", 0); }
    QStringList storedPictures() const { return QDir(pictureDirectory()).entryList(QDir::Files); }

    TestAuthority authority{TestAuthority::Trust::Trusted};
    WebServer server{authority.certify()};
};

TEST_F(ImageSearch, AsksForTheItemPageByPageWithAKeyThatStaysSecret)
{
    showTab("Image Search");
    EXPECT_TRUE(child(*panel, "txtSearchTerm").hasFocus());
    const WebServer::Request first = server.waitFor(searchPath);
    EXPECT_EQ(first.target, searchPath + "?q=%27Steel+Anvil%27&count=25&offset=0&mkt=en-us&safeSearch=Moderate"_qba);
    EXPECT_EQ(first.headers["ocp-apim-subscription-key"], key);
    EXPECT_FALSE(isEnabled("BtnSearch") || isEnabled("BtnSearchMore"));

    server.answers["/small/rubbish"] = WebServer::response("not a picture");
    first.answer(found({"rubbish", "red", "green"}));
    EXPECT_THAT(waitForResults(2), UnorderedElementsAre("red", "green"));
    const WebServer::Request thumbnail = server.waitFor("/small/red");
    EXPECT_EQ(thumbnail.headers["referer"], server.url(first.target));
    EXPECT_FALSE(thumbnail.headers.contains("ocp-apim-subscription-key"));

    click(*panel, "BtnSearchMore");
    const WebServer::Request second = server.waitFor(searchPath, 2);
    click(*panel, "BtnSearchMore");
    EXPECT_TRUE(second.target.contains("&offset=25&"));
    EXPECT_EQ(second.headers["ocp-apim-subscription-key"], key);
    second.answer(found({"blue"}));
    EXPECT_EQ(waitForResults(3).last(), "blue");

    typeInto(*panel, "txtSearchTerm", "café & co");
    typeInto(*panel, "txtRestrictSite", "my-Shop_1 /.com");
    press(Qt::Key_Return);
    EXPECT_THAT(QByteArray::fromPercentEncoding(server.waitFor(searchPath, 3).target).toStdString(),
                testing::HasSubstr("?q=''café+&+co+site:my-hop1.com'&count=25&offset=0&"));
    EXPECT_EQ(results().count(), 0);

    EXPECT_FALSE(files::read(sandbox.path("settings.ini")).contains(key));
    EXPECT_THAT(trace.filter(key), IsEmpty());
}

TEST_F(ImageSearch, AChosenPictureBecomesTheItemsOnceTheUserAgrees)
{
    naming = ImageNamingConvention::Filename;
    editionSettings().writeInteger("Settings", "DisclaimerAgreementCount", 9);
    searchAndFind("blue");

    user.expectDialog<TfrmImagePreview>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Preview Image 1600 x 1200 pixels");
        EXPECT_EQ(dialog.size().boundedTo(panel->size()), dialog.size());
        press(Qt::Key_Escape);
    });
    preview();
    expectUsePicture();
    user.expectDialog<TfrmDisclaimer>([](QDialog& dialog) { click(dialog, "btnCancel"); });
    preview();
    EXPECT_THAT(storedPictures(), IsEmpty());
    EXPECT_EQ(agreements(), 9);

    expectUsePicture();
    user.expectDialog<TfrmDisclaimer>([](QDialog& dialog) { click(dialog, "btnAgree"); });
    preview();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "blue");
    const QImage stored = QImage::fromData(files::read(pictureDirectory() + "steel-anvil.jpg"), "jpeg");
    EXPECT_EQ(stored.size(), QSize(1600, 1200));

    server.answers[searchPath] = found({"green"});
    items.next();
    waitForRefresh();
    waitForResults(1);
    expectUsePicture();
    preview();
    EXPECT_EQ(agreements(), 10);
    items.updateBatch();
    EXPECT_THAT(database.rows("SELECT PictureName FROM Item"), ElementsAre("steel-anvil.jpg", "bucket.jpg", "NULL"));
}

TEST_F(ImageSearch, AMoveToAnotherItemDropsWhatWasOnItsWay)
{
    showTab("Image Search");
    server.waitFor(searchPath).answer(found({"red", "slow"}));
    waitForResults(1);
    server.answers.remove("/full/red");
    startPreview();
    click(*panel, "BtnSearchMore");
    const WebServer::Request latePicture = server.waitFor("/full/red");
    const WebServer::Request lateThumbnail = server.waitFor("/small/slow");
    const WebServer::Request latePage = server.waitFor(searchPath, 2);

    items.next();
    latePicture.answer(server.answers["/full/blue"]);
    const WebServer::Request current = server.waitFor(searchPath, 3);
    EXPECT_TRUE(current.target.contains("q=%27Bucket%27&count=25&offset=0&"));
    waitUntil([&] { return lateThumbnail.isAbandoned() && latePage.isAbandoned(); });
    current.answer(found({"green"}));
    EXPECT_THAT(waitForResults(1), ElementsAre("green"));

    items.next(); // Its description is too short to search for.
    waitForRefresh();
    EXPECT_EQ(results().count(), 0);
    EXPECT_TRUE(isEnabled("BtnSearch"));
}

TEST_F(ImageSearch, AnOpenPreviewStoresNothingWhenItsItemOrThePanelHasGone)
{
    editionSettings().writeInteger("Settings", "DisclaimerAgreementCount", 10);
    QWidget mainWindow;
    panel->setParent(&mainWindow);
    showAndActivate(mainWindow);
    for (const auto& meanwhile : QList<std::function<void()>>{[&] { items.next(); }, [&] { panel.reset(); }}) {
        waitForRefresh();
        searchAndFind("red");
        bool answered = false;
        user.expectDialog<TfrmImagePreview>([&](QDialog& dialog) {
            meanwhile();
            click(dialog, "btnUsePicture");
            answered = true;
        });
        user.expectMessage("Preview Image", "not stored");
        startPreview();
        waitUntil([&] { return answered; });
        if (panel)
            Reload();
    }
    panel.reset();
    EXPECT_THAT(storedPictures(), IsEmpty());
}

TEST_F(ImageSearch, ClosingThePanelEndsItsRequests)
{
    showTab("Image Search");
    server.waitFor(searchPath).answer(found({"red", "slow"}));
    waitForResults(1);
    server.answers.clear();
    startPreview();
    click(*panel, "BtnSearchMore");
    const QList pending{server.waitFor("/small/slow"), server.waitFor("/full/red"), server.waitFor(searchPath, 2)};
    panel.reset();
    waitUntil([&] { return std::ranges::all_of(pending, &WebServer::Request::isAbandoned); });
}

TEST_F(ImageSearch, BadRepliesLeaveThePanelUsable)
{
    showTab("Image Search");
    server.waitFor(searchPath).answer(WebServer::response(R"({"message": "Access denied"})", 401));
    waitUntil([&] { return isEnabled("BtnSearchMore"); });

    user.expectMessage({}, "HTTP/WINSOCK ERROR #299");
    click(*panel, "BtnSearchMore");
    server.waitFor(searchPath, 2).answer(WebServer::response(QByteArray(5'000'000, ' ')));
    waitUntil([&] { return !user.lastText().isEmpty(); });

    click(*panel, "BtnSearchMore");
    const WebServer::Request retry = server.waitFor(searchPath, 3);
    EXPECT_TRUE(retry.target.contains("&offset=0&"));
    retry.answer(found({"red"}));
    waitForResults(1);

    server.answers["/full/red"] = WebServer::response("Not found", 404);
    preview();
    server.answers["/full/red"] = WebServer::response("<svg/>");
    user.expectMessage("Preview Image", "unsupported file format");
    preview();
}

TEST_F(ImageSearch, AServerThatCannotProveItselfLearnsNothing)
{
    const TestAuthority unknown(TestAuthority::Trust::Unknown);
    for (const QSslConfiguration& tls : {unknown.certify(), authority.certify("DNS:example.com")}) {
        const WebServer impostor(tls);
        setUpService(impostor.hostAndPort());
        open();
        user.expectMessage({}, "HTTP/WINSOCK ERROR #6");
        showTab("Image Search");
        waitUntil([&] { return isEnabled("BtnSearchMore"); });
        user.verify();
        EXPECT_TRUE(impostor.requests.isEmpty());
    }
}

TEST_F(ImageSearch, SaysHowToSetItUpUntilThatIsDone)
{
    const QLabel& notice = child<QLabel>(*panel, "lblNotSetUp");
    editionSettings().eraseSection("ImageSearch");
    showTab("Image Search");
    EXPECT_TRUE(notice.text().contains(sandbox.path("settings.ini")));

    const QString host = server.hostAndPort();
    for (const auto& [endpoint, subscriptionKey] : QList<std::pair<QString, QString>>{
             {"", key}, {host, ""}, {host, "two words"}, {"http://" + host, key}, {host + "/path", key}}) {
        setUpService(endpoint, subscriptionKey);
        click(*panel, "BtnSearch");
        EXPECT_TRUE(notice.isVisible()) << endpoint << ' ' << subscriptionKey;
    }

    setUpService(host);
    click(*panel, "BtnSearch");
    server.waitFor(searchPath);
    EXPECT_FALSE(notice.isVisible());
}

TEST_F(ImageSearch, RemembersWhetherDetailsAreShown)
{
    searchAndFind("red");
    EXPECT_EQ(results().item(0)->text(), "1600px x 1200px");
    trigger(*panel, "mnuShowImageDetails");
    EXPECT_EQ(results().item(0)->text(), "");
    EXPECT_EQ(registrySettings().readString("SETTINGS", "ShowImageDetails"), "0");

    develMode = true;
    QDir().mkpath(folders::desktop());
    open();
    searchAndFind("red");
    EXPECT_EQ(results().item(0)->text(), "");
    trigger(*panel, "mnuShowImageDetails");
    EXPECT_EQ(results().item(0)->text(), "1600px x 1200px (png)");
    EXPECT_TRUE(files::read(folders::desktop() + "/ImageSearch.json").contains("/full/red"));
}

} // namespace
} // namespace velmark::test
