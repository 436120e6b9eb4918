/*
 * Reads a PDF whole into memory, gathers the trusted roots, has the signatures checked against
 * them and prints a block of lines for each, then a verdict. An unreadable file, a missing roots
 * folder or an Exception from the check goes to standard error with status 2, before any of the
 * report is printed. Status 0 needs at least one signature and as many valid ones as were found.
 */
#include "VerifyCommand.h"

#include <lvr/signing/PdfVerification.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(VerifyCommand)
};
} // namespace

namespace {
// Converts to the locale's encoding, as fputs writes bare bytes; the temporary byte array lives
// until the call ends.
void Print(std::FILE *out, const QString &line) { std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), out); }

QString YesNo(bool yes) { return yes ? Texts::tr("sim") : Texts::tr("não"); }
} // namespace

int RunVerify(const VerifyOptions &options)
{
    // Only for messages; the file is opened by the path as it was given.
    const QString shown = QDir::toNativeSeparators(options.file);
    QFile file(options.file);
    if (!QFileInfo(options.file).isFile() || !file.open(QIODevice::ReadOnly)) {
        Print(stderr, Texts::tr("lvr: não foi possível ler %1: %2").arg(shown, file.errorString()));
        return 2;
    }
    const QByteArray pdf = file.readAll();
    QList<QByteArray> roots = lvr::SystemTrustedRoots();
    for (const QString &folder : options.rootFolders) {
        // A mistyped folder stops the run here instead of showing up later as a chain without a
        // trusted root.
        if (!QFileInfo(folder).isDir()) {
            Print(stderr, Texts::tr("lvr: a pasta de raízes %1 não existe").arg(QDir::toNativeSeparators(folder)));
            return 2;
        }
        roots += lvr::CertificatesInFolder(folder);
    }
    QList<lvr::PdfSignatureCheck> checks;
    try {
        checks = lvr::VerifyPdfSignatures(pdf, roots);
    } catch (const Exception &e) {
        Print(stderr, QStringLiteral("lvr: %1: %2").arg(shown, e.Message()));
        return 2;
    }
    // No signatures is status 1, not 0; without this return the final comparison, 0 == 0, would
    // report success.
    if (checks.isEmpty()) {
        Print(stdout, Texts::tr("%1: o documento não tem assinaturas.").arg(shown));
        return 1;
    }
    Print(stdout, Texts::tr("%1: %2 assinatura(s)").arg(shown).arg(checks.size()));
    int valid = 0;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const lvr::PdfSignatureCheck &c = checks.at(i);
        Print(stdout, Texts::tr("Assinatura %1 (campo \"%2\")").arg(i + 1).arg(c.field));
        // Signer, CPF and issuer are left out together when the check yielded no signer name.
        if (!c.signer.name.isEmpty()) {
            Print(stdout, QStringLiteral("  ") + Texts::tr("Signatário: %1").arg(c.signer.name));
            const QString cpf = lvr::MaskedCpf(c.signer.cpf);
            Print(stdout, QStringLiteral("  ") + Texts::tr("CPF: %1").arg(cpf.isEmpty() ? Texts::tr("(o certificado não tem)") : cpf));
            Print(stdout, QStringLiteral("  ") + Texts::tr("Emitido por: %1").arg(c.signer.issuer));
        }
        if (c.signingTime.isValid())
            Print(stdout, QStringLiteral("  ") + Texts::tr("Assinado em: %1").arg(c.signingTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss t"))));
        if (!c.subFilter.isEmpty())
            Print(stdout, QStringLiteral("  ") + Texts::tr("Tipo: %1").arg(c.subFilter));
        QString unchanged = YesNo(c.unchangedSince());
        // A signature can hold without covering the whole file; the note then explains what
        // follows it, so that a plain "sim" is kept for full coverage.
        if (c.unchangedSince() && !c.coversWholeFile)
            unchanged += Texts::tr(" (depois dela vêm só outras assinaturas)");
        Print(stdout, QStringLiteral("  ") + Texts::tr("Documento inalterado desde a assinatura: %1").arg(unchanged));
        Print(stdout, QStringLiteral("  ") + Texts::tr("Cadeia até uma raiz confiável: %1").arg(YesNo(c.chainTrusted)));
        if (!c.valid())
            Print(stdout, QStringLiteral("  ") + Texts::tr("Problema: %1").arg(c.problem));
        Print(stdout, QStringLiteral("  ") + Texts::tr("Válida: %1").arg(YesNo(c.valid())));
        // Counted by the same valid() that is printed, so the verdict agrees with the blocks: 2
        // valid of 3 gives "1 de 3" and status 1.
        valid += c.valid() ? 1 : 0;
    }
    if (valid == checks.size()) {
        Print(stdout, Texts::tr("Todas as assinaturas são válidas."));
        return 0;
    }
    Print(stdout, Texts::tr("%1 de %2 assinatura(s) não são válidas.").arg(checks.size() - valid).arg(checks.size()));
    return 1;
}
