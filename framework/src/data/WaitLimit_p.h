#pragma once
// Bounded waits on a database server. A client library blocked on a server
// that stopped answering (frozen, or the network gone quietly) waits for as
// long as the socket stays up: the kernel acknowledges the data and the
// keep-alives of a stopped process. The only bound that holds is to shut
// the connection's sockets down from another thread when a wait runs out:
// the blocked call then returns with an error.

#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <sys/types.h>

namespace lvr {

// The TCP sockets a client library holds for one connection, known by what
// appeared while it connected.
class ClientSockets
{
public:
    // The TCP sockets the process holds now.
    static ClientSockets ofProcess();
    // Those of this set that `before` did not hold.
    ClientSockets newSince(const ClientSockets &before) const;
    // Shuts the sockets down (each only while it is still the same socket);
    // safe from any thread.
    void shutDown() const;
    bool isEmpty() const { return m_sockets.empty(); }

private:
    struct Socket
    {
        int fd;
        ino_t inode;
    };
    std::vector<Socket> m_sockets;
};

// While it lives, runs `onExpiry` on a watchdog thread once `limit` has
// passed. The destructor returns only when `onExpiry` is not running.
class WaitLimit
{
public:
    WaitLimit(std::chrono::milliseconds limit, std::function<void()> onExpiry);
    ~WaitLimit();
    WaitLimit(const WaitLimit &) = delete;
    WaitLimit &operator=(const WaitLimit &) = delete;

    bool expired() const;

private:
    quint64 m_id;
};

// How long one call on a connection may wait, and the sockets to shut down
// when it waits longer.
struct WaitBound
{
    int seconds = 20;
    ClientSockets sockets;

    // What the user reads when a wait ran out.
    QString message() const;
    // The watchdog's time: a second more than the limit a server bounds its
    // own statements with (PostgreSQL's, two seconds at least), so that it
    // answers first.
    std::chrono::milliseconds watchdogTime() const { return std::chrono::seconds(std::max(seconds, 2) + 1); }
};

} // namespace lvr
