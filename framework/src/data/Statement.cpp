#include <lvr/data/Statement.h>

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
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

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
        while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
            ++j;
    }
    if (j >= n || s.at(j) != QLatin1Char('$'))
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}
} // namespace

TStatementMarkers ParseStatementMarkers(const QString &statement, TSqlSyntax syntax)
{
    const bool postgres = syntax == TSqlSyntax::PostgreSQL;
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
        if (c.isSpace()) {
            copy(i, j);
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            j = statement.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            comment(i, j, false);
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            j = commentEnd(statement, i, postgres);
            comment(i, j, true);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // a literal or a quoted name
            code(i);
            j = quotedEnd(statement, i, false);
            copy(i, j);
        } else if (isNameStart(c)) {
            // a whole word: RDB$DATABASE holds no dollar quote
            code(i);
            while (j < n && isNamePart(statement.at(j)))
                ++j;
            if (result.firstWord.isEmpty())
                result.firstWord = statement.mid(i, j - i);
            if (postgres && j == i + 1 && (c == QLatin1Char('E') || c == QLatin1Char('e'))
                && at(j) == QLatin1Char('\''))
                j = quotedEnd(statement, j, true);
            copy(i, j);
        } else if (c == QLatin1Char('$') && postgres && !at(i + 1).isDigit() && dollarQuoteEnd(statement, i) >= 0) {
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
            // digits, operators, $1
            code(i);
            if (c.isDigit() || c == QLatin1Char('$')) {
                while (j < n && (statement.at(j).isLetterOrNumber() || statement.at(j) == QLatin1Char('_')))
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

bool SeveralStatements(const QString &statement)
{
    return ParseStatementMarkers(statement, TSqlSyntax::PostgreSQL).secondStatement >= 0
           || ParseStatementMarkers(statement, TSqlSyntax::Standard).secondStatement >= 0;
}

} // namespace lvr
