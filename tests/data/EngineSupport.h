#pragma once
// The database a data test runs on: the engine named by LVR_TEST_ENGINE
// (sqlite when unset, postgresql, firebird, odbc-postgresql, odbc-sqlite),
// made afresh with the schema and the demo data. The servers are those the
// ctest fixtures started; their connection lines are in the file named by
// LVR_TEST_SERVER_ENV.

#include <lvr/data/Connection.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace testdb {

inline QString Engine()
{
    const QString engine = qEnvironmentVariable("LVR_TEST_ENGINE");
    return engine.isEmpty() ? QStringLiteral("sqlite") : engine;
}

inline bool ServerEngine()
{
    return Engine() == QLatin1String("postgresql") || Engine() == QLatin1String("firebird")
           || Engine() == QLatin1String("odbc-postgresql");
}

// Reads the "export A=b C=d" lines that scripts/dbserver.sh printed into
// the environment of this process.
inline bool LoadServerEnvironment(QString &error)
{
    const QString path = qEnvironmentVariable("LVR_TEST_SERVER_ENV");
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no server environment file (%1): run through ctest").arg(path);
        return false;
    }
    const QStringList words = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                  Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        if (word == QLatin1String("export") || eq <= 0)
            continue;
        qputenv(word.left(eq).toUtf8().constData(), word.mid(eq + 1).toUtf8());
    }
    return true;
}

// A fresh database on the test's engine, named after the test program.
struct Database
{
    QTemporaryDir dir;
    TDatabaseTarget target;
    TDatabaseTarget admin; // the same database through a native driver (ODBC tests)
    QString error;

    bool Make(bool demoData = true)
    {
        const QString engine = Engine();
        const QString name = QStringLiteral("%1_%2")
                                 .arg(QCoreApplication::applicationName().toLower())
                                 .arg(QCoreApplication::applicationPid());
        try {
            if (engine == QLatin1String("sqlite") || engine == QLatin1String("odbc-sqlite")) {
                admin.engine = TEngine::SQLite;
                admin.database = dir.filePath(name + QStringLiteral(".db"));
                lvr::CreateDatabase(admin, demoData);
                target = admin;
                if (engine == QLatin1String("odbc-sqlite")) {
                    target.engine = TEngine::ODBC;
                    target.database = QStringLiteral("DRIVER={SQLite3};DATABASE=%1;").arg(admin.database);
                }
                return true;
            }
            if (!LoadServerEnvironment(error))
                return false;
            if (engine == QLatin1String("postgresql") || engine == QLatin1String("odbc-postgresql")) {
                admin.engine = TEngine::PostgreSQL;
                admin.host = qEnvironmentVariable("PGHOST");
                admin.port = qEnvironmentVariable("PGPORT").toInt();
                admin.user = qEnvironmentVariable("PGUSER");
                admin.database = name;
                lvr::CreateDatabase(admin, demoData);
                target = admin;
                if (engine == QLatin1String("odbc-postgresql")) {
                    target = TDatabaseTarget();
                    target.engine = TEngine::ODBC;
                    // No password: psqlODBC reads PGPASSWORD; CommLog off, or it
                    // writes a log file per connection.
                    target.database = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;"
                                                     "UID=%4;CommLog=0;Debug=0;")
                                          .arg(admin.host).arg(admin.port).arg(name, admin.user);
                }
                return true;
            }
            if (engine == QLatin1String("firebird")) {
                admin.engine = TEngine::Firebird;
                admin.host = qEnvironmentVariable("FBHOST");
                admin.port = qEnvironmentVariable("FBPORT").toInt();
                admin.database = QFileInfo(qEnvironmentVariable("FBDATABASE")).absolutePath() + QLatin1Char('/')
                                 + name + QStringLiteral(".fdb");
                QFile::remove(admin.database);
                lvr::CreateDatabase(admin, demoData);
                target = admin;
                return true;
            }
            error = QStringLiteral("unknown engine %1").arg(engine);
        } catch (const Exception &e) {
            error = e.Message();
        }
        return false;
    }
};

} // namespace testdb
