#include "pictures/search/search_protocol.h"
#include "tests/support/printing.h"

namespace velmark::test {
namespace {

TEST(SearchProtocol, EncodesTheTermAndTheDomain)
{
    EXPECT_EQ(searchTermFromText(" 3/4\" Café-Set. "), "3 4  Caf  Set");
    for (const auto& [term, domain, query] : {std::tuple{"red shoe", "", "%27red+shoe%27"},
                                              {"red shoe", " ab.c ", "%27red+shoe%27"},
                                              {"red shoe", "ab.cd", "%27%27red+shoe+site%3Aab%2Ecd%27"},
                                              {"a+b&c=%1#~_-", "", "%27a%2Bb%26c%3D%251%23%7E%5F%2D%27"},
                                              {"é€😀", "", "%27%C3%A9%E2%82%AC%F0%9F%98%80%27"}})
        EXPECT_EQ(searchQuery(term, domain), query);
}

TEST(SearchProtocol, TakesWhatIsUsableFromAReply)
{
    const QList<SearchResult> results = parseSearchReply(R"({"value": [
        {"thumbnailUrl": "http://a/1", "contentUrl": "http://a/one", "width": 640, "height": "480"},
        {"thumbnailUrl": "http://a/2", "encodingFormat": "GIF "},
        {"contentUrl": "http://a/three"}, {"thumbnailUrl": {}}, 7, null,
        {"thumbnailUrl": "http://a/4", "encodingFormat": "PNG"}]})");
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].ImageDimensions, "640px x 480px");
    EXPECT_EQ(results[0].OriginalImageURL, QUrl("http://a/one"));
    EXPECT_EQ(results[1].format, "png");

    for (const QByteArray& reply :
         QByteArrayList{"", "<html>", "[]", R"({"value": 1})", R"({"value": [{"thumb)", QByteArray(100'000, '[')})
        EXPECT_TRUE(parseSearchReply(reply).isEmpty()) << reply.left(20).toStdString();
    const QByteArray flood = R"({"value": [)" + QByteArray(R"({"thumbnailUrl": "http://a"},)").repeated(5000) + "0]}";
    EXPECT_EQ(parseSearchReply(flood).size(), resultsPerPage);
}

} // namespace
} // namespace velmark::test
