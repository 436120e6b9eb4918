/*
 * Turns SIGINT and SIGTERM into an interruption request and a Qt signal. The handler writes the
 * signal number to a pipe, the listener thread reads it, requests the interruption and queues
 * Received to this object's thread. The pipe and the former handlers are globals, so one object
 * may exist at a time.
 */
#include "StopSignals.h"

#include <lvr/core/Interruption.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t requested = 0;
int pipeEnds[2] = {-1, -1};
struct sigaction formerInt;
struct sigaction formerTerm;

extern "C" void onStopSignal(int signal)
{
    requested = signal;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // a full pipe already holds a wake-up; nothing more to do
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}
} // namespace

StopSignals::StopSignals()
{
    requested = 0;
    lvr::ClearInterruption();
    // the handler's end never blocks; the listener's waits
    if (::pipe2(pipeEnds, O_CLOEXEC) == 0)
        ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
    else
        pipeEnds[0] = pipeEnds[1] = -1;
    // The listener runs before the handlers are installed. Without a pipe there is no listener,
    // and Requested() alone tells of the signal.
    if (pipeEnds[0] >= 0)
        m_listener = std::thread([this] { listen(); });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &formerInt);
    sigaction(SIGTERM, &action, &formerTerm);
}

StopSignals::~StopSignals()
{
    // The former handlers come back first, so that a later signal does not write to a pipe being
    // closed.
    sigaction(SIGINT, &formerInt, nullptr);
    sigaction(SIGTERM, &formerTerm, nullptr);
    if (m_listener.joinable()) {
        // Zero is no signal's number, so it serves as the byte that ends the listener.
        const unsigned char done = 0;
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &done, 1);
        m_listener.join();
    }
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

int StopSignals::Requested() { return requested; }

void StopSignals::listen()
{
    unsigned char byte = 0;
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == 0)
            return;
        lvr::RequestInterruption();
        const int signal = byte;
        QMetaObject::invokeMethod(this, [this, signal] { Q_EMIT Received(signal); }, Qt::QueuedConnection);
    }
}
