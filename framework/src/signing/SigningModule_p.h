#pragma once
// The framework's work with NSS and libqpdf lives in a module of its own
// (liblvrsigning.so, in the folder lvr beside the framework library), loaded
// when a certificate is first opened, a PDF first signed or verified, or a
// chunk of reports first split into files: a start that does none of these
// never loads those libraries nor the ones they need. The framework's
// signing functions hand their calls to the module's entries.

#include <lvr/signing/PdfSigning.h>
#include <lvr/signing/PdfVerification.h>
#include <lvr/signing/SigningCertificate.h>

namespace lvr {

struct SigningEntries
{
    SigningCertificate (*open)(const QString &location, const SigningCertificate::AskSecret &ask);
    SignerIdentity (*identity)(const SigningCertificate &certificate);
    QString (*location)(const SigningCertificate &certificate);
    QList<QByteArray> (*chain)(const SigningCertificate &certificate);
    void (*loadPkcs11Module)(const QString &library);
    QList<TokenCertificate> (*tokenCertificates)();
    SignerIdentity (*identityOf)(const QByteArray &certificateDer);
    QByteArray (*signPdf)(const QByteArray &pdf, const PdfSigner &signer, const QDateTime &when);
    QList<QByteArray> (*systemTrustedRoots)();
    QList<QByteArray> (*certificatesInFolder)(const QString &folder);
    QList<PdfSignatureCheck> (*verifyPdfSignatures)(const QByteArray &pdf, const QList<QByteArray> &roots);
};

// The loaded module's entries; raises ESigningError when it cannot be loaded.
const SigningEntries &SigningModule();

// A function the module exports by `name`, loading the module the first
// time; null, with `error` saying why, when it cannot be had.
QFunctionPointer ModuleFunction(const char *name, QString &error);

} // namespace lvr

// The module's one exported function, by this name.
#define LVR_SIGNING_ENTRIES "lvrSigningEntries"
using LvrSigningEntriesFunction = const lvr::SigningEntries *(*)();
