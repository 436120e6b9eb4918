#pragma once
// Verifying the signatures of a PDF: for each signature field, who signed
// (name and CPF as ICP-Brasil writes them), when, whether the bytes it
// covers are as signed, whether anything but later signatures was added
// after it, and whether the signer's chain reaches a trusted root. The roots
// are the system's (its certificate bundle) and those of the folders given
// (the ICP-Brasil roots ITI publishes, say); the program ships none.
// Contract names: none.

#include <lvr/signing/SigningCertificate.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace lvr {

struct LVR_FRAMEWORK_EXPORT PdfSignatureCheck
{
    QString field;
    QString subFilter; // "ETSI.CAdES.detached"
    SignerIdentity signer;
    QDateTime signingTime;
    bool intact = false;              // the signed bytes are those the signer signed
    bool coversWholeFile = false;     // nothing was added after it
    bool onlySignaturesAfter = false; // what was added after it is only further signatures
    bool chainTrusted = false;        // the signer's chain reaches a trusted root, at the signing time
    QString problem;                  // why it is not valid, for the user

    bool unchangedSince() const { return intact && (coversWholeFile || onlySignaturesAfter); }
    bool valid() const { return unchangedSince() && chainTrusted; }
};

// The certificates (DER) of the system's bundle of trusted roots.
LVR_FRAMEWORK_EXPORT QList<QByteArray> SystemTrustedRoots();
// Every certificate (PEM or DER) in the files of `folder`.
LVR_FRAMEWORK_EXPORT QList<QByteArray> CertificatesInFolder(const QString &folder);

// Checks every signature field of `pdf` against `roots`. Raises
// ESigningError when `pdf` cannot be read as a PDF.
LVR_FRAMEWORK_EXPORT QList<PdfSignatureCheck> VerifyPdfSignatures(const QByteArray &pdf, const QList<QByteArray> &roots);

} // namespace lvr
