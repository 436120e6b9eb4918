#pragma once
// What differs between the SQL engines, in one place: one class per engine
// says how it connects (driver, options, read-only) and how it makes a
// database; one dialect per kind of server says how to ping it, how a
// parameter is typed and which schema it takes.

#include <lvr/data/DatabaseTarget.h>

#include "data/Reader_p.h"
#include "data/Schema_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <memory>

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
    // The placeholder of a text parameter of `width` characters (0: unknown),
    // around the reader's `placeholder`. Firebird and PostgreSQL type a
    // parameter from where it stands, and Firebird then loses a NULL or
    // refuses a longer text ("? = 'T'" is a CHAR(1)): there a text of known
    // width is typed by us instead.
    virtual QString textPlaceholder(const QString &placeholder, int width) const
    {
        Q_UNUSED(width);
        return placeholder;
    }

    // The DDL of the declared schema (Schema_p.h), for the engines a database
    // is made on; the rest write none.
    virtual bool writesSchema() const { return false; }
    // What the scripts call the engine.
    virtual QString schemaEngineName() const { return {}; }
    QString columnType(const SchemaColumn &column) const;
    QString columnDefinition(const SchemaColumn &column) const;
    virtual QString addColumn(const QString &table, const SchemaColumn &column) const
    {
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDefinition(column));
    }
    // True where the engine indexes every foreign key itself.
    virtual bool indexesForeignKeys() const { return false; }
    // The statement that records the schema's version in the database, where
    // the engine has a place for it.
    virtual QString recordVersion(int version) const
    {
        Q_UNUSED(version);
        return {};
    }
    // True when `error` says a table or column is not there.
    virtual bool unknownObject(const QSqlError &error) const
    {
        Q_UNUSED(error);
        return false;
    }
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
    // `readOnly`, every wait of the client bounded by `waitSeconds` where the
    // client can bound it. Returns why it cannot (empty when it can); `note`
    // says what read-only means here.
    virtual QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                              QString &note) const = 0;
    // Runs once the database is open: finds the server behind a generic
    // driver and asks for read-only where the driver alone does not. Returns
    // why the connection cannot be used (empty when it can).
    virtual QString afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &dbms,
                              QString &note) const
    {
        Q_UNUSED(db);
        Q_UNUSED(waitSeconds);
        Q_UNUSED(readOnly);
        Q_UNUSED(dbms);
        Q_UNUSED(note);
        return {};
    }
    // The placeholder of the value at `place` (from 0) in a statement the
    // engine's reader runs.
    virtual QString placeholder(int place) const
    {
        Q_UNUSED(place);
        return QStringLiteral("?");
    }
    // The reader of the query component's statements on `db`, read-only by
    // the engine's own means when `readOnly`.
    virtual std::unique_ptr<SqlReader> reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                              WaitBound bound) const
    {
        Q_UNUSED(dbms);
        Q_UNUSED(readOnly);
        return std::make_unique<QtReader>(db, std::move(bound));
    }
    // Why opening failed when the driver says nothing.
    virtual QString silentOpenFailure() const { return QCoreApplication::translate("Engine", "o banco de dados não respondeu."); }
    // Why an open database does not answer, from the error of its ping.
    virtual QString noAnswer(const QSqlError &error) const
    {
        Q_UNUSED(error);
        return QCoreApplication::translate("Engine", "o banco de dados não respondeu.");
    }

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
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                      QString &note) const override;
    // Read-only: the file opened read-only, and an authorizer on the
    // driver's handle that lets statements read and nothing else (no
    // VACUUM INTO, ATTACH or PRAGMA), which no statement can undo.
    QString afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &dbms,
                      QString &note) const override;
    // Each run bounded in time and in the length of a value (SqliteReader).
    std::unique_ptr<SqlReader> reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                      WaitBound bound) const override;
    QString noAnswer(const QSqlError &error) const override;
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class PostgresEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QPSQL"); }
    QString package() const override { return QStringLiteral("libqt6sql6-psql"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                      QString &note) const override;
    // $1, $2...: libpq's extended protocol (PostgresReader), read-only or not.
    QString placeholder(int place) const override { return QStringLiteral("$%1").arg(place + 1); }
    std::unique_ptr<SqlReader> reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                      WaitBound bound) const override;
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class FirebirdEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QIBASE"); }
    QString package() const override { return QStringLiteral("libqt6sql6-ibase"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                      QString &note) const override;
    QString afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &dbms,
                      QString &note) const override;
    std::unique_ptr<SqlReader> reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                      WaitBound bound) const override;
    QString silentOpenFailure() const override
    {
        if (qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
            return QCoreApplication::translate("Engine", "defina ISC_USER e ISC_PASSWORD no ambiente.");
        return SqlEngine::silentOpenFailure();
    }
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

class OdbcEngine : public SqlEngine
{
public:
    QString driver() const override { return QStringLiteral("QODBC"); }
    QString package() const override { return QStringLiteral("libqt6sql6-odbc"); }
    QString configure(QSqlDatabase &db, const TDatabaseTarget &target, bool readOnly, int waitSeconds,
                      QString &note) const override;
    QString afterOpen(QSqlDatabase &db, bool readOnly, int waitSeconds, QSqlDriver::DbmsType &dbms,
                      QString &note) const override;
    std::unique_ptr<SqlReader> reader(const QSqlDatabase &db, QSqlDriver::DbmsType dbms, bool readOnly,
                                      WaitBound bound) const override;
    void create(const TDatabaseTarget &target, bool demoData) const override;
};

} // namespace lvr
