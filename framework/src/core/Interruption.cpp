#include <lvr/core/Interruption.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace lvr {
namespace {
std::atomic<bool> requested{false};
// Held while the wakers are read or run, so that one ends only when it is not running.
std::mutex &wakersMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<const std::function<void()> *> &wakers()
{
    static std::vector<const std::function<void()> *> list;
    return list;
}
} // namespace

void RequestInterruption()
{
    requested = true;
    const std::lock_guard lock(wakersMutex());
    for (const std::function<void()> *wake : wakers())
        (*wake)();
}

bool InterruptionRequested() { return requested; }

void ClearInterruption() { requested = false; }

InterruptionWaker::InterruptionWaker(std::function<void()> wake) : m_wake(std::move(wake))
{
    const std::lock_guard lock(wakersMutex());
    wakers().push_back(&m_wake);
    if (requested)
        m_wake();
}

InterruptionWaker::~InterruptionWaker()
{
    const std::lock_guard lock(wakersMutex());
    std::erase(wakers(), &m_wake);
}

} // namespace lvr
