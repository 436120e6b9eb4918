/*
 * Supplies certificate passwords from one of two sources, chosen by whether a file name was given.
 * With a file, Load must run first to fill the lines that For searches; without one, Load does
 * nothing and For asks on the terminal at each call. When For returns nothing, it leaves the
 * reason for Missing.
 */
#include "SignerPasswords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SignerPasswords)
};
} // namespace

namespace {
// A line typed on the terminal with its echo off; nothing without a terminal.
std::optional<QString> AskTerminal(const QString &prompt)
{
    // The controlling terminal is opened directly, so the question works even with standard input
    // and output redirected.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    termios before{};
    const bool isTerminal = ::tcgetattr(tty, &before) == 0;
    if (!isTerminal) {
        ::close(tty);
        return std::nullopt;
    }
    termios quiet = before;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // With ECHO off the Enter key would leave the cursor on the prompt's line; ECHONL still echoes
    // the line break.
    quiet.c_lflag |= ECHONL;
    const QByteArray text = (prompt + QLatin1Char(' ')).toLocal8Bit();
    (void)!::write(tty, text.constData(), size_t(text.size()));
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
    QByteArray line;
    char c = 0;
    bool ended = false;
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line.append(c);
    }
    ::tcsetattr(tty, TCSAFLUSH, &before);
    ::close(tty);
    if (line.endsWith('\r'))
        line.chop(1);
    const QString password = QString::fromLocal8Bit(line);
    line.fill('\0');
    // Input that ends without a line break and without text means no answer. Enter alone sets
    // `ended` and gives an empty password, which is a valid answer.
    if (!ended && password.isEmpty())
        return std::nullopt;
    return password;
}
} // namespace

SignerPasswords::SignerPasswords(const QString &file) : m_file(file) {}

SignerPasswords::~SignerPasswords()
{
    for (QString &line : m_lines)
        line.fill(QLatin1Char(' '));
}

bool SignerPasswords::Load(QString &error, QString &warning)
{
    if (m_file.isEmpty())
        return true;
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        error = Texts::tr("não foi possível ler o arquivo de senhas %1: %2").arg(QDir::toNativeSeparators(m_file), file.errorString());
        return false;
    }
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        warning = Texts::tr("o arquivo de senhas %1 pode ser lido por outros usuários (chmod 600)").arg(QDir::toNativeSeparators(m_file));
    // Reads at most 1 MiB (1 << 20 bytes); what lies beyond is ignored.
    QByteArray bytes = file.read(1 << 20);
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            m_lines.append(QString::fromUtf8(line));
        line.fill('\0');
    }
    bytes.fill('\0');
    return true;
}

std::optional<QString> SignerPasswords::For(const QString &location, const QString &prompt)
{
    m_missing.clear();
    if (m_file.isEmpty()) {
        std::optional<QString> typed = AskTerminal(prompt);
        if (!typed)
            m_missing = Texts::tr("não há terminal para pedir a senha de %1: dê-a com --senha-arquivo").arg(location);
        return typed;
    }
    // The full location is tried on all lines before the file name. For "/c/ana.pfx", a line
    // "/c/ana.pfx=..." wins even when "ana.pfx=..." stands above it. What follows the first "="
    // after the name is kept whole, further "=" included.
    const QStringList names{location, QFileInfo(location).fileName()};
    for (const QString &name : names)
        for (const QString &line : std::as_const(m_lines))
            if (line.startsWith(name + QLatin1Char('=')))
                return line.mid(name.size() + 1);
    // A lone line that matched neither name is taken whole as the password, so it may itself
    // contain "=".
    if (m_lines.size() == 1)
        return m_lines.first();
    m_missing = Texts::tr("o arquivo de senhas %1 não tem a senha de %2 (uma linha %3=SENHA)")
                    .arg(QDir::toNativeSeparators(m_file), location, QFileInfo(location).fileName());
    return std::nullopt;
}
