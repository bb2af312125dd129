#include "pictures/search/download.h"
#include "platform/system/files.h"
#include "tests/pictures/search/web_server.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <qtestsupport_core.h>

namespace velmark::test {
namespace {

using namespace std::chrono_literals;

class Downloading : public testing::Test
{
protected:
    Download::Result fetch(const QString& url, Download::Limits limits = {.maxBytes = 100'000, .maxTime = 20s})
    {
        std::optional<Download::Result> result;
        const Download download(network, {.url = url, .limits = limits, .secretHeaders = {{"Key", "secret"}}},
                                [&](const Download::Result& given) { result = given; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 30'000));
        return result.value();
    }

    Sandbox sandbox;
    TestAuthority authority{TestAuthority::Trust::Trusted};
    WebServer server{authority.certify()};
    QNetworkAccessManager network;
};

TEST_F(Downloading, TheSecretFollowsNoRedirectionToAnotherServer)
{
    WebServer other(authority.certify());
    WebServer plain;
    server.answers = {{"/1", WebServer::redirection("2")}, {"/2", WebServer::redirection(other.url("/3"))}};
    other.answers["/3"] = WebServer::redirection(plain.url("/4"));
    plain.answers["/4"] = WebServer::response("arrived");

    EXPECT_EQ(fetch(server.url("/1")).body, "arrived");
    EXPECT_EQ(server.waitFor("/2").headers["key"], "secret");
    EXPECT_FALSE(other.waitFor("/3").headers.contains("key"));
    EXPECT_FALSE(plain.waitFor("/4").headers.contains("key"));
}

TEST_F(Downloading, FetchesNothingButTheWeb)
{
    files::write(sandbox.path("private"), "private");
    const QString file = "file://localhost" + sandbox.path("private");
    server.answers["/away"] = WebServer::redirection(file);
    for (const QString& url : {file, sandbox.path("private"), QString("data:,private"), server.url("/away")})
        EXPECT_EQ(fetch(url).error, QNetworkReply::ProtocolUnknownError) << url;
}

TEST_F(Downloading, GivesUpOnWhatIsTooLargeCutShortOrEndless)
{
    server.answers = {{"/announced", "HTTP/1.0 200 OK\r\nContent-Length: 9000000000\r\n\r\nx"},
                      {"/unannounced", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3'000'000, 'x')},
                      {"/cut", WebServer::response("a whole picture").chopped(3)},
                      {"/circle", WebServer::redirection("/circle")}};
    for (const auto& [path, error] : {std::pair{"/announced", QNetworkReply::UnknownContentError},
                                      {"/unannounced", QNetworkReply::UnknownContentError},
                                      {"/cut", QNetworkReply::RemoteHostClosedError},
                                      {"/circle", QNetworkReply::TooManyRedirectsError}})
        EXPECT_EQ(fetch(server.url(path)).error, error) << path;
    EXPECT_EQ(server.requestsFor("/circle").size(), 6);

    QTimer trickle;
    trickle.callOnTimeout([&, next = "HTTP/1.0 200 OK\r\n\r\n"]() mutable {
        if (const WebServer::Request request = server.requestsFor("/endless").value(0); !request.isAbandoned())
            request.socket->write(std::exchange(next, "x"));
    });
    trickle.start(10ms);
    EXPECT_EQ(fetch(server.url("/endless"), {.maxBytes = 100'000, .maxTime = 300ms}).error,
              QNetworkReply::TimeoutError);
}

TEST_F(Downloading, ALargeOrThrottledReplyArrivesWhole)
{
    for (const auto& [size, bytesPerSecond] : {std::pair{5'000'000, 0}, {25'000, 10'000}}) {
        const QByteArray body(size, 'x');
        const Download::Limits limits{.maxBytes = size, .maxTime = 20s, .bytesPerSecond = bytesPerSecond};
        server.answers = {{"/announced", WebServer::response(body)},
                          {"/unannounced", "HTTP/1.0 200 OK\r\n\r\n" + body}};
        for (const char* path : {"/announced", "/unannounced"}) {
            const Download::Result result = fetch(server.url(path), limits);
            EXPECT_EQ(result.body.size(), size) << path << ": " << result.reason;
        }
    }
}

} // namespace
} // namespace velmark::test
