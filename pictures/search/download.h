#pragma once

#include <QNetworkReply>
#include <QTimer>

#include <chrono>
#include <functional>

namespace velmark {

/// One GET over HTTP or HTTPS, bounded in size and time. Destroying it cancels it, and no result comes.
class Download : public QObject
{
    Q_OBJECT

public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Limits
    {
        qint64 maxBytes = 0;
        /// For all of it, redirections included.
        std::chrono::milliseconds maxTime{};
        /// 0 for as fast as it comes.
        qint64 bytesPerSecond = 0;
    };

    struct Request
    {
        QUrl url;
        Limits limits;
        Headers headers;
        /// Sent only to the scheme, host and port of `url`, wherever a redirection leads.
        Headers secretHeaders;
    };

    struct Result
    {
        /// Why no whole reply came. A server's refusal is a reply, and shows in `status`.
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;
        /// The error or the status in words.
        QString reason;
        QByteArray body;

        bool succeeded() const { return error == QNetworkReply::NoError && status / 100 == 2; }
    };

    /// Called once, from the event loop. It may destroy the download, and what it throws is shown to the user.
    using Handler = std::function<void(const Result& result)>;

    Download(QNetworkAccessManager& network, Request request, Handler done);
    ~Download() override;

private:
    void get(const QUrl& url);
    void receive();
    void replyEnded();
    void dropReply();
    void fail(QNetworkReply::NetworkError error, const QString& reason);
    void finish(Result result);

    QNetworkAccessManager& m_network;
    Request m_request;
    Handler m_done;

    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    int m_redirections = 0;
    /// How much may still be read in this second.
    qint64 m_allowance;
    QTimer m_nextSecond;
    QTimer m_deadline;
};

} // namespace velmark
