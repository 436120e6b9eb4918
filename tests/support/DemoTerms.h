#pragma once
// A list of terms over the demo database's companies and books, as
// `lvr --terms` reads it: the benchmarks and the load test make theirs so.

#include <QByteArray>
#include <QString>

#include <iterator>

namespace demoterms {

// The demo database's books: a tax and the registration it takes, or the
// inventory register with both registrations.
struct Book
{
    const char *report, *tax, *company, *ie, *im;
};
inline const Book books[] = {
    {"Termo de Abertura", "01", "01", "110042490114", ""},
    {"Termo de Encerramento", "01", "01", "114287653110", ""},
    {"Termo de Abertura", "02", "01", "", "31452789"},
    {"Termo de Abertura", "01", "02", "062.307.904/0081", ""},
    {"Termo de Encerramento", "02", "02", "", "0023581"},
    {"Termo de Abertura", "01", "03", "0960412385", ""},
    {"Termo de Abertura", "02", "04", "", "0112457893"},
    {"Termo de Encerramento", "01", "05", "032145678", ""},
    {"Termo de Abertura", "02", "06", "", "45872"},
    {"Termo de Abertura", "03", "07", "", ""},
    {"Termo de Abertura (Registro de Inventário)", "", "08", "104578932", "2014578963"},
    {"Termo de Encerramento (Registro de Inventário)", "", "10", "0741235600152", "074123560015"},
};

inline const char header[] = "relatorio;imposto;empresa;inscricao_estadual;inscricao_municipal;numero_ordem;"
                             "data_abertura;data_encerramento;pagina_inicial;pagina_final\n";

inline QByteArray Row(const Book &b, int i)
{
    return QStringLiteral("%1;%2;%3;%4;%5;%6;01/01/2026;31/12/2026;1;%7\n")
        .arg(QString::fromUtf8(b.report), QLatin1String(b.tax), QLatin1String(b.company), QLatin1String(b.ie), QLatin1String(b.im))
        .arg(i / int(std::size(books)) % 99 + 1)
        .arg(100 + i % 400)
        .toUtf8();
}

inline QByteArray List(int terms)
{
    QByteArray csv = header;
    for (int i = 0; i < terms; ++i)
        csv += Row(books[i % std::size(books)], i);
    return csv;
}

} // namespace demoterms
