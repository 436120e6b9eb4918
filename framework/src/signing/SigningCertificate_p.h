#pragma once
// What an opened certificate holds in NSS, and the identity NSS's certificate
// gives, for the signing and the verification.

#include <lvr/signing/SigningCertificate.h>

#include "signing/Nss_p.h"

namespace lvr::nss {
SignerIdentity identity(CERTCertificate *cert);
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
