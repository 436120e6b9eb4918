/*
 * Ends waits that last too long. A WaitLimit registers a deadline and a callback with one
 * process-wide watchdog thread, started by the first of them, and takes them back when it is
 * destroyed. ClientSockets picks out TCP sockets by comparing two lists of the process's open
 * ones, and can shut them down so that a call blocked on them returns. The watchdog's state is
 * guarded by a single mutex, which is released while a callback runs.
 */
#include "data/WaitLimit_p.h"

#include <QCoreApplication>
#include <QHash>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(WaitLimit)
};
} // namespace

namespace lvr {

// --- sockets -----------------------------------------------------------------

namespace {
// The inode is set only when the result is true. It tells sockets apart where the descriptor
// cannot, since a closed descriptor's number is given out again. Unix-domain sockets do not pass.
bool isTcpSocket(int fd, ino_t &inode)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    int domain = 0;
    int type = 0;
    socklen_t length = sizeof domain;
    if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || (domain != AF_INET && domain != AF_INET6))
        return false;
    // getsockopt() writes the length back, so it is set again before the second call.
    length = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    inode = st.st_ino;
    return true;
}
} // namespace

ClientSockets ClientSockets::ofProcess()
{
    ClientSockets result;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return result;
    const int own = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        ino_t inode = 0;
        if (isTcpSocket(int(fd), inode))
            result.m_sockets.push_back({int(fd), inode});
    }
    closedir(dir);
    return result;
}

// Both numbers have to agree: descriptor 7 with inode 100 before and inode 250 now is a new
// socket. Whatever the process opened between the two lists counts, whichever thread did it.
ClientSockets ClientSockets::newSince(const ClientSockets &before) const
{
    ClientSockets result;
    for (const Socket &s : m_sockets) {
        bool known = false;
        for (const Socket &b : before.m_sockets)
            known = known || (b.fd == s.fd && b.inode == s.inode);
        if (!known)
            result.m_sockets.push_back(s);
    }
    return result;
}

void ClientSockets::shutDown() const
{
    // A client library that writes to a shut socket must get an error, not
    // the signal that ends the process.
    static const bool pipeIgnored = [] {
        // Only the default action is replaced; a handler the program set stays. The change holds
        // for the whole process.
        struct sigaction current = {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    Q_UNUSED(pipeIgnored);
    for (const Socket &s : m_sockets) {
        ino_t inode = 0;
        // The library may have closed it and the number been given again.
        if (isTcpSocket(s.fd, inode) && inode == s.inode)
            ::shutdown(s.fd, SHUT_RDWR);
    }
}

// --- the watchdog ------------------------------------------------------------

namespace {
class Watchdog
{
public:
    static Watchdog &instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    quint64 arm(std::chrono::milliseconds limit, std::function<void()> onExpiry)
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        // Ids start at 1, which leaves 0 to mean none in due and m_running.
        const quint64 id = ++m_lastId;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        m_entries.insert(id, Entry{deadline, std::move(onExpiry), false});
        // Woken only when it would sleep past this deadline: a wake per call
        // costs two switches of thread, and the calls come by the thousand.
        if (deadline < m_sleepsUntil)
            m_changed.notify_all();
        return id;
    }

    void disarm(quint64 id)
    {
        std::unique_lock lock(m_mutex);
        // Once this returns, the callback neither runs nor will run, so what it captured can be
        // destroyed. A callback that disarmed its own id would wait here for itself forever.
        m_idle.wait(lock, [&] { return m_running != id; });
        // not woken: at the deadline it finds the entry gone and sleeps on
        m_entries.remove(id);
    }

    bool expired(quint64 id)
    {
        std::unique_lock lock(m_mutex);
        const auto it = m_entries.constFind(id);
        return it != m_entries.constEnd() && it->fired;
    }

    ~Watchdog()
    {
        {
            std::unique_lock lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // A fired entry stays until disarm(), so that expired() can still answer; loop() passes over
    // it.
    struct Entry
    {
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> onExpiry;
        bool fired;
    };

    void loop()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            auto next = std::chrono::steady_clock::time_point::max();
            quint64 due = 0;
            for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
                if (!it->fired && it->deadline < next) {
                    next = it->deadline;
                    due = it.key();
                }
            }
            // Set under the lock that the wait gives up, so arm() can rely on it: asleep until
            // second 10, a deadline at 5 wakes the thread and one at 30 does not. With nothing to
            // wait for it is max(), and a new deadline wakes the thread.
            m_sleepsUntil = next;
            if (due == 0) {
                m_changed.wait(lock);
                m_sleepsUntil = std::chrono::steady_clock::time_point::min();
                continue;
            }
            const std::cv_status woken = m_changed.wait_until(lock, next);
            m_sleepsUntil = std::chrono::steady_clock::time_point::min();
            if (woken != std::cv_status::timeout)
                continue;
            auto it = m_entries.find(due);
            if (it == m_entries.end() || it->fired || std::chrono::steady_clock::now() < it->deadline)
                continue;
            it->fired = true;
            // A copy, because another thread's arm() or disarm() can move the entries once the
            // lock is open.
            const std::function<void()> onExpiry = it->onExpiry;
            // Set before the lock opens, so that disarm() waits for the callback. Other deadlines
            // are held up too while it runs, as one thread serves them all.
            m_running = due;
            lock.unlock();
            onExpiry();
            lock.lock();
            m_running = 0;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_idle;
    QHash<quint64, Entry> m_entries;
    quint64 m_lastId = 0;
    quint64 m_running = 0;
    // when the thread wakes by itself; min() while it is awake
    std::chrono::steady_clock::time_point m_sleepsUntil = std::chrono::steady_clock::time_point::min();
    bool m_stopping = false;
    std::thread m_thread;
};
} // namespace

WaitLimit::WaitLimit(std::chrono::milliseconds limit, std::function<void()> onExpiry)
    : m_id(Watchdog::instance().arm(limit, std::move(onExpiry)))
{
}

// Waits for a callback that is already running, so this can take as long as the callback does.
WaitLimit::~WaitLimit() { Watchdog::instance().disarm(m_id); }

bool WaitLimit::expired() const { return Watchdog::instance().expired(m_id); }

QString WaitBound::message() const
{
    return Texts::tr("o servidor do banco de dados não respondeu em %1 segundos (parado ou fora da rede).")
        .arg(seconds);
}

} // namespace lvr
