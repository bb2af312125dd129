#include "pictures/search/download.h"

#include "platform/ui/prompt.h"

#include <QSslConfiguration>

namespace velmark {

namespace {

using namespace std::chrono_literals;

constexpr int maxRedirections = 5;
constexpr int certificateChainDepth = 9;
constexpr qint64 usualBufferSize = 256 * 1024;

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

bool sameOrigin(const QUrl& one, const QUrl& other)
{
    const int usualPort = one.scheme() == "https" ? 443 : 80;
    return one.scheme() == other.scheme() && one.host() == other.host() && one.port(usualPort) == other.port(usualPort);
}

void addHeaders(QNetworkRequest& request, const Download::Headers& headers)
{
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
}

QNetworkRequest plainRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Qt would follow a redirection with every header, the secret ones too.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Each of these three would let Qt take in more than has been read from the reply.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, 0);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, "Brisklane VEL");

    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyDepth(certificateChainDepth);
    request.setSslConfiguration(tls);
    return request;
}

} // namespace

Download::Download(QNetworkAccessManager& network, Request request, Handler done)
    : m_network(network)
    , m_request(std::move(request))
    , m_done(std::move(done))
    , m_allowance(std::numeric_limits<qint64>::max())
{
    if (m_request.limits.bytesPerSecond > 0) {
        m_allowance = m_request.limits.bytesPerSecond;
        connect(&m_nextSecond, &QTimer::timeout, this, [this] {
            m_allowance = m_request.limits.bytesPerSecond;
            receive();
        });
        m_nextSecond.start(1s);
    }
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QNetworkReply::TimeoutError, "The server took too long."); });
    m_deadline.start(m_request.limits.maxTime);
    get(m_request.url);
}

Download::~Download()
{
    dropReply();
}

void Download::get(const QUrl& url)
{
    if (!isWebAddress(url))
        return fail(QNetworkReply::ProtocolUnknownError, "The address is not a web address.");

    QNetworkRequest request = plainRequest(url);
    addHeaders(request, m_request.headers);
    if (sameOrigin(url, m_request.url))
        addHeaders(request, m_request.secretHeaders);

    dropReply();
    m_body.clear();
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(m_request.limits.bytesPerSecond > 0 ? m_request.limits.bytesPerSecond : usualBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &Download::receive);
    connect(m_reply, &QNetworkReply::finished, this, &Download::receive);
}

void Download::receive()
{
    if (const qint64 wanted = std::min(m_reply->bytesAvailable(), m_allowance); wanted > 0) {
        m_body += m_reply->read(wanted);
        m_allowance -= wanted;
    }
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (std::max<qint64>(announced, m_body.size()) > m_request.limits.maxBytes)
        fail(QNetworkReply::UnknownContentError, "The reply is too large.");
    else if (m_reply->isFinished() && m_reply->bytesAvailable() == 0)
        replyEnded();
}

void Download::replyEnded()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // Qt counts a status from 400 up as an error of its own.
    if (m_reply->error() != QNetworkReply::NoError && status < 400)
        fail(m_reply->error(), m_reply->errorString());
    else if (target.isEmpty())
        finish({.status = status, .reason = QString("HTTP status %1").arg(status), .body = std::exchange(m_body, {})});
    else if (++m_redirections > maxRedirections)
        fail(QNetworkReply::TooManyRedirectsError, "There are too many redirections.");
    else
        get(m_reply->url().resolved(target));
}

void Download::dropReply()
{
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void Download::fail(QNetworkReply::NetworkError error, const QString& reason)
{
    m_body.clear();
    finish({.error = error, .reason = reason});
}

void Download::finish(Result result)
{
    dropReply();
    m_nextSecond.stop();
    m_deadline.stop();
    // Posted, so that the handler may open a dialog or destroy this object without the network code being under it.
    QMetaObject::invokeMethod(this, guarded(std::bind_front(std::move(m_done), std::move(result))),
                              Qt::QueuedConnection);
}

} // namespace velmark
