// The program's start: from the process's start until its event loop would
// first wait with the screen shown (`lvr --open Pkg_Lvr00400` over a demo
// database), beside the bare Qt program of the same widgets
// (bench_start_bare). Both stop there by the same rule (host/QuitWhenIdle.h);
// each is run several times, in turn, and the medians of its time to idle,
// its CPU time and its peak memory are printed with the ratios and their goals.
//
//   build/bin/bench_start [RUNS]             (default 21; offscreen unless
//                                             QT_QPA_PLATFORM says otherwise)
//   build/bin/bench_start --figures [RUNS]   the same as "name value" lines

#include "BenchSpawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Start
{
    bool idle = false;
    double idleMs = 0, cpuMs = 0, peakMb = 0;
};

// Runs the program until it says "idle" on its standard output and has quit.
Start Run(const QStringList &args)
{
    Start s;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return s;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const double started = now();
    const pid_t pid = bench::Spawn(args, &files);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return s;
    }
    QByteArray said;
    pollfd p{out[0], POLLIN, 0};
    while (!said.contains("idle\n") && poll(&p, 1, 60000) > 0) {
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, n);
        if (said.contains("idle\n"))
            s.idleMs = now() - started;
    }
    close(out[0]);
    s.idle = said.contains("idle\n");
    if (!s.idle)
        kill(pid, SIGKILL);
    const bench::Reaped r = bench::Reap(pid);
    s.idle = s.idle && r.status == 0;
    s.cpuMs = r.cpuMs;
    s.peakMb = r.peakMb;
    return s;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Series
{
    std::vector<double> idle, cpu, peak;
    void add(const Start &s)
    {
        idle.push_back(s.idleMs);
        cpu.push_back(s.cpuMs);
        peak.push_back(s.peakMb);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool figures = args.value(0) == QLatin1String("--figures");
    if (figures)
        args.removeFirst();
    const int runs = std::max(3, args.value(0, QStringLiteral("21")).toInt());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LVR_QUIT_WHEN_IDLE", "1");

    const QString bin = QCoreApplication::applicationDirPath();
    const QString lvr = bin + QStringLiteral("/lvr");
    const QString bare = bin + QStringLiteral("/bench_start_bare");
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("demo.db"));
    // the program's settings and data stay out of the user's own
    qputenv("HOME", work.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    QProcess create;
    create.setStandardOutputFile(QProcess::nullDevice());
    create.start(lvr, {QStringLiteral("--create-database"), database});
    if (!create.waitForFinished(60000) || create.exitStatus() != QProcess::NormalExit || create.exitCode() != 0) {
        std::fprintf(stderr, "bench: could not make the demo database\n");
        return 1;
    }
    const QStringList program{lvr, QStringLiteral("--open"), QStringLiteral("Pkg_Lvr00400"), QStringLiteral("--database"), database};
    const QStringList peer{bare};

    // one start of each first: the files in the page cache, fontconfig's cache made
    for (const QStringList *command : {&program, &peer})
        if (!Run(*command).idle) {
            std::fprintf(stderr, "bench: %s did not reach idle\n", qPrintable(command->join(QLatin1Char(' '))));
            return 1;
        }
    Series ours, bareQt;
    for (int i = 0; i < runs; ++i) {
        // in turn, so the machine's load weighs on both alike
        for (auto [command, series] : {std::pair{&program, &ours}, std::pair{&peer, &bareQt}}) {
            const Start s = Run(*command);
            if (!s.idle) {
                std::fprintf(stderr, "bench: %s did not reach idle\n", qPrintable(command->join(QLatin1Char(' '))));
                return 1;
            }
            series->add(s);
        }
    }
    const double timeRatio = Median(ours.idle) / Median(bareQt.idle);
    const double memoryRatio = Median(ours.peak) / Median(bareQt.peak);
    if (figures) {
        std::printf("start_idle_ms %.1f\nstart_cpu_ms %.1f\nstart_peak_mb %.1f\n", Median(ours.idle), Median(ours.cpu),
                    Median(ours.peak));
        std::printf("bare_idle_ms %.1f\nbare_cpu_ms %.1f\nbare_peak_mb %.1f\n", Median(bareQt.idle), Median(bareQt.cpu),
                    Median(bareQt.peak));
        std::printf("time_ratio %.2f\nmemory_ratio %.2f\n", timeRatio, memoryRatio);
        return 0;
    }
    std::printf("start until idle with the screen shown, %s platform, %d cores, medians of %d runs\n",
                qgetenv("QT_QPA_PLATFORM").constData(), QThread::idealThreadCount(), runs);
    std::printf("  %-40s %10s %10s %10s\n", "", "idle ms", "CPU ms", "peak MiB");
    std::printf("  %-40s %10.1f %10.1f %10.1f\n", "lvr --open Pkg_Lvr00400 (demo database)", Median(ours.idle),
                Median(ours.cpu), Median(ours.peak));
    std::printf("  %-40s %10.1f %10.1f %10.1f\n", "bare Qt MDI program, same widgets", Median(bareQt.idle),
                Median(bareQt.cpu), Median(bareQt.peak));
    std::printf("  time %.2fx (goal <= 1.2x: %s), peak memory %.2fx (goal <= 1.1x: %s); CPU %.2fx\n", timeRatio,
                timeRatio <= 1.2 ? "met" : "MISSED", memoryRatio, memoryRatio <= 1.1 ? "met" : "MISSED",
                Median(ours.cpu) / Median(bareQt.cpu));
    std::printf("  (idle: range %.1f-%.1f ms ours, %.1f-%.1f ms bare)\n", *std::min_element(ours.idle.begin(), ours.idle.end()),
                *std::max_element(ours.idle.begin(), ours.idle.end()), *std::min_element(bareQt.idle.begin(), bareQt.idle.end()),
                *std::max_element(bareQt.idle.begin(), bareQt.idle.end()));
    return 0;
}
