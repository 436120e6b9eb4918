#include <lvr/data/DatabaseCreation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include "data/Engine_p.h"
#include "data/FirebirdClient_p.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseCreation)
};
} // namespace

namespace lvr {

QStringList SplitScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += line;
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements.append(current.trimmed());
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

namespace {
QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(Texts::tr("O roteiro %1 não está no programa.").arg(path));
    return QString::fromUtf8(f.readAll());
}

[[noreturn]] void createFailed(const TDatabaseTarget &target, const QString &reason)
{
    throw EDatabaseError(Texts::tr("Não foi possível criar o banco de dados %1:\n%2").arg(target.Describe(), reason),
                         reason);
}

bool isDdl(const QString &statement)
{
    return statement.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
           || statement.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
}

// A scratch connection of its own for making a database.
class ScratchConnection
{
public:
    explicit ScratchConnection(const QString &driver)
        : m_name(QStringLiteral("lvr-create-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
    {
        m_db = QSqlDatabase::addDatabase(driver, m_name);
    }
    ~ScratchConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

void requireDriver(const TDatabaseTarget &target)
{
    const QString driver = SqlEngine::of(target.engine).driver();
    if (!QSqlDatabase::isDriverAvailable(driver))
        createFailed(target, Texts::tr("o driver %1 do Qt não está instalado.").arg(driver));
}

void fillDatabase(QSqlDatabase db, QSqlDriver::DbmsType dbms, bool demoData)
{
    RunScript(db, SchemaScript(dbms), QStringLiteral("esquema"));
    RunScript(db, ReferenceDataScript(), Texts::tr("dados de referência"));
    if (demoData)
        RunScript(db, DemoDataScript(), Texts::tr("dados de demonstração"));
}

// Puts the finished file at its name, only where no file is: never over
// the file of a program that made it first, never through a symbolic link.
bool publish(const QString &partial, const QString &final)
{
    const QByteArray from = QFile::encodeName(partial);
    const QByteArray to = QFile::encodeName(final);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without renameat2's flags: a hard link fails as well
    // where a name is taken.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

QString takenPath(const QFileInfo &info)
{
    if (info.isSymLink())
        return Texts::tr("o caminho é um link simbólico para %1%2; o banco não é criado através de um link.")
            .arg(info.symLinkTarget(), info.exists() ? QString() : Texts::tr(", que não existe"));
    if (info.isDir())
        return Texts::tr("o caminho é uma pasta.");
    return Texts::tr("o arquivo já existe.");
}

void createSqlite(const TDatabaseTarget &target, bool demoData)
{
    requireDriver(target);
    const QFileInfo info(target.database);
    // A symbolic link counts as taken, even one that points nowhere.
    if (info.exists() || info.isSymLink())
        createFailed(target, takenPath(info));
    if (!QDir().mkpath(info.absolutePath()))
        createFailed(target, Texts::tr("não foi possível criar a pasta %1.").arg(info.absolutePath()));
    // Made under a temporary name and put in place when complete, so that a
    // failure or a second program never sees a half-filled database.
    const QString partial = info.absoluteFilePath() + QStringLiteral(".criando-")
                            + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QString failure;
    {
        ScratchConnection c(QStringLiteral("QSQLITE"));
        c.db().setDatabaseName(partial);
        if (!c.db().open()) {
            failure = SqlErrorText(c.db().lastError());
        } else {
            try {
                fillDatabase(c.db(), QSqlDriver::SQLite, demoData);
            } catch (const EDatabaseError &e) {
                failure = e.Message();
            }
        }
    }
    if (failure.isEmpty() && !publish(partial, info.absoluteFilePath())) {
        const QFileInfo now(info.absoluteFilePath());
        failure = now.exists() || now.isSymLink() ? takenPath(now)
                                                  : Texts::tr("não foi possível gravar o arquivo: %1.")
                                                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!failure.isEmpty()) {
        QFile::remove(partial);
        createFailed(target, failure);
    }
}

void createPostgres(const TDatabaseTarget &target, bool demoData)
{
    requireDriver(target);
    // The name cannot be bound in CREATE DATABASE: only plain names pass.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plainName.match(target.database).hasMatch())
        createFailed(target, Texts::tr("use um nome de banco feito de letras sem acento, algarismos e '_'."));
    auto configure = [&target](QSqlDatabase &db, const QString &database) {
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setUserName(target.user);
        db.setDatabaseName(database);
        // libpq's bounds: connecting, and a network that goes away.
        db.setConnectOptions(QStringLiteral("connect_timeout=20;keepalives=1;keepalives_idle=20;keepalives_interval=5;"
                                            "keepalives_count=3;tcp_user_timeout=60000"));
    };
    const QString quoted = QLatin1Char('"') + target.database + QLatin1Char('"');
    {
        ScratchConnection admin(QStringLiteral("QPSQL"));
        configure(admin.db(), QStringLiteral("postgres"));
        if (!admin.db().open())
            createFailed(target, SqlErrorText(admin.db().lastError()));
        QSqlQuery q(admin.db());
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(target.database);
        if (!q.exec())
            createFailed(target, SqlErrorText(q.lastError()));
        if (q.next())
            createFailed(target, Texts::tr("o banco já existe."));
        // template0, so the database takes UTF8 whatever template1 was made with.
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted)))
            createFailed(target, SqlErrorText(q.lastError()));
    }
    try {
        ScratchConnection c(QStringLiteral("QPSQL"));
        configure(c.db(), target.database);
        if (!c.db().open())
            throw EDatabaseError(SqlErrorText(c.db().lastError()));
        fillDatabase(c.db(), QSqlDriver::PostgreSQL, demoData);
    } catch (const EDatabaseError &e) {
        ScratchConnection admin(QStringLiteral("QPSQL"));
        configure(admin.db(), QStringLiteral("postgres"));
        if (admin.db().open())
            QSqlQuery(admin.db()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted));
        createFailed(target, e.Message());
    }
}

void createFirebird(const TDatabaseTarget &target, bool demoData)
{
    requireDriver(target);
    // Names cannot be bound in CREATE DATABASE: no quote may end the literal.
    if (target.database.contains(QLatin1Char('\'')) || target.user.contains(QLatin1Char('\'')))
        createFailed(target, Texts::tr("o caminho e o usuário não podem conter aspas."));
    // Firebird makes a database with a statement run without a connection,
    // which Qt's driver cannot send: the client library is called directly.
    const FirebirdClient *client = FirebirdClient::instance();
    if (!client)
        createFailed(target, Texts::tr("a biblioteca cliente do Firebird (libfbclient2) não está instalada."));
    QString where = target.database;
    if (!target.host.isEmpty())
        where = target.host + (target.port > 0 ? QLatin1Char('/') + QString::number(target.port) : QString())
                + QLatin1Char(':') + target.database;
    // The user and password come from ISC_USER and ISC_PASSWORD, which the
    // client library reads itself; UTF8, so that widths count characters
    // and an over-long value is refused, not cut.
    QString statement = QStringLiteral("CREATE DATABASE '%1'").arg(where);
    if (!target.user.isEmpty())
        statement += QStringLiteral(" USER '%1'").arg(target.user);
    statement += QStringLiteral(" DEFAULT CHARACTER SET UTF8");
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    ISC_STATUS_ARRAY status = {};
    const QByteArray text = statement.toUtf8();
    if (client->executeImmediate(status, &handle, &transaction, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        createFailed(target, client->errorText(status));
    // The new database stays attached here until it is filled, so that a
    // failure can drop it.
    QString failure;
    {
        TSqlConnection connection;
        try {
            connection.Open(target, false);
            fillDatabase(connection.Database(), QSqlDriver::Interbase, demoData);
        } catch (const Exception &e) {
            failure = e.Message();
        }
    }
    if (!failure.isEmpty()) {
        client->dropDatabase(status, &handle);
        createFailed(target, failure);
    }
    client->detachDatabase(status, &handle);
}

void createOdbc(const TDatabaseTarget &target, bool demoData)
{
    TSqlConnection connection;
    connection.Open(target, false);
    QSqlDatabase db = connection.Database();
    const QSqlDriver::DbmsType dbms = connection.DetectedDbms();
    if (dbms != QSqlDriver::PostgreSQL && dbms != QSqlDriver::SQLite)
        createFailed(target, Texts::tr("pela ODBC, só bancos PostgreSQL e SQLite são preparados."));
    {
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT 1 FROM IMPOSTONFE")))
            createFailed(target, Texts::tr("o banco já tem as tabelas."));
    }
    try {
        fillDatabase(db, dbms, demoData);
    } catch (const EDatabaseError &e) {
        createFailed(target, e.Message());
    }
}
} // namespace

namespace {
QString tableStatement(const SqlDialect &dialect, const SchemaTable &table, int version)
{
    QStringList lines;
    qsizetype width = 0;
    for (const SchemaColumn &c : table.columns)
        if (c.since <= version)
            width = qMax(width, c.name.size());
    for (const SchemaColumn &c : table.columns)
        if (c.since <= version)
            lines.append(QStringLiteral("  ") + dialect.columnDefinition(SchemaColumn{c.name.leftJustified(width), c.type,
                                                                                      c.width, c.notNull, c.since})
                                                      .trimmed());
    if (!table.primaryKey.isEmpty())
        lines.append(QStringLiteral("  CONSTRAINT %1 PRIMARY KEY (%2)").arg(table.primaryKey, table.keyColumns.join(QStringLiteral(", "))));
    for (const SchemaForeignKey &k : table.foreignKeys)
        if (k.since <= version)
            lines.append(QStringLiteral("  CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                             .arg(k.name, k.columns.join(QStringLiteral(", ")), k.table, k.references.join(QStringLiteral(", "))));
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(table.name, lines.join(QStringLiteral(",\n")));
}

QStringList indexStatements(const SqlDialect &dialect, const SchemaTable &table)
{
    QStringList statements;
    for (const SchemaIndex &index : table.indexes)
        if (!(index.onForeignKey && dialect.indexesForeignKeys()))
            statements.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                  .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
                                       index.columns.join(QStringLiteral(", "))));
    return statements;
}

const SqlDialect &schemaDialect(QSqlDriver::DbmsType dbms)
{
    const SqlDialect &dialect = SqlDialect::of(dbms);
    if (!dialect.writesSchema())
        throw EDatabaseError(Texts::tr("Não há esquema para este tipo de banco de dados."));
    return dialect;
}

QString script(const QStringList &statements) { return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n"); }
} // namespace

int SchemaVersion() { return CurrentSchemaVersion; }

QString SchemaScript(QSqlDriver::DbmsType dbms, int version)
{
    const SqlDialect &dialect = schemaDialect(dbms);
    QString text = QStringLiteral("-- Tables the fiscal book terms read, schema version %1, for\n-- %2.\n"
                                  "-- Written from the declaration of the tables in framework/src/data/Schema.cpp,\n"
                                  "-- one for every engine; one statement per \";\" at the end of a line.\n")
                       .arg(version)
                       .arg(dialect.schemaEngineName());
    for (const SchemaTable &table : SchemaTables()) {
        if (table.since > version)
            continue;
        text += QLatin1Char('\n');
        for (const QString &line : table.comment)
            text += QStringLiteral("-- ") + line + QLatin1Char('\n');
        text += tableStatement(dialect, table, version) + QStringLiteral(";\n");
        const QStringList indexes = indexStatements(dialect, table);
        if (!indexes.isEmpty())
            text += QLatin1Char('\n') + script(indexes);
    }
    if (const QString record = dialect.recordVersion(version); !record.isEmpty())
        text += QLatin1Char('\n') + record + QStringLiteral(";\n");
    return text;
}

QString UpgradeDatabase(QSqlDatabase db, QSqlDriver::DbmsType dbms)
{
    const SqlDialect &dialect = schemaDialect(dbms);
    const SchemaGaps gaps = FindSchemaGaps(db);
    QStringList statements;
    const bool reference = !gaps.emptyReferenceTables.isEmpty();
    for (const SchemaTable &table : SchemaTables()) {
        if (gaps.tables.contains(table.name)) {
            statements.append(tableStatement(dialect, table, CurrentSchemaVersion));
            statements += indexStatements(dialect, table);
            continue;
        }
        // A table that is there keeps its keys: only what is missing is
        // added, and no engine adds a key to a table alike.
        for (const SchemaColumn &c : table.columns)
            if (gaps.columns.contains(table.name + QLatin1Char('.') + c.name))
                statements.append(dialect.addColumn(table.name, c));
    }
    if (reference)
        statements += SplitScript(ReferenceDataScript());
    if (const QString record = dialect.recordVersion(CurrentSchemaVersion); !record.isEmpty())
        statements.append(record);
    if (!statements.isEmpty())
        RunScript(db, script(statements), Texts::tr("atualização do banco de dados"));
    return gaps.describe();
}

QString UpgradeDatabase(const TDatabaseTarget &target)
{
    TSqlConnection connection;
    connection.Open(target, false);
    try {
        return UpgradeDatabase(connection.Database(), connection.Dbms());
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(Texts::tr("Não foi possível atualizar o banco de dados %1:\n%2")
                                 .arg(WithoutSecrets(target.Describe()), e.Message()),
                             e.EngineMessage());
    }
}

QString ReferenceDataScript() { return readResource(QStringLiteral(":/lvr/db/reference/data.sql")); }

QString DemoDataScript() { return readResource(QStringLiteral(":/lvr/db/demo/data.sql")); }

void RunScript(QSqlDatabase db, const QString &script, const QString &what)
{
    const bool firebird = db.driver()->dbmsType() == QSqlDriver::Interbase;
    const QStringList statements = SplitScript(script);
    // Firebird cannot fill a table made in the same transaction: its DDL
    // runs on its own, committed statement by statement.
    bool inTransaction = false;
    QSqlQuery q(db);
    for (const QString &statement : statements) {
        const bool ddl = isDdl(statement);
        if (!inTransaction && !(firebird && ddl)) {
            if (!db.transaction())
                throw EDatabaseError(QStringLiteral("%1: %2").arg(what, SqlErrorText(db.lastError())));
            inTransaction = true;
        }
        if (!q.exec(statement)) {
            const QString error = SqlErrorText(q.lastError());
            q.finish();
            if (inTransaction)
                db.rollback();
            throw EDatabaseError(Texts::tr("%1, no comando\n%2\n%3").arg(what, statement.left(200), error), error);
        }
    }
    q.finish();
    if (inTransaction && !db.commit())
        throw EDatabaseError(QStringLiteral("%1: %2").arg(what, SqlErrorText(db.lastError())));
}

void CreateDatabase(const TDatabaseTarget &target, bool demoData) { SqlEngine::of(target.engine).create(target, demoData); }

void SqliteEngine::create(const TDatabaseTarget &target, bool demoData) const { createSqlite(target, demoData); }
void PostgresEngine::create(const TDatabaseTarget &target, bool demoData) const { createPostgres(target, demoData); }
void FirebirdEngine::create(const TDatabaseTarget &target, bool demoData) const { createFirebird(target, demoData); }
void OdbcEngine::create(const TDatabaseTarget &target, bool demoData) const { createOdbc(target, demoData); }

namespace {
// The schema version an SQLite file records (PRAGMA user_version, in its
// header), read without opening it; the current one for what is no SQLite
// database, which connecting reports.
int sqliteVersion(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return CurrentSchemaVersion;
    const QByteArray header = f.read(64);
    if (header.size() < 64 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return CurrentSchemaVersion;
    const auto *b = reinterpret_cast<const uchar *>(header.constData()) + 60;
    return int((uint(b[0]) << 24) | (uint(b[1]) << 16) | (uint(b[2]) << 8) | uint(b[3]));
}

// The demo database an earlier version made: brought up to date, keeping
// every row. Of two instances started at once, the second finds it done.
void upgradeOwnDatabase(const TDatabaseTarget &target)
{
    ScratchConnection c(QStringLiteral("QSQLITE"));
    c.db().setDatabaseName(target.database);
    if (!c.db().open())
        return; // connecting says why
    try {
        UpgradeDatabase(c.db(), QSqlDriver::SQLite);
    } catch (const EDatabaseError &e) {
        if (!FindSchemaGaps(c.db()).isEmpty())
            throw EDatabaseError(Texts::tr("Não foi possível atualizar o banco de dados %1:\n%2")
                                     .arg(target.Describe(), e.Message()),
                                 e.EngineMessage());
    }
}
} // namespace

QString DefaultDatabasePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("lvr.db"));
}

TDatabaseTarget ChooseDatabase(const QString &commandLine)
{
    if (!commandLine.trimmed().isEmpty())
        return TDatabaseTarget::Parse(commandLine);
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lvr"), QStringLiteral("lvr"));
    const QString configured = settings.value(QStringLiteral("database/target")).toString();
    if (!configured.trimmed().isEmpty())
        return TDatabaseTarget::Parse(configured);
    TDatabaseTarget target;
    target.engine = TEngine::SQLite;
    target.database = DefaultDatabasePath();
    // A link there, even one to nothing, is left as it is: connecting says
    // what it is.
    const QFileInfo info(target.database);
    if (!info.exists() && !info.isSymLink()) {
        try {
            CreateDatabase(target, true);
            return target;
        } catch (const EDatabaseError &) {
            // Another instance, started at the same time, made it first.
            const QFileInfo made(target.database);
            if (!made.isFile() || made.isSymLink())
                throw;
        }
    }
    if (info.isFile() && !info.isSymLink() && sqliteVersion(target.database) < CurrentSchemaVersion)
        upgradeOwnDatabase(target);
    return target;
}

} // namespace lvr
