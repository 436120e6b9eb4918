#pragma once
// Lists as spreadsheets export them in Brazil: UTF-8 with or without a byte
// order mark (UTF-16 with one; a line whose bytes are no UTF-8 is Latin-1),
// ';' or ',' (or a tab) between fields, found from the first line, fields in
// double quotes holding separators, line breaks and doubled quotes.
//
// A list is read as a stream, one record at a time, so that a list of a
// million rows takes no more memory than one of ten; a field is kept up to
// CsvMaxField characters, and a longer one, or a record of more than
// CsvMaxFields fields, is an error of that record alone.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

inline constexpr int CsvMaxField = 1000;
inline constexpr int CsvMaxFields = 1000;

struct CsvRecord
{
    int line = 0; // where the record begins in the file, from 1
    QStringList fields;
    QString error; // set when the record is malformed; its fields are then unreliable
};

class CsvStream
{
public:
    // Reads from `device`, open for reading, which must outlive the stream.
    explicit CsvStream(QIODevice &device);

    // The next record; false at the end of the list. Blank lines are left
    // out; their lines are counted. An unclosed quote ends the list with a
    // record in error; text after a closing quote is an error of its record.
    bool next(CsvRecord &record);

    QChar separator() const { return m_separator; }
    bool byteOrderMark() const { return m_byteOrderMark; }
    // "UTF-8", "UTF-16", or "Latin-1" once a line was read as Latin-1.
    QString encoding() const;
    // The first line read as Latin-1, 0 while none.
    int firstLatin1Line() const { return m_firstLatin1Line; }
    // The device could not be read to its end.
    QString readError() const { return m_readError; }

private:
    bool fill();
    void start();

    QIODevice &m_device;
    QByteArray m_bytes;   // read, not yet decoded
    QString m_text;       // decoded, not yet split
    qsizetype m_pos = 0;
    bool m_started = false;
    bool m_deviceDone = false;
    bool m_ended = false;
    enum class Encoding { Utf8, Utf16 } m_encoding = Encoding::Utf8;
    QStringDecoder m_utf16;
    QChar m_separator = QLatin1Char(';');
    bool m_byteOrderMark = false;
    int m_firstLatin1Line = 0;
    int m_decodedLine = 1; // the line the next piece of bytes begins
    int m_line = 1;        // where the splitter stands
    bool m_afterCr = false; // a '\r' just ended a line: a '\n' after it ends nothing
    QString m_readError;
};

struct CsvDocument
{
    QChar separator = QLatin1Char(';');
    bool byteOrderMark = false;
    QString encoding; // "UTF-8", "UTF-16" or "Latin-1"
    QList<CsvRecord> records; // blank lines left out
};

// Every record of `bytes`, through a CsvStream.
CsvDocument ReadCsv(const QByteArray &bytes);

// The separator of the first line: the most frequent of ';', ',' and tab
// outside quotes, ';' when none is there or on a tie.
QChar DetectCsvSeparator(const QString &text);
