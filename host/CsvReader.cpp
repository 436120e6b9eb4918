#include "CsvReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QLocale>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(CsvReader)
};
} // namespace

namespace {
const QChar quote = QLatin1Char('"');
// Bytes read at a time, and the longest piece of a line decoded at once.
constexpr qsizetype chunk = 64 * 1024;

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// The first bytes of `bytes` up to `limit` that do not end inside a UTF-8
// sequence (a byte 10xxxxxx continues the one before it).
qsizetype Utf8Cut(const QByteArray &bytes, qsizetype limit)
{
    qsizetype cut = qMin(limit, bytes.size());
    if (cut >= bytes.size())
        return cut;
    for (int back = 0; back < 3 && cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80; ++back)
        --cut;
    return cut > 0 ? cut : qMin(limit, bytes.size());
}

QString Shortened(const QString &text) { return text.size() > 30 ? text.left(30) + QStringLiteral("…") : text; }
} // namespace

QChar DetectCsvSeparator(const QString &text)
{
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == quote)
            quoted = !quoted; // a doubled quote toggles twice
        else if (!quoted && IsLineBreak(c))
            break;
        else if (!quoted)
            for (int k = 0; k < 3; ++k)
                counts[k] += c == candidates[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best])
            best = k;
    return candidates[best];
}

CsvStream::CsvStream(QIODevice &device) : m_device(device) {}

QString CsvStream::encoding() const
{
    if (m_encoding == Encoding::Utf16)
        return QStringLiteral("UTF-16");
    return m_firstLatin1Line > 0 ? QStringLiteral("Latin-1") : QStringLiteral("UTF-8");
}

// Decodes the next piece of the list into m_text: up to the end of a line,
// or a chunk of a longer one. False when nothing is left.
bool CsvStream::fill()
{
    for (;;) {
        qsizetype end = -1;
        if (m_encoding == Encoding::Utf8) {
            const qsizetype newline = m_bytes.indexOf('\n');
            if (newline >= 0)
                end = newline + 1;
            else if (m_bytes.size() >= chunk || (m_deviceDone && !m_bytes.isEmpty()))
                end = Utf8Cut(m_bytes, chunk);
        } else if (!m_bytes.isEmpty()) {
            end = m_bytes.size();
        }
        if (end > 0) {
            const QByteArray piece = m_bytes.left(end);
            m_bytes.remove(0, end);
            if (m_encoding == Encoding::Utf16) {
                m_text += m_utf16(piece);
            } else {
                // each line as it is written: UTF-8, else the Latin alphabet
                // of older spreadsheets, the same for Portuguese
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                QString text = utf8(piece);
                if (utf8.hasError()) {
                    text = QString::fromLatin1(piece);
                    if (m_firstLatin1Line == 0)
                        m_firstLatin1Line = m_decodedLine;
                }
                m_text += text;
                if (piece.endsWith('\n'))
                    ++m_decodedLine;
            }
            return true;
        }
        if (m_deviceDone)
            return false;
        // a file, or a pipe whose reads wait for its writer: nothing read is its end
        const QByteArray more = m_device.read(chunk);
        if (more.isEmpty()) {
            if (const auto *file = qobject_cast<const QFileDevice *>(&m_device); file && file->error() != QFileDevice::NoError)
                m_readError = file->errorString();
            m_deviceDone = true;
            continue;
        }
        m_bytes += more;
    }
}

void CsvStream::start()
{
    m_started = true;
    // the byte order mark, from the first bytes
    while (m_bytes.size() < 3 && !m_deviceDone) {
        const QByteArray more = m_device.read(chunk);
        m_deviceDone = more.isEmpty();
        m_bytes += more;
    }
    if (m_bytes.startsWith("\xEF\xBB\xBF")) {
        m_byteOrderMark = true;
        m_bytes.remove(0, 3);
    } else if (m_bytes.startsWith("\xFF\xFE") || m_bytes.startsWith("\xFE\xFF")) {
        m_byteOrderMark = true;
        m_encoding = Encoding::Utf16;
        m_utf16 = QStringDecoder(m_bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        m_bytes.remove(0, 2);
    }
    // the separator, from the first line (or as much of it as a chunk holds)
    while (m_text.size() < chunk) {
        bool quoted = false;
        bool ended = false;
        for (const QChar c : std::as_const(m_text)) {
            if (c == quote)
                quoted = !quoted;
            else if (!quoted && IsLineBreak(c)) {
                ended = true;
                break;
            }
        }
        if (ended || !fill())
            break;
    }
    m_separator = DetectCsvSeparator(m_text);
}

bool CsvStream::next(CsvRecord &record)
{
    if (!m_started)
        start();
    record = CsvRecord();
    if (m_ended)
        return false;
    QString field;
    qint64 fieldLength = 0;  // what the field holds, kept or not
    bool fieldQuoted = false; // the field began with a quote
    bool any = false;         // the record holds something
    enum class State { Field, Quoted, QuoteInQuoted, AfterQuote } state = State::Field;
    int opened = 0; // the line a quoted field opened on
    record.line = m_line;

    auto fail = [&record](const QString &reason) {
        if (record.error.isEmpty())
            record.error = reason;
    };
    auto add = [&](QChar c) {
        if (++fieldLength > CsvMaxField) {
            if (fieldLength == CsvMaxField + 1)
                fail(Texts::tr("o campo %1 passa de %2 caracteres, mais do que qualquer campo da tela: \"%3\"")
                         .arg(record.fields.size() + 1)
                         .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(CsvMaxField), Shortened(field)));
            return;
        }
        field += c;
    };
    auto endField = [&] {
        if (record.fields.size() < CsvMaxFields)
            record.fields.append(field);
        else
            fail(Texts::tr("a linha tem mais de %1 campos").arg(CsvMaxFields));
        field.clear();
        fieldLength = 0;
        fieldQuoted = false;
        state = State::Field;
    };
    // Ends the record at a line break; false when the record was blank and
    // the next one is read instead.
    auto endRecord = [&]() -> bool {
        endField();
        const bool blank = record.fields.size() == 1 && record.fields.first().isEmpty() && record.error.isEmpty() && !any;
        if (!blank)
            return true;
        record = CsvRecord();
        record.line = m_line;
        return false;
    };

    for (;;) {
        if (m_pos >= m_text.size()) {
            m_text.clear();
            m_pos = 0;
            if (!fill()) {
                m_ended = true;
                if (state == State::Quoted) {
                    record.error = Texts::tr("as aspas abertas na linha %1 não foram fechadas").arg(opened);
                    endField();
                    return true;
                }
                if (!field.isEmpty() || !record.fields.isEmpty() || fieldQuoted || !record.error.isEmpty()) {
                    endField();
                    return true;
                }
                return false;
            }
        }
        const QChar c = m_text.at(m_pos++);
        // "\r\n" is one line break: the '\n' after a '\r' was counted with it
        if (m_afterCr) {
            m_afterCr = false;
            if (c == QLatin1Char('\n'))
                continue;
        }
        switch (state) {
        case State::Quoted:
            if (c == quote) {
                state = State::QuoteInQuoted;
            } else if (IsLineBreak(c)) {
                add(QLatin1Char('\n'));
                ++m_line;
                m_afterCr = c == QLatin1Char('\r');
            } else {
                add(c);
            }
            continue;
        case State::QuoteInQuoted:
            if (c == quote) { // a doubled quote
                add(quote);
                state = State::Quoted;
                continue;
            }
            state = State::AfterQuote;
            break; // the closing quote: this character comes after it
        default:
            break;
        }
        if (c == m_separator) {
            endField();
            any = true;
            continue;
        }
        if (IsLineBreak(c)) {
            ++m_line;
            m_afterCr = c == QLatin1Char('\r');
            if (endRecord())
                return true;
            continue;
        }
        if (state == State::AfterQuote) {
            // only blanks may stand between the closing quote and the separator
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                fail(Texts::tr("há texto depois das aspas que fecham um campo"));
            continue;
        }
        if (c == quote && fieldLength == 0 && !fieldQuoted) {
            fieldQuoted = true;
            any = true;
            opened = m_line;
            state = State::Quoted;
            continue;
        }
        any = true;
        add(c);
    }
}

CsvDocument ReadCsv(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CsvStream stream(buffer);
    CsvDocument document;
    CsvRecord record;
    while (stream.next(record))
        document.records.append(record);
    document.separator = stream.separator();
    document.byteOrderMark = stream.byteOrderMark();
    document.encoding = stream.encoding();
    return document;
}
