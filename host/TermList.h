#pragma once
// The list of terms to print: one row per term, its columns the fields of
// the screen. A column is named in the list's header (case, accents, blanks,
// '-' and '_' do not matter) or given to every row on the command line.

#include "CsvReader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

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
    QString field;   // the screen's control; empty for the report list and the signers
    QString caption; // the screen's label
    bool required;   // every term needs it, whatever its report and tax
    QStringList aliases;
};

// The columns in the order the screen's fields are filled.
const QList<TermColumnInfo> &TermColumns();
const TermColumnInfo &TermColumnOf(TermColumn column);
// The column a header names, or none.
const TermColumnInfo *FindTermColumn(const QString &header);

struct TermRow
{
    int line = 0; // in the list; 0 for a term given on the command line
    std::array<QString, TermColumnCount> values;
    QString error; // the row cannot be read; nothing is typed for it

    QString Value(TermColumn column) const { return values.at(size_t(column)); }
};

struct TermList
{
    QList<TermRow> rows;
    QStringList warnings; // columns left out, the encoding guessed
    QString error;        // the list as a whole cannot be used
};

// Reads the rows of a CSV list; `fixed` gives columns to every row and may
// not name a column the header has.
TermList ReadTermList(const QByteArray &bytes, const QHash<TermColumn, QString> &fixed = {});
// One term from `fixed` alone.
TermList TermFromValues(const QHash<TermColumn, QString> &fixed);
