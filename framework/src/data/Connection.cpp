#include <lvr/data/Connection.h>

#include "data/Engine_p.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

// --- targets ---------------------------------------------------------------

namespace {
[[noreturn]] void badTarget(const QString &reason) { throw EConvertError(reason); }

bool startsWithNoCase(const QString &text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// user@host:port of a URL; a password there is refused.
void readAuthority(const QString &authority, TDatabaseTarget &t, const QString &text)
{
    QString hostPort = authority;
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString user = authority.left(at);
        if (user.contains(QLatin1Char(':')))
            badTarget(QStringLiteral("A senha não pode ser dada no endereço do banco de dados. Use %1.")
                          .arg(t.engine == TEngine::Firebird ? QStringLiteral("a variável de ambiente ISC_PASSWORD")
                                                             : QStringLiteral("a variável de ambiente PGPASSWORD ou o arquivo ~/.pgpass")));
        t.user = QUrl::fromPercentEncoding(user.toUtf8());
        hostPort = authority.mid(at + 1);
    }
    QString portText;
    if (hostPort.startsWith(QLatin1Char('['))) { // [::1]:5432
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            badTarget(QStringLiteral("Endereço de servidor inválido em '%1'.").arg(text));
        t.host = hostPort.mid(1, close - 1);
        const QString rest = hostPort.mid(close + 1);
        if (rest.startsWith(QLatin1Char(':')))
            portText = rest.mid(1);
        else if (!rest.isEmpty())
            badTarget(QStringLiteral("Endereço de servidor inválido em '%1'.").arg(text));
    } else {
        const qsizetype colon = hostPort.indexOf(QLatin1Char(':'));
        t.host = colon < 0 ? hostPort : hostPort.left(colon);
        if (colon >= 0)
            portText = hostPort.mid(colon + 1);
    }
    if (t.host.isEmpty())
        badTarget(QStringLiteral("Falta o servidor em '%1'.").arg(text));
    if (!portText.isEmpty() || hostPort.endsWith(QLatin1Char(':'))) {
        bool ok = false;
        t.port = portText.toInt(&ok);
        if (!ok || t.port < 1 || t.port > 65535)
            badTarget(QStringLiteral("Porta inválida em '%1'.").arg(text));
    }
}

void refuseOdbcPassword(const QString &text)
{
    static const QRegularExpression pwd(QStringLiteral("(^|;)\\s*(PWD|PASSWORD)\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    if (text.contains(pwd))
        badTarget(QStringLiteral("A senha não pode ser dada na conexão ODBC. Use a variável de ambiente do "
                                 "banco (PGPASSWORD, no PostgreSQL) ou a configuração da fonte de dados."));
}
} // namespace

TDatabaseTarget TDatabaseTarget::Parse(const QString &input)
{
    const QString text = input.trimmed();
    TDatabaseTarget t;
    if (text.isEmpty())
        badTarget(QStringLiteral("Nenhum banco de dados informado."));
    const bool pg = startsWithNoCase(text, QLatin1String("postgresql://"))
                    || startsWithNoCase(text, QLatin1String("postgres://"));
    const bool fbUrl = startsWithNoCase(text, QLatin1String("firebird://"));
    if (pg || fbUrl) {
        t.engine = pg ? TEngine::PostgreSQL : TEngine::Firebird;
        const QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0)
            badTarget(QStringLiteral("Falta o banco de dados em '%1' (%2).")
                          .arg(text, pg ? QStringLiteral("postgresql://usuario@servidor:porta/banco")
                                        : QStringLiteral("firebird://usuario@servidor:porta/caminho")));
        readAuthority(rest.left(slash), t, text);
        QString path = rest.mid(slash + 1);
        if (pg) {
            if (path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('/')))
                badTarget(QStringLiteral("Nome de banco de dados inválido em '%1'.").arg(text));
            t.database = QUrl::fromPercentEncoding(path.toUtf8());
        } else {
            // firebird://host/lvr is an alias; firebird://host/srv/lvr.fdb a path
            t.database = path.contains(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/'))
                             ? QLatin1Char('/') + path
                             : path;
        }
        if (t.database.isEmpty())
            badTarget(QStringLiteral("Falta o banco de dados em '%1'.").arg(text));
        return t;
    }
    if (startsWithNoCase(text, QLatin1String("odbc:"))) {
        t.engine = TEngine::ODBC;
        t.database = text.mid(5).trimmed();
        if (t.database.isEmpty())
            badTarget(QStringLiteral("Falta a fonte de dados ODBC em '%1'.").arg(text));
        refuseOdbcPassword(t.database);
        return t;
    }
    if (lvr::LooksLikeOdbcString(text)) {
        t.engine = TEngine::ODBC;
        t.database = text;
        refuseOdbcPassword(text);
        return t;
    }
    QString path = text;
    if (startsWithNoCase(text, QLatin1String("firebird:"))) {
        t.engine = TEngine::Firebird;
        path = text.mid(9);
    } else if (startsWithNoCase(text, QLatin1String("sqlite:"))) {
        path = text.mid(7);
    } else if (path.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive)
               || path.endsWith(QLatin1String(".gdb"), Qt::CaseInsensitive)) {
        t.engine = TEngine::Firebird;
    } else if (text.contains(QLatin1String("://"))) {
        badTarget(QStringLiteral("Tipo de banco de dados desconhecido em '%1'. Use um arquivo SQLite, "
                                 "postgresql://, firebird:// ou odbc:.").arg(text));
    }
    if (path.isEmpty())
        badTarget(QStringLiteral("Falta o arquivo do banco de dados em '%1'.").arg(text));
    t.database = t.engine == TEngine::SQLite ? QFileInfo(path).absoluteFilePath() : path;
    return t;
}

QString TDatabaseTarget::EngineName() const { return lvr::SqlEngine::Of(engine).Name(); }

QString TDatabaseTarget::ToString() const
{
    auto authority = [this] {
        QString a = user.isEmpty() ? QString() : user + QLatin1Char('@');
        a += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
        if (port > 0)
            a += QLatin1Char(':') + QString::number(port);
        return a;
    };
    switch (engine) {
    case TEngine::SQLite:
        // A name that would read as another engine's keeps its prefix.
        if (Parse(database).engine != TEngine::SQLite)
            return QStringLiteral("sqlite:") + database;
        return database;
    case TEngine::PostgreSQL: return QStringLiteral("postgresql://") + authority() + QLatin1Char('/') + database;
    case TEngine::Firebird:
        if (host.isEmpty())
            return QStringLiteral("firebird:") + database;
        return QStringLiteral("firebird://") + authority() + (database.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + database;
    case TEngine::ODBC: return QStringLiteral("odbc:") + database;
    }
    return {};
}

QString TDatabaseTarget::Describe() const { return EngineName() + QLatin1Char(' ') + ToString(); }

// --- TSqlConnection --------------------------------------------------------

TSqlConnection::TSqlConnection(QObject *owner)
    : TComponent(owner),
      m_connectionName(QStringLiteral("lvr-%1").arg(quintptr(this), 0, 16))
{
}

TSqlConnection::~TSqlConnection() { Close(); }

QSqlDatabase TSqlConnection::Database() const { return QSqlDatabase::database(m_connectionName, false); }

EDatabaseError TSqlConnection::Error(const QString &where, const QSqlError &error, const QString &statement) const
{
    const QString text = lvr::SqlErrorText(error);
    EDatabaseError e(QStringLiteral("Erro do banco de dados %1 (%2) em %3:\n%4")
                         .arg(m_target.EngineName(), m_target.ToString(), where,
                              text.isEmpty() ? QStringLiteral("o banco de dados não respondeu.") : text),
                     text, error.nativeErrorCode());
    e.SetStatement(statement);
    return e;
}

void TSqlConnection::Open(const TDatabaseTarget &target, bool readOnly)
{
    Close();
    m_target = target;
    m_readOnly = readOnly;
    connectDatabase();
    m_connected = true;
}

void TSqlConnection::Close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    emit AboutToClose();
    {
        QSqlDatabase db = Database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
    m_suspect = false;
    m_dbms = QSqlDriver::UnknownDbms;
}

void TSqlConnection::connectDatabase()
{
    const lvr::SqlEngine &engine = lvr::SqlEngine::Of(m_target.engine);
    auto fail = [this](const QString &reason) -> void {
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados %1:\n%2")
                                 .arg(m_target.Describe(), reason),
                             reason);
    };
    if (!QSqlDatabase::isDriverAvailable(engine.Driver()))
        fail(QStringLiteral("o driver %1 do Qt não está instalado (pacote %2).").arg(engine.Driver(), engine.Package()));

    if (QSqlDatabase::contains(m_connectionName)) {
        emit AboutToClose();
        Database().close();
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? Database()
                          : QSqlDatabase::addDatabase(engine.Driver(), m_connectionName);
    m_readOnlyNote.clear();
    if (const QString refused = engine.Configure(db, m_target, m_readOnly, m_readOnlyNote); !refused.isEmpty())
        fail(refused);
    const bool opened = db.open();
    // The password is needed only to connect; it does not stay in the object.
    db.setPassword(QString());
    if (!opened) {
        QString reason = lvr::SqlErrorText(db.lastError());
        if (reason.isEmpty())
            reason = engine.SilentOpenFailure();
        db.close();
        fail(reason);
    }

    m_dbms = db.driver()->dbmsType();
    if (const QString refused = engine.AfterOpen(db, m_readOnly, m_dbms, m_readOnlyNote); !refused.isEmpty()) {
        db.close();
        fail(refused);
    }
    if (!answers()) {
        db.close();
        fail(engine.NoAnswer());
    }
    m_suspect = false;
    ++m_generation;
}

bool TSqlConnection::answers()
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    const bool ok = q.exec(lvr::SqlDialect::Of(m_dbms).Ping()) && q.next();
    return ok && !q.lastError().isValid();
}

void TSqlConnection::EnsureUsable()
{
    if (!m_connected)
        throw EDatabaseError(QStringLiteral("O banco de dados não está conectado."));
    if (!m_suspect)
        return;
    if (answers()) {
        // The failure was the statement's, not the connection's.
        m_suspect = false;
        return;
    }
    connectDatabase(); // raises while the database is still away
}

// --- the engines' components -----------------------------------------------

TADOConnection::TADOConnection(QObject *owner) : TSqlConnection(owner) {}
TADOConnection::~TADOConnection() = default;

TIBDatabase::TIBDatabase(QObject *owner) : TSqlConnection(owner) {}
TIBDatabase::~TIBDatabase() = default;

TIBTransaction::TIBTransaction(QObject *owner) : TComponent(owner) {}
TIBTransaction::~TIBTransaction() = default;
