#include <lvr/data/Connection.h>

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

bool looksLikeOdbcString(const QString &text)
{
    static const QRegularExpression keys(QStringLiteral("(^|;)\\s*(DRIVER|DSN|FILEDSN)\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.contains(keys);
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
    if (looksLikeOdbcString(text)) {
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

QString TDatabaseTarget::EngineName() const
{
    switch (engine) {
    case TEngine::SQLite: return QStringLiteral("SQLite");
    case TEngine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case TEngine::Firebird: return QStringLiteral("Firebird");
    case TEngine::ODBC: return QStringLiteral("ODBC");
    }
    return {};
}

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

namespace {
QString driverOf(TEngine engine)
{
    switch (engine) {
    case TEngine::SQLite: return QStringLiteral("QSQLITE");
    case TEngine::PostgreSQL: return QStringLiteral("QPSQL");
    case TEngine::Firebird: return QStringLiteral("QIBASE");
    case TEngine::ODBC: return QStringLiteral("QODBC");
    }
    return {};
}

QString packageOf(TEngine engine)
{
    switch (engine) {
    case TEngine::SQLite: return QStringLiteral("libqt6sql6-sqlite");
    case TEngine::PostgreSQL: return QStringLiteral("libqt6sql6-psql");
    case TEngine::Firebird: return QStringLiteral("libqt6sql6-ibase");
    case TEngine::ODBC: return QStringLiteral("libqt6sql6-odbc");
    }
    return {};
}

QString engineText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}
} // namespace

TSqlConnection::TSqlConnection(QObject *owner)
    : TComponent(owner),
      m_connectionName(QStringLiteral("lvr-%1").arg(quintptr(this), 0, 16))
{
}

TSqlConnection::~TSqlConnection() { Close(); }

QSqlDatabase TSqlConnection::Database() const { return QSqlDatabase::database(m_connectionName, false); }

QString TSqlConnection::ErrorText(const QString &where, const QSqlError &error) const
{
    const QString text = engineText(error);
    return QStringLiteral("Erro do banco de dados %1 (%2) em %3:\n%4")
        .arg(m_target.EngineName(), m_target.ToString(), where,
             text.isEmpty() ? QStringLiteral("o banco de dados não respondeu.") : text);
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
    const QString driver = driverOf(m_target.engine);
    auto fail = [this](const QString &reason) -> void {
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados %1:\n%2")
                                 .arg(m_target.Describe(), reason),
                             reason);
    };
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail(QStringLiteral("o driver %1 do Qt não está instalado (pacote %2).").arg(driver, packageOf(m_target.engine)));

    if (QSqlDatabase::contains(m_connectionName)) {
        emit AboutToClose();
        Database().close();
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName) ? Database()
                                                                : QSqlDatabase::addDatabase(driver, m_connectionName);
    QStringList options;
    switch (m_target.engine) {
    case TEngine::SQLite:
        if (!QFileInfo(m_target.database).isFile())
            fail(QStringLiteral("o arquivo não existe."));
        db.setDatabaseName(m_target.database);
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (m_readOnly)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        m_readOnlyNote = m_readOnly ? QStringLiteral("arquivo aberto somente para leitura") : QString();
        break;
    case TEngine::PostgreSQL:
        // No password here: libpq reads PGPASSWORD or ~/.pgpass itself.
        db.setHostName(m_target.host);
        db.setPort(m_target.port);
        db.setDatabaseName(m_target.database);
        db.setUserName(m_target.user);
        options << QStringLiteral("connect_timeout=10");
        if (m_readOnly)
            options << QStringLiteral("options='-c default_transaction_read_only=on'");
        m_readOnlyNote = m_readOnly ? QStringLiteral("transações somente de leitura") : QString();
        break;
    case TEngine::Firebird: {
        db.setHostName(m_target.host);
        db.setPort(m_target.port);
        db.setDatabaseName(m_target.database);
        // Qt's driver sends no password unless given one; it comes from the
        // environment only, as for Firebird's own tools.
        QString user = m_target.user;
        if (user.isEmpty())
            user = qEnvironmentVariable("ISC_USER");
        db.setUserName(user);
        db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
        options << QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
        m_readOnlyNote = QStringLiteral("o driver Firebird do Qt não abre transações somente de leitura");
        break;
    }
    case TEngine::ODBC: {
        // Debian's psqlODBC logs every connection to a file in /tmp unless told not to.
        QString source = m_target.database;
        if (source.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
            && !source.contains(QLatin1String("CommLog"), Qt::CaseInsensitive) && looksLikeOdbcString(source)) {
            if (!source.trimmed().endsWith(QLatin1Char(';')))
                source += QLatin1Char(';');
            source += QStringLiteral("CommLog=0;");
        }
        db.setDatabaseName(source);
        if (m_readOnly)
            options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
        break;
    }
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    const bool opened = db.open();
    // The password is needed only to connect; it does not stay in the object.
    db.setPassword(QString());
    if (!opened) {
        QString reason = engineText(db.lastError());
        if (reason.isEmpty() && m_target.engine == TEngine::Firebird && qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
            reason = QStringLiteral("defina ISC_USER e ISC_PASSWORD no ambiente.");
        if (reason.isEmpty())
            reason = QStringLiteral("o banco de dados não respondeu.");
        db.close();
        fail(reason);
    }

    m_dbms = db.driver()->dbmsType();
    if (m_target.engine == TEngine::ODBC) {
        if (m_dbms == QSqlDriver::UnknownDbms) {
            QSqlQuery probe(db);
            if (probe.exec(QStringLiteral("SELECT sqlite_version()")))
                m_dbms = QSqlDriver::SQLite;
        }
        // Drivers that ignore the ODBC access mode are asked in SQL.
        QString readOnlyStatement;
        if (m_readOnly && m_dbms == QSqlDriver::PostgreSQL) {
            readOnlyStatement = QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
            m_readOnlyNote = QStringLiteral("transações somente de leitura");
        } else if (m_readOnly && m_dbms == QSqlDriver::SQLite) {
            readOnlyStatement = QStringLiteral("PRAGMA query_only = 1");
            m_readOnlyNote = QStringLiteral("consultas somente de leitura");
        } else if (m_readOnly) {
            m_readOnlyNote = QStringLiteral("modo de acesso somente de leitura pedido ao driver ODBC");
        }
        if (!readOnlyStatement.isEmpty()) {
            QSqlQuery q(db);
            if (!q.exec(readOnlyStatement)) {
                const QString reason = engineText(q.lastError());
                q = QSqlQuery();
                db.close();
                fail(reason);
            }
        }
    }
    if (!answers()) {
        QString reason = QStringLiteral("o banco de dados não respondeu.");
        if (m_target.engine == TEngine::SQLite)
            reason = QStringLiteral("o arquivo não é um banco de dados SQLite.");
        db.close();
        fail(reason);
    }
    m_suspect = false;
    ++m_generation;
}

bool TSqlConnection::answers()
{
    QString ping;
    switch (m_dbms) {
    case QSqlDriver::Interbase: ping = QStringLiteral("SELECT 1 FROM RDB$DATABASE"); break;
    case QSqlDriver::Oracle: ping = QStringLiteral("SELECT 1 FROM DUAL"); break;
    case QSqlDriver::SQLite: ping = QStringLiteral("SELECT count(*) FROM sqlite_master"); break;
    default: ping = QStringLiteral("SELECT 1"); break;
    }
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    const bool ok = q.exec(ping) && q.next();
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
