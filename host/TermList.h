#pragma once
// The list of terms to print: one row per term, its columns the fields of
// the screen. A column is named in the list's header (case, accents, blanks,
// '-' and '_' do not matter) or given to every row on the command line.

#include "CsvReader.h"

#include <lvr/reports/TermsEntry.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class TermColumn {
    Relatorio,
    Imposto,
    Empresa,
    InscricaoEstadual,
    InscricaoMunicipal,
    NumeroOrdem,
    DataAbertura,
    DataEncerramento,
    PaginaInicial,
    PaginaFinal,
    // the signers' certificates, for signed terms
    AssinarRepresentante,
    AssinarContador,
};
inline constexpr int TermColumnCount = 12;

struct TermColumnInfo
{
    TermColumn column;
    QString name;    // in the header: "inscricao_estadual"
    QString option;  // on the command line: "inscricao-estadual"
    std::optional<lvr::TermField> field; // the screen's; none for the report list and the signers
    const char *caption; // the screen's label, untranslated
    bool required;   // every term needs it, whatever its report and tax
    QStringList aliases;

    // The label in the user's language.
    QString Caption() const;
};

// The columns as the options list them (the screen gives the order its
// fields are filled in).
const QList<TermColumnInfo> &TermColumns();
const TermColumnInfo &TermColumnOf(TermColumn column);
// The column a header names, or none.
const TermColumnInfo *FindTermColumn(const QString &header);
// The column a field of the screen takes, or none.
const TermColumnInfo *FindTermColumn(lvr::TermField field);

struct TermRow
{
    int line = 0; // in the list; 0 for a term given on the command line
    std::array<QString, TermColumnCount> values;
    QString error; // the row cannot be read; nothing is typed for it

    QString Value(TermColumn column) const { return values.at(size_t(column)); }
};

// The rows of a CSV list, read one at a time from a device (a file, the
// standard input): the list is never held whole. `fixed` gives columns to
// every row and may not name a column the header has.
class TermListReader
{
public:
    // Reads the header; error() tells when the list cannot be used.
    TermListReader(QIODevice &device, const QHash<TermColumn, QString> &fixed = {});
    ~TermListReader();

    QString error() const { return m_error; }
    // The warnings since the last call: columns left out, a line read as Latin-1.
    QStringList TakeWarnings();
    // The next row; false at the end of the list (or when it cannot be used).
    bool Next(TermRow &row);
    // Whether the rows have `column`: from the header or the command line.
    bool Names(TermColumn column) const { return m_at[size_t(column)] >= 0 || m_fixed.contains(column); }

private:
    void warnOfEncoding();

    CsvStream m_csv;
    QHash<TermColumn, QString> m_fixed;
    std::array<int, TermColumnCount> m_at; // where each column is in a record; -1 when the header lacks it
    qsizetype m_headerFields = 0;
    QString m_error;
    QStringList m_warnings;
    bool m_toldEncoding = false;
};

struct TermList
{
    QList<TermRow> rows;
    QStringList warnings; // columns left out, the encoding guessed
    QString error;        // the list as a whole cannot be used
};

// Every row of a list held in memory, through a TermListReader.
TermList ReadTermList(const QByteArray &bytes, const QHash<TermColumn, QString> &fixed = {});
// One term from `fixed` alone.
TermList TermFromValues(const QHash<TermColumn, QString> &fixed);
