// The designer walked at random: from each seed a few thousand steps of
// mouse, keys, panels, field list, bands, queries, save and reopen, the
// page and the undo stack held against the model after every step, and the
// whole walk undone and redone before each reopen. The seeds and the number
// of steps come from the environment:
//
//   LVR_WALK_SEEDS="1 2 3" LVR_WALK_STEPS=2000 tst_report_designer_walk walk
//
// Each step is written, as it is taken, to walk-seed-<seed>.txt in the
// working folder; a failing seed is printed with the step that failed, and
// the file replays the same steps:
//
//   LVR_WALK_SCRIPT=walk-seed-7.txt tst_report_designer_walk script
//
// scripts/walk.sh walks longer from fresh seeds, replays a file and shrinks
// it to the steps that matter; the sequences walks have found failing are
// kept in foundSequences.

#include "DesignerWalk.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

using namespace lvr;

namespace {

// What a crash prints: the seed and step being taken.
char crashNote[512];

void printCrashNote()
{
    if (crashNote[0])
        (void)!write(STDERR_FILENO, crashNote, std::strlen(crashNote));
}

void onFatalSignal(int signal)
{
    printCrashNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void noteStep(const QString &where, int step, const QString &line)
{
    std::snprintf(crashNote, sizeof crashNote, "\nwalk: died in %s at step %d: %s\n", qPrintable(where), step,
                  line.toUtf8().left(300).constData());
}

QList<quint32> seeds()
{
    const QString given = qEnvironmentVariable("LVR_WALK_SEEDS", QStringLiteral("1 2 3"));
    QList<quint32> list;
    for (const QString &s : given.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
        list.append(s.toUInt());
    return list;
}

int steps() { return qEnvironmentVariableIntValue("LVR_WALK_STEPS") > 0 ? qEnvironmentVariableIntValue("LVR_WALK_STEPS") : 2000; }

} // namespace

class DesignerWalkTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<designertest::DesignerFixture> f;

    // Takes `lines` one by one; a failure names the step and what is wrong.
    void replay(const QString &where, const QStringList &lines, QFile *log = nullptr)
    {
        designertest::DesignerWalk walk(*f);
        QVERIFY(walk.open());
        for (int i = 0; i < lines.size(); ++i) {
            noteStep(where, i + 1, lines[i]);
            if (log) {
                log->write(lines[i].toUtf8() + '\n');
                log->flush();
            }
            const QString problem = walk.perform(lines[i]);
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1, step %2 (%3): %4").arg(where).arg(i + 1).arg(lines[i], problem)));
        }
        const QString problem = walk.undoAndRedoAll();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1, at the end: %2").arg(where, problem)));
        crashNote[0] = 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Under the sanitizers their report comes first, then the note.
        if (__sanitizer_set_death_callback) {
            __sanitizer_set_death_callback(printCrashNote);
        } else {
            for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
                std::signal(s, onFatalSignal);
        }
    }
    void init()
    {
        f = std::make_unique<designertest::DesignerFixture>();
        f->fillFields();
    }
    void cleanup() { f.reset(); }

    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : seeds())
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void walk()
    {
        QFETCH(quint32, seed);
        const int count = steps();
        QFile log(QStringLiteral("walk-seed-%1.txt").arg(seed));
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString where = QStringLiteral("seed %1 (LVR_WALK_SEEDS=%1 LVR_WALK_STEPS=%2, or LVR_WALK_SCRIPT=%3)")
                                  .arg(seed).arg(count).arg(QFileInfo(log).absoluteFilePath());
        std::printf("walk: seed %u, %d steps\n", seed, count);
        std::fflush(stdout);

        QElapsedTimer clock;
        clock.start();
        designertest::DesignerWalk walk(*f);
        QVERIFY(walk.open());
        QRandomGenerator rng(seed);
        for (int i = 0; i < count; ++i) {
            const QString line = walk.next(rng);
            noteStep(where, i + 1, line);
            log.write(line.toUtf8() + '\n');
            log.flush();
            const QString problem = walk.perform(line);
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1, step %2 (%3): %4").arg(where).arg(i + 1).arg(line, problem)));
        }
        const QString problem = walk.undoAndRedoAll();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1, at the end: %2").arg(where, problem)));
        crashNote[0] = 0;
        if (qEnvironmentVariableIsSet("LVR_WALK_VERBOSE"))
            for (const auto &m : f->s.presenter->messages)
                std::printf("walk: shown: %s\n", qPrintable(m.text));
        std::printf("walk: seed %u: %d steps in %.1f s, %d messages shown\n", seed, count, double(clock.elapsed()) / 1000,
                    int(f->s.presenter->messages.size()));
    }

    // A file of steps, as a walk wrote it.
    void script()
    {
        const QString file = qEnvironmentVariable("LVR_WALK_SCRIPT");
        if (file.isEmpty())
            QSKIP("LVR_WALK_SCRIPT names no file of steps");
        QFile in(file);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(file));
        replay(file, QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }

    // What walks found, each the shortest sequence that showed it.
    void foundSequences_data()
    {
        QTest::addColumn<QStringList>("lines");
        // The items' bounds change with the zoom (their handles are so many
        // pixels): told to the scene after the zoom, its index kept stale
        // entries, and the next rebuild of the page crashed in Qt.
        QTest::newRow("zoomed, then the page made again")
            << QStringList{QStringLiteral("click 173.47 48.95 -"), QStringLiteral("combo bandKind 3"), QStringLiteral("tool zoomIn"),
                           QStringLiteral("field 13 dclick")};
    }
    void foundSequences()
    {
        QFETCH(QStringList, lines);
        replay(QString::fromUtf8(QTest::currentDataTag()), lines);
    }
};

QTEST_MAIN(DesignerWalkTest)
#include "tst_report_designer_walk.moc"
