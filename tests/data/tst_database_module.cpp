// The shared data module and the host: which database is chosen and how it
// is named, the demo database made on first run and brought up to date when
// an earlier version made it, the create and upgrade commands, and a
// database that cannot be reached at start.

#include "TestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/data/Query.h>

#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QDir>
#include <QTemporaryDir>

namespace {
int rowsOf(const TDatabaseTarget &target, const QString &statement)
{
    TdtmDBGeral module;
    module.Connect(target);
    TADOIBQuery q;
    q.SetADOConnection(module.adcGeral);
    q.SetDataBase(module.dtbGeral);
    q.SetSQL({statement});
    q.Open();
    return q.Query()->RecordCount();
}

int companies(const TDatabaseTarget &target) { return rowsOf(target, QStringLiteral("SELECT CDEMPRESA FROM EMPRESA")); }

// An SQLite file as version 2 of the program made it (no signers, no IPI
// status), with a company, a tax and its state; its schema version unset,
// as it was then.
void makeVersion2(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString name = QStringLiteral("earlier");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        lvr::RunScript(db, lvr::SchemaScript(QSqlDriver::SQLite, 2) + QStringLiteral("PRAGMA user_version = 0;\n"
            "INSERT INTO IMPOSTONFE (CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE) VALUES ('01', 'ICMS', 'E');\n"
            "INSERT INTO UF (SGUF, NMUF) VALUES ('SP', 'São Paulo');\n"
            "INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA, SGUF) VALUES ('01', 'Comercial Paulista de Alimentos Ltda', 'SP');\n"),
                       QStringLiteral("version 2"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

int userVersion(const QString &path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
            version = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version"));
    return version;
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

Run runHost(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
            const QString &folder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(qEnvironmentVariable("LVR_HOST_BINARY"), arguments);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class DatabaseModuleTest : public QObject
{
    Q_OBJECT
    QTemporaryDir home;
    std::unique_ptr<TApplication> app;

private slots:
    void initTestCase()
    {
        // The user's folders of this test only.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("lvr"));
        app = std::make_unique<TApplication>();
    }
    void cleanupTestCase() { app.reset(); }

    void targetsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("described");
        const int sqlite = int(TEngine::SQLite), pg = int(TEngine::PostgreSQL), fb = int(TEngine::Firebird),
                  odbc = int(TEngine::ODBC);
        QTest::newRow("sqlite path") << "/srv/lvr.db" << sqlite << "" << -1 << "/srv/lvr.db" << ""
                                     << "SQLite /srv/lvr.db";
        QTest::newRow("sqlite prefix") << "sqlite:/srv/a.fdb" << sqlite << "" << -1 << "/srv/a.fdb" << ""
                                       << "SQLite sqlite:/srv/a.fdb";
        QTest::newRow("postgresql url") << "postgresql://fiscal@db.local:5433/lvr" << pg << "db.local" << 5433 << "lvr"
                                        << "fiscal" << "PostgreSQL postgresql://fiscal@db.local:5433/lvr";
        QTest::newRow("postgres url, defaults") << "postgres://127.0.0.1/lvr" << pg << "127.0.0.1" << -1 << "lvr" << ""
                                                << "PostgreSQL postgresql://127.0.0.1/lvr";
        QTest::newRow("ipv6 host") << "postgresql://[::1]:5432/lvr" << pg << "::1" << 5432 << "lvr" << ""
                                   << "PostgreSQL postgresql://[::1]:5432/lvr";
        QTest::newRow("firebird path") << "firebird://SYSDBA@127.0.0.1:3050/var/lib/lvr.fdb" << fb << "127.0.0.1"
                                       << 3050 << "/var/lib/lvr.fdb" << "SYSDBA"
                                       << "Firebird firebird://SYSDBA@127.0.0.1:3050/var/lib/lvr.fdb";
        QTest::newRow("firebird alias") << "firebird://srv/lvr" << fb << "srv" << -1 << "lvr" << ""
                                        << "Firebird firebird://srv/lvr";
        QTest::newRow("firebird local file") << "/dados/lvr.FDB" << fb << "" << -1 << "/dados/lvr.FDB" << ""
                                             << "Firebird firebird:/dados/lvr.FDB";
        QTest::newRow("odbc dsn") << "odbc:Fiscal" << odbc << "" << -1 << "Fiscal" << "" << "ODBC odbc:Fiscal";
        QTest::newRow("odbc string") << "DRIVER={PostgreSQL Unicode};SERVER=h;DATABASE=lvr;" << odbc << "" << -1
                                     << "DRIVER={PostgreSQL Unicode};SERVER=h;DATABASE=lvr;" << ""
                                     << "ODBC odbc:DRIVER={PostgreSQL Unicode};SERVER=h;DATABASE=lvr;";
        // SQLite's ODBC driver lets a query load native code: its file is
        // opened with the native driver.
        QTest::newRow("odbc string naming sqlite's driver") << "DRIVER={SQLite3};DATABASE=/a.db;" << sqlite << "" << -1
                                                             << "/a.db" << "" << "SQLite /a.db";
        QTest::newRow("odbc: and sqlite's driver by its file")
            << "odbc:Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so; Database = {/b;c.db} ;LoadExt=/x.so"
            << sqlite << "" << -1 << "/b;c.db" << "" << "SQLite /b;c.db";
        // Names that read as something else unless written back with care.
        QTest::newRow("sqlite path that reads as odbc") << "sqlite:/tmp/x;DSN=a.db" << sqlite << "" << -1
                                                        << "/tmp/x;DSN=a.db" << "" << "SQLite sqlite:/tmp/x;DSN=a.db";
        QTest::newRow("user holding a slash") << "postgresql://a%2Fb@h/lvr" << pg << "h" << -1 << "lvr" << "a/b"
                                              << "PostgreSQL postgresql://a%2Fb@h/lvr";
        QTest::newRow("database holding a blank") << "postgresql://h/livros%20fiscais" << pg << "h" << -1
                                                  << "livros fiscais" << ""
                                                  << "PostgreSQL postgresql://h/livros%20fiscais";
        QTest::newRow("firebird path of one name") << "firebird://h//lvr.fdb" << fb << "h" << -1 << "/lvr.fdb" << ""
                                                   << "Firebird firebird://h//lvr.fdb";
        QTest::newRow("firebird path of slashes") << "firebird://h////lvr.fdb" << fb << "h" << -1 << "///lvr.fdb" << ""
                                                  << "Firebird firebird://h////lvr.fdb";
        // The file described is the file opened: relative names are made absolute.
        QTest::newRow("firebird relative file") << "firebird:livros.fdb" << fb << "" << -1
                                                << QDir::current().absoluteFilePath(QStringLiteral("livros.fdb")) << ""
                                                << "Firebird firebird:"
                                                       + QDir::current().absoluteFilePath(QStringLiteral("livros.fdb"));
        QTest::newRow("sqlite relative file") << "livros.db" << sqlite << "" << -1
                                              << QDir::current().absoluteFilePath(QStringLiteral("livros.db")) << ""
                                              << "SQLite " + QDir::current().absoluteFilePath(QStringLiteral("livros.db"));
    }
    void targetsRead()
    {
        QFETCH(QString, text);
        QFETCH(int, engine);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, described);
        const TDatabaseTarget t = TDatabaseTarget::Parse(text);
        QCOMPARE(int(t.engine), engine);
        QCOMPARE(t.host, host);
        QCOMPARE(t.port, port);
        QCOMPARE(t.database, database);
        QCOMPARE(t.user, user);
        QCOMPARE(t.Describe(), described);
        // what is described reads back as the same target
        const TDatabaseTarget again = TDatabaseTarget::Parse(t.ToString());
        QCOMPARE(again.Describe(), described);
        QVERIFY2(again == t, qPrintable(t.ToString()));
    }

    void badTargetsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("password in a url") << "postgresql://u:segredo@h/lvr" << "senha";
        QTest::newRow("password in firebird url") << "firebird://SYSDBA:masterkey@h/x.fdb" << "ISC_PASSWORD";
        QTest::newRow("password in odbc") << "odbc:DSN=x;PWD=segredo" << "senha";
        QTest::newRow("password in a dsn-less string") << "DRIVER={PostgreSQL Unicode};Password=s;" << "senha";
        QTest::newRow("password after a blank") << "postgresql://h/lvr password=segredo" << "senha";
        QTest::newRow("libpq's keywords") << "host=h dbname=lvr password=segredo" << "senha";
        QTest::newRow("no database") << "postgresql://h:5432" << "Falta o banco";
        QTest::newRow("bad port") << "postgresql://h:porta/lvr" << "Porta inválida";
        QTest::newRow("port out of range") << "postgresql://h:70000/lvr" << "Porta inválida";
        QTest::newRow("no host") << "postgresql://:5432/lvr" << "Falta o servidor";
        QTest::newRow("unknown scheme") << "mysql://h/lvr" << "desconhecido";
        QTest::newRow("empty") << "   " << "Nenhum banco";
        QTest::newRow("firebird local path naming a server") << "firebird:servidor:/srv/lvr.fdb" << "':'";
        QTest::newRow("host with a blank") << "postgresql://db local/lvr" << "servidor inválido";
        QTest::newRow("a control character") << QStringLiteral("/srv/lvr.db") + QChar(0) + QStringLiteral("x")
                                             << "caracteres de controle";
        QTest::newRow("a file name ending in a blank") << "sqlite:/tmp/livros /." << "terminar em branco";
    }
    void badTargetsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            TDatabaseTarget::Parse(text);
            QFAIL("accepted");
        } catch (const EConvertError &e) {
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
            QVERIFY(!e.Message().contains(QLatin1String("segredo")));
        }
    }

    // Wherever an address holds a password, and whatever else is wrong with
    // it, no message shows it: neither the reader's, nor the host's.
    void passwordNeverShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("secret");
        const QStringList s3cr3t{QStringLiteral("S3cr3t")};
        QTest::newRow("postgresql, no database") << "postgresql://fiscal:S3cr3t@127.0.0.1" << s3cr3t;
        QTest::newRow("postgresql") << "postgresql://fiscal:S3cr3t@127.0.0.1/lvr" << s3cr3t;
        QTest::newRow("postgresql, ipv6") << "postgres://fiscal:S3cr3t@[::1]:5432/lvr" << s3cr3t;
        QTest::newRow("firebird, no path") << "firebird://SYSDBA:S3cr3t@host" << s3cr3t;
        QTest::newRow("firebird") << "firebird://SYSDBA:S3cr3t@host:3050/srv/lvr.fdb" << s3cr3t;
        QTest::newRow("unknown scheme") << "mysql://fiscal:S3cr3t@host/lvr" << s3cr3t;
        QTest::newRow("sqlite as a url") << "sqlite://fiscal:S3cr3t@host/lvr" << s3cr3t;
        QTest::newRow("query part") << "postgresql://host/lvr?password=S3cr3t" << s3cr3t;
        QTest::newRow("query part, second key") << "postgresql://host/lvr?sslmode=require&password=S3cr3t" << s3cr3t;
        QTest::newRow("query part of a file") << "lvr.db?password=S3cr3t" << s3cr3t;
        QTest::newRow("no host after the password") << "postgresql://fiscal:S3cr3t@" << s3cr3t;
        QTest::newRow("bad port too") << "postgresql://fiscal:S3cr3t@host:porta/lvr" << s3cr3t;
        QTest::newRow("forgotten host") << "postgresql://fiscal:S3cr3t" << s3cr3t;
        QTest::newRow("forgotten host, database") << "postgresql://fiscal:S3cr3t/lvr" << s3cr3t;
        QTest::newRow("password holding @") << "postgresql://fiscal:S3c@r3t@host/lvr"
                                            << QStringList{QStringLiteral("S3c@r3t"), QStringLiteral("S3c@")};
        QTest::newRow("password holding /") << "postgresql://fiscal:S3c/r3t@host/lvr"
                                            << QStringList{QStringLiteral("S3c/r3t"), QStringLiteral(":S3c")};
        QTest::newRow("colons in the user part") << "postgresql://fi:sc:S3cr3t@host/lvr" << s3cr3t;
        QTest::newRow("odbc pwd") << "odbc:DSN=fiscal;PWD=S3cr3t" << s3cr3t;
        QTest::newRow("odbc pwd in braces") << "odbc:DSN=fiscal;PWD={S3;cr3t}"
                                            << QStringList{QStringLiteral("S3;cr3t"), QStringLiteral("S3")};
        QTest::newRow("odbc string password") << "DRIVER={PostgreSQL Unicode};SERVER=h;Password=S3cr3t;" << s3cr3t;
        QTest::newRow("odbc pwd with blanks") << "odbc:DSN=fiscal; pwd = S3cr3t" << s3cr3t;
        QTest::newRow("blanks around") << "  postgresql://fiscal:S3cr3t@127.0.0.1  " << s3cr3t;
        QTest::newRow("a keyword after the database") << "postgresql://127.0.0.1/lvr password=S3cr3t" << s3cr3t;
        // Half a character before the password once hid it from the check.
        QTest::newRow("a lone surrogate before")
            << QStringLiteral("lvr") + QChar(0xdaf0) + QStringLiteral("?password=S3cr3t") << s3cr3t;
        QTest::newRow("a control character after") << QStringLiteral("postgresql://fiscal:S3cr3t@h/lvr") + QChar(7)
                                                   << s3cr3t;
    }
    void passwordNeverShown()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, secret);
        auto holdsSecret = [&secret](const QString &text) {
            for (const QString &piece : secret)
                if (text.contains(piece))
                    return true;
            return false;
        };
        try {
            TDatabaseTarget::Parse(address);
            QFAIL("an address with a password was accepted");
        } catch (const EConvertError &e) {
            QVERIFY2(!holdsSecret(e.Message()), qPrintable(e.Message()));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char *option : {"--database", "--create-database"}) {
            const Run r = runHost({QString::fromLatin1(option), address}, env);
            QCOMPARE(r.status, QProcess::NormalExit);
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(!holdsSecret(r.err) && !holdsSecret(r.out), qPrintable(r.err + r.out));
            QVERIFY2(r.err.contains(QLatin1String("lvr: ")), qPrintable(r.err));
        }
    }

    void demoDatabaseMadeOnFirstRun()
    {
        const QString path = lvr::DefaultDatabasePath();
        QVERIFY2(path.startsWith(home.path()), qPrintable(path));
        QVERIFY(!QFile::exists(path));
        const TDatabaseTarget target = lvr::ChooseDatabase(QString());
        QCOMPARE(target.database, path);
        QCOMPARE(companies(target), 9);
        // The next run uses it as it is.
        const QDateTime made = QFileInfo(path).lastModified();
        QCOMPARE(lvr::ChooseDatabase(QString()).database, path);
        QCOMPARE(QFileInfo(path).lastModified(), made);
    }

    // Several instances started at once on a machine without the demo
    // database: each makes it or opens the one another made first.
    void firstStartOfSeveralAtOnce()
    {
        for (int round = 0; round < 3; ++round) {
            QTemporaryDir user;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
            const QString signal = user.filePath(QStringLiteral("agora"));
            env.insert(QStringLiteral("LVR_START_SIGNAL"), signal);
            std::vector<std::unique_ptr<QProcess>> starts;
            for (int i = 0; i < 4; ++i) {
                starts.push_back(std::make_unique<QProcess>());
                starts.back()->setProcessEnvironment(env);
                starts.back()->start(qEnvironmentVariable("LVR_FIRST_START_BINARY"), QStringList{});
                QVERIFY(starts.back()->waitForStarted());
            }
            QFile(signal).open(QIODevice::WriteOnly);
            for (auto &p : starts) {
                QVERIFY(p->waitForFinished(60000));
                const QString err = QString::fromUtf8(p->readAllStandardError());
                QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(err));
                QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), QStringLiteral("9"));
            }
            // one database, and nothing half-made left beside it
            const QDir folder(user.filePath(QStringLiteral("data/lvr")));
            QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("lvr.db")});
        }
    }

    // A symbolic link that points nowhere, where a database is looked for or
    // made: refused with a message that says so, and nothing written where
    // it points.
    void danglingLinkRefused_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("the demo database on a first start") << "default";
        QTest::newRow("making a database") << "create";
        QTest::newRow("connecting to one") << "connect";
    }
    void danglingLinkRefused()
    {
        QFETCH(QString, use);
        QTemporaryDir user;
        qputenv("XDG_DATA_HOME", user.filePath(QStringLiteral("data")).toUtf8());
        const QString nowhere = user.filePath(QStringLiteral("outro/lugar.db"));
        QVERIFY(QDir().mkpath(user.filePath(QStringLiteral("outro"))));
        const QString link = use == QLatin1String("default") ? lvr::DefaultDatabasePath()
                                                             : user.filePath(QStringLiteral("link.db"));
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(nowhere, link));
        try {
            if (use == QLatin1String("default")) {
                TdtmDBGeral module;
                module.Connect(lvr::ChooseDatabase(QString()));
            } else if (use == QLatin1String("create")) {
                lvr::CreateDatabase(TDatabaseTarget::Parse(link), true);
            } else {
                TdtmDBGeral module;
                module.Connect(TDatabaseTarget::Parse(link));
            }
            QFAIL("the link was used");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("link simbólico")) && e.Message().contains(nowhere),
                     qPrintable(e.Message()));
        }
        QVERIFY(!QFileInfo::exists(nowhere));
        QVERIFY(QFileInfo(link).isSymLink());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    }

    // What is at the path, when it is no database, is said as it is.
    void notADatabaseNamed_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("an empty file") << "empty" << "vazio";
        QTest::newRow("a folder") << "folder" << "pasta";
        QTest::newRow("nothing") << "nothing" << "não existe";
    }
    void notADatabaseNamed()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lvr.db"));
        if (what == QLatin1String("empty"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        TdtmDBGeral module;
        try {
            module.Connect(TDatabaseTarget::Parse(path));
            QFAIL("connected");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(message) && e.Message().contains(path), qPrintable(e.Message()));
        }
        QCOMPARE(module.Connection(), nullptr);
    }

    void settingsAndCommandLine()
    {
        const QString configured = home.filePath(QStringLiteral("configurado.db"));
        lvr::CreateDatabase(TDatabaseTarget::Parse(configured), false);
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lvr"), QStringLiteral("lvr"));
            settings.setValue(QStringLiteral("database/target"), configured);
        }
        QCOMPARE(lvr::ChooseDatabase(QString()).database, configured);
        QCOMPARE(companies(lvr::ChooseDatabase(QString())), 0);
        QCOMPARE(lvr::ChooseDatabase(lvr::DefaultDatabasePath()).database, lvr::DefaultDatabasePath());
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lvr"), QStringLiteral("lvr"));
            settings.setValue(QStringLiteral("database/target"), QStringLiteral("postgresql://u:segredo@h/lvr"));
        }
        QVERIFY_THROWS_EXCEPTION(EConvertError, lvr::ChooseDatabase(QString()));
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lvr"), QStringLiteral("lvr")).clear();
    }

    void notADatabaseFile()
    {
        const QString path = home.filePath(QStringLiteral("texto.db"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        TdtmDBGeral module;
        try {
            module.Connect(TDatabaseTarget::Parse(path));
            QFAIL("connected");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("SQLite")) && e.Message().contains(path), qPrintable(e.Message()));
        }
        QCOMPARE(module.Connection(), nullptr);
    }

    // The demo database an earlier version made is brought up to date at
    // start, keeping every row.
    void earlierDemoDatabaseUpgradedAtStart()
    {
        QTemporaryDir user;
        qputenv("XDG_DATA_HOME", user.filePath(QStringLiteral("data")).toUtf8());
        const QString path = lvr::DefaultDatabasePath();
        makeVersion2(path);
        const TDatabaseTarget target = lvr::ChooseDatabase(QString());
        QCOMPARE(target.database, path);
        QCOMPARE(userVersion(path), lvr::SchemaVersion());
        QCOMPARE(rowsOf(target, QStringLiteral("SELECT NMEMPRESA, IDCONTRIBIPI FROM EMPRESA WHERE SGUF = 'SP'")), 1);
        QCOMPARE(rowsOf(target, QStringLiteral("SELECT NMUF FROM UF")), 1); // the user's own states stay as they were
        QCOMPARE(rowsOf(target, QStringLiteral("SELECT NMSIGNATARIO FROM SIGNATARIO")), 0);
        // and is left alone from then on
        const QByteArray upgraded = contentsOf(path);
        lvr::ChooseDatabase(QString());
        QCOMPARE(contentsOf(path), upgraded);
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    }

    // A database the program did not make is never written by it: a
    // statement that meets what it lacks says what and names the command,
    // which adds only what is missing.
    void namedDatabaseUpgradedOnlyByTheCommand()
    {
        const QString path = home.filePath(QStringLiteral("de-outro-programa.db"));
        makeVersion2(path);
        const QByteArray before = contentsOf(path);
        try {
            rowsOf(lvr::ChooseDatabase(path), QStringLiteral("SELECT NMSIGNATARIO FROM SIGNATARIO"));
            QFAIL("read a table that is not there");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("não tem a tabela SIGNATARIO e a coluna EMPRESA.IDCONTRIBIPI"))
                         && e.Message().contains(QStringLiteral("lvr --upgrade-database ") + path),
                     qPrintable(e.Message()));
        }
        QCOMPARE(contentsOf(path), before);

        Run r = runHost({QStringLiteral("--upgrade-database"), path});
        QVERIFY2(r.status == QProcess::NormalExit && r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("acrescentado: a tabela SIGNATARIO e a coluna EMPRESA.IDCONTRIBIPI")),
                 qPrintable(r.out));
        QCOMPARE(rowsOf(TDatabaseTarget::Parse(path), QStringLiteral("SELECT NMSIGNATARIO FROM SIGNATARIO")), 0);
        QCOMPARE(companies(TDatabaseTarget::Parse(path)), 1);
        r = runHost({QStringLiteral("--upgrade-database"), path});
        QVERIFY2(r.exitCode == 0 && r.out.contains(QStringLiteral("já tem tudo")), qPrintable(r.out + r.err));
        // nothing to upgrade where there is no database
        r = runHost({QStringLiteral("--upgrade-database"), home.filePath(QStringLiteral("nenhum.db"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("nenhum.db"))));
        r = runHost({QStringLiteral("--upgrade-database"), path, QStringLiteral("--no-demo-data")});
        QCOMPARE(r.exitCode, 2);
    }

    // An option where the database's name belongs is taken for the name by
    // the parser: `--create-database --help` made a file "--help".
    void aTargetThatLooksLikeAnOptionIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::newRow("create, --help") << "--create-database" << "--help";
        QTest::newRow("create, -x") << "--create-database" << "-x";
        QTest::newRow("upgrade, --no-demo-data") << "--upgrade-database" << "--no-demo-data";
    }
    void aTargetThatLooksLikeAnOptionIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QTemporaryDir folder;
        const Run r = runHost({command, target}, QProcessEnvironment::systemEnvironment(), folder.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("'%1' parece uma opção").arg(target)), qPrintable(r.err));
        QVERIFY2(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 "something was made");
    }

    void createRefusesAnExistingDatabase()
    {
        const QString path = home.filePath(QStringLiteral("existe.db"));
        lvr::CreateDatabase(TDatabaseTarget::Parse(path), true);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, lvr::CreateDatabase(TDatabaseTarget::Parse(path), true));
        QCOMPARE(companies(TDatabaseTarget::Parse(path)), 9);
    }

    void hostCreatesADatabase_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::newRow("sqlite") << "%1" << "criado.db";
        QTest::newRow("odbc sqlite") << "DRIVER={SQLite3};DATABASE=%1;" << "criado-odbc.db";
    }
    void hostCreatesADatabase()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        const QString path = home.filePath(file);
        const QString text = target.arg(path);
        Run r = runHost({QStringLiteral("--create-database"), text});
        QCOMPARE(r.status, QProcess::NormalExit);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QLatin1String("criado")), qPrintable(r.out));
        QCOMPARE(companies(TDatabaseTarget::Parse(text)), 9);
        r = runHost({QStringLiteral("--create-database"), text});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("já")), qPrintable(r.err));
    }

    void unreachableDatabaseAtStart_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        QTest::newRow("sqlite file missing") << home.filePath(QStringLiteral("nada.db")) << "SQLite";
        QTest::newRow("postgresql server down") << "postgresql://postgres@127.0.0.1:1/lvr" << "PostgreSQL";
        QTest::newRow("firebird server down") << "firebird://127.0.0.1:1/srv/lvr.fdb" << "Firebird";
        QTest::newRow("odbc source missing") << "odbc:FonteQueNaoHa" << "ODBC";
        QTest::newRow("password on the command line") << "postgresql://u:segredo-da-linha@127.0.0.1/lvr" << "senha";
    }
    void unreachableDatabaseAtStart()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("segredo-do-ambiente"));
        env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("segredo-do-ambiente"));
        const Run r = runHost({QStringLiteral("--database"), target}, env);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        if (named != QLatin1String("senha"))
            QVERIFY2(r.err.contains(target), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1String("segredo")));
    }

    // Another program writing the file holds it locked at start: said as it
    // is, not as a file that is no database, and within the wait limit.
    void lockedAtStart()
    {
        const QString path = home.filePath(QStringLiteral("bloqueado.db"));
        lvr::CreateDatabase(TDatabaseTarget::Parse(path), true);
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escritor"));
        writer.setDatabaseName(path);
        QVERIFY(writer.open());
        QSqlQuery lock(writer);
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
        TdtmDBGeral module;
        module.SetWaitLimit(1);
        try {
            module.Connect(TDatabaseTarget::Parse(path));
            QFAIL("connected to a locked file");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("bloqueado por outro programa")), qPrintable(e.Message()));
        }
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        lock = QSqlQuery();
        writer.close();
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("escritor"));
        module.Connect(TDatabaseTarget::Parse(path));
        QVERIFY(module.Connection()->Connected());
    }

    // A data source of SQLite's ODBC driver: its queries could load native
    // code (load_extension), so it is refused, saying how to open the file,
    // before the driver is loaded.
    void odbcSourceOfSqliteRefused()
    {
        const QString file = home.filePath(QStringLiteral("fonte.db"));
        lvr::CreateDatabase(TDatabaseTarget::Parse(file), true);
        const QString ini = home.filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[FonteSqlite]\nDriver=SQLite3\nDatabase=%1\n").arg(file).toUtf8());
        f.close();
        const QByteArray former = qgetenv("ODBCINI");
        qputenv("ODBCINI", QFile::encodeName(ini));

        TdtmDBGeral module;
        try {
            module.Connect(TDatabaseTarget::Parse(QStringLiteral("odbc:FonteSqlite")));
            QFAIL("an ODBC source of SQLite was read");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("load_extension")) && e.Message().contains(QStringLiteral("--database")),
                     qPrintable(e.Message()));
        }
        qputenv("ODBCINI", former);
    }
};

QTEST_MAIN(DatabaseModuleTest)
#include "tst_database_module.moc"
