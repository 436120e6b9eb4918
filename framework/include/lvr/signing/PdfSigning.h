#pragma once
// Signing a PDF as PAdES baseline: an ETSI.CAdES.detached signature (CMS
// SignedData made by NSS, SHA-256, the ESS signing-certificate-v2 attribute,
// the signer's chain embedded) in an invisible signature field, added as an
// incremental update, so that every earlier signature stays valid and the
// file stays PDF/A (nothing of the pages, fonts, XMP or output intent is
// touched). The signing time is the dictionary's M entry, as PAdES wants.
// Contract names: none.

#include <lvr/signing/SigningCertificate.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace lvr {

struct LVR_FRAMEWORK_EXPORT SignerRole
{
    QString field;   // the signature field's name: "Representante"
    QString caption; // "Representante da empresa"
};
// Who signs a book's term, in turn: the company's representative, then the
// accountant.
LVR_FRAMEWORK_EXPORT const QList<SignerRole> &TermSignerRoles();

struct LVR_FRAMEWORK_EXPORT PdfSigner
{
    SigningCertificate certificate;
    QString field;  // the signature field's name: "Representante"
    QString reason; // why this signer signs, shown by readers
};

// `pdf` with one more signature. Raises ESigningError when the file cannot
// take one (not a PDF, a cross-reference stream) or NSS cannot sign.
LVR_FRAMEWORK_EXPORT QByteArray SignPdf(const QByteArray &pdf, const PdfSigner &signer, const QDateTime &when);
// Each signer in turn, each an update of its own.
LVR_FRAMEWORK_EXPORT QByteArray SignPdf(QByteArray pdf, const QList<PdfSigner> &signers, const QDateTime &when);

} // namespace lvr
