/*
 * Reads report definitions from XML into a model and writes models back as XML. A single-pass
 * reader descends from the report to its page, parameters, queries, bands and items, noting where
 * each tag opens so that errors can point to it, and then checks the references that need the
 * whole file. Definitions read from disk are kept in a shared, locked cache together with their
 * bytes. Before a model is saved, its XML is parsed again and compared with the model, so a
 * definition that would not come back the same is refused and the old file stays.
 */
#include <lvr/reports/ReportXml.h>

#include <lvr/reports/ReportText.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportXml)
};
} // namespace

namespace lvr {
namespace {

// Far more than a term needs, and little enough to stop a runaway file.
constexpr int maxElements = 20000;
// The default upper limit for lengths and coordinates in Attributes::number, where the lower one
// is 0.
constexpr double maxLength = 10000; // millimetres

// Parses one definition and is used once. Each read method starts with the stream on the opening
// tag of its element and returns with it on the matching end tag; nextElement() depends on this to
// tell siblings from children.
class Reader
{
public:
    // `judged` false: what the writer wrote is read back as it is, its
    // placeholders, names and references unchecked.
    Reader(const QByteArray &data, const QString &file, bool judged = true)
        : m_xml(data), m_file(file), m_text(QString::fromUtf8(data)), m_judged(judged)
    {
        // Lines as XML counts them, and editors: "\r\n", "\n" and a lone "\r".
        m_lineStarts.push_back(0);
        // Works on decoded text, not on bytes, because the stream reader reports offsets in
        // characters. "a\r\nb" gives line starts 0 and 3: the '\r' is passed over since the '\n'
        // after it counts the line.
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= m_text.size() || m_text.at(i + 1) != QLatin1Char('\n'))))
                m_lineStarts.push_back(i + 1);
        }
    }

    // Reads the root and all below it, then makes sure nothing but comments and the like follows.
    // Validation comes last because it needs every query and parameter.
    ReportModel read()
    {
        ReportModel model;
        model.origin.where = {m_file, 0, 0};
        if (!nextElement())
            fail(here(), Texts::tr("o arquivo não tem elemento <report>"));
        if (m_xml.name() != QLatin1String("report"))
            fail(here(), Texts::tr("o elemento raiz deve ser <report>, não <%1>").arg(m_xml.name()));
        readReport(model);
        // Nothing but comments may follow the root.
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isStartElement())
                fail(here(), Texts::tr("elemento <%1> depois de </report>").arg(m_xml.name()));
        }
        if (m_xml.hasError())
            xmlFault();
        if (m_judged)
            validate(model);
        return model;
    }

private:
    // Where the current element's tag opens; elsewhere, where the reader
    // stands. Columns count from 1, as editors show them.
    ReportLocation here() const
    {
        if (!m_xml.isStartElement())
            return position();
        // The reader stands past the tag's '>'; no '<' can stand inside a tag.
        const qsizetype open = m_text.lastIndexOf(QLatin1Char('<'), qsizetype(m_xml.characterOffset()) - 1);
        if (open < 0)
            return position();
        const auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), open) - 1;
        return {m_file, qint64(line - m_lineStarts.begin()) + 1, qint64(open - *line) + 1};
    }
    // The stream reader counts columns from 0, hence the 1 added.
    ReportLocation position() const { return {m_file, m_xml.lineNumber(), m_xml.columnNumber() + 1}; }

    [[noreturn]] void fail(const ReportLocation &where, const QString &reason) const
    {
        throw EReportDefinitionError(where, reason);
    }
    [[noreturn]] void xmlFault() const
    {
        fail(position(), Texts::tr("XML inválido: %1").arg(m_xml.errorString()));
    }

    // The next token that matters; refuses what a definition never holds.
    void next()
    {
        // Tokens are to be read through here and not from the stream directly, or the element
        // limit and the refusals below would be bypassed.
        m_xml.readNext();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::Invalid:
            if (m_xml.hasError())
                xmlFault();
            break;
        // Without a DTD a file cannot declare entities of its own, so any named reference XML does
        // not predefine is unknown and refused as well.
        case QXmlStreamReader::DTD:
            fail(here(), Texts::tr("declarações DTD não são aceitas"));
        case QXmlStreamReader::EntityReference:
            fail(here(), Texts::tr("entidade desconhecida &%1;").arg(m_xml.name()));
        case QXmlStreamReader::StartElement:
            // Counts over the whole file, the root and nested elements included.
            if (++m_elements > maxElements)
                fail(here(), Texts::tr("mais de %1 elementos").arg(maxElements));
            break;
        default:
            break;
        }
    }

    // Moves to the next child element of the current one; false at its end.
    // Text between elements must be blank.
    bool nextElement()
    {
        // Comments and processing instructions are passed over. On true the caller must read the
        // new element to its end tag before asking again, or that end tag would be taken for the
        // parent's.
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement() || m_xml.isEndDocument())
                return false;
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                fail(here(), Texts::tr("texto fora de lugar: \"%1\"").arg(m_xml.text().trimmed().left(40)));
        }
        // The loop also ends on a broken document, which must not pass for the normal end of an
        // element.
        if (m_xml.hasError())
            xmlFault();
        return false;
    }

    // An element that holds nothing.
    void expectEmpty(const QString &element)
    {
        // Also moves the stream to the element's end tag, so it is called after the attributes
        // have been read and even where no content is expected.
        if (nextElement())
            fail(here(), Texts::tr("elemento desconhecido <%1> dentro de <%2>").arg(m_xml.name(), element));
    }

    // The text of an element that holds only text.
    QString elementText()
    {
        // A comment in the middle splits the text into several tokens, so they are gathered until
        // the end tag.
        QString text;
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isCharacters())
                text += m_xml.text();
            else if (m_xml.isStartElement())
                fail(here(), Texts::tr("elemento desconhecido <%1> dentro de um texto").arg(m_xml.name()));
            else if (m_xml.isEndElement())
                return text;
        }
        xmlFault();
    }

    // The attributes of the current element, each checked against `known`.
    class Attributes
    {
    public:
        // Copies the values and the place at once, since the stream forgets them when it moves on.
        // That lets callers report the tag's position after its content has been read. An unknown
        // attribute is refused here, so a misspelt one does not go unnoticed.
        Attributes(Reader &reader, std::initializer_list<const char *> known) : m_reader(reader), m_where(reader.here())
        {
            const QString element = reader.m_xml.name().toString();
            for (const QXmlStreamAttribute &a : reader.m_xml.attributes()) {
                const QString name = a.qualifiedName().toString();
                if (std::none_of(known.begin(), known.end(), [&](const char *k) { return name == QLatin1String(k); }))
                    reader.fail(m_where, Texts::tr("atributo desconhecido '%1' em <%2>").arg(name, element));
                m_values.insert(name, a.value().toString());
            }
            m_element = element;
        }

        const ReportLocation &where() const { return m_where; }
        bool has(const char *name) const { return m_values.contains(QLatin1String(name)); }

        // Returns the value untrimmed, or an empty text when it is absent. When required, a value
        // of only spaces counts as missing.
        QString text(const char *name, bool required = false) const
        {
            const QString value = m_values.value(QLatin1String(name));
            if (required && value.trimmed().isEmpty())
                m_reader.fail(m_where, Texts::tr("<%1> precisa do atributo '%2'").arg(m_element, QLatin1String(name)));
            return value;
        }

        // The fallback is returned without a range check. Both limits are inclusive, and
        // `positive` rules out 0 besides.
        double number(const char *name, double fallback, bool required = false, double min = 0, double max = maxLength,
                      bool positive = false) const
        {
            if (!has(name)) {
                if (required)
                    m_reader.fail(m_where, Texts::tr("<%1> precisa do atributo '%2'").arg(m_element, QLatin1String(name)));
                return fallback;
            }
            const QString value = m_values.value(QLatin1String(name));
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            // The conversion accepts "inf" and "nan", which would slip through or confuse the
            // comparisons below.
            if (!ok || !std::isfinite(v))
                m_reader.fail(m_where, Texts::tr("'%1' de <%2> não é um número: \"%3\"").arg(QLatin1String(name), m_element, value));
            if (v < min || v > max || (positive && v <= 0))
                m_reader.fail(m_where, Texts::tr("'%1' de <%2> fora do intervalo %3 a %4: %5")
                                           .arg(QLatin1String(name), m_element).arg(min).arg(max).arg(value));
            return v;
        }

        // Just the exact words true and false are accepted; "1" or "True" is an error.
        bool boolean(const char *name, bool fallback) const
        {
            if (!has(name))
                return fallback;
            const QString value = m_values.value(QLatin1String(name));
            if (value == QLatin1String("true"))
                return true;
            if (value == QLatin1String("false"))
                return false;
            m_reader.fail(m_where, Texts::tr("'%1' de <%2> deve ser true ou false, não \"%3\"").arg(QLatin1String(name), m_element, value));
        }

    private:
        Reader &m_reader;
        ReportLocation m_where;
        QString m_element;
        QHash<QString, QString> m_values;
    };

    // Takes the children in any order, the page at most once; without a page the model keeps its
    // default one. Bands may name queries written further down, which is why that check waits for
    // validate().
    void readReport(ReportModel &model)
    {
        const Attributes a(*this, {"code", "title", "format"});
        model.origin.where = a.where();
        // Code and title may be missing when the reader does not judge, so an unfinished
        // definition can still be read back.
        model.code = a.text("code", m_judged).trimmed();
        model.title = a.text("title", m_judged).trimmed();
        if (const QString problem = ReportTitleProblem(model.title); m_judged && !problem.isEmpty())
            fail(a.where(), problem);
        // A definition without a format is accepted; any other than 1 is refused even when not
        // judging.
        if (a.has("format")) {
            const QString format = a.text("format");
            if (format.trimmed() != QLatin1String("1"))
                fail(a.where(), Texts::tr("formato de definição \"%1\" não suportado (esta versão lê o formato 1)").arg(format));
        }
        bool page = false;
        while (nextElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page")) {
                if (page)
                    fail(here(), Texts::tr("<page> repetido"));
                page = true;
                readPage(model.page);
            } else if (name == QLatin1String("parameter")) {
                const Attributes p(*this, {"name"});
                // Required in either mode: a parameter without a name is refused even when not
                // judging.
                const QString parameter = p.text("name", true).trimmed();
                if (m_judged && model.parameters.contains(parameter, Qt::CaseInsensitive))
                    fail(p.where(), Texts::tr("parâmetro '%1' repetido").arg(parameter));
                model.parameters.append(parameter);
                expectEmpty(QStringLiteral("parameter"));
            } else if (name == QLatin1String("query")) {
                // Passes the model as read so far, so that a name already used by an earlier query
                // is noticed.
                model.queries.append(readQuery(model));
            } else if (name == QLatin1String("band")) {
                model.bands.append(readBand());
            } else {
                fail(here(), Texts::tr("elemento desconhecido <%1> em <report>").arg(name));
            }
        }
    }

    void readPage(ReportPage &page)
    {
        const Attributes a(*this, {"size", "orientation", "unit", "margin-left", "margin-top", "margin-right", "margin-bottom"});
        // The value goes straight into the page, and an unknown name stops the reading.
        if (a.has("size") && !ReportPageSizeFromName(a.text("size"), page.size))
            fail(a.where(), Texts::tr("tamanho de página desconhecido \"%1\" (A4, A5, Letter, Legal)").arg(a.text("size")));
        if (a.has("orientation")) {
            const QString o = a.text("orientation");
            if (o == QLatin1String("portrait"))
                page.orientation = QPageLayout::Portrait;
            else if (o == QLatin1String("landscape"))
                page.orientation = QPageLayout::Landscape;
            else
                fail(a.where(), Texts::tr("orientação desconhecida \"%1\" (portrait, landscape)").arg(o));
        }
        if (a.has("unit") && a.text("unit") != QLatin1String("mm"))
            fail(a.where(), Texts::tr("unidade desconhecida \"%1\" (mm)").arg(a.text("unit")));
        // The page's current margins are the fallback, so an absent attribute leaves the default
        // in place.
        page.marginLeft = a.number("margin-left", page.marginLeft);
        page.marginTop = a.number("margin-top", page.marginTop);
        page.marginRight = a.number("margin-right", page.marginRight);
        page.marginBottom = a.number("margin-bottom", page.marginBottom);
        // Taken after size and orientation are set. Margins that add up to the full width or
        // height are refused too, since no room would be left.
        const QSizeF paper = page.sizeMm();
        if (m_judged && (page.marginLeft + page.marginRight >= paper.width() || page.marginTop + page.marginBottom >= paper.height()))
            fail(a.where(), Texts::tr("as margens não deixam espaço na página"));
        expectEmpty(QStringLiteral("page"));
    }

    ReportQuery readQuery(const ReportModel &model)
    {
        const Attributes a(*this, {"name"});
        ReportQuery q;
        q.origin.where = a.where();
        q.name = a.text("name", m_judged).trimmed();
        // Surrounding space is trimmed, which also removes the line breaks and indentation the
        // writer puts around the SQL.
        q.sql = elementText().trimmed();
        if (!m_judged)
            return q;
        // The new query is not in the model yet, so a match is a true repetition.
        if (model.findQuery(q.name))
            fail(a.where(), Texts::tr("consulta '%1' repetida").arg(q.name));
        // A dot or a space in the name would break up a {query.column} placeholder.
        if (!std::all_of(q.name.begin(), q.name.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }))
            fail(a.where(), Texts::tr("nome de consulta inválido '%1' (letras, dígitos e _)").arg(q.name));
        if (q.sql.isEmpty())
            fail(a.where(), Texts::tr("a consulta '%1' não tem comando SQL").arg(q.name));
        return q;
    }

    ReportBand readBand()
    {
        const Attributes a(*this, {"kind", "height", "query"});
        ReportBand band;
        band.origin.where = a.where();
        const QString kind = a.text("kind", true);
        // The kind is needed and checked in either mode, since a band cannot be represented
        // without one.
        if (!ReportBandKindFromName(kind, band.kind))
            fail(a.where(), Texts::tr("tipo de faixa desconhecido \"%1\" (title, pageHeader, detail, summary, pageFooter)").arg(kind));
        band.height = a.number("height", 0, true, 0, maxLength, true);
        band.query = a.text("query").trimmed();
        // A query goes with a detail band and with no other. Even an empty query attribute on
        // another kind is refused, because its presence is what is tested.
        if (m_judged && band.kind == ReportBandKind::Detail && band.query.isEmpty())
            fail(a.where(), Texts::tr("a faixa detail precisa do atributo 'query'"));
        if (m_judged && band.kind != ReportBandKind::Detail && a.has("query"))
            fail(a.where(), Texts::tr("só a faixa detail tem 'query'"));
        // Items keep the order of the file.
        while (nextElement())
            band.items.append(readItem());
        return band;
    }

    ReportItem readItem()
    {
        // A view of the current tag's name, to be compared before the stream moves on.
        const auto name = m_xml.name();
        if (name == QLatin1String("text")) {
            const Attributes a(*this, {"x", "y", "width", "height", "font-family", "font-size", "bold", "italic", "align", "word-wrap"});
            ReportTextItem t;
            t.origin.where = a.where();
            readBox(a, t.x, t.y, t.width, t.height);
            t.fontFamily = a.text("font-family").trimmed();
            // The item's own default is the fallback. Zero is refused and 500 is the largest size.
            t.fontSize = a.number("font-size", t.fontSize, false, 0, 500, true);
            t.bold = a.boolean("bold", t.bold);
            t.italic = a.boolean("italic", t.italic);
            if (a.has("align") && !ReportAlignFromName(a.text("align"), t.align))
                fail(a.where(), Texts::tr("alinhamento desconhecido \"%1\" (left, center, right, justify)").arg(a.text("align")));
            t.wordWrap = a.boolean("word-wrap", t.wordWrap);
            // Kept untrimmed, unlike the SQL: leading and trailing spaces are part of what is
            // printed.
            t.text = elementText();
            if (m_judged)
                ReportText(t.text, t.origin.where); // a placeholder that cannot be read fails here
            return t;
        }
        if (name == QLatin1String("line")) {
            const Attributes a(*this, {"x1", "y1", "x2", "y2", "width"});
            ReportLineItem l;
            l.origin.where = a.where();
            // Both ends are required and, like other coordinates, run from 0 to maxLength; either
            // end may come first.
            l.x1 = a.number("x1", 0, true);
            l.y1 = a.number("y1", 0, true);
            l.x2 = a.number("x2", 0, true);
            l.y2 = a.number("y2", 0, true);
            l.width = a.number("width", l.width, false, 0, 100);
            expectEmpty(QStringLiteral("line"));
            return l;
        }
        if (name == QLatin1String("rect")) {
            const Attributes a(*this, {"x", "y", "width", "height", "line-width", "fill"});
            ReportRectItem r;
            r.origin.where = a.where();
            readBox(a, r.x, r.y, r.width, r.height);
            r.lineWidth = a.number("line-width", r.lineWidth, false, 0, 100);
            // Without the attribute the colour keeps its default, and the writer omits the
            // attribute for an invalid colour, so the absence of a fill survives a round trip.
            if (a.has("fill")) {
                r.fill = QColor::fromString(a.text("fill").trimmed());
                if (!r.fill.isValid())
                    fail(a.where(), Texts::tr("cor inválida \"%1\" (#rrggbb ou um nome de cor)").arg(a.text("fill")));
            }
            expectEmpty(QStringLiteral("rect"));
            return r;
        }
        if (name == QLatin1String("image")) {
            const Attributes a(*this, {"x", "y", "width", "height", "file"});
            ReportImageItem i;
            i.origin.where = a.where();
            readBox(a, i.x, i.y, i.width, i.height);
            // Only the name is kept; the image is not opened here, so a missing file goes
            // unnoticed while reading.
            i.file = a.text("file", true).trimmed();
            expectEmpty(QStringLiteral("image"));
            return i;
        }
        fail(here(), Texts::tr("elemento desconhecido <%1> em <band>").arg(name));
    }

    // Position and size are required for every boxed item. Zero is a valid position but not a
    // valid width or height.
    void readBox(const Attributes &a, double &x, double &y, double &width, double &height)
    {
        x = a.number("x", 0, true);
        y = a.number("y", 0, true);
        width = a.number("width", 0, true, 0, maxLength, true);
        height = a.number("height", 0, true, 0, maxLength, true);
    }

    // What needs the whole file: the queries the bands and texts name, and
    // the parameters the texts use.
    void validate(const ReportModel &model)
    {
        QStringList queries;
        for (const ReportQuery &q : model.queries)
            queries.append(q.name);
        const QStringList parameters = model.parameterNames();
        for (const ReportBand &band : model.bands) {
            if (band.kind == ReportBandKind::Detail && !model.findQuery(band.query))
                fail(band.origin.where, Texts::tr("a faixa detail usa a consulta '%1', que não existe").arg(band.query));
            for (const ReportItem &item : band.items)
                if (const auto *t = std::get_if<ReportTextItem>(&item))
                    ReportText(t->text, t->origin.where).check(parameters, queries);
        }
    }

    QXmlStreamReader m_xml;
    QString m_file;
    QString m_text; // as the reader counts it, for where a tag opens
    std::vector<qsizetype> m_lineStarts;
    int m_elements = 0;
    // When false, names, duplicates, references, placeholders and the room left by margins go
    // unchecked; unknown elements, bad numbers and broken XML are still refused.
    bool m_judged;
};

// The shortest digits that read back as the same double, with a decimal point whatever the locale:
// 0.1 is written "0.1". The comparison in toCheckedXml() needs this exactness.
QString number(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Character data with its carriage returns as references: a reader turns a
// bare CR, and CR LF, into LF.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    // "a\r\nb" goes out as "a", then the reference &#13;, then "\nb". Reference text is resolved
    // after line ends are normalised, so the '\r' survives reading.
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('\r')); at >= 0; at = text.indexOf(QLatin1Char('\r'), from)) {
        w.writeCharacters(text.mid(from, at - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = at + 1;
    }
    w.writeCharacters(text.mid(from));
}

// The first character of `text` that XML 1.0 cannot carry (the writer
// drops a control character without a word and stops at half a surrogate
// pair), or, for a text on one line, any control character; -1 when none.
qsizetype unwritable(const QString &text, bool oneLine)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A proper surrogate pair is one valid character and is skipped as a whole; a half that
        // reaches the test below is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        // Texts of several lines may hold tab, line feed and carriage return; for one-line texts,
        // which are stored as attributes, these are refused as well.
        if (QChar::isSurrogate(c) || c == 0xfffe || c == 0xffff || (control && (oneLine || (c != u'\t' && c != u'\n' && c != u'\r'))))
            return i;
    }
    return -1;
}

// Refuses a model holding a character its file could not carry, naming
// the part of the definition and the character.
void checkCharacters(const ReportModel &model, const QString &file)
{
    // Tests one text and throws at its first bad character, with the place it was read from and a
    // description of the part.
    auto check = [&](const QString &text, bool oneLine, const ReportOrigin &origin, const QString &what) {
        const qsizetype at = unwritable(text, oneLine);
        if (at < 0)
            return;
        // The character cannot be shown, so its code is: 0x1f becomes "U+001F".
        const QString code = QStringLiteral("U+%1").arg(text.at(at).unicode(), 4, 16, QLatin1Char('0')).toUpper();
        const QString kind = text.at(at).isSurrogate() ? Texts::tr("metade de um par de surrogates, que não forma caractere")
                             : oneLine                 ? Texts::tr("um caractere de controle, que não cabe numa linha")
                                                       : Texts::tr("um caractere de controle, que um arquivo XML não guarda");
        // A part made in memory has no place in a file, so the target file as a whole is named.
        const ReportLocation where = origin.where.file.isEmpty() ? ReportLocation{file, 0, 0} : origin.where;
        throw EReportDefinitionError(where, Texts::tr("%1 tem %2 (%3, na posição %4)").arg(what, kind, code).arg(at + 1));
    };
    // A piece of a text, to tell which one it is.
    auto quoted = [](const QString &text) {
        // Spaces and line breaks are folded and the text cut at 40 characters, so the message
        // stays on one line.
        const QString line = text.simplified();
        return QStringLiteral("\"%1\"").arg(line.size() > 40 ? line.left(40) + QStringLiteral("…") : line);
    };
    check(model.code, true, model.origin, Texts::tr("o código"));
    check(model.title, true, model.origin, Texts::tr("o título"));
    for (const QString &parameter : model.parameters)
        check(parameter, true, model.origin, Texts::tr("o parâmetro %1").arg(quoted(parameter)));
    for (const ReportQuery &q : model.queries) {
        check(q.name, true, q.origin, Texts::tr("o nome da consulta %1").arg(quoted(q.name)));
        check(q.sql, false, q.origin, Texts::tr("a consulta '%1'").arg(q.name));
    }
    for (const ReportBand &band : model.bands) {
        const QString kind = ReportBandKindName(band.kind);
        check(band.query, true, band.origin, Texts::tr("a consulta da faixa %1").arg(kind));
        // Lines and rectangles hold no free text and need no check.
        for (const ReportItem &item : band.items) {
            if (const auto *t = std::get_if<ReportTextItem>(&item)) {
                check(t->text, false, t->origin, Texts::tr("o texto %1 da faixa %2").arg(quoted(t->text), kind));
                check(t->fontFamily, true, t->origin, Texts::tr("a fonte do texto %1").arg(quoted(t->text)));
            } else if (const auto *i = std::get_if<ReportImageItem>(&item)) {
                check(i->file, true, i->origin, Texts::tr("o arquivo de imagem %1").arg(quoted(i->file)));
            }
        }
    }
}

// The model as a reader gives it back: what the reader trims, trimmed, and
// colours as their names give them.
ReportModel asRead(ReportModel model)
{
    // Must mirror the trimming done by Reader: if one changes and the other does not,
    // toCheckedXml() will refuse good models. The text of a text item is left alone, as the reader
    // leaves it.
    model.code = model.code.trimmed();
    model.title = model.title.trimmed();
    for (QString &parameter : model.parameters)
        parameter = parameter.trimmed();
    for (ReportQuery &q : model.queries) {
        q.name = q.name.trimmed();
        q.sql = q.sql.trimmed();
    }
    for (ReportBand &band : model.bands) {
        band.query = band.query.trimmed();
        for (ReportItem &item : band.items) {
            if (auto *t = std::get_if<ReportTextItem>(&item))
                t->fontFamily = t->fontFamily.trimmed();
            else if (auto *i = std::get_if<ReportImageItem>(&item))
                i->file = i->file.trimmed();
            else if (auto *r = std::get_if<ReportRectItem>(&item); r && r->fill.isValid())
                r->fill = QColor::fromString(r->fill.name(r->fill.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
        }
    }
    return model;
}

void writeBox(QXmlStreamWriter &w, double x, double y, double width, double height)
{
    w.writeAttribute(QStringLiteral("x"), number(x));
    w.writeAttribute(QStringLiteral("y"), number(y));
    w.writeAttribute(QStringLiteral("width"), number(width));
    w.writeAttribute(QStringLiteral("height"), number(height));
}

// Visitor that writes one item of a band; the band's element must already be open on the writer.
// Values at their usual setting are omitted, and the reader then falls back to the item's default.
struct ItemWriter
{
    QXmlStreamWriter &w;

    void operator()(const ReportTextItem &t) const
    {
        w.writeStartElement(QStringLiteral("text"));
        writeBox(w, t.x, t.y, t.width, t.height);
        if (!t.fontFamily.isEmpty())
            w.writeAttribute(QStringLiteral("font-family"), t.fontFamily);
        w.writeAttribute(QStringLiteral("font-size"), number(t.fontSize));
        if (t.bold)
            w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
        if (t.italic)
            w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (t.align != ReportAlign::Left)
            w.writeAttribute(QStringLiteral("align"), ReportAlignName(t.align));
        if (!t.wordWrap)
            w.writeAttribute(QStringLiteral("word-wrap"), QStringLiteral("false"));
        // Must come after the attributes, since the writer closes the opening tag with the first
        // characters.
        writeText(w, t.text);
        w.writeEndElement();
    }
    void operator()(const ReportLineItem &l) const
    {
        // The attributes that follow belong to this empty element until something else is written;
        // no end call is needed.
        w.writeEmptyElement(QStringLiteral("line"));
        w.writeAttribute(QStringLiteral("x1"), number(l.x1));
        w.writeAttribute(QStringLiteral("y1"), number(l.y1));
        w.writeAttribute(QStringLiteral("x2"), number(l.x2));
        w.writeAttribute(QStringLiteral("y2"), number(l.y2));
        // Compared with a newly made item, so the omission follows the default if that changes.
        if (l.width != ReportLineItem().width)
            w.writeAttribute(QStringLiteral("width"), number(l.width));
    }
    void operator()(const ReportRectItem &r) const
    {
        w.writeEmptyElement(QStringLiteral("rect"));
        writeBox(w, r.x, r.y, r.width, r.height);
        if (r.lineWidth != ReportRectItem().lineWidth)
            w.writeAttribute(QStringLiteral("line-width"), number(r.lineWidth));
        if (r.fill.isValid())
            w.writeAttribute(QStringLiteral("fill"), r.fill.name(r.fill.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
    }
    void operator()(const ReportImageItem &i) const
    {
        w.writeEmptyElement(QStringLiteral("image"));
        writeBox(w, i.x, i.y, i.width, i.height);
        w.writeAttribute(QStringLiteral("file"), i.file);
    }
};

// Definitions read before, by file, with the bytes they were read from: a
// run of terms reads the same one for every term, and parses it once.
struct ReadDefinitions
{
    // Guards `models`; it is to be held for each lookup or insertion.
    std::mutex mutex;
    // The key is the file path as given. The model's places name that file, so equal bytes under
    // another path are parsed again.
    QHash<QString, std::pair<QByteArray, ReportModel>> models;
};
ReadDefinitions &readDefinitions()
{
    // Created on first use, which C++ makes happen once even when several threads arrive together.
    static ReadDefinitions read;
    return read;
}

} // namespace

// Reads the file's bytes every time but parses them only when they differ from those of the last
// reading, so an edited file takes effect at once. A parse that fails throws before anything is
// stored.
ReportModel ReportXml::read(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportDefinitionError({file, 0, 0}, Texts::tr("não foi possível ler: %1").arg(f.errorString()));
    if (f.size() > maxFileSize)
        throw EReportDefinitionError({file, 0, 0}, Texts::tr("arquivo grande demais para uma definição (%1 bytes; o máximo é %2)")
                                                       .arg(f.size()).arg(maxFileSize));
    // Asks for one byte beyond the limit, to notice a file that grew after its size was checked or
    // whose size is not known.
    const QByteArray data = f.read(maxFileSize + 1);
    if (data.size() > maxFileSize)
        throw EReportDefinitionError({file, 0, 0}, Texts::tr("arquivo grande demais para uma definição"));
    ReadDefinitions &read = readDefinitions();
    {
        // The lock is released before parsing, so a long parse does not hold up other threads. Two
        // threads may then parse the same file, and the later one's result stays.
        std::lock_guard lock(read.mutex);
        if (auto it = read.models.constFind(file); it != read.models.constEnd() && it->first == data)
            return it->second;
    }
    ReportModel model = parse(data, file);
    std::lock_guard lock(read.mutex);
    // A simple bound: at 64 definitions the cache is emptied and fills again as files are read.
    if (read.models.size() >= 64)
        read.models.clear();
    read.models.insert(file, {data, model});
    return model;
}

// The strict reading, for data from any source and without the cache. The file name serves just
// for the places in messages.
ReportModel ReportXml::parse(const QByteArray &xml, const QString &file)
{
    if (xml.size() > maxFileSize)
        throw EReportDefinitionError({file, 0, 0}, Texts::tr("arquivo grande demais para uma definição"));
    if (xml.trimmed().isEmpty())
        throw EReportDefinitionError({file, 1, 1}, Texts::tr("o arquivo está vazio"));
    return Reader(xml, file).read();
}

// Reads without judging names, references and placeholders, for a definition that need not be
// complete yet. The XML itself and its known elements and attributes are still enforced.
ReportModel ReportXml::parseAsWritten(const QByteArray &xml, const QString &file)
{
    if (xml.size() > maxFileSize)
        throw EReportDefinitionError({file, 0, 0}, Texts::tr("arquivo grande demais para uma definição"));
    return Reader(xml, file, false).read();
}

// Writes without checking anything: a character XML cannot carry would be lost or cut the text
// short. toCheckedXml() adds the checks.
QByteArray ReportXml::toXml(const ReportModel &model)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("code"), model.code);
    w.writeAttribute(QStringLiteral("title"), model.title);
    w.writeAttribute(QStringLiteral("format"), QString::number(model.format));

    const ReportPage &p = model.page;
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("size"), ReportPageSizeName(p.size));
    w.writeAttribute(QStringLiteral("orientation"), p.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                                            : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("unit"), QStringLiteral("mm"));
    w.writeAttribute(QStringLiteral("margin-left"), number(p.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), number(p.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), number(p.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), number(p.marginBottom));

    for (const QString &name : model.parameters) {
        w.writeEmptyElement(QStringLiteral("parameter"));
        w.writeAttribute(QStringLiteral("name"), name);
    }
    for (const ReportQuery &q : model.queries) {
        w.writeStartElement(QStringLiteral("query"));
        w.writeAttribute(QStringLiteral("name"), q.name);
        // The padding puts the SQL on lines of its own; the reader trims it off again.
        writeText(w, QStringLiteral("\n    ") + q.sql + QStringLiteral("\n  "));
        w.writeEndElement();
    }
    for (const ReportBand &b : model.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), ReportBandKindName(b.kind));
        w.writeAttribute(QStringLiteral("height"), number(b.height));
        if (!b.query.isEmpty())
            w.writeAttribute(QStringLiteral("query"), b.query);
        const ItemWriter writer{w};
        // Items are written in their order in the band, which the reader keeps.
        for (const ReportItem &item : b.items)
            std::visit(writer, item);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Gives the bytes to save, or throws if they could not be read back as this model. All the rules
// of the strict reader therefore hold for what is saved, without being repeated here.
QByteArray ReportXml::toCheckedXml(const ReportModel &model, const QString &file)
{
    // Comes first because the XML writer may drop a bad character silently; checking the model
    // itself allows the message to name the part concerned.
    checkCharacters(model, file);
    const QByteArray data = toXml(model);
    const ReportLocation whole{file, 0, 0};
    if (data.size() > maxFileSize)
        throw EReportDefinitionError(whole, Texts::tr("a definição ficaria com %1 bytes, e um arquivo de definição tem no máximo %2")
                                                .arg(data.size()).arg(maxFileSize));
    ReportModel back;
    try {
        // The strict parse, so duplicate names, unknown queries and faulty placeholders are caught
        // before saving.
        back = parse(data, file);
    } catch (const EReportDefinitionError &e) {
        // where in what would be written, which is no file yet
        throw EReportDefinitionError(whole, Texts::tr("a definição não seria lida de volta (linha %1 do que seria gravado: %2)")
                                                .arg(e.Where().line).arg(e.Reason()));
    }
    // Compared with the trimmed model, since spaces around names are lost in reading and are no
    // reason to refuse.
    if (!(back == asRead(model)))
        throw EReportDefinitionError(whole, Texts::tr("a definição não seria lida de volta como está"));
    return data;
}

// Saves through a temporary file that replaces the target on commit, so a failure along the way
// leaves the previous definition in place.
void ReportXml::write(const ReportModel &model, const QString &file)
{
    // Done before the file is opened: a refused model touches nothing on disk.
    const QByteArray data = toCheckedXml(model, file);
    QSaveFile f(file);
    // Ends in a throw each time, so nothing after a call to it runs.
    auto failed = [&](const QString &reason) {
        throw Exception(Texts::tr("Não foi possível gravar o relatório em %1: %2").arg(file, reason));
    };
    if (!f.open(QIODevice::WriteOnly))
        failed(f.errorString());
    // QSaveFile commits a file whose last write failed (a full disk, a size
    // limit): the flush is checked here, and the temporary file dropped.
    if (f.write(data) != data.size() || !f.flush()) {
        // The error text is taken before the writing is cancelled, as that may change it.
        const QString reason = f.errorString();
        f.cancelWriting();
        failed(Texts::tr("a gravação não terminou (%1)").arg(reason));
    }
    if (!f.commit())
        failed(f.errorString());
}

} // namespace lvr
