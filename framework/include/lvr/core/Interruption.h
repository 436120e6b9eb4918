#pragma once
// A request to end the work in hand (a stop signal), made from any thread:
// long work asks whether one was made, and whatever waits on something
// outside (a database) is woken by the waker it registered.
// Contract names: none.

#include <lvr/core/Export.h>

#include <functional>

namespace lvr {

// Safe from any thread, not from a signal handler.
LVR_FRAMEWORK_EXPORT void RequestInterruption();
LVR_FRAMEWORK_EXPORT bool InterruptionRequested();
// The work may go on again (a new run, a test).
LVR_FRAMEWORK_EXPORT void ClearInterruption();

// While it lives, `wake` runs once when an interruption is requested (on
// the requesting thread; at once when one already was). The destructor
// returns only when `wake` is not running.
class LVR_FRAMEWORK_EXPORT InterruptionWaker
{
public:
    explicit InterruptionWaker(std::function<void()> wake);
    ~InterruptionWaker();
    InterruptionWaker(const InterruptionWaker &) = delete;
    InterruptionWaker &operator=(const InterruptionWaker &) = delete;

private:
    std::function<void()> m_wake;
};

} // namespace lvr
