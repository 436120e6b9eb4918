// The signing module's one exported function: its entries, which the
// framework's signing functions call (signing/SigningModule_p.h).

#include "signing/PdfSigning_p.h"
#include "signing/PdfVerification_p.h"
#include "signing/SigningCertificate_p.h"
#include "signing/SigningModule_p.h"

extern "C" Q_DECL_EXPORT const lvr::SigningEntries *lvrSigningEntries()
{
    using namespace lvr::nss;
    static const lvr::SigningEntries entries{
        openCertificate,  certificateIdentity, certificateLocation, certificateChain,     loadPkcs11Module,
        tokenCertificates, identityOfDer,      signPdf,             systemTrustedRoots,   certificatesInFolder,
        verifyPdfSignatures};
    return &entries;
}
