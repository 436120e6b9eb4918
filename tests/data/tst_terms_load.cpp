// Many bookkeepers at once: RUNS `lvr --terms` runs (50; LVR_LOAD_RUNS sets
// another) started together against one PostgreSQL server on loopback,
// each with its list of TERMS terms (10; LVR_LOAD_TERMS). Every term is
// made with no error, each run holds one connection while it works, and
// the server's connections come back to what they were. The throughput is
// printed; the test is not timed.

#include "DemoTerms.h"
#include "EngineSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>

#include <memory>
#include <vector>

class TermsLoadTest : public QObject
{
    Q_OBJECT
    testdb::Database database;
    QTemporaryDir work;

    // The connections to the test's database, as the server counts them.
    int connections(QSqlDatabase &admin) const
    {
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"));
        q.addBindValue(database.admin.database);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        if (testdb::Engine() != QLatin1String("postgresql"))
            QSKIP("runs against the PostgreSQL server of the fixture");
        QVERIFY2(QFileInfo(qEnvironmentVariable("LVR_PROGRAM")).isExecutable(), "LVR_PROGRAM names the built program");
        QVERIFY2(database.Make(), qPrintable(database.error));
    }

    void manyRunsAtOnce()
    {
        const int runs = qEnvironmentVariableIsSet("LVR_LOAD_RUNS") ? qEnvironmentVariableIntValue("LVR_LOAD_RUNS") : 50;
        const int terms = qEnvironmentVariableIsSet("LVR_LOAD_TERMS") ? qEnvironmentVariableIntValue("LVR_LOAD_TERMS") : 10;
        const QString list = work.filePath(QStringLiteral("lista.csv"));
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(demoterms::List(terms));
        }
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("contagem"));
        admin.setHostName(database.admin.host);
        admin.setPort(database.admin.port);
        admin.setUserName(database.admin.user);
        admin.setDatabaseName(QStringLiteral("postgres"));
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        const int before = connections(admin);
        QVERIFY(before >= 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // its own settings: the user's lvr.ini does not bound these runs
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
        std::vector<std::unique_ptr<QProcess>> processes;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < runs; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(qEnvironmentVariable("LVR_PROGRAM"),
                     {QStringLiteral("--terms"), list, QStringLiteral("--output-dir"), work.filePath(QStringLiteral("run%1").arg(i)),
                      QStringLiteral("--database"), database.admin.ToString(), QStringLiteral("--reports"),
                      qEnvironmentVariable("LVR_REPORT_DIR")});
            processes.push_back(std::move(p));
        }
        // while they run, the server never holds more than one connection a run
        int most = before;
        for (bool running = true; running;) {
            running = false;
            for (const auto &p : processes)
                running = running || p->state() != QProcess::NotRunning;
            most = std::max(most, connections(admin));
            QTest::qWait(50);
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        for (int i = 0; i < runs; ++i) {
            QProcess &p = *processes[size_t(i)];
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(err.right(2000)));
            QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QStringLiteral("Termos: %1 feito(s), 0 com erro").arg(terms)),
                     qPrintable(err.right(2000)));
            QCOMPARE(int(QDir(work.filePath(QStringLiteral("run%1").arg(i))).entryList(QDir::Files).size()), terms);
        }
        QVERIFY2(most <= before + runs, qPrintable(QStringLiteral("%1 connections at most, before %2").arg(most).arg(before)));
        // each run's connection is gone once it ended (the server sees it soon after)
        int after = connections(admin);
        for (int wait = 0; wait < 100 && after != before; ++wait) {
            QTest::qWait(100);
            after = connections(admin);
        }
        QCOMPARE(after, before);
        std::printf("%d runs at once, %d terms each: %d terms in %.1f s, %.1f terms/s; at most %d connections of the runs "
                    "(%d before, %d after)\n",
                    runs, terms, runs * terms, seconds, runs * terms / seconds, most - before, before, after);
        std::fflush(stdout);
        admin.close();
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("contagem"));
    }
};

QTEST_MAIN(TermsLoadTest)
#include "tst_terms_load.moc"
