#include "CsvReader.h"

#include <QStringDecoder>

namespace {
const QChar quote = QLatin1Char('"');

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Skips one line break ("\r\n", "\n" or "\r") at `i`; returns the index after it.
qsizetype SkipLineBreak(const QString &text, qsizetype i)
{
    if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}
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

QList<CsvRecord> SplitCsv(const QString &text, QChar separator)
{
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool fieldQuoted = false; // the field began with a quote
    int line = 1;
    record.line = line;

    auto endField = [&] {
        record.fields.append(field);
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        const bool blank = record.fields.size() == 1 && record.fields.first().isEmpty() && record.error.isEmpty();
        if (!blank)
            records.append(record);
        record = CsvRecord();
    };

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c == quote && field.isEmpty() && !fieldQuoted) {
            // a quoted field: up to the quote that is not doubled
            fieldQuoted = true;
            const int opened = line;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == quote) {
                    if (i + 1 < n && text.at(i + 1) == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (IsLineBreak(q)) {
                    const qsizetype next = SkipLineBreak(text, i);
                    field += QLatin1Char('\n');
                    ++line;
                    i = next;
                    continue;
                }
                field += q;
                ++i;
            }
            if (!closed) {
                record.error = QStringLiteral("as aspas abertas na linha %1 não foram fechadas").arg(opened);
                endRecord();
                return records;
            }
            // only blanks may stand between the closing quote and the separator
            while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')) && text.at(i) != separator)
                ++i;
            if (i < n && text.at(i) != separator && !IsLineBreak(text.at(i)) && record.error.isEmpty())
                record.error = QStringLiteral("há texto depois das aspas que fecham um campo");
            continue;
        }
        if (c == separator) {
            endField();
            ++i;
            continue;
        }
        if (IsLineBreak(c)) {
            i = SkipLineBreak(text, i);
            endRecord();
            ++line;
            record.line = line;
            continue;
        }
        // text after a closed quoted field is kept out; the record is in error
        if (!fieldQuoted)
            field += c;
        ++i;
    }
    if (!field.isEmpty() || !record.fields.isEmpty() || fieldQuoted || !record.error.isEmpty())
        endRecord();
    return records;
}

CsvDocument ReadCsv(const QByteArray &bytes)
{
    CsvDocument document;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        document.byteOrderMark = true;
        document.encoding = QStringLiteral("UTF-8");
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decode(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        document.byteOrderMark = true;
        document.encoding = QStringLiteral("UTF-16");
        QStringDecoder decode(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                              QStringDecoder::Flag::Stateless);
        text = decode(bytes.mid(2));
    } else {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decode(bytes);
        document.encoding = QStringLiteral("UTF-8");
        if (decode.hasError()) {
            // older spreadsheets write Windows' Latin alphabet, the same for Portuguese
            text = QString::fromLatin1(bytes);
            document.encoding = QStringLiteral("Latin-1");
        }
    }
    document.separator = DetectCsvSeparator(text);
    document.records = SplitCsv(text, document.separator);
    return document;
}
