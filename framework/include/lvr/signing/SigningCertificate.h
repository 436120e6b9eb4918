#pragma once
// The signers' certificates as Brazilian offices hold them: an A1 file
// (PKCS#12, .pfx or .p12, with a password) or an A3 certificate on a token or
// smart card, reached through its PKCS#11 module. Keys stay in NSS: an A1 is
// imported into the program's private NSS database (a folder of its own,
// encrypted with a password of the session, removed at exit), a token's key
// never leaves the token. The signer's name and CPF are read from the
// certificate as ICP-Brasil writes them.
// Contract names: none (the framework's own machinery).

#include <lvr/signing/SigningError.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lvr {

struct LVR_FRAMEWORK_EXPORT SignerIdentity
{
    QString name; // the subject's common name, without the CPF
    QString cpf;  // 11 digits, or empty when the certificate has none
    QString issuer;
    QDateTime validFrom;
    QDateTime validUntil;
};

// "***.456.789-**" for 12345678909; empty for anything but 11 digits.
LVR_FRAMEWORK_EXPORT QString MaskedCpf(const QString &cpf);
// The text painted in the signer's block of a signed term:
// "Assinado digitalmente por NOME em dd/mm/aaaa hh:mm", then the masked CPF.
LVR_FRAMEWORK_EXPORT QString SignatureStamp(const SignerIdentity &signer, const QDateTime &when);

// A certificate with its private key, ready to sign; copies share it.
class LVR_FRAMEWORK_EXPORT SigningCertificate
{
public:
    // Asked for the password of an A1 file or the PIN of a token, with a
    // prompt naming the certificate; nothing when the user gives up.
    using AskSecret = std::function<std::optional<QString>(const QString &prompt)>;

    // `location`: the path of an A1 file, or a token's certificate as a
    // PKCS#11 URI ("pkcs11:token=...;object=...", its module loaded with
    // LoadPkcs11Module). Refuses with ESigningError, before anything is
    // signed: a file that is not a certificate, a wrong password or PIN, a
    // certificate expired or not yet valid, one whose key may not sign.
    // Raises EAbort when `ask` gives nothing.
    static SigningCertificate open(const QString &location, const AskSecret &ask);

    SignerIdentity identity() const;
    QString location() const;
    // The certificate and the chain of its issuers that NSS knows (DER each).
    QList<QByteArray> chain() const;

    struct Private;
    std::shared_ptr<Private> d;
};

// Loads a PKCS#11 module (a token's or smart card's driver library), once
// per process. Raises ESigningError when it cannot be loaded.
LVR_FRAMEWORK_EXPORT void LoadPkcs11Module(const QString &library);

struct LVR_FRAMEWORK_EXPORT TokenCertificate
{
    QString location; // the PKCS#11 URI to open it with
    QString token;
    SignerIdentity identity;
};
// The signers' certificates on the tokens of the loaded modules (no PIN is
// asked: certificates are public objects).
LVR_FRAMEWORK_EXPORT QList<TokenCertificate> TokenCertificates();

// The certificate's identity as ICP-Brasil writes it, read from DER; for
// tests and the verifier. Raises ESigningError when it is no certificate.
LVR_FRAMEWORK_EXPORT SignerIdentity IdentityOf(const QByteArray &certificateDer);

} // namespace lvr
