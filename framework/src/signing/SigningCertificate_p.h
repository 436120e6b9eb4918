#pragma once
// What an opened certificate holds in NSS, and the identity NSS's certificate
// gives, for the signing and the verification.

#include <lvr/signing/SigningCertificate.h>

#include "signing/Nss_p.h"

namespace lvr::nss {
SignerIdentity identity(CERTCertificate *cert);

// The signing module's part of SigningCertificate.h (signing/SigningModule_p.h).
SigningCertificate openCertificate(const QString &location, const SigningCertificate::AskSecret &ask);
SignerIdentity certificateIdentity(const SigningCertificate &certificate);
QString certificateLocation(const SigningCertificate &certificate);
QList<QByteArray> certificateChain(const SigningCertificate &certificate);
void loadPkcs11Module(const QString &library);
QList<TokenCertificate> tokenCertificates();
SignerIdentity identityOfDer(const QByteArray &certificateDer);
} // namespace lvr::nss

struct lvr::SigningCertificate::Private
{
    QString location;
    nss::Cert cert;
    nss::Key key;
    SignerIdentity identity;
    nss::Slot loggedIn; // the token this opening logged in to, logged out with it

    ~Private()
    {
        key.reset();
        if (loggedIn)
            PK11_Logout(loggedIn.get());
    }
};
