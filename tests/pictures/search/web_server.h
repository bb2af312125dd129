#pragma once

#include <QMap>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace velmark::test {

/// A certificate authority that is made on the spot.
class TestAuthority
{
public:
    enum class Trust { Trusted, Unknown };

    /// A trusted one is the program's only root for as long as it lives.
    explicit TestAuthority(Trust trust);
    ~TestAuthority();
    Q_DISABLE_COPY_MOVE(TestAuthority)

    /// What a server needs to pass as `name`, given as "IP:127.0.0.1" or "DNS:example.com".
    QSslConfiguration certify(const QString& name = "IP:127.0.0.1") const;

private:
    void makeCertificate(const QString& name, const QStringList& options) const;

    QTemporaryDir m_folder;
    QSslConfiguration m_usual = QSslConfiguration::defaultConfiguration();
};

/// A web server on the loopback interface. A request that it has no answer for is kept waiting.
class WebServer
{
public:
    struct Request
    {
        /// The path and the query, as they came.
        QByteArray target;
        /// By their names in lower case.
        QMap<QByteArray, QByteArray> headers;
        QPointer<QTcpSocket> socket;

        /// Does nothing when the client has gone.
        void answer(const QByteArray& response) const;
        bool isAbandoned() const { return !socket || socket->state() != QAbstractSocket::ConnectedState; }
    };

    /// Without a certificate it speaks plain HTTP.
    explicit WebServer(const QSslConfiguration& tls = {});

    static QByteArray response(const QByteArray& body, int status = 200);
    static QByteArray redirection(const QString& location);

    QString hostAndPort() const;
    QString url(const QString& path) const { return m_scheme + "://" + hostAndPort() + path; }
    /// Waits until that many requests for the path have come, and returns the last of them.
    Request waitFor(const QByteArray& path, int count = 1) const;
    QList<Request> requestsFor(const QByteArray& path) const;

    /// Whole responses, by path.
    QMap<QByteArray, QByteArray> answers;
    QList<Request> requests;

private:
    void readRequest(QTcpSocket& socket);

    QString m_scheme;
    std::unique_ptr<QTcpServer> m_server;
};

} // namespace velmark::test
