#pragma once
// Measuring helpers shared by the benchmarks.

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Runs a statement of the generation; a failure ends the benchmark.
inline void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql)) {
        std::fprintf(stderr, "bench: %s\n%s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A line of /proc/self/status, in kB.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

// Peak resident memory of `run` above what was resident before it, in MB.
inline double peakMb(const std::function<void()> &run)
{
    // Memory freed by an earlier run goes back to the system first, or the
    // allocator's reserve would hide the new peak.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets the peak to the current size
    clear.close();
    const long before = statusKb("VmRSS:");
    run();
    return double(statusKb("VmHWM:") - before) / 1024.0;
}

} // namespace bench
