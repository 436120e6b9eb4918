#pragma once
// What differs between the SQL engines, in one place: one class per engine
// says how it connects (driver, options, read-only) and how it makes a
// database; one dialect per kind of server says how to ping it, how a
// parameter is typed and which schema it takes.

#include <lvr/data/DatabaseTarget.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace lvr {

// The engine's own text of an error, for messages.
QString SqlErrorText(const QSqlError &error);

class SqlDialect
{
public:
    static const SqlDialect &of(QSqlDriver::DbmsType dbms);
    virtual ~SqlDialect() = default;
    // A statement that returns one row while the database answers.
    virtual QString ping() const { return QStringLiteral("SELECT 1"); }
    // The placeholder of a text parameter of `width` characters (0: unknown).
    // Firebird and PostgreSQL type a parameter from where it stands, and
    // Firebird then loses a NULL or refuses a longer text ("? = 'T'" is a
    // CHAR(1)): there a text of known width is typed by us instead.
    virtual QString textPlaceholder(int width) const
    {
        Q_UNUSED(width);
        return QStringLiteral("?");
    }
    // The schema script shipped for this kind of server; empty when none.
    virtual QString schemaResource() const { return {}; }
};

class SqlEngine
{
public:
    static const SqlEngine &of(TEngine engine);
    virtual ~SqlEngine() = default;

    virtual QString driver() const = 0;
    // The Debian package of Qt's driver, for the message when it is missing.
    virtual QString package() const = 0;

    // Sets `db` up to reach `target`, read-only where the engine allows when
    // `readOnly`. Returns why it cannot (empty when it can); `note` says what
    // read-only means here.
    virtual QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly,
                              QString &note) const = 0;
    // Runs once the database is open: finds the server behind a generic
    // driver and asks for read-only where the driver alone does not. Returns
    // why the connection cannot be used (empty when it can).
    virtual QString afterOpen(QSqlDatabase &db, bool readOnly, QSqlDriver::DbmsType &dbms, QString &note) const
    {
        Q_UNUSED(db);
        Q_UNUSED(readOnly);
        Q_UNUSED(dbms);
        Q_UNUSED(note);
        return {};
    }
    // Why opening failed when the driver says nothing.
    virtual QString silentOpenFailure() const { return QStringLiteral("o banco de dados não respondeu."); }
    // Why an open database does not answer.
    virtual QString noAnswer() const { return QStringLiteral("o banco de dados não respondeu."); }

    // Makes the database of `target` with its schema and, when asked, the
    // demo data (DatabaseCreation.cpp). Raises EDatabaseError.
    virtual void create(const TDatabaseTarget &target, bool demoData) const = 0;
};

// --- engines -----------------------------------------------------------------

class SqliteEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QSQLITE"); }
    QString package() const override { return QStringLiteral("libqt6sql6-sqlite"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, QString &note) const override
    {
        if (!QFileInfo(target.database).isFile())
            return QStringLiteral("o arquivo não existe.");
        db.setDatabaseName(target.database);
        QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000")};
        if (readOnly)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options.join(QLatin1Char(';')));
        note = readOnly ? QStringLiteral("arquivo aberto somente para leitura") : QString();
        return {};
    }
    QString noAnswer() const override { return QStringLiteral("o arquivo não é um banco de dados SQLite."); }
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class PostgresEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QPSQL"); }
    QString package() const override { return QStringLiteral("libqt6sql6-psql"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, QString &note) const override
    {
        // No password here: libpq reads PGPASSWORD or ~/.pgpass itself.
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setDatabaseName(target.database);
        db.setUserName(target.user);
        QStringList options{QStringLiteral("connect_timeout=10")};
        if (readOnly)
            options << QStringLiteral("options='-c default_transaction_read_only=on'");
        db.setConnectOptions(options.join(QLatin1Char(';')));
        note = readOnly ? QStringLiteral("transações somente de leitura") : QString();
        return {};
    }
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class FirebirdEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QIBASE"); }
    QString package() const override { return QStringLiteral("libqt6sql6-ibase"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool, QString &note) const override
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
        note = QStringLiteral("o driver Firebird do Qt não abre transações somente de leitura");
        return {};
    }
    QString silentOpenFailure() const override
    {
        if (qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
            return QStringLiteral("defina ISC_USER e ISC_PASSWORD no ambiente.");
        return SqlEngine::silentOpenFailure();
    }
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class OdbcEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QODBC"); }
    QString package() const override { return QStringLiteral("libqt6sql6-odbc"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, QString &) const override
    {
        // Debian's psqlODBC logs every connection to a file in /tmp unless told not to.
        QString source = target.database;
        if (source.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
            && !source.contains(QLatin1String("CommLog"), Qt::CaseInsensitive) && LooksLikeOdbcString(source)) {
            if (!source.trimmed().endsWith(QLatin1Char(';')))
                source += QLatin1Char(';');
            source += QStringLiteral("CommLog=0;");
        }
        db.setDatabaseName(source);
        db.setConnectOptions(readOnly ? QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY") : QString());
        return {};
    }
    QString afterOpen(QSqlDatabase &db, bool readOnly, QSqlDriver::DbmsType &dbms, QString &note) const override
    {
        if (dbms == QSqlDriver::UnknownDbms) {
            QSqlQuery probe(db);
            if (probe.exec(QStringLiteral("SELECT sqlite_version()")))
                dbms = QSqlDriver::SQLite;
        }
        // Drivers that ignore the ODBC access mode are asked in SQL.
        QString statement;
        if (readOnly && dbms == QSqlDriver::PostgreSQL) {
            statement = QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
            note = QStringLiteral("transações somente de leitura");
        } else if (readOnly && dbms == QSqlDriver::SQLite) {
            statement = QStringLiteral("PRAGMA query_only = 1");
            note = QStringLiteral("consultas somente de leitura");
        } else if (readOnly) {
            note = QStringLiteral("modo de acesso somente de leitura pedido ao driver ODBC");
        }
        if (!statement.isEmpty()) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                return SqlErrorText(q.lastError());
        }
        return {};
    }
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

} // namespace lvr
