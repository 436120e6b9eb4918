#include <lvr/core/Exceptions.h>
#include <lvr/data/DatabaseTarget.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseTarget)
};
} // namespace

namespace lvr {
bool LooksLikeOdbcString(const QString &text)
{
    static const QRegularExpression keys(QStringLiteral("(^|;)\\s*(DRIVER|DSN|FILEDSN)\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.contains(keys);
}

namespace {
// A key that names a password: PWD, PASSWORD, sslpassword, passfile...
// after the start, a ';' (ODBC), a '?' or '&' (the query of a URL) or a
// blank (libpq's "host=h password=x").
const QRegularExpression &secretKey()
{
    static const QRegularExpression key(
        QStringLiteral("((?:^|[;?&\\s])\\s*(?:[A-Za-z_]*pass[A-Za-z_]*|pwd)\\s*=\\s*)(\\{[^}]*\\}?|[^;&]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return key;
}
} // namespace

namespace {
// Text as a regular expression can read it: a lone surrogate makes every
// match fail, which would let a password through unseen.
QString wellFormed(const QString &text) { return QString::fromUtf8(text.toUtf8()); }
} // namespace

QString WithoutSecrets(const QString &input)
{
    QString text = wellFormed(input);
    text.replace(secretKey(), QStringLiteral("\\1***"));
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return text;
    const qsizetype start = scheme + 3;
    qsizetype hostStart = start;
    // The user part ends at the last '@': a password may hold any character,
    // '/' and '@' included, so no other reading is safe.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at >= start) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
        if (colon >= 0 && colon < at) {
            text = text.left(colon + 1) + QStringLiteral("***") + text.mid(at);
            hostStart = colon + 5;
        } else {
            hostStart = at + 1;
        }
    }
    // host[:port]: what follows the host's ':' is shown only when it is a port.
    static const QRegularExpression end(QStringLiteral("[/?#]"));
    qsizetype hostEnd = text.indexOf(end, hostStart);
    if (hostEnd < 0)
        hostEnd = text.size();
    qsizetype colon = -1;
    if (text.mid(hostStart, 1) == QLatin1String("[")) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), hostStart);
        if (close >= 0 && close < hostEnd && text.mid(close + 1, 1) == QLatin1String(":"))
            colon = close + 1;
    } else {
        colon = text.indexOf(QLatin1Char(':'), hostStart);
        if (colon >= hostEnd)
            colon = -1;
    }
    if (colon >= 0) {
        static const QRegularExpression port(QStringLiteral("^[0-9]{0,5}$"));
        if (!port.match(text.mid(colon + 1, hostEnd - colon - 1)).hasMatch())
            text = text.left(colon + 1) + QStringLiteral("***") + text.mid(hostEnd);
    }
    return text;
}
} // namespace lvr

namespace lvr {
namespace {
// A local file made absolute, without the parts that name nothing ("//",
// "/./"), which would read back as something else ("firebird://" is a URL).
QString absoluteFile(const QString &path)
{
    // ":/x" is a resource to Qt, a file of the current folder to SQLite
    QString file = QFileInfo(path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + path : path).absoluteFilePath();
    static const QRegularExpression slashes(QStringLiteral("/+"));
    static const QRegularExpression dots(QStringLiteral("/\\.(?=/|$)"));
    file.replace(slashes, QStringLiteral("/"));
    file.replace(dots, QString());
    return file.isEmpty() ? QStringLiteral("/") : file;
}

// The value of `key` in an ODBC string ("KEY=value;" or "KEY={va;lue};"),
// null when it has none.
QString odbcAttribute(const QString &text, QLatin1String key)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString name = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && text.at(j) == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), j + 1);
            value = text.mid(j + 1, (close < 0 ? n : close) - j - 1);
            j = close < 0 ? n : close + 1;
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), j);
            j = semicolon < 0 ? n : semicolon + 1;
        } else {
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semicolon < 0 ? n : semicolon) - j).trimmed();
            j = semicolon < 0 ? n : semicolon + 1;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QStringLiteral("") : value;
        i = j;
    }
    return {};
}
} // namespace

TDatabaseTarget WithNativeDriver(const TDatabaseTarget &target)
{
    if (target.engine != TEngine::ODBC || !LooksLikeOdbcString(target.database))
        return target;
    const QString driver = odbcAttribute(target.database, QLatin1String("DRIVER"));
    const QString file = odbcAttribute(target.database, QLatin1String("DATABASE"));
    if (!driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) || file.trimmed().isEmpty())
        return target;
    TDatabaseTarget native;
    native.engine = TEngine::SQLite;
    native.database = absoluteFile(file.trimmed());
    return native;
}
} // namespace lvr

using lvr::LooksLikeOdbcString;
using lvr::WithoutSecrets;

// --- targets ---------------------------------------------------------------

namespace {
[[noreturn]] void badTarget(const QString &reason) { throw EConvertError(reason); }

bool startsWithNoCase(const QString &text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString passwordSource(TEngine engine)
{
    switch (engine) {
    case TEngine::Firebird: return Texts::tr("a variável de ambiente ISC_PASSWORD");
    case TEngine::PostgreSQL: return Texts::tr("a variável de ambiente PGPASSWORD ou o arquivo ~/.pgpass");
    case TEngine::ODBC:
        return Texts::tr("a variável de ambiente do banco (PGPASSWORD, no PostgreSQL) ou a configuração da fonte de dados");
    case TEngine::SQLite: break;
    }
    return Texts::tr("a variável de ambiente do banco (PGPASSWORD ou ISC_PASSWORD)");
}

// A password in the text, in any of the places an address may carry one:
// user:password@ in a URL, a password key in its query or in an ODBC string.
// Refused before anything else is read, so no other message ever shows it.
void refusePassword(const QString &text, TEngine engine)
{
    bool held = text.contains(lvr::secretKey());
    // A text that begins as a URL (any scheme, sqlite:// too) has its user
    // part up to the last '@'.
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (const QRegularExpressionMatch scheme = url.match(text); scheme.hasMatch()) {
        const qsizetype start = scheme.capturedEnd();
        const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
        held = held || (at >= start && text.mid(start, at - start).contains(QLatin1Char(':')));
    }
    if (held)
        badTarget(Texts::tr("A senha não pode ser dada no endereço do banco de dados. Use %1.")
                      .arg(passwordSource(engine)));
}

// A host name, an IPv4 address or (in brackets) an IPv6 address.
bool validHost(const QString &host, bool bracketed)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._~%-]+$"));
    static const QRegularExpression v6(QStringLiteral("^[0-9A-Za-z:.%_-]+$"));
    return (bracketed ? v6 : name).match(host).hasMatch();
}

// user@host:port of a URL, whose password was refused before.
void readAuthority(const QString &authority, TDatabaseTarget &t, const QString &shown)
{
    QString hostPort = authority;
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        t.user = QUrl::fromPercentEncoding(authority.left(at).toUtf8());
        if (t.user.isEmpty())
            badTarget(Texts::tr("Falta o usuário antes de '@' em '%1'.").arg(shown));
        hostPort = authority.mid(at + 1);
    }
    QString portText;
    bool bracketed = false;
    if (hostPort.startsWith(QLatin1Char('['))) { // [::1]:5432
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            badTarget(Texts::tr("Endereço de servidor inválido em '%1'.").arg(shown));
        bracketed = true;
        t.host = hostPort.mid(1, close - 1);
        const QString rest = hostPort.mid(close + 1);
        if (rest.startsWith(QLatin1Char(':')))
            portText = rest.mid(1);
        else if (!rest.isEmpty())
            badTarget(Texts::tr("Endereço de servidor inválido em '%1'.").arg(shown));
    } else {
        const qsizetype colon = hostPort.indexOf(QLatin1Char(':'));
        t.host = colon < 0 ? hostPort : hostPort.left(colon);
        if (colon >= 0)
            portText = hostPort.mid(colon + 1);
    }
    if (t.host.isEmpty())
        badTarget(Texts::tr("Falta o servidor em '%1'.").arg(shown));
    if (!validHost(t.host, bracketed))
        badTarget(Texts::tr("Nome de servidor inválido em '%1'.").arg(shown));
    if (!portText.isEmpty() || hostPort.endsWith(QLatin1Char(':'))) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        t.port = digits.match(portText).hasMatch() ? portText.toInt() : -1;
        if (t.port < 1 || t.port > 65535)
            badTarget(Texts::tr("Porta inválida em '%1'.").arg(shown));
    }
}

// A local file: absolute, so that the file described is the file opened.
QString localFile(const QString &path, TEngine engine, const QString &shown)
{
    if (path.isEmpty())
        badTarget(Texts::tr("Falta o arquivo do banco de dados em '%1'.").arg(shown));
    // Firebird's client reads "name:path" as a server and a path.
    if (engine == TEngine::Firebird && path.contains(QLatin1Char(':')))
        badTarget(Texts::tr("O caminho de um banco Firebird local não pode conter ':' ('%1'); para um servidor, "
                                 "use firebird://servidor/caminho.")
                      .arg(shown));
    const QString file = lvr::absoluteFile(path);
    // "x /." names "x ": a blank at an end would not survive being read again.
    if (file != file.trimmed())
        badTarget(Texts::tr("O nome do arquivo do banco de dados não pode terminar em branco ('%1').").arg(shown));
    return file;
}
} // namespace

TDatabaseTarget TDatabaseTarget::Parse(const QString &input)
{
    const QString text = lvr::wellFormed(input).trimmed();
    const QString shown = WithoutSecrets(text);
    TDatabaseTarget t;
    if (text.isEmpty())
        badTarget(Texts::tr("Nenhum banco de dados informado."));
    // No name of a file, server or source holds one, and a file name with a
    // NUL would name another file than the one described.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            badTarget(Texts::tr("O endereço do banco de dados contém caracteres de controle."));
    const bool pg = startsWithNoCase(text, QLatin1String("postgresql://"))
                    || startsWithNoCase(text, QLatin1String("postgres://"));
    const bool fbUrl = startsWithNoCase(text, QLatin1String("firebird://"));
    // A file named with its engine's prefix is a file, whatever it holds.
    const bool local = !fbUrl && (startsWithNoCase(text, QLatin1String("sqlite:"))
                                  || startsWithNoCase(text, QLatin1String("firebird:")));
    const bool odbc = !local && (startsWithNoCase(text, QLatin1String("odbc:")) || LooksLikeOdbcString(text));
    const bool url = !local && text.contains(QLatin1String("://"));
    // Whatever the form: "sqlite://user:password@host" and "lvr.db?password=" too.
    refusePassword(text, pg ? TEngine::PostgreSQL : fbUrl ? TEngine::Firebird : odbc ? TEngine::ODBC : TEngine::SQLite);
    if (pg || fbUrl) {
        t.engine = pg ? TEngine::PostgreSQL : TEngine::Firebird;
        const QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0)
            badTarget(Texts::tr("Falta o banco de dados em '%1' (%2).")
                          .arg(shown, pg ? Texts::tr("postgresql://usuario@servidor:porta/banco")
                                         : Texts::tr("firebird://usuario@servidor:porta/caminho")));
        readAuthority(rest.left(slash), t, shown);
        const QString path = rest.mid(slash + 1);
        if (pg) {
            if (path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('#')))
                badTarget(Texts::tr("Nome de banco de dados inválido em '%1'.").arg(shown));
            t.database = QUrl::fromPercentEncoding(path.toUtf8());
        } else {
            // firebird://host/lvr is an alias; firebird://host/srv/lvr.fdb a path
            t.database = path.contains(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/'))
                             ? QLatin1Char('/') + path
                             : path;
        }
        if (t.database.isEmpty())
            badTarget(Texts::tr("Falta o banco de dados em '%1'.").arg(shown));
        return t;
    }
    if (startsWithNoCase(text, QLatin1String("odbc:"))) {
        t.engine = TEngine::ODBC;
        t.database = text.mid(5).trimmed();
        if (t.database.isEmpty())
            badTarget(Texts::tr("Falta a fonte de dados ODBC em '%1'.").arg(shown));
        return lvr::WithNativeDriver(t);
    }
    if (odbc) {
        t.engine = TEngine::ODBC;
        t.database = text;
        return lvr::WithNativeDriver(t);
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
    } else if (url) {
        badTarget(Texts::tr("Tipo de banco de dados desconhecido em '%1'. Use um arquivo SQLite, "
                                 "postgresql://, firebird:// ou odbc:.").arg(shown));
    }
    t.database = localFile(path, t.engine, shown);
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

bool TDatabaseTarget::operator==(const TDatabaseTarget &other) const
{
    return engine == other.engine && host == other.host && port == other.port && database == other.database
           && user == other.user;
}

QString TDatabaseTarget::ToString() const
{
    auto authority = [this] {
        QString a = user.isEmpty() ? QString() : QString::fromLatin1(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
        a += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
        if (port > 0)
            a += QLatin1Char(':') + QString::number(port);
        return a;
    };
    // A name that would read as another target keeps its engine's prefix.
    auto readsBack = [this](const QString &text) {
        try {
            return Parse(text) == *this;
        } catch (const Exception &) {
            return false;
        }
    };
    switch (engine) {
    case TEngine::SQLite:
        return readsBack(database) ? database : QStringLiteral("sqlite:") + database;
    case TEngine::PostgreSQL:
        return QStringLiteral("postgresql://") + authority() + QLatin1Char('/')
               + QString::fromLatin1(QUrl::toPercentEncoding(database));
    case TEngine::Firebird:
        if (host.isEmpty())
            return QStringLiteral("firebird:") + database;
        // Parse puts back the '/' of a path of folders (firebird://host/srv/x.fdb).
        if (database.startsWith(QLatin1Char('/')) && !database.startsWith(QLatin1String("//"))
            && database.indexOf(QLatin1Char('/'), 1) > 0)
            return QStringLiteral("firebird://") + authority() + database;
        return QStringLiteral("firebird://") + authority() + QLatin1Char('/') + database;
    case TEngine::ODBC:
        // "odbc:" before a string that begins with "//" would read as a URL.
        if (database.startsWith(QLatin1String("//")) && readsBack(database))
            return database;
        return QStringLiteral("odbc:") + database;
    }
    return {};
}

QString TDatabaseTarget::Describe() const { return EngineName() + QLatin1Char(' ') + WithoutSecrets(ToString()); }
