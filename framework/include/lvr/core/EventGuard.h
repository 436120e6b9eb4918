#pragma once
// The guards that keep exceptions from crossing Qt's event loop. They work
// with or without the application object: the handler of exceptions that
// nobody carries is set by whoever owns the default handling.
// Contract names: none; the application offers the same three guards.

#include <lvr/core/Export.h>

#include <exception>
#include <functional>

namespace lvr {

// Where an exception goes when no CallQt is waiting for it. Without one set,
// the message is written to standard error.
using UncaughtHandler = std::function<void(std::exception_ptr)>;
LVR_FRAMEWORK_EXPORT void SetUncaughtHandler(UncaughtHandler handler);

namespace detail {
struct CarryFrame
{
    std::exception_ptr error;
    CarryFrame *previous = nullptr;
};
LVR_FRAMEWORK_EXPORT CarryFrame *&CurrentCarry();
LVR_FRAMEWORK_EXPORT void Carry(std::exception_ptr error) noexcept;
} // namespace detail

// Runs an event handler coming from Qt. An exception never crosses Qt's
// event loop: inside CallQt it is carried to that call, else it reaches the
// uncaught handler.
template<class F>
void Dispatch(F &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        detail::Carry(std::current_exception());
    }
}

// Calls into Qt from program code where Qt may call our handlers back
// (setting a text, moving the focus, showing or closing a form): an exception
// of such a handler leaves this call, as if called directly.
template<class F>
void CallQt(F &&call)
{
    detail::CarryFrame frame;
    detail::CarryFrame *&top = detail::CurrentCarry();
    frame.previous = top;
    top = &frame;
    try {
        call();
    } catch (...) {
        detail::CurrentCarry() = frame.previous;
        throw;
    }
    detail::CurrentCarry() = frame.previous;
    if (frame.error)
        std::rethrow_exception(frame.error);
}

// Runs a modal loop (a message box, a dialog): handlers of events that arrive
// inside it go to the uncaught handler, not to an outer CallQt.
template<class F>
void RunModal(F &&modal)
{
    detail::CarryFrame *saved = detail::CurrentCarry();
    detail::CurrentCarry() = nullptr;
    try {
        modal();
    } catch (...) {
        detail::CurrentCarry() = saved;
        throw;
    }
    detail::CurrentCarry() = saved;
}

} // namespace lvr
