#pragma once
// The command line of the terms made without a window:
//   lvr --terms [LISTA.csv] [--COLUNA VALOR...] (--output-dir PASTA | --output-pdf ARQUIVO | --printer NOME)
//       [--assinar-representante CERT] [--assinar-contador CERT] [--senha-arquivo ARQUIVO]

#include "TermList.h"

#include <QHash>
#include <QString>

class QCommandLineParser;

struct TermsOptions
{
    QString list; // the CSV list ("-": standard input); empty: one term from the column options
    QHash<TermColumn, QString> values; // columns given on the command line, for every row
    QString outputDir;  // one PDF per term
    QString outputPdf;  // every term in one PDF
    QString printer;    // every term to this printer
    QString passwordFile; // the certificates' passwords; empty: asked on the terminal
};

// The options of signed terms that are no column of the list.
bool IsSigningOption(const QString &name);

void AddTermsOptions(QCommandLineParser &parser);
// Reads what --terms needs from a parsed command line (`positional`: its
// arguments other than options); false with `error` when they do not fit.
bool ReadTermsOptions(const QCommandLineParser &parser, const QStringList &positional, TermsOptions &options,
                      QString &error);
