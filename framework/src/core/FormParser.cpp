/*
 * Reads the text form of a form definition into a tree of objects, properties and values.
 * parseFile looks in its cache, and on a miss reads the file and has parseText run a Parser over
 * it. The parser descends recursively with one position and one line counter shared by its
 * methods, looking at the next character or word to choose what to read. The first error ends the
 * parse with an EFormDefinitionError carrying the file and line, so no partial tree is returned.
 */
#include <lvr/core/Exceptions.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include "core/FormParser_p.h"

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FormParser)
};
} // namespace

namespace lvr {
namespace {

// --- parser ----------------------------------------------------------------

class Parser
{
public:
    // The text is held by reference and must outlive the parser; parseText uses the parser within
    // one expression, which satisfies this.
    Parser(const QString &text, const QString &file) : m_text(text), m_file(file) {}

    DfmObject ParseRoot()
    {
        skipSpace();
        DfmObject root = parseObject();
        skipSpace();
        // One root object makes up the whole file; only blanks and comments may follow its end.
        if (m_pos < m_text.size())
            fail(Texts::tr("texto depois do 'end' final"));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &reason) const { throw EFormDefinitionError(m_file, m_line, reason); }

    // Objects and values nest by recursion: a bound keeps a hostile or broken
    // definition from exhausting the stack. Real forms nest a dozen levels.
    static constexpr int maxDepth = 200;
    // Counts one level for as long as it lives, on return and on exceptions alike. Objects and
    // values share the count: level 200 is accepted and level 201 fails.
    class Nesting
    {
    public:
        explicit Nesting(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > maxDepth)
                m_parser.fail(Texts::tr("aninhamento profundo demais (mais de %1 níveis)").arg(maxDepth));
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    // Past the end it gives a null character, which matches no token, so callers can look ahead
    // without checking the length.
    QChar peek(int ahead = 0) const
    {
        const qsizetype i = m_pos + ahead;
        return i < m_text.size() ? m_text.at(i) : QChar();
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('\n')) {
                ++m_line;
                ++m_pos;
            } else if (c.isSpace()) {
                ++m_pos;
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                // Stops at the newline without taking it, so the loop's next round counts the
                // line.
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // A name, dotted parts joined (Font.Style, qryA.Query).
    QByteArray identifier()
    {
        skipSpace();
        if (!isIdentStart(peek()))
            fail(Texts::tr("nome esperado"));
        const qsizetype start = m_pos;
        while (true) {
            while (isIdentPart(peek()))
                ++m_pos;
            // A dot is taken only when another name starts right after it: "Font.Style" is one
            // name, while in "Font.1" the name ends before the dot.
            if (peek() == QLatin1Char('.') && isIdentStart(peek(1)))
                ++m_pos;
            else
                break;
        }
        return m_text.mid(start, m_pos - start).toLatin1();
    }

    void expect(QChar c)
    {
        skipSpace();
        if (peek() != c)
            fail(Texts::tr("'%1' esperado").arg(c));
        ++m_pos;
    }

    // Tests for a whole word in any case: "END" matches "end", but "EndDate" does not. Blanks
    // before the word are skipped, but the word itself is not consumed; callers step over it by
    // its length.
    bool atKeyword(const char *word)
    {
        skipSpace();
        const auto len = qsizetype(qstrlen(word));
        if (m_text.mid(m_pos, len).compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        return !isIdentPart(peek(len));
    }

    DfmObject parseObject()
    {
        const Nesting nesting(*this);
        DfmObject obj;
        // The callers have already skipped the blanks, so this is the line of the object's opening
        // word.
        obj.line = m_line;
        obj.kind = identifier().toLower();
        if (obj.kind != "object" && obj.kind != "inherited" && obj.kind != "inline")
            fail(Texts::tr("'object' ou 'inherited' esperado"));
        obj.name = identifier();
        expect(QLatin1Char(':'));
        obj.className = identifier();
        while (true) {
            skipSpace();
            // Tested before the keywords, so that a missing end is reported with the name of the
            // object it belongs to.
            if (m_pos >= m_text.size())
                fail(Texts::tr("'end' de '%1' esperado").arg(QString::fromLatin1(obj.name)));
            if (atKeyword("end")) {
                m_pos += 3;
                return obj;
            }
            // Children are told from properties by these words alone, so the two may be mixed;
            // each list keeps the order of the file.
            if (atKeyword("object") || atKeyword("inherited") || atKeyword("inline")) {
                obj.children.append(parseObject());
                continue;
            }
            TDefinitionProperty prop;
            prop.line = m_line;
            prop.name = identifier();
            expect(QLatin1Char('='));
            prop.value = parseValue();
            obj.properties.append(std::move(prop));
        }
    }

    TDefinitionValue parseValue()
    {
        const Nesting nesting(*this);
        skipSpace();
        TDefinitionValue v;
        v.line = m_line;
        const QChar c = peek();
        // The first character settles the kind of value, with no need to go back and try another.
        if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            v.kind = TDefinitionValue::Kind::String;
            v.text = parseString();
        } else if (c == QLatin1Char('[')) {
            v.kind = TDefinitionValue::Kind::Set;
            ++m_pos;
            skipSpace();
            // An empty set is allowed. After a comma another name must follow, so "[a,]" fails.
            if (peek() != QLatin1Char(']')) {
                while (true) {
                    v.set.append(QString::fromLatin1(identifier()));
                    skipSpace();
                    if (peek() == QLatin1Char(',')) {
                        ++m_pos;
                        continue;
                    }
                    break;
                }
            }
            expect(QLatin1Char(']'));
        } else if (c == QLatin1Char('(')) {
            v.kind = TDefinitionValue::Kind::List;
            ++m_pos;
            // Values are separated by blanks alone: (1 2) has two. They may be of any kind, lists
            // included, as each is read by parseValue.
            while (true) {
                skipSpace();
                if (peek() == QLatin1Char(')')) {
                    ++m_pos;
                    break;
                }
                if (m_pos >= m_text.size())
                    fail(Texts::tr("')' esperado"));
                v.list.append(parseValue());
            }
        } else if (c == QLatin1Char('<')) {
            v.kind = TDefinitionValue::Kind::Collection;
            ++m_pos;
            while (true) {
                skipSpace();
                if (peek() == QLatin1Char('>')) {
                    ++m_pos;
                    break;
                }
                if (!atKeyword("item"))
                    fail(Texts::tr("'item' ou '>' esperado"));
                TDefinitionValue::Item item;
                item.line = m_line;
                m_pos += 4;
                // An item holds properties only, up to its own end. At the end of the text
                // atKeyword stays false, so the check inside is what stops the loop.
                while (!atKeyword("end")) {
                    if (m_pos >= m_text.size())
                        fail(Texts::tr("'end' do item esperado"));
                    TDefinitionProperty prop;
                    prop.line = m_line;
                    prop.name = identifier();
                    expect(QLatin1Char('='));
                    prop.value = parseValue();
                    item.properties.append(std::move(prop));
                }
                m_pos += 3;
                v.items.append(std::move(item));
            }
        } else if (c == QLatin1Char('{')) {
            v.kind = TDefinitionValue::Kind::Binary;
            ++m_pos;
            // Keeps the characters without their blanks, neither decoded nor checked. Newlines are
            // counted here because skipSpace is not used, and later errors would otherwise name
            // the wrong line.
            while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('}')) {
                const QChar h = m_text.at(m_pos++);
                if (h == QLatin1Char('\n'))
                    ++m_line;
                else if (!h.isSpace())
                    v.text.append(h);
            }
            expect(QLatin1Char('}'));
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('$')) {
            parseNumber(v);
        } else if (isIdentStart(c)) {
            // Words such as True or alTop arrive here as plain identifiers; their meaning is left
            // to whoever reads the value.
            v.kind = TDefinitionValue::Kind::Identifier;
            v.text = QString::fromLatin1(identifier());
        } else {
            fail(Texts::tr("valor esperado"));
        }
        return v;
    }

    void parseNumber(TDefinitionValue &v)
    {
        const qsizetype start = m_pos;
        bool negative = false;
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            negative = peek() == QLatin1Char('-');
            ++m_pos;
        }
        bool ok = false;
        if (peek() == QLatin1Char('$')) {
            ++m_pos;
            // The digits are cut out after the sign and the $, so the sign is applied by hand:
            // -$10 reads 10 in base 16, which is 16, and gives -16.
            const qsizetype digits = m_pos;
            while (isxdigit(peek().toLatin1()))
                ++m_pos;
            v.integer = m_text.mid(digits, m_pos - digits).toLongLong(&ok, 16);
            if (negative)
                v.integer = -v.integer;
            v.kind = TDefinitionValue::Kind::Integer;
        } else {
            bool isFloat = false;
            while (peek().isDigit() || peek() == QLatin1Char('.') || peek() == QLatin1Char('e')
                   || peek() == QLatin1Char('E')) {
                // A point or an exponent letter makes the number a Float: 12 is an Integer and
                // 12.0 a Float.
                isFloat = isFloat || !peek().isDigit();
                ++m_pos;
            }
            const QString number = m_text.mid(start, m_pos - start);
            if (isFloat) {
                v.kind = TDefinitionValue::Kind::Float;
                v.real = number.toDouble(&ok);
            } else {
                v.kind = TDefinitionValue::Kind::Integer;
                v.integer = number.toLongLong(&ok);
            }
        }
        // Catches what the scan lets through: a sign or $ with no digits, two points, or an
        // integer too large for 64 bits.
        if (!ok)
            fail(Texts::tr("número inválido"));
    }

    // 'text', #code and their joins with +.
    QString parseString()
    {
        QString result;
        skipSpace();
        while (true) {
            const QChar c = peek();
            if (c == QLatin1Char('\'')) {
                ++m_pos;
                while (true) {
                    // A quoted piece cannot run over a line, so a forgotten quote is reported on
                    // its own line and does not swallow the rest of the file.
                    if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('\n'))
                        fail(Texts::tr("texto sem aspa de fechamento"));
                    const QChar s = m_text.at(m_pos++);
                    if (s == QLatin1Char('\'')) {
                        // Two quotes in a row stand for one inside the text: 'it''s' gives it's. A
                        // single quote closes the piece.
                        if (peek() == QLatin1Char('\'')) {
                            result.append(s);
                            ++m_pos;
                            continue;
                        }
                        break;
                    }
                    result.append(s);
                }
            } else if (c == QLatin1Char('#')) {
                ++m_pos;
                int base = 10;
                if (peek() == QLatin1Char('$')) {
                    base = 16;
                    ++m_pos;
                }
                const qsizetype digits = m_pos;
                while (base == 16 ? isxdigit(peek().toLatin1()) : peek().isDigit())
                    ++m_pos;
                bool ok = false;
                const uint code = m_text.mid(digits, m_pos - digits).toUInt(&ok, base);
                // A # with no digits fails the conversion and ends here too, as does a code above
                // the last Unicode one.
                if (!ok || code > 0x10FFFF)
                    fail(Texts::tr("código de caractere inválido"));
                // Codes above 0xFFFF become two QChars, a surrogate pair, so one code may add 2 to
                // the text's length.
                result.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1));
            } else {
                break;
            }
            // 'a'#13'b' is one text, and so is 'a' + 'b' across lines;
            // texts apart from each other are separate values of a list.
            const QChar after = peek();
            if (after == QLatin1Char('\'') || after == QLatin1Char('#'))
                continue;
            // Only a + after the blanks continues the text. Otherwise position and line both go
            // back; restoring the position alone would count the skipped newlines twice.
            const qsizetype save = m_pos;
            const int saveLine = m_line;
            skipSpace();
            if (peek() == QLatin1Char('+')) {
                ++m_pos;
                skipSpace();
                continue;
            }
            m_pos = save;
            m_line = saveLine;
            break;
        }
        // '' gives an empty text that is not null, so it can be told from a value with no text.
        return result.isNull() ? QStringLiteral("") : result;
    }

    const QString &m_text;
    QString m_file;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_depth = 0;
};

} // namespace

// Always parses afresh, without the cache; the file name serves only for error messages and the
// result.
std::shared_ptr<const ParsedFile> parseText(const QString &text, const QString &file)
{
    auto parsed = std::make_shared<ParsedFile>();
    parsed->file = file;
    parsed->root = Parser(text, file).ParseRoot();
    return parsed;
}

// Definitions are read once per process: a form made again reuses the tree.
std::shared_ptr<const ParsedFile> parseFile(const QString &path)
{
    // Keyed by the path as given, so two spellings of one file are read twice. Changes made to a
    // file after its first reading are not seen.
    static QHash<QString, std::shared_ptr<const ParsedFile>> cache;
    if (auto it = cache.constFind(path); it != cache.constEnd())
        return it.value();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFormDefinitionError(path, 0, Texts::tr("não foi possível ler a definição: %1").arg(f.errorString()));
    auto parsed = parseText(QString::fromUtf8(f.readAll()), path);
    // Reached only after a successful parse, so a file that failed is read again on the next call.
    cache.insert(path, parsed);
    return parsed;
}

} // namespace lvr
