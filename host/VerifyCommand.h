#pragma once
// "lvr --verificar ARQUIVO.pdf": the signatures of a PDF, without a window:
// for each its signer, CPF (masked), time, whether the document is unchanged
// since and whether the chain reaches a trusted root (the system's roots and
// those of --raizes PASTA).

#include <QString>
#include <QStringList>

struct VerifyOptions
{
    QString file;
    QStringList rootFolders;
};

// Prints the report on standard output; returns 0 when the file has
// signatures and every one is valid, 1 when some is not, 2 when the file
// cannot be read.
int RunVerify(const VerifyOptions &options);
