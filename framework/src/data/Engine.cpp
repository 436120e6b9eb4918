#include <lvr/core/Exceptions.h>

#include "data/Engine_p.h"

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
    QString textPlaceholder(int width) const override
    {
        return width > 0 ? QStringLiteral("CAST(? AS VARCHAR(%1))").arg(width) : QStringLiteral("?");
    }
};

class PostgresDialect : public TypedDialect
{
public:
    QString schemaResource() const override { return QStringLiteral(":/lvr/db/schema/postgresql.sql"); }
};

class FirebirdDialect : public TypedDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT 1 FROM RDB$DATABASE"); }
    QString schemaResource() const override { return QStringLiteral(":/lvr/db/schema/firebird.sql"); }
};

class SqliteDialect : public SqlDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT count(*) FROM sqlite_master"); }
    QString schemaResource() const override { return QStringLiteral(":/lvr/db/schema/sqlite.sql"); }
};

class OracleDialect : public SqlDialect
{
public:
    QString ping() const override { return QStringLiteral("SELECT 1 FROM DUAL"); }
};
} // namespace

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
