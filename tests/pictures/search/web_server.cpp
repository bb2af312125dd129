#include "tests/pictures/search/web_server.h"

#include "platform/system/files.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <qtestsupport_core.h>

namespace velmark::test {

namespace {

QByteArray pathOf(const WebServer::Request& request)
{
    return request.target.split('?').first();
}

} // namespace

TestAuthority::TestAuthority(Trust trust)
{
    makeCertificate("authority", {"-addext", "basicConstraints=critical,CA:TRUE"});
    if (trust == Trust::Trusted) {
        QSslConfiguration trusting = m_usual;
        trusting.setCaCertificates(QSslCertificate::fromPath(m_folder.filePath("authority.pem")));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
}

TestAuthority::~TestAuthority()
{
    QSslConfiguration::setDefaultConfiguration(m_usual);
}

QSslConfiguration TestAuthority::certify(const QString& name) const
{
    makeCertificate("server", {"-CA", "authority.pem", "-CAkey", "authority.key", "-addext", "subjectAltName=" + name});
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(files::read(m_folder.filePath("server.pem"))));
    tls.setPrivateKey(QSslKey(files::read(m_folder.filePath("server.key")), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

void TestAuthority::makeCertificate(const QString& name, const QStringList& options) const
{
    const QString command = "req -x509 -config /dev/null -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 "
                            "-subj /CN=%1 -keyout %1.key -out %1.pem";
    QProcess openssl;
    openssl.setWorkingDirectory(m_folder.path());
    openssl.start("openssl", command.arg(name).split(' ') + options);
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
}

void WebServer::Request::answer(const QByteArray& response) const
{
    if (isAbandoned())
        return;
    socket->write(response);
    socket->disconnectFromHost();
}

WebServer::WebServer(const QSslConfiguration& tls)
{
    if (tls.localCertificate().isNull()) {
        m_scheme = "http";
        m_server = std::make_unique<QTcpServer>();
    } else {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        m_scheme = "https";
        m_server = std::move(server);
    }
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
        QTcpSocket* socket = m_server->nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(*socket); });
    });
    if (!m_server->listen(QHostAddress::LocalHost))
        throw std::runtime_error(m_server->errorString().toStdString());
}

QByteArray WebServer::response(const QByteArray& body, int status)
{
    return "HTTP/1.0 " + QByteArray::number(status)
           + " Status\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray WebServer::redirection(const QString& location)
{
    return "HTTP/1.0 302 Found\r\nConnection: close\r\nContent-Length: 0\r\nLocation: " + location.toUtf8()
           + "\r\n\r\n";
}

QString WebServer::hostAndPort() const
{
    return QString("127.0.0.1:%1").arg(m_server->serverPort());
}

WebServer::Request WebServer::waitFor(const QByteArray& path, int count) const
{
    if (!QTest::qWaitFor([&] { return requestsFor(path).size() >= count; }))
        throw std::runtime_error("No request came for " + path.toStdString());
    return requestsFor(path).at(count - 1);
}

QList<WebServer::Request> WebServer::requestsFor(const QByteArray& path) const
{
    QList<Request> found = requests;
    found.removeIf([&](const Request& request) { return pathOf(request) != path; });
    return found;
}

void WebServer::readRequest(QTcpSocket& socket)
{
    if (!socket.peek(socket.bytesAvailable()).endsWith("\r\n\r\n"))
        return;
    Request request{.target = socket.readLine().split(' ').value(1), .socket = &socket};
    for (const QByteArray& line : socket.readAll().trimmed().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        request.headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
    }
    requests << request;
    if (answers.contains(pathOf(request)))
        request.answer(answers[pathOf(request)]);
}

} // namespace velmark::test
