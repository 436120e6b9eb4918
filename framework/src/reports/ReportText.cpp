/*
 * Splits a report text into literal stretches and placeholders in braces, parses each placeholder
 * into a small expression tree, and later fills it with report data in Brazilian Portuguese. The
 * constructor does the splitting and parsing, so a text that exists has valid syntax; the names it
 * uses are compared with the report's own in a separate check. Expanding walks the pieces in order
 * and evaluates each tree against a scope holding data, detail row and page numbers. Errors carry
 * the text's place and the placeholder as it was written. Helpers that spell numbers and dates in
 * words serve the placeholder functions.
 */
#include <lvr/core/Exceptions.h>
#include <lvr/reports/ReportText.h>
#include <lvr/signing/SigningCertificate.h>

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
// Gives the free functions and plain classes here a tr() with the context "ReportText", since none
// of them is a QObject.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportText)
};
} // namespace

namespace lvr {

// The locale is fixed, so month names, decimal commas and upper case do not change with the
// settings of the machine.
QLocale ReportLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

// --- words -----------------------------------------------------------------

namespace {

// The words are feminine (uma, duas, duzentas), to agree with nouns such as "folhas"; a masculine
// count would need other tables.
const char *const units[] = {"zero", "uma", "duas", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char *const teens[] = {"dez", "onze", "doze", "treze", "quatorze", "quinze",
                             "dezesseis", "dezessete", "dezoito", "dezenove"};
// Entries 0 and 1 stay empty because values under 20 take their word from units or teens; they
// keep the index equal to the tens digit.
const char *const tens[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const hundreds[] = {"", "cento", "duzentas", "trezentas", "quatrocentas", "quinhentas",
                                "seiscentas", "setecentas", "oitocentas", "novecentas"};

// 1 to 999.
QString belowThousand(int n)
{
    // Exactly 100 is "cem"; from 101 to 199 the table's "cento" applies, as in "cento e uma".
    if (n == 100)
        return QStringLiteral("cem");
    // Hundreds and the part below 100 are joined with " e ": 234 gives "duzentas" and "trinta e
    // quatro", so "duzentas e trinta e quatro". With 200 the remainder is 0 and a single part is
    // left.
    QStringList parts;
    if (n >= 100)
        parts.append(QString::fromUtf8(hundreds[n / 100]));
    const int r = n % 100;
    if (r >= 20)
        parts.append(QString::fromUtf8(tens[r / 10]) + (r % 10 ? QStringLiteral(" e ") + QString::fromUtf8(units[r % 10]) : QString()));
    else if (r >= 10)
        parts.append(QString::fromUtf8(teens[r - 10]));
    else if (r > 0)
        parts.append(QString::fromUtf8(units[r]));
    return parts.join(QStringLiteral(" e "));
}

} // namespace

// Spells a number as thousands followed by the rest, each part through belowThousand, which is why
// the range stops at 999999. Outside it EConvertError is thrown, which the evaluator turns into an
// error naming the placeholder.
QString NumberInWords(qint64 number)
{
    if (number < 0 || number > 999999)
        throw EConvertError(Texts::tr("%1 está fora do intervalo de 0 a 999.999 para ser escrito por extenso").arg(number));
    // belowThousand gives an empty text for 0, so zero is answered here.
    if (number == 0)
        return QString::fromUtf8(units[0]);
    // 1234 splits into 1 and 234 and gives "mil duzentas e trinta e quatro"; 2100 splits into 2
    // and 100 and gives "duas mil e cem".
    const int thousands = int(number / 1000);
    const int rest = int(number % 1000);
    QString text;
    // One thousand is plain "mil", with no "uma" before it.
    if (thousands)
        text = thousands == 1 ? QStringLiteral("mil") : belowThousand(thousands) + QStringLiteral(" mil");
    if (rest) {
        // "mil e cem", "mil e uma", but "mil duzentas e trinta e quatro"
        if (thousands)
            text += rest < 100 || rest % 100 == 0 ? QStringLiteral(" e ") : QStringLiteral(" ");
        text += belowThousand(rest);
    }
    return text;
}

QString DateInWords(const QDate &date)
{
    // An invalid date gives an empty text, not an error.
    if (!date.isValid())
        return {};
    // The first day of the month is written as an ordinal: "1º de março de 2024", but "2 de março
    // de 2024".
    const QString day = date.day() == 1 ? QStringLiteral("1º") : QString::number(date.day());
    return QStringLiteral("%1 de %2 de %3").arg(day, ReportLocale().monthName(date.month(), QLocale::LongFormat))
        .arg(date.year());
}

// --- compiled placeholders -------------------------------------------------

namespace {

enum class Function { Folhas, Numero, Extenso, DataExtenso, Pagina, Paginas, Maiusculas, Plural, Assinatura };

struct FunctionInfo
{
    const char *name;
    Function function;
    // The exact number of arguments. The parser enforces it, and the evaluator relies on that when
    // it indexes args without checking the size.
    int arity;
};
// The parser compares these names exactly, so "Folhas(" is an unknown function, while parameter
// and query names are matched without regard to case. A new entry also needs a case in
// Evaluator::call.
const FunctionInfo functions[] = {
    {"folhas", Function::Folhas, 2},         {"numero", Function::Numero, 1},
    {"extenso", Function::Extenso, 1},       {"data_extenso", Function::DataExtenso, 1},
    {"pagina", Function::Pagina, 0},         {"paginas", Function::Paginas, 0},
    {"maiusculas", Function::Maiusculas, 1}, {"plural", Function::Plural, 3},
    {"assinatura", Function::Assinatura, 2},
};

// A node of the parsed placeholder; `kind` tells which of the other fields mean anything. Calls
// own their arguments by value, so copying a node copies the whole tree below it.
struct Expr
{
    enum class Kind { Literal, Parameter, Column, Call } kind = Kind::Literal;
    // Holds a string for quoted text or a 64-bit integer for digits.
    QVariant literal;
    QString name;   // parameter, query or function
    QString column; // of the query
    // Counted from the character after the '{', so one must be added to the piece's own place to
    // get a position in the source. Stays -1 for literals.
    qsizetype at = -1; // where the name is written in the placeholder
    Function function = Function::Pagina;
    std::vector<Expr> args;
};

} // namespace

// A stretch of the text: either a literal, with its doubled braces already reduced to one, or a
// placeholder with its expression and optional format.
struct ReportText::Piece
{
    QString literal; // when not a placeholder
    bool placeholder = false;
    QString source; // the placeholder as written, for messages
    qsizetype at = -1; // where it opens in the text
    Expr expr;
    // Tells a placeholder with a format from one without; an empty format is refused when parsing.
    bool formatted = false;
    QString format;
};

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// '$' may stand inside a name but not open it. Digits are likewise refused at the start, where
// they mean a number.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Reads the expression of one placeholder (without its braces).
class Parser
{
public:
    // The three arguments are kept as references, so they must outlive the parser.
    Parser(const QString &text, const ReportLocation &where, const QString &source)
        : m_text(text), m_where(where), m_source(source)
    {
    }

    [[noreturn]] void fail(const QString &reason) const
    {
        throw EReportDefinitionError(m_where, QStringLiteral("%1: %2").arg(m_source, reason));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end this gives a null character, which matches none of the characters tested for, so
    // callers need no bounds check before comparing.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    qsizetype pos() const { return m_pos; }
    void advance() { ++m_pos; }

    // Reads as far as name characters go and may return an empty text; callers check the first
    // character beforehand.
    QString name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // Reads one expression by recursive descent and stops right after it. What follows is the
    // caller's to judge: a comma or ')' within a call, a ':' or the end at the top level.
    Expr expression(int depth = 0)
    {
        // Bounds the recursion, so that a text with endless nested calls ends in an error and not
        // in an exhausted stack.
        if (depth > 32)
            fail(Texts::tr("chamadas aninhadas demais"));
        skipSpaces();
        Expr e;
        const QChar c = peek();
        if (c == QLatin1Char('\'')) {
            advance();
            QString value;
            for (;;) {
                if (atEnd())
                    fail(Texts::tr("texto entre aspas sem a aspa final"));
                const QChar q = peek();
                advance();
                // A doubled quote inside quoted text stands for one quote: 'd''água' reads as
                // d'água. A quote followed by anything else closes the text.
                if (q == QLatin1Char('\'')) {
                    if (peek() != QLatin1Char('\''))
                        break;
                    advance();
                }
                value += q;
            }
            e.literal = value;
        } else if (c.isDigit()) {
            // Read with name() so that "12abc" is taken whole and reported as one bad number.
            // Signs and decimals are not part of a number: in {1.5} the ".5" is left over and
            // refused.
            const QString digits = name();
            bool ok = false;
            const qlonglong value = digits.toLongLong(&ok);
            if (!ok || !std::all_of(digits.begin(), digits.end(), [](QChar d) { return d.isDigit(); }))
                fail(Texts::tr("número inválido '%1'").arg(digits));
            e.literal = value;
        } else if (isNameStart(c)) {
            e.at = m_pos;
            const QString first = name();
            skipSpaces();
            // Only the next character after the name tells what it is: '(' makes a call, '.' a
            // column, and anything else a parameter. Spaces are allowed before either sign.
            if (peek() == QLatin1Char('(')) {
                advance();
                const auto *info = std::find_if(std::begin(functions), std::end(functions),
                                                [&](const FunctionInfo &f) { return first == QLatin1String(f.name); });
                if (info == std::end(functions))
                    fail(Texts::tr("função desconhecida '%1'").arg(first));
                e.kind = Expr::Kind::Call;
                e.name = first;
                e.function = info->function;
                skipSpaces();
                if (peek() != QLatin1Char(')')) {
                    for (;;) {
                        // After a comma another expression must follow, so "f(a,)" fails on the
                        // ')'.
                        e.args.push_back(expression(depth + 1));
                        skipSpaces();
                        if (peek() == QLatin1Char(',')) {
                            advance();
                            continue;
                        }
                        break;
                    }
                }
                if (peek() != QLatin1Char(')'))
                    fail(Texts::tr("falta ')' na chamada de %1").arg(first));
                advance();
                if (int(e.args.size()) != info->arity)
                    fail(Texts::tr("%1 recebe %2 argumento(s), não %3").arg(first).arg(info->arity).arg(e.args.size()));
            } else if (peek() == QLatin1Char('.')) {
                // No spaces are skipped after the dot; the column name must follow it directly.
                advance();
                if (!isNameStart(peek()))
                    fail(Texts::tr("falta o nome da coluna depois de '%1.'").arg(first));
                e.kind = Expr::Kind::Column;
                e.name = first;
                e.column = name();
            } else {
                // Whether such a parameter exists is not known here; check() or the evaluation
                // finds out.
                e.kind = Expr::Kind::Parameter;
                e.name = first;
            }
        } else if (atEnd()) {
            fail(Texts::tr("marcador vazio"));
        } else {
            fail(Texts::tr("'%1' inesperado").arg(c));
        }
        return e;
    }

private:
    const QString &m_text;
    const ReportLocation &m_where;
    const QString &m_source;
    qsizetype m_pos = 0;
};

// The end of the placeholder that opens at `open`: the first '}' outside
// quotes, -1 when there is none.
qsizetype placeholderEnd(const QString &text, qsizetype open)
{
    // A doubled quote flips this twice and leaves it as it was, which agrees with how the parser
    // reads quoted text. So the '}' in {maiusculas('a}b')} does not end the placeholder.
    bool quoted = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (c == QLatin1Char('}') && !quoted)
            return i;
    }
    return -1;
}

} // namespace

// Splits the source in one pass: "De {a}." becomes the literal "De ", the placeholder a and the
// literal ".". Any syntax error throws, so no half-read text is left behind.
ReportText::ReportText(const QString &source, const ReportLocation &where) : m_where(where)
{
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            Piece p;
            p.literal = literal;
            m_pieces.push_back(std::move(p));
            literal.clear();
        }
    };
    qsizetype i = 0;
    while (i < source.size()) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        // Doubled braces are tested before single ones; otherwise "{{" would open a placeholder.
        if (c == QLatin1Char('{') && next == QLatin1Char('{')) {
            literal += c;
            i += 2;
        } else if (c == QLatin1Char('}') && next == QLatin1Char('}')) {
            literal += c;
            i += 2;
        } else if (c == QLatin1Char('}')) {
            throw EReportDefinitionError(where, Texts::tr("'}' sem '{' (escreva }} para uma chave)"));
        } else if (c == QLatin1Char('{')) {
            const qsizetype end = placeholderEnd(source, i);
            if (end < 0)
                throw EReportDefinitionError(where, Texts::tr("'%1': '{' sem '}' (escreva {{ para uma chave)")
                                                        .arg(source.mid(i, 40)));
            Piece p;
            p.placeholder = true;
            p.at = i;
            p.source = source.mid(i, end - i + 1);
            const QString inner = source.mid(i + 1, end - i - 1);
            Parser parser(inner, where, p.source);
            p.expr = parser.expression();
            parser.skipSpaces();
            // Everything after the first ':' behind the expression is the format, further colons
            // and spaces included: {hora:HH:mm} has the format "HH:mm".
            if (parser.peek() == QLatin1Char(':')) {
                if (p.expr.kind != Expr::Kind::Parameter && p.expr.kind != Expr::Kind::Column)
                    parser.fail(Texts::tr("um formato só se aplica a um parâmetro ou a uma coluna"));
                p.formatted = true;
                p.format = inner.mid(parser.pos() + 1);
                if (p.format.trimmed().isEmpty())
                    parser.fail(Texts::tr("formato vazio"));
            } else if (!parser.atEnd()) {
                parser.fail(Texts::tr("'%1' inesperado").arg(inner.mid(parser.pos())));
            }
            // The literal gathered so far must be stored before the placeholder, or the pieces
            // would change order.
            flush();
            m_pieces.push_back(std::move(p));
            i = end + 1;
        } else {
            literal += c;
            ++i;
        }
    }
    flush();
}

// Defaulted here and not in the class because copying, moving and destroying the pieces needs the
// complete type Piece, which is defined above.
ReportText::ReportText(const ReportText &other) = default;
ReportText &ReportText::operator=(const ReportText &other) = default;
ReportText::ReportText(ReportText &&) noexcept = default;
ReportText &ReportText::operator=(ReportText &&) noexcept = default;
ReportText::~ReportText() = default;

namespace {
// Collects the places in the source where a column names the query, also inside nested call
// arguments. Case is ignored, as it is when the query is looked up. Quoted text and parameters
// with the same name are left alone.
void queryNames(const Expr &e, const QString &query, qsizetype offset, QList<qsizetype> &places)
{
    if (e.kind == Expr::Kind::Column && e.name.compare(query, Qt::CaseInsensitive) == 0)
        places.append(offset + e.at);
    for (const Expr &arg : e.args)
        queryNames(arg, query, offset, places);
}
} // namespace

// Renames a query by parsing the text and replacing just the names found by position, so the rest
// of the source, spacing and doubled braces included, stays as written.
QString ReportText::renamedQuery(const QString &source, const QString &from, const QString &to)
{
    QList<qsizetype> places;
    try {
        const ReportText text(source, {});
        for (const Piece &p : text.m_pieces)
            if (p.placeholder)
                queryNames(p.expr, from, p.at + 1, places); // the name's place after the '{'
    } catch (const EReportDefinitionError &) {
        return source; // a text that cannot be read is the user's to mend
    }
    QString renamed = source;
    // Replaced from the last to the first, since a name of another length shifts all that follows
    // it. In "{q.a} {q.b}" the places are 1 and 7; 7 goes first and 1 stays valid.
    std::sort(places.begin(), places.end(), std::greater<>());
    for (qsizetype at : places)
        renamed.replace(at, from.size(), to);
    return renamed;
}

// Moves a position inside a placeholder to just after its '}'. In "ab{n}c" positions 3 and 4
// become 5, while 2, before the '{', and 5 stay. In a text that cannot be parsed the position is
// returned unchanged.
qsizetype ReportText::outsidePlaceholders(const QString &source, qsizetype position)
{
    try {
        const ReportText text(source, {});
        for (const Piece &p : text.m_pieces)
            if (p.placeholder && position > p.at && position < p.at + p.source.size())
                return p.at + p.source.size();
    } catch (const EReportDefinitionError &) {
    }
    return position;
}

bool ReportText::isConstant() const
{
    // An empty text has no pieces and counts as constant too.
    return std::none_of(m_pieces.begin(), m_pieces.end(), [](const Piece &p) { return p.placeholder; });
}

namespace {

// Throws at the first unknown parameter or query, going down into call arguments. Function names
// and argument counts were settled by the parser; column names are looked up in the table during
// evaluation.
void checkExpr(const Expr &e, const QStringList &parameters, const QStringList &queries, const ReportLocation &where,
               const QString &source)
{
    if (e.kind == Expr::Kind::Parameter && !parameters.contains(e.name, Qt::CaseInsensitive))
        throw EReportDefinitionError(where, Texts::tr("%1: '%2' não é parâmetro do relatório nem função").arg(source, e.name));
    if (e.kind == Expr::Kind::Column && !queries.contains(e.name, Qt::CaseInsensitive))
        throw EReportDefinitionError(where, Texts::tr("%1: não há consulta '%2'").arg(source, e.name));
    for (const Expr &arg : e.args)
        checkExpr(arg, parameters, queries, where, source);
}

} // namespace

void ReportText::check(const QStringList &parameters, const QStringList &queries) const
{
    for (const Piece &p : m_pieces)
        if (p.placeholder)
            checkExpr(p.expr, parameters, queries, m_where, p.source);
}

// --- filling ---------------------------------------------------------------

namespace {

bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isBlank(const QVariant &v)
{
    // A string of nothing but spaces counts as blank, like a null value.
    return !v.isValid() || v.isNull() || (v.metaType() == QMetaType::fromType<QString>() && v.toString().trimmed().isEmpty());
}

QString toText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        // The time of day is dropped here; a placeholder shows it by means of a format.
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale = ReportLocale();
        // Numbers take a decimal comma but no thousands point: 1234.5 gives "1234,5".
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return v.toString();
    }
}

// A date, or a date and time, from a date value or the ISO text SQLite keeps.
std::optional<QDateTime> toDateTime(const QVariant &v, bool *hasTime = nullptr)
{
    if (hasTime)
        *hasTime = false;
    if (v.metaType() == QMetaType::fromType<QDateTime>()) {
        if (hasTime)
            *hasTime = true;
        return v.toDateTime();
    }
    if (v.metaType() == QMetaType::fromType<QDate>())
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) {
            if (hasTime)
                *hasTime = true;
            return dt;
        }
        QDate d = QDate::fromString(s, Qt::ISODate);
        // Tried after the ISO forms: "05/03/2024" is the 5th of March.
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return std::nullopt;
}

// Evaluates the expression of one placeholder against a scope. It keeps references only, so scope,
// place and source must outlive it; expand() makes one for each placeholder.
class Evaluator
{
public:
    Evaluator(const ReportScope &scope, const ReportLocation &where, const QString &source)
        : m_scope(scope), m_where(where), m_source(source)
    {
    }

    [[noreturn]] void fail(const QString &reason) const
    {
        throw EReportDefinitionError(m_where, QStringLiteral("%1: %2").arg(m_source, reason));
    }

    QVariant value(const Expr &e) const
    {
        switch (e.kind) {
        case Expr::Kind::Literal:
            return e.literal;
        case Expr::Kind::Parameter:
            // Checked again here, since nothing forces check() to be called before expand().
            if (!m_scope.data || !m_scope.data->hasParameter(e.name))
                fail(Texts::tr("'%1' não é parâmetro do relatório nem função").arg(e.name));
            return m_scope.data->parameter(e.name);
        case Expr::Kind::Column:
            return column(e);
        case Expr::Kind::Call:
            return call(e);
        }
        return {};
    }

private:
    // The stamp of the signer of `role` in the block whose CPF is `cpf`: the
    // signer's own block, or, when the signer is not among the rows of the
    // block's query, the first block with no one's CPF in it (the one left
    // blank to sign by hand); an empty text when the report is unsigned. A
    // signer who is not on file where every block names someone else is
    // refused: the stamp would stand over another person's name.
    QString stamp(const QString &role, const Expr &where, const QVariant &cpf) const
    {
        if (!m_scope.data)
            return {};
        const ReportStamp signer = m_scope.data->stamp(role);
        if (signer.text.isEmpty())
            return {};
        // Punctuation is dropped before comparing, so a formatted CPF and a bare one match. The
        // signer's CPF is compared as it is and must hold digits alone.
        const auto digits = [](const QVariant &v) {
            QString d;
            for (const QChar c : toText(v))
                if (c.isDigit())
                    d += c;
            return d;
        };
        // The test for an empty signer CPF keeps a blank block from matching a signer without one.
        if (!signer.cpf.isEmpty() && digits(cpf) == signer.cpf)
            return signer.text;
        // A CPF that is not a column has no other rows to look through: the stamp goes there only
        // when it is blank.
        if (where.kind != Expr::Kind::Column)
            return digits(cpf).isEmpty() ? signer.text : QString();
        const ReportData::Table *table = m_scope.data->table(where.name);
        const int c = table ? table->columnIndex(where.column) : -1;
        if (c < 0)
            return digits(cpf).isEmpty() ? signer.text : QString();
        // All rows are scanned, because the signer may own a later block. With CPFs "111", "" and
        // "" and the signer "222", row 1 alone is stamped; the signer "111" gets row 0 and the
        // blank rows stay empty.
        qsizetype firstBlank = -1;
        for (qsizetype r = 0; r < table->rows.size(); ++r) {
            const QString d = digits(table->rows.at(r).value(c));
            if (!signer.cpf.isEmpty() && d == signer.cpf)
                return {}; // the signer's own block is another one
            if (d.isEmpty() && firstBlank < 0)
                firstBlank = r;
        }
        const bool current = m_scope.detailRow >= 0 && m_scope.detailQuery.compare(where.name, Qt::CaseInsensitive) == 0;
        const qsizetype row = current ? m_scope.detailRow : 0;
        // Raised for row 0 only; the later rows of the same query get an empty text.
        if (firstBlank < 0 && row == 0) {
            const QString masked = MaskedCpf(signer.cpf);
            throw Exception(Texts::tr("O certificado é de %1%2, que não está no cadastro como %3 desta empresa: o termo não foi "
                                           "assinado. Use o certificado de quem o termo nomeia, ou cadastre o signatário.")
                                .arg(signer.name, masked.isEmpty() ? QString() : Texts::tr(" (CPF %1)").arg(masked), role));
        }
        return row == firstBlank ? signer.text : QString();
    }

    QVariant column(const Expr &e) const
    {
        const ReportData::Table *table = m_scope.data ? m_scope.data->table(e.name) : nullptr;
        if (!table)
            fail(Texts::tr("não há consulta '%1'").arg(e.name));
        const int c = table->columnIndex(e.column);
        if (c < 0)
            fail(Texts::tr("a consulta '%1' não tem a coluna '%2'").arg(e.name, e.column));
        // While the detail band runs over this query its current row is used; a column of another
        // query is read from that query's first row.
        const bool current = m_scope.detailRow >= 0 && m_scope.detailQuery.compare(e.name, Qt::CaseInsensitive) == 0;
        const qsizetype row = current ? m_scope.detailRow : 0;
        // A query without rows gives a null value, which prints as nothing, whereas a wrong query
        // or column name is an error.
        if (row >= table->rows.size())
            return {};
        return table->rows.at(row).value(c);
    }

    // A count from a digit text ("00251") or an integer; nullopt when blank.
    std::optional<qint64> count(const QVariant &v) const
    {
        if (isBlank(v))
            return std::nullopt;
        if (isInteger(v)) {
            if (v.toLongLong() < 0)
                fail(Texts::tr("%1 é negativo").arg(v.toLongLong()));
            return v.toLongLong();
        }
        const QString s = toText(v).trimmed();
        // At most 18 digits, since a 64-bit integer holds any such number and the conversion
        // cannot overflow. "00251" gives 251; a fraction such as "3,5" is refused.
        if (s.size() > 18 || !std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            fail(Texts::tr("'%1' não é um número de folha").arg(s));
        return s.toLongLong();
    }

    QVariant call(const Expr &e) const
    {
        // Arguments are evaluated before the function is chosen, so an error in either word of a
        // plural shows up whatever the count is.
        std::vector<QVariant> args;
        args.reserve(e.args.size());
        for (const Expr &arg : e.args)
            args.push_back(value(arg));
        switch (e.function) {
        case Function::Pagina:
            return m_scope.page;
        case Function::Paginas:
            return m_scope.pageCount;
        case Function::Folhas: {
            // Both ends count: sheets 251 to 300 are 50. If either is blank the result is null,
            // which an outer extenso or plural passes on as nothing.
            const auto first = count(args[0]);
            const auto last = count(args[1]);
            if (!first || !last)
                return {};
            if (*last < *first)
                fail(Texts::tr("a folha final %1 vem antes da inicial %2").arg(*last).arg(*first));
            // both are at least 0: only the count of every number overflows
            if (*last - *first == std::numeric_limits<qint64>::max())
                fail(Texts::tr("folhas demais de %1 a %2").arg(*first).arg(*last));
            return *last - *first + 1;
        }
        case Function::Numero: {
            const auto n = count(args[0]);
            return n ? QVariant(*n) : QVariant();
        }
        case Function::Extenso: {
            const auto n = count(args[0]);
            if (!n)
                return {};
            // The range error knows nothing of the report, so it is raised again with the text's
            // place and the placeholder.
            try {
                return NumberInWords(*n);
            } catch (const EConvertError &error) {
                fail(error.Message());
            }
        }
        case Function::DataExtenso: {
            if (isBlank(args[0]))
                return {};
            const auto dt = toDateTime(args[0]);
            if (!dt)
                fail(Texts::tr("'%1' não é uma data").arg(toText(args[0])));
            return DateInWords(dt->date());
        }
        case Function::Maiusculas:
            return ReportLocale().toUpper(toText(args[0]));
        case Function::Plural: {
            // the word that agrees with a count: "1 folha", "2 folhas", "0 folhas"
            const auto n = count(args[0]);
            if (!n)
                return {};
            return toText(*n == 1 ? args[1] : args[2]);
        }
        case Function::Assinatura:
            // The second argument goes in twice: its value for the current block, and its
            // expression so that stamp() can look through the column's other rows.
            return stamp(toText(args[0]).trimmed(), e.args[1], args[1]);
        }
        return {};
    }

    const ReportScope &m_scope;
    const ReportLocation &m_where;
    const QString &m_source;
};

} // namespace

// Joins literals and evaluated placeholders in order. A null value adds nothing, and the first
// error aborts the whole text.
QString ReportText::expand(const ReportScope &scope) const
{
    QString text;
    for (const Piece &p : m_pieces) {
        if (!p.placeholder) {
            text += p.literal;
            continue;
        }
        const Evaluator evaluator(scope, m_where, p.source);
        const QVariant v = evaluator.value(p.expr);
        if (!p.formatted) {
            text += toText(v);
            continue;
        }
        // A blank value with a format prints nothing; without this step it would be refused as not
        // being a date.
        if (isBlank(v))
            continue;
        bool hasTime = false;
        // Formats are for dates: a number, or a string that reads as no date, ends in the error
        // below.
        const auto dt = toDateTime(v, &hasTime);
        if (!dt)
            evaluator.fail(Texts::tr("'%1' não é uma data").arg(toText(v)));
        text += hasTime ? ReportLocale().toString(*dt, p.format) : ReportLocale().toString(dt->date(), p.format);
    }
    return text;
}

} // namespace lvr
