#include <lvr/data/Statement.h>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Statement)
};
} // namespace

// --- markers ---------------------------------------------------------------

namespace lvr {

QString TStatementMarkers::Positional() const
{
    QString text = pieces.value(0);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        text += QLatin1Char('?') + pieces.at(i);
    return text;
}

namespace {
// Names as PostgreSQL and SQLite read them: every character beyond ASCII
// (its bytes are >= 0x80) is a letter of a name, a no-break space too, and
// '$' goes on a name as a digit does.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}
bool isNamePart(QChar c) { return isNameStart(c) || isAsciiDigit(c) || c == QLatin1Char('$'); }
// The blanks between words: ASCII's only, the others are letters of names.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

// The end of a quoted text that starts at `i` (its quote): one past the
// closing quote, or the end of the text. A doubled quote stays inside; with
// `backslash`, so does a quote after a backslash (E'...').
qsizetype quotedEnd(const QString &s, qsizetype i, bool backslash)
{
    const QChar quote = s.at(i);
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar c = s.at(j);
        if (backslash && c == QLatin1Char('\\')) {
            j += 2;
        } else if (c == quote) {
            if (j + 1 < n && s.at(j + 1) == quote)
                j += 2;
            else
                return j + 1;
        } else {
            ++j;
        }
    }
    return n;
}

// The end of a block comment starting at `i`; PostgreSQL nests them.
qsizetype commentEnd(const QString &s, qsizetype i, bool nested)
{
    const qsizetype n = s.size();
    int depth = 1;
    qsizetype j = i + 2;
    while (j < n) {
        if (s.at(j) == QLatin1Char('*') && j + 1 < n && s.at(j + 1) == QLatin1Char('/')) {
            j += 2;
            if (--depth == 0)
                return j;
        } else if (nested && s.at(j) == QLatin1Char('/') && j + 1 < n && s.at(j + 1) == QLatin1Char('*')) {
            j += 2;
            ++depth;
        } else {
            ++j;
        }
    }
    return n;
}

// A PostgreSQL dollar quote at `i`: $$...$$ or $tag$...$tag$. Returns its
// end, or -1 when `i` starts none.
qsizetype dollarQuoteEnd(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && isNameStart(s.at(j))) {
        while (j < n && (isNameStart(s.at(j)) || isAsciiDigit(s.at(j))))
            ++j;
    }
    if (j >= n || s.at(j) != QLatin1Char('$'))
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}
} // namespace

namespace {
// How a text is read: as PostgreSQL reads it (nested comments, dollar
// quotes, E'...', a line comment that a carriage return ends too), with
// backslashes escaping in every literal where standard_conforming_strings
// is off; or as SQLite and Firebird read it ([...] and `...` quote names).
struct Reading
{
    bool postgres;
    bool backslashes = false;
};

TStatementMarkers parse(const QString &statement, Reading reading)
{
    const bool postgres = reading.postgres;
    TStatementMarkers result;
    QString piece;
    QString runPiece;
    const qsizetype n = statement.size();
    auto at = [&](qsizetype i) { return i < n ? statement.at(i) : QChar(); };
    qsizetype separator = -1; // a ';' not yet followed by anything but blanks and comments
    auto code = [&](qsizetype i) {
        if (separator >= 0 && result.secondStatement < 0)
            result.secondStatement = i;
    };
    auto copy = [&](qsizetype from, qsizetype to) {
        piece += QStringView(statement).mid(from, to - from);
        runPiece += QStringView(statement).mid(from, to - from);
    };
    auto comment = [&](qsizetype from, qsizetype to, bool block) {
        piece += QStringView(statement).mid(from, to - from);
        if (block && at(from + 2) == QLatin1Char('+'))
            runPiece += QStringView(statement).mid(from, to - from);
        else if (block)
            runPiece += QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement.at(i);
        qsizetype j = i + 1;
        if (isBlank(c)) {
            copy(i, j);
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            j = i + 2;
            while (j < n && statement.at(j) != QLatin1Char('\n') && !(postgres && statement.at(j) == QLatin1Char('\r')))
                ++j;
            comment(i, j, false);
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            j = commentEnd(statement, i, postgres);
            comment(i, j, true);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // a literal or a quoted name
            code(i);
            j = quotedEnd(statement, i, reading.backslashes && c == QLatin1Char('\''));
            copy(i, j);
        } else if (!postgres && (c == QLatin1Char('[') || c == QLatin1Char('`'))) {
            // a name quoted as SQLite also reads it
            code(i);
            if (c == QLatin1Char('`')) {
                j = quotedEnd(statement, i, false);
            } else {
                j = statement.indexOf(QLatin1Char(']'), i + 1);
                j = j < 0 ? n : j + 1;
            }
            copy(i, j);
        } else if (isNameStart(c)) {
            // a whole word: RDB$DATABASE and x$a$ hold no dollar quote
            code(i);
            while (j < n && isNamePart(statement.at(j)))
                ++j;
            result.words.append(statement.mid(i, j - i));
            if (result.firstWord.isEmpty())
                result.firstWord = result.words.constLast();
            if (postgres && j == i + 1 && (c == QLatin1Char('E') || c == QLatin1Char('e'))
                && at(j) == QLatin1Char('\''))
                j = quotedEnd(statement, j, true);
            copy(i, j);
        } else if (c == QLatin1Char('$') && postgres && !isAsciiDigit(at(i + 1)) && dollarQuoteEnd(statement, i) >= 0) {
            code(i);
            j = dollarQuoteEnd(statement, i);
            copy(i, j);
        } else if (c == QLatin1Char(':') && at(i + 1) == QLatin1Char(':')) {
            code(i);
            j = i + 2;
            copy(i, j);
        } else if (c == QLatin1Char(':') && isNameStart(at(i + 1))) {
            code(i);
            j = i + 1;
            while (j < n && isNamePart(statement.at(j)))
                ++j;
            result.pieces.append(piece);
            result.runPieces.append(runPiece);
            result.names.append(statement.mid(i + 1, j - i - 1));
            piece.clear();
            runPiece.clear();
        } else if (c == QLatin1Char(';')) {
            code(i);
            separator = i;
            copy(i, j);
        } else {
            // digits ($1 too), operators: a letter after them begins a name
            code(i);
            if (isAsciiDigit(c) || c == QLatin1Char('$')) {
                while (j < n && isAsciiDigit(statement.at(j)))
                    ++j;
            }
            copy(i, j);
        }
        i = j;
    }
    result.pieces.append(piece);
    result.runPieces.append(runPiece);
    return result;
}
} // namespace

TStatementMarkers ParseStatementMarkers(const QString &statement, TSqlSyntax syntax)
{
    return parse(statement, Reading{syntax == TSqlSyntax::PostgreSQL});
}

bool SeveralStatements(const QString &statement)
{
    for (const Reading reading : {Reading{true}, Reading{true, true}, Reading{false}})
        if (parse(statement, reading).secondStatement >= 0)
            return true;
    return false;
}

QString NotAQuery(const QString &text)
{
    const QString word = ParseStatementMarkers(text).firstWord.toUpper();
    if (word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("VALUES"))
        return {};
    return Texts::tr("só consultas (SELECT) podem ser executadas; o comando começa com '%1'.")
        .arg(word.isEmpty() ? text.trimmed().left(20) : word);
}

} // namespace lvr
