#pragma once
// The texts of a report: placeholders filled from the report's data, and the
// Portuguese words a fiscal term writes (numbers and dates in full), the same
// whatever the system's locale.
//
// A text is plain text with placeholders in braces:
//   {P_NAME}            a parameter's value as text (a date as dd/MM/yyyy)
//   {P_NAME:FORMAT}     a date parameter in a Qt date format, in Portuguese
//   {query.COLUMN}      a column of the query's current row: the band's row in
//                       a detail band of that query, else its first row; a
//                       query without rows gives an empty text
//   {query.COLUMN:FORMAT} a date column in a Qt date format
//   {func(arg, ...)}    a function; an argument is a parameter name,
//                       query.COLUMN, an integer, 'quoted text' ('' for a
//                       quote) or another call
//   {{ and }}           a brace
// Functions: folhas(first, last), numero(x), extenso(n), data_extenso(d),
// pagina(), paginas(), maiusculas(x), plural(n, one, many) (`one` when n
// is 1, else `many`: "folha", "folhas"), assinatura(role, cpf) (in a signed
// report, the stamp of the signer of that role, in the block whose cpf is
// the signer's, or the first block of its query when none is; else empty).
// A NULL or blank argument gives an
// empty text, as does a NULL parameter. A name that is no parameter, query,
// column or function is a fault of the definition, never a blank.
// Contract names: none.

#include <lvr/reports/ReportData.h>
#include <lvr/reports/ReportError.h>

#include <QDate>
#include <QLocale>

#include <vector>

namespace lvr {

// Brazilian Portuguese, for month and weekday names and upper case.
LVR_FRAMEWORK_EXPORT QLocale ReportLocale();
// A number of 0 to 999,999 in words, feminine, as for "folhas":
// 251 "duzentas e cinquenta e uma". Raises EConvertError outside that range.
LVR_FRAMEWORK_EXPORT QString NumberInWords(qint64 number);
// "1º de janeiro de 2026", "15 de março de 2026".
LVR_FRAMEWORK_EXPORT QString DateInWords(const QDate &date);

// What the placeholders of one text are filled from.
struct LVR_FRAMEWORK_EXPORT ReportScope
{
    const ReportData *data = nullptr;
    QString detailQuery; // the query of the detail band being filled
    int detailRow = -1;
    int page = 0; // from 1
    int pageCount = 0;
};

// One text, compiled once and filled for every band it is printed in.
class LVR_FRAMEWORK_EXPORT ReportText
{
public:
    // Raises EReportDefinitionError at `where` for a placeholder that cannot
    // be read, an unknown function or a wrong number of arguments.
    ReportText(const QString &source, const ReportLocation &where);
    ReportText(const ReportText &other);
    ReportText &operator=(const ReportText &other);
    ReportText(ReportText &&) noexcept;
    ReportText &operator=(ReportText &&) noexcept;
    ~ReportText();

    // Checks the names before any query ran: every parameter among
    // `parameters`, every query among `queries`. Raises EReportDefinitionError.
    void check(const QStringList &parameters, const QStringList &queries) const;
    // The text with its placeholders filled. Raises EReportDefinitionError for
    // a name the data lacks or a value a function cannot take.
    QString expand(const ReportScope &scope) const;
    // True when the text is the same on every band and page.
    bool isConstant() const;

    // `source` with its columns of query `from` ({from.COLUMN}, in a call's
    // arguments too, the name compared without case) taken from query `to`;
    // a text that cannot be read comes back as it is.
    static QString renamedQuery(const QString &source, const QString &from, const QString &to);
    // `position` of `source`, or the end of the placeholder it falls inside.
    static qsizetype outsidePlaceholders(const QString &source, qsizetype position);

    struct Piece;

private:
    std::vector<Piece> m_pieces;
    ReportLocation m_where;
};

} // namespace lvr
