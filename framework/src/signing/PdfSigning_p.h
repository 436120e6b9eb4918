#pragma once
// The signing module's part of PdfSigning.h (signing/SigningModule_p.h).

#include <lvr/signing/PdfSigning.h>

namespace lvr::nss {
QByteArray signPdf(const QByteArray &pdf, const PdfSigner &signer, const QDateTime &when);
} // namespace lvr::nss
