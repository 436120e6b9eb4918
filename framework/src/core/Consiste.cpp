/*
 * Tests text for blanks, fits it to a fixed width, and reports an error, optionally leaving the
 * caller by an exception after the message was shown.
 */
#include <lvr/core/Application.h>
#include <lvr/core/Consiste.h>

namespace {
bool isBlank(QChar c) { return c.unicode() <= ' ' || c.isSpace(); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

bool EmptyString(const QString &text)
{
    // An empty text has nothing to reject and so counts as blank.
    for (const QChar c : text)
        if (!isBlank(c))
            return false;
    return true;
}

QString Ajusta(const QString &text, int width)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    const QString trimmed = text.mid(begin, end - begin);
    if (trimmed.isEmpty())
        return QString(width, QLatin1Char(' '));
    if (trimmed.size() > width)
        return text;
    // Digits alone are padded with zeros, other texts with spaces: at width 5, "42" becomes
    // "00042" and "A1" gets three leading spaces.
    const bool digits = std::all_of(trimmed.cbegin(), trimmed.cend(), isAsciiDigit);
    return trimmed.rightJustified(width, digits ? QLatin1Char('0') : QLatin1Char(' '));
}

void MensErro(const QString &text, bool abort)
{
    if (Application)
        Application->Presenter()->ShowMessage(TPresenter::Kind::Error, text);
    if (abort)
        Abort();
}
