#include "tests/support/cutting_proxy.h"

#include "platform/system/error.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace velmark::test {

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A client's link and ours to the server.
struct Link
{
    int client = -1;
    int server = -1;
    /// The client has sent the COMMIT whose answer is to be lost.
    bool cutOnAnswer = false;

    void close()
    {
        ::close(client);
        ::close(server);
        client = server = -1;
    }
};

bool sendAll(int socket, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

/// A packet of MySQL's protocol: three bytes of length, one of sequence, then the command, 3 for a query.
bool isCommit(const QByteArray& packet)
{
    return packet.size() > 5 && packet[4] == 3 && packet.mid(5).trimmed().toUpper().startsWith("COMMIT");
}

} // namespace

CuttingProxy::CuttingProxy(quint16 serverPort)
    : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(m_wake) != 0) {
        throw Error("The proxy cannot listen on loopback.");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy()
{
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::close(m_listener);
}

void CuttingProxy::run()
{
    std::vector<Link> links;
    char buffer[65536];
    for (;;) {
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Link& link : links) {
            watched.push_back({link.client, POLLIN, 0});
            watched.push_back({link.server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents)
            break;

        for (std::size_t index = 0; index < links.size(); ++index) {
            Link& link = links[index];
            for (const bool fromClient : {true, false}) {
                if (link.client < 0 || !watched[2 + 2 * index + (fromClient ? 0 : 1)].revents)
                    continue;
                const int from = fromClient ? link.client : link.server;
                const ssize_t size = ::recv(from, buffer, sizeof buffer, 0);
                if (size <= 0 || (!fromClient && link.cutOnAnswer)) {
                    if (link.cutOnAnswer && size > 0)
                        m_cut = true;
                    link.close();
                    continue;
                }
                if (fromClient && m_armed && isCommit(QByteArray(buffer, size))) {
                    m_armed = false;
                    link.cutOnAnswer = true;
                }
                if (!sendAll(fromClient ? link.server : link.client, buffer, size))
                    link.close();
            }
        }
        std::erase_if(links, [](const Link& link) { return link.client < 0; });

        if (watched[1].revents) {
            Link link{::accept(m_listener, nullptr, nullptr), ::socket(AF_INET, SOCK_STREAM, 0)};
            const sockaddr_in server = loopback(m_serverPort);
            if (::connect(link.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
                links.push_back(link);
            else
                link.close();
        }
    }
    for (Link& link : links)
        link.close();
}

} // namespace velmark::test
