/*
 * Relays TCP bytes between clients on a port of its own and one server, and can hold the traffic
 * without dropping a connection. The constructor opens the listener and starts one thread, which
 * accepts clients, opens a server connection for each and copies bytes both ways. Freeze and Thaw
 * only set an atomic flag and write to a pipe, which ends that thread's wait in poll so that it
 * sees the flag. The destructor stops and joins the thread before it closes the sockets.
 */
#pragma once
// A relay on loopback between a test and a database server that can stop
// answering as a frozen server does: connections are accepted and stay up,
// nothing passes either way until it thaws.

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class FreezingProxy
{
public:
    FreezingProxy(const QString &serverHost, int serverPort) : m_serverPort(serverPort)
    {
        // Takes a numeric IPv4 address; inet_addr looks up no host names.
        m_serverAddress = inet_addr(serverHost.toLatin1().constData());
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname then reads back for Port().
        address.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe(m_wake) != 0)
            m_wake[0] = m_wake[1] = -1;
        m_thread = std::thread([this] { loop(); });
    }

    ~FreezingProxy()
    {
        // Set before the wake-up, so the loop finds it once poll returns. The join must come
        // before the closes, because until then the thread still uses these sockets.
        m_stop = true;
        wake();
        m_thread.join();
        for (const Pair &p : m_pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        ::close(m_listener);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    int Port() const { return m_port; }
    void Freeze()
    {
        m_frozen = true;
        wake();
    }
    void Thaw()
    {
        m_frozen = false;
        wake();
    }

private:
    struct Pair
    {
        int client;
        int server;
    };

    void wake()
    {
        const char c = 0;
        if (::write(m_wake[1], &c, 1) < 0)
            return;
    }

    void accept()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = m_serverAddress;
        address.sin_port = htons(quint16(m_serverPort));
        if (::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        m_pairs.push_back({client, server});
    }

    // Passes what one side sent to the other; false when a side is gone.
    static bool relay(int from, int to)
    {
        char buffer[65536];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            // send may take only part of the data, so the loop goes on from done. MSG_NOSIGNAL
            // turns a closed peer into an error return instead of a SIGPIPE, which would end the
            // test process.
            const ssize_t w = ::send(to, buffer + done, size_t(n - done), MSG_NOSIGNAL);
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    void loop()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            const bool frozen = m_frozen;
            // While frozen no pair is polled: unread bytes wait in the sockets' buffers until the
            // thaw, and a side that closes goes unnoticed until then too.
            const size_t polled = frozen ? 0 : m_pairs.size();
            for (size_t i = 0; i < polled; ++i) {
                fds.push_back({m_pairs[i].client, POLLIN, 0});
                fds.push_back({m_pairs[i].server, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), -1) <= 0)
                continue;
            if (fds[0].revents) {
                char drain[64];
                if (::read(m_wake[0], drain, sizeof drain) < 0)
                    continue;
            }
            std::vector<Pair> kept;
            for (size_t i = polled; i < m_pairs.size(); ++i)
                kept.push_back(m_pairs[i]);
            for (size_t i = 0; i < polled; ++i) {
                const Pair p = m_pairs[i];
                // Slots 0 and 1 are the pipe and the listener, so pair i has slots 2 + 2i and 3 +
                // 2i: pair 1 uses 4 and 5.
                const short fromClient = fds[2 + 2 * i].revents;
                const short fromServer = fds[3 + 2 * i].revents;
                bool up = true;
                if (fromClient)
                    up = relay(p.client, p.server);
                if (up && fromServer)
                    up = relay(p.server, p.client);
                if (up) {
                    kept.push_back(p);
                } else {
                    ::close(p.client);
                    ::close(p.server);
                }
            }
            // Must come before accept(), which appends to m_pairs; the other way round the new
            // pair would be overwritten.
            m_pairs = std::move(kept);
            // a frozen server's machine still accepts connections
            if (fds[1].revents & POLLIN)
                accept();
        }
    }

    int m_serverPort;
    in_addr_t m_serverAddress = 0;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_frozen{false};
    std::atomic<bool> m_stop{false};
    std::vector<Pair> m_pairs; // the relay's thread's only
    std::thread m_thread;
};
