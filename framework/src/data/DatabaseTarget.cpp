#include <lvr/core/Exceptions.h>
#include <lvr/data/DatabaseTarget.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace lvr {
bool LooksLikeOdbcString(const QString &text)
{
    static const QRegularExpression keys(QStringLiteral("(^|;)\\s*(DRIVER|DSN|FILEDSN)\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.contains(keys);
}
} // namespace lvr

using lvr::LooksLikeOdbcString;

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
    if (LooksLikeOdbcString(text)) {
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
    case TEngine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case TEngine::Firebird: return QStringLiteral("Firebird");
    case TEngine::ODBC: return QStringLiteral("ODBC");
    case TEngine::SQLite: break;
    }
    return QStringLiteral("SQLite");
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

