#pragma once
// Ctrl+C (SIGINT) and SIGTERM ask long work to stop at its next safe point
// instead of ending the process in the middle of a file. The handler only
// notes the signal and writes to a pipe; a thread of its own hears the pipe
// at once, whatever the program is doing (a query, a wait on a server),
// and requests an interruption (lvr::RequestInterruption), which ends
// those; the event loop hears it too.

#include <QObject>

#include <thread>

class StopSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; the destructor puts the former ones back.
    StopSignals();
    ~StopSignals() override;

    // The signal that asked to stop, or 0.
    static int Requested();

Q_SIGNALS:
    // Once per signal, from the event loop.
    void Received(int signal);

private:
    void listen();

    std::thread m_listener;
};
