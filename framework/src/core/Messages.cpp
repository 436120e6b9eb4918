/*
 * Looks up message texts in a list of "key|text" lines, read from the top on each call, so that of
 * two lines with one key the first wins, and a key with no line comes back as its own text.
 */
#include <lvr/core/Messages.h>

TMessages::TMessages(QObject *owner) : TComponent(owner) {}
TMessages::~TMessages() = default;

void TMessages::SetMessages(const QStringList &lines) { m_lines = lines; }

namespace {
// The text of `line` when its key is `key`, else a null string.
QString textOf(const QString &line, const QString &key)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    // For the key "A1", "A1|Saved" has its bar at 2 and matches; "A10|Saved" has it at 3 and does
    // not.
    if (bar != key.size() || !line.startsWith(key))
        return {};
    return line.mid(bar + 1);
}
} // namespace

QString TMessages::Msg(const QString &key) const
{
    for (const QString &line : m_lines) {
        QString text = textOf(line, key);
        if (!text.isNull())
            return text;
    }
    return key;
}

bool TMessages::HasKey(const QString &key) const
{
    for (const QString &line : m_lines)
        if (!textOf(line, key).isNull())
            return true;
    return false;
}
