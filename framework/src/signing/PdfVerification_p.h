#pragma once
// The signing module's part of PdfVerification.h (signing/SigningModule_p.h).

#include <lvr/signing/PdfVerification.h>

namespace lvr::nss {
QList<QByteArray> systemTrustedRoots();
QList<QByteArray> certificatesInFolder(const QString &folder);
QList<PdfSignatureCheck> verifyPdfSignatures(const QByteArray &pdf, const QList<QByteArray> &roots);
} // namespace lvr::nss
