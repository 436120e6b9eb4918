#pragma once
// Lists as spreadsheets export them in Brazil: UTF-8 with or without a byte
// order mark (UTF-16 with one; Latin-1 when the bytes are no UTF-8), ';' or
// ',' (or a tab) between fields, found from the first line, fields in double
// quotes holding separators, line breaks and doubled quotes.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

struct CsvRecord
{
    int line = 0; // where the record begins in the file, from 1
    QStringList fields;
    QString error; // set when the record is malformed; its fields are then unreliable
};

struct CsvDocument
{
    QChar separator = QLatin1Char(';');
    bool byteOrderMark = false;
    QString encoding; // "UTF-8", "UTF-16" or "Latin-1"
    QList<CsvRecord> records; // blank lines left out
};

// Decodes `bytes` and splits them into records.
CsvDocument ReadCsv(const QByteArray &bytes);

// The separator of the first line: the most frequent of ';', ',' and tab
// outside quotes, ';' when none is there or on a tie.
QChar DetectCsvSeparator(const QString &text);
// Splits decoded text with a known separator. An unclosed quote ends the
// list with a record in error; text after a closing quote is an error of its
// record only.
QList<CsvRecord> SplitCsv(const QString &text, QChar separator);
