#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

namespace velmark::test {

/// Passes TCP connections on loopback through to a MariaDB server, and can lose the server's answer to a COMMIT.
///
/// That is what a network does that fails at the worst moment: the server has committed, and the client never hears.
class CuttingProxy
{
public:
    explicit CuttingProxy(quint16 serverPort);
    ~CuttingProxy();
    Q_DISABLE_COPY_MOVE(CuttingProxy)

    quint16 port() const { return m_port; }
    /// The next COMMIT that a client sends reaches the server; the link is cut as soon as the server answers.
    void cutAfterNextCommit() { m_armed = true; }
    /// A link has been cut so.
    bool hasCut() const { return m_cut; }

private:
    void run();

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_cut = false;
    std::thread m_thread;
};

} // namespace velmark::test
