#include <lvr/core/Exceptions.h>

#include "data/Engine_p.h"

#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Engine)
};
} // namespace

namespace lvr {

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // Drivers are not known to repeat a password, but their texts reach the
    // user: the passwords the engines read from the environment never do.
    for (const char *variable : {"PGPASSWORD", "ISC_PASSWORD"}) {
        const QString secret = qEnvironmentVariable(variable);
        if (secret.size() >= 4)
            text.replace(secret, QStringLiteral("***"));
    }
    return WithoutSecrets(text);
}

// --- dialects ----------------------------------------------------------------

namespace {
class TypedDialect : public SqlDialect
{
public:
    QString textPlaceholder(const QString &placeholder, int width) const override
    {
        return width > 0 ? QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(placeholder).arg(width) : placeholder;
    }
};

class PostgresDialect : public TypedDialect
{
public:
    bool writesSchema() const override { return true; }
    QString schemaEngineName() const override { return QStringLiteral("PostgreSQL (also through psqlODBC)"); }
    // undefined_table, undefined_column (psqlODBC gives the server's text only)
    bool unknownObject(const QSqlError &error) const override
    {
        static const QRegularExpression text(QStringLiteral("(relation|column) \\S+ does not exist"));
        return error.nativeErrorCode().contains(QLatin1String("42P01"))
               || error.nativeErrorCode().contains(QLatin1String("42703")) || text.match(error.databaseText()).hasMatch();
    }
};

class FirebirdDialect : public TypedDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT 1 FROM RDB$DATABASE"); }
    bool writesSchema() const override { return true; }
    QString schemaEngineName() const override
    {
        return QStringLiteral("Firebird 3, in a database made with DEFAULT CHARACTER SET UTF8");
    }
    QString addColumn(const QString &table, const SchemaColumn &column) const override
    {
        return QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, columnDefinition(column));
    }
    bool indexesForeignKeys() const override { return true; }
    // table unknown, column unknown
    bool unknownObject(const QSqlError &error) const override
    {
        return error.nativeErrorCode() == QLatin1String("-204") || error.nativeErrorCode() == QLatin1String("-206");
    }
};

class SqliteDialect : public SqlDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT count(*) FROM sqlite_master"); }
    bool writesSchema() const override { return true; }
    QString schemaEngineName() const override { return QStringLiteral("SQLite (also through its ODBC driver)"); }
    QString recordVersion(int version) const override { return QStringLiteral("PRAGMA user_version = %1").arg(version); }
    bool unknownObject(const QSqlError &error) const override
    {
        const QString text = error.databaseText() + error.driverText();
        return text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column"));
    }
};

class OracleDialect : public SqlDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT 1 FROM DUAL"); }
};
} // namespace

QString SqlDialect::columnType(const SchemaColumn &column) const
{
    switch (column.type) {
    case SchemaType::Text: return QStringLiteral("VARCHAR(%1)").arg(column.width);
    case SchemaType::Integer: return QStringLiteral("INTEGER");
    case SchemaType::Date: return QStringLiteral("DATE");
    }
    return {};
}

QString SqlDialect::columnDefinition(const SchemaColumn &column) const
{
    return QStringLiteral("%1 %2%3").arg(column.name, columnType(column),
                                         column.notNull ? QStringLiteral(" NOT NULL") : QString());
}

const SqlDialect &SqlDialect::of(QSqlDriver::DbmsType dbms)
{
    static const SqlDialect other;
    static const PostgresDialect postgres;
    static const FirebirdDialect firebird;
    static const SqliteDialect sqlite;
    static const OracleDialect oracle;
    switch (dbms) {
    case QSqlDriver::PostgreSQL: return postgres;
    case QSqlDriver::Interbase: return firebird;
    case QSqlDriver::SQLite: return sqlite;
    case QSqlDriver::Oracle: return oracle;
    default: return other;
    }
}

const SqlEngine &SqlEngine::of(TEngine engine)
{
    static const SqliteEngine sqlite;
    static const PostgresEngine postgres;
    static const FirebirdEngine firebird;
    static const OdbcEngine odbc;
    switch (engine) {
    case TEngine::PostgreSQL: return postgres;
    case TEngine::Firebird: return firebird;
    case TEngine::ODBC: return odbc;
    case TEngine::SQLite: break;
    }
    return sqlite;
}

} // namespace lvr

#include "data/FirebirdClient_p.h"
#include "data/PostgresClient_p.h"

#include <lvr/core/Interruption.h>

#include <sqlite3.h>

#include <thread>

namespace lvr {

// --- SQLite ----------------------------------------------------------------------

QString SqliteEngine::configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int,
                                QString &note) const
{
    // What is at the path, said as it is: SQLite would take an empty file
    // as an empty database, and a directory or a broken link as missing.
    const QFileInfo info(target.database);
    if (info.isSymLink() && !info.exists())
        return Texts::tr("é um link simbólico para %1, que não existe.").arg(info.symLinkTarget());
    if (info.isDir())
        return Texts::tr("é uma pasta, não um arquivo de banco de dados.");
    if (!info.exists())
        return Texts::tr("o arquivo não existe.");
    if (!info.isFile())
        return Texts::tr("não é um arquivo comum.");
    if (info.size() == 0)
        return Texts::tr("o arquivo está vazio: não é um banco de dados SQLite.");
    db.setDatabaseName(target.database);
    QStringList options;
    if (readOnly)
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    note = readOnly ? Texts::tr("arquivo aberto somente para leitura, só leituras autorizadas") : QString();
    return {};
}

namespace {
int readOnlyAuthorizer(void *, int action, const char *, const char *function, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    // any function but the one that loads native code (off in this driver,
    // and refused should it ever be on)
    case SQLITE_FUNCTION: return function && sqlite3_stricmp(function, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

// A file another program holds locked is waited for, as long as `naps`
// says, in short naps, so that a stop request is heard within one of them.
int waitWhileBusy(void *naps, int attempt)
{
    if (attempt >= int(reinterpret_cast<intptr_t>(naps)) || InterruptionRequested())
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 1;
}
} // namespace

QString SqliteEngine::afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &, QString &) const
{
    sqlite3 *connection = SqliteHandle(db);
    if (!connection)
        return Texts::tr("o driver SQLite do Qt não deu acesso à conexão para torná-la somente de leitura.");
    // up to the wait limit, five seconds at most
    sqlite3_busy_handler(connection, waitWhileBusy, reinterpret_cast<void *>(intptr_t(qMin(waitSeconds, 5) * 50)));
    if (readOnly)
        sqlite3_set_authorizer(connection, readOnlyAuthorizer, nullptr);
    return {};
}

std::unique_ptr<SqlReader> SqliteEngine::reader(const QSqlDatabase &db, QSqlDriver::DbmsType, bool, WaitBound bound) const
{
    return std::make_unique<SqliteReader>(db, std::move(bound));
}

QString SqliteEngine::noAnswer(const QSqlError &error) const
{
    // Another program writing the file holds it locked (SQLITE_BUSY, SQLITE_LOCKED).
    const int code = error.nativeErrorCode().toInt();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || error.text().contains(SqliteLockedText()))
        return SqliteLockedText();
    return Texts::tr("o arquivo não é um banco de dados SQLite.");
}

// --- PostgreSQL ------------------------------------------------------------------

QString PostgresEngine::configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                                  QString &note) const
{
    // No password here: libpq reads PGPASSWORD or ~/.pgpass itself.
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.database);
    db.setUserName(target.user);
    // libpq's own bounds: connecting, a network that goes away (keep-alives,
    // unacknowledged data) and, on the server, a statement that runs long.
    const int seconds = qMax(waitSeconds, 2);
    QString serverOptions = QStringLiteral("-c statement_timeout=%1").arg(seconds * 1000);
    if (readOnly)
        serverOptions += QStringLiteral(" -c default_transaction_read_only=on");
    const QStringList options{QStringLiteral("connect_timeout=%1").arg(seconds),
                              QStringLiteral("keepalives=1"),
                              QStringLiteral("keepalives_idle=%1").arg(seconds),
                              QStringLiteral("keepalives_interval=%1").arg(qMax(1, seconds / 4)),
                              QStringLiteral("keepalives_count=3"),
                              QStringLiteral("tcp_user_timeout=%1").arg(seconds * 1000),
                              QStringLiteral("options='%1'").arg(serverOptions)};
    db.setConnectOptions(options.join(QLatin1Char(';')));
    note = readOnly ? Texts::tr("cada comando preparado pelo servidor, um só por vez, numa transação somente de "
                                     "leitura desfeita ao fim")
                    : QString();
    return {};
}

std::unique_ptr<SqlReader> PostgresEngine::reader(const QSqlDatabase &db, QSqlDriver::DbmsType, bool readOnly,
                                                  WaitBound bound) const
{
    if (auto reader = PostgresReader::create(db, readOnly, bound))
        return reader;
    return std::make_unique<RefusingReader>(Texts::tr("o driver PostgreSQL do Qt não deu acesso à conexão."),
                                            std::move(bound));
}

// --- Firebird --------------------------------------------------------------------

QString FirebirdEngine::configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int,
                                  QString &note) const
{
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.database);
    // Qt's driver sends no password unless given one; it comes from the
    // environment only, as for Firebird's own tools.
    QString user = target.user;
    if (user.isEmpty())
        user = qEnvironmentVariable("ISC_USER");
    db.setUserName(user);
    db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    note = readOnly ? Texts::tr("cada comando numa transação somente de leitura da biblioteca cliente") : QString();
    return {};
}

QString FirebirdEngine::afterOpen(QSqlDatabase &db, bool readOnly, int, QSqlDriver::DbmsType &, QString &) const
{
    if (readOnly && !FirebirdReader::create(db, {}))
        return Texts::tr("sem a biblioteca cliente do Firebird (libfbclient2) as consultas não podem ser somente "
                              "de leitura.");
    return {};
}

std::unique_ptr<SqlReader> FirebirdEngine::reader(const QSqlDatabase &db, QSqlDriver::DbmsType, bool readOnly,
                                                  WaitBound bound) const
{
    if (!readOnly)
        return std::make_unique<QtReader>(db, std::move(bound));
    if (auto reader = FirebirdReader::create(db, bound))
        return reader;
    return std::make_unique<RefusingReader>(Texts::tr("a conexão Firebird não permite leituras somente de leitura."),
                                            std::move(bound));
}

// --- ODBC ------------------------------------------------------------------------

namespace {
// The value of `key` in section `section` of an ini file as unixODBC reads
// them (names without case), null when it has none.
QString iniValue(const QString &file, const QString &section, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    bool inside = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inside = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
        } else if (inside && line.contains(QLatin1Char('='))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// Whether a data source is served by SQLite's driver, found as unixODBC
// finds it (the user's odbc.ini, then the system's, and the driver's entry
// in odbcinst.ini), before any of it is loaded.
bool servedBySqlite(const QString &dsn)
{
    const QString home = QDir::homePath();
    const QString system = qEnvironmentVariableIsSet("ODBCSYSINI") ? qEnvironmentVariable("ODBCSYSINI") : QStringLiteral("/etc");
    const QString user = qEnvironmentVariableIsSet("ODBCINI") ? qEnvironmentVariable("ODBCINI") : home + QStringLiteral("/.odbc.ini");
    QString driver = iniValue(user, dsn, QStringLiteral("Driver"));
    if (driver.isNull())
        driver = iniValue(system + QStringLiteral("/odbc.ini"), dsn, QStringLiteral("Driver"));
    if (driver.isNull())
        return false;
    const QString drivers = qEnvironmentVariableIsSet("ODBCINSTINI") ? qEnvironmentVariable("ODBCINSTINI")
                                                                     : system + QStringLiteral("/odbcinst.ini");
    const QString library = iniValue(drivers, driver, QStringLiteral("Driver"));
    return driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive)
           || library.contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
}

const char *const sqliteThroughOdbc = QT_TRANSLATE_NOOP(
    "Engine", "o driver ODBC do SQLite deixa uma consulta carregar código no programa (load_extension); abra o arquivo "
    "SQLite diretamente: --database CAMINHO (ou DRIVER={SQLite3};DATABASE=CAMINHO;, que o programa abre assim).");
} // namespace

QString OdbcEngine::configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                              QString &) const
{
    // Debian's psqlODBC logs every connection to a file in /tmp unless told
    // not to; a statement it prepares on the server runs alone there.
    QString source = target.database;
    if (source.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) && LooksLikeOdbcString(source)) {
        auto add = [&source](const char *key, const char *value) {
            if (source.contains(QLatin1String(key), Qt::CaseInsensitive))
                return;
            if (!source.trimmed().endsWith(QLatin1Char(';')))
                source += QLatin1Char(';');
            source += QStringLiteral("%1=%2;").arg(QLatin1String(key), QLatin1String(value));
        };
        add("CommLog", "0");
        add("UseServerSidePrepare", "1");
    }
    if (readOnly) {
        static const QRegularExpression dsnKey(QStringLiteral("(?:^|;)\\s*DSN\\s*=\\s*([^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch named = dsnKey.match(source);
        const QString dsn = LooksLikeOdbcString(source) ? (named.hasMatch() ? named.captured(1).trimmed() : QString())
                                                        : source.trimmed();
        if (!dsn.isEmpty() && servedBySqlite(dsn))
            return Texts::tr(sqliteThroughOdbc);
    }
    db.setDatabaseName(source);
    QStringList options{QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(waitSeconds),
                        QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(waitSeconds)};
    if (readOnly)
        options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return {};
}

QString OdbcEngine::afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &dbms,
                              QString &note) const
{
    if (dbms == QSqlDriver::UnknownDbms) {
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT sqlite_version()")))
            dbms = QSqlDriver::SQLite;
    }
    if (!readOnly)
        return {};
    // SQLite's ODBC driver leaves load_extension() on, and no authorizer can
    // be set through it: a query could load a library into the program (a
    // source found to be SQLite's only now, the configuration unread).
    if (dbms == QSqlDriver::SQLite)
        return Texts::tr(sqliteThroughOdbc);
    // The readers hold read-only (see reader()); the session's own mode is
    // set too, for whatever runs outside them.
    QStringList statements;
    if (dbms == QSqlDriver::PostgreSQL) {
        // the server bounds a statement as libpq's connections are told to
        statements << QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                   << QStringLiteral("SET statement_timeout = %1").arg(qMax(waitSeconds, 2) * 1000);
        note = Texts::tr("cada comando numa transação somente de leitura, desfeita ao fim");
    } else {
        note = Texts::tr("só consultas, cada uma numa transação desfeita ao fim, e acesso somente de leitura pedido "
                              "ao driver ODBC");
    }
    for (const QString &statement : std::as_const(statements)) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            return SqlErrorText(q.lastError());
    }
    return {};
}

std::unique_ptr<SqlReader> OdbcEngine::reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                              WaitBound bound) const
{
    if (!readOnly)
        return std::make_unique<QtReader>(db, std::move(bound));
    if (dbms == QSqlDriver::PostgreSQL)
        return std::make_unique<PsqlOdbcReader>(db, std::move(bound));
    return std::make_unique<RollbackReader>(db, std::move(bound));
}

} // namespace lvr
