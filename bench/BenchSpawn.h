#pragma once
// Whole processes for the benchmarks that time them: started without
// QProcess (no thread or event loop between the clock and the child) and
// reaped with what they used.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

extern char **environ;

namespace bench {

// Starts `args` with `files` for its standard streams: its pid, or -1.
inline pid_t Spawn(const QStringList &args, const posix_spawn_file_actions_t *files)
{
    QList<QByteArray> bytes;
    for (const QString &a : args)
        bytes.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], files, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

struct Reaped
{
    int status = -1; // the exit status; -1 when a signal ended it
    double cpuMs = 0; // user and system time, its own children's included
    double peakMb = 0;
};

// Waits for `pid` to end.
inline Reaped Reap(pid_t pid)
{
    Reaped r;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return r;
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    r.peakMb = double(usage.ru_maxrss) / 1024.0;
    return r;
}

} // namespace bench
