/*
 * Opens signing certificates from PKCS#12 files or PKCS#11 tokens and reads the identity of their
 * holders. nss::openCertificate picks OpenToken for a "pkcs11:" location and OpenFile for the
 * rest; both ask for the secret through a callback, find the certificate with its private key and
 * check that it may sign. Token certificates are seen only after loadPkcs11Module has loaded their
 * library; the table of modules is shared under modulesLock and emptied before NSS shuts down. The
 * locations that tokenCertificates builds are those OpenToken takes apart again.
 */
#include <lvr/signing/SigningCertificate.h>

#include "signing/Cpf_p.h"
#include "signing/Nss_p.h"
#include "signing/SigningCertificate_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QUrl>

#include <p12.h>
#include <prerror.h>
#include <secerr.h>
#include <secmod.h>

#include <mutex>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SigningCertificate)
};
} // namespace

namespace lvr {

namespace {
// ICP-Brasil's otherName of a person: birth date (8), CPF (11), NIS, RG...
const unsigned char IcpBrasilPersonOid[] = {0x60, 0x4c, 0x01, 0x03, 0x01}; // 2.16.76.1.3.1

// The contents of one DER value: its tag and length skipped.
QByteArray DerContents(const unsigned char *data, unsigned int size)
{
    // Returns nothing when the value is cut short or its length is malformed.
    if (size < 2)
        return {};
    unsigned int length = data[1], at = 2;
    // In 04 81 90 the second byte announces one length byte, 0x90 = 144, so the contents start at
    // 3. At most three length bytes are taken, which keeps at + length far from overflowing.
    if (length & 0x80) {
        const unsigned int bytes = length & 0x7f;
        if (bytes == 0 || bytes > 3 || size < 2 + bytes)
            return {};
        length = 0;
        for (unsigned int i = 0; i < bytes; ++i)
            length = (length << 8) | data[2 + i];
        at = 2 + bytes;
    }
    if (at + length > size)
        return {};
    return QByteArray(reinterpret_cast<const char *>(data + at), int(length));
}

// The CPF in the subject's alternative names, as ICP-Brasil places it.
QString CpfFromOtherName(CERTCertificate *cert)
{
    // NSS allocates the extension's data, which must be freed below once the names have been read.
    SECItem extension{siBuffer, nullptr, 0};
    if (CERT_FindCertExtension(cert, SEC_OID_X509_SUBJECT_ALT_NAME, &extension) != SECSuccess)
        return {};
    QString cpf;
    // The decoded names live in this arena and go with it; the CPF is copied out before then.
    const nss::Arena arena(PORT_NewArena(2048));
    CERTGeneralName *names = arena ? CERT_DecodeAltNameExtension(arena.get(), &extension) : nullptr;
    // The names form a ring, not a list ending in null, so the walk stops on returning to the
    // first one or as soon as a CPF is found.
    for (CERTGeneralName *name = names; name && cpf.isEmpty();) {
        // OthName is one member of a union and means something only when the type is
        // certOtherName, so the type is tested before oid is used.
        const SECItem &oid = name->name.OthName.oid;
        if (name->type == certOtherName && oid.len == sizeof IcpBrasilPersonOid
            && memcmp(oid.data, IcpBrasilPersonOid, oid.len) == 0) {
            const SECItem &value = name->name.OthName.name;
            // Up to two layers are removed: the [0] wrapper if there is one, then the tag and
            // length of the string itself.
            QByteArray inner(reinterpret_cast<const char *>(value.data), int(value.len));
            // the value inside its [0], an OCTET STRING or a printable string
            if (!inner.isEmpty() && static_cast<unsigned char>(inner.at(0)) == 0xa0)
                inner = DerContents(reinterpret_cast<const unsigned char *>(inner.constData()), unsigned(inner.size()));
            const QString text = QString::fromLatin1(
                DerContents(reinterpret_cast<const unsigned char *>(inner.constData()), unsigned(inner.size())));
            // The birth date fills positions 0 to 7, so the CPF is at 8 to 18. Text that is too
            // short or not a CPF is ignored and the search goes on.
            if (IsCpf(text.mid(8, 11)))
                cpf = text.mid(8, 11);
        }
        name = CERT_GetNextGeneralName(name);
        if (name == names)
            break;
    }
    SECITEM_FreeItem(&extension, PR_FALSE);
    return cpf;
}

QString CommonName(const CERTName *name)
{
    // The string belongs to the caller and is null when the name has no common name, which gives
    // an empty text.
    char *cn = CERT_GetCommonName(name);
    const QString text = QString::fromUtf8(cn ? cn : "");
    PORT_Free(cn);
    return text;
}

// PRTime is in microseconds, Qt's value in milliseconds.
QDateTime FromPrTime(PRTime time) { return QDateTime::fromMSecsSinceEpoch(time / PR_USEC_PER_MSEC, QTimeZone::utc()); }

QString Day(const QDateTime &when) { return when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")); }

// The certificate may sign now, and its key may sign.
void CheckUsable(const SignerIdentity &who, CERTCertificate *cert)
{
    // The dates in the messages come from who, so the identity must be filled in before this
    // check.
    switch (CERT_CheckCertValidTimes(cert, PR_Now(), PR_FALSE)) {
    case secCertTimeExpired:
        throw ESigningError(Texts::tr("O certificado de %1 venceu em %2: não pode mais assinar.").arg(who.name, Day(who.validUntil)));
    case secCertTimeNotValidYet:
        throw ESigningError(Texts::tr("O certificado de %1 só vale a partir de %2: ainda não pode assinar.").arg(who.name, Day(who.validFrom)));
    default:
        break;
    }
    // A certificate without the key usage extension is not restricted and passes.
    if (cert->keyUsagePresent && !(cert->keyUsage & KU_DIGITAL_SIGNATURE))
        throw ESigningError(Texts::tr("O certificado de %1 não serve para assinar: o uso da sua chave não inclui a assinatura digital.").arg(who.name));
}

// The password as PKCS#12 takes it: a BMPString with its terminating NUL.
QByteArray Pkcs12Password(const QString &password)
{
    QByteArray bytes;
    // The exact final size, two bytes per UTF-16 unit and two for the NUL, so appending never
    // reallocates and leaves no partial copy of the password behind.
    bytes.reserve(2 * password.size() + 2);
    for (const QChar c : password) {
        // High byte first: "Ab" becomes 00 41 00 62 00 00.
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    bytes.append(2, '\0');
    return bytes;
}

// A name for a certificate of an A1 file whose own name another one has:
// the program finds its certificates by their contents, never by name.
SECItem *NameOnCollision(SECItem *, PRBool *cancel, void *)
{
    *cancel = PR_FALSE;
    // The counter gives each call another name, so two renamed certificates do not collide with
    // each other.
    static std::atomic<int> n{0};
    const QByteArray name = "lvr outro " + QByteArray::number(++n);
    SECItem *item = SECITEM_AllocItem(nullptr, nullptr, unsigned(name.size()));
    if (item)
        memcpy(item->data, name.constData(), size_t(name.size()));
    return item;
}

struct Pkcs12Deleter { void operator()(SEC_PKCS12DecoderContext *p) const { SEC_PKCS12DecoderFinish(p); } };

SigningCertificate OpenFile(const QString &location, const SigningCertificate::AskSecret &ask)
{
    const QString shown = QDir::toNativeSeparators(location);
    QFile file(location);
    // The file's existence, size and first byte are all checked before the password is asked for,
    // so nobody types one for a file that cannot be used.
    if (!QFileInfo(location).isFile())
        throw ESigningError(Texts::tr("O arquivo do certificado %1 não foi encontrado.").arg(shown));
    const auto notCertificate = [&] {
        return ESigningError(Texts::tr("O arquivo %1 não é um certificado A1 (PKCS#12, .pfx ou .p12).").arg(shown));
    };
    // a PKCS#12 file is a few kilobytes
    if (file.size() > 1 << 20 || !file.open(QIODevice::ReadOnly))
        throw notCertificate();
    QByteArray bytes = file.readAll();
    if (bytes.size() < 16 || static_cast<unsigned char>(bytes.at(0)) != 0x30)
        throw notCertificate();

    std::optional<QString> password = ask(Texts::tr("Senha do certificado %1:").arg(QFileInfo(location).fileName()));
    // No value means that the user cancelled, unlike an empty password, which is a valid answer.
    if (!password)
        throw EAbort();
    QByteArray secret = Pkcs12Password(*password);
    password->fill(QLatin1Char(' '));
    SECItem secretItem{siBuffer, reinterpret_cast<unsigned char *>(secret.data()), unsigned(secret.size())};
    // NSS's own key slot, into which the certificate and its key are imported.
    const nss::Slot slot(PK11_GetInternalKeySlot());
    std::unique_ptr<SEC_PKCS12DecoderContext, Pkcs12Deleter> p12(
        SEC_PKCS12DecoderStart(&secretItem, slot.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const auto refusal = [&] {
        // The error code is read first, since later NSS calls may replace it. Only the password
        // and MAC errors are reported as a wrong password; everything else means that the file is
        // no PKCS#12.
        const PRErrorCode code = PORT_GetError();
        nss::wipe(secret);
        if (code == SEC_ERROR_BAD_PASSWORD || code == SEC_ERROR_PKCS12_PRIVACY_PASSWORD_INCORRECT
            || code == SEC_ERROR_PKCS12_INVALID_MAC)
            return ESigningError(Texts::tr("A senha do certificado %1 está errada.").arg(shown));
        return notCertificate();
    };
    if (!p12)
        throw ESigningError(Texts::tr("Não foi possível ler o certificado %1: %2").arg(shown, nss::lastError()));
    // Update decodes the bytes and Verify checks the file's MAC with the password, so a wrong one
    // normally shows here, before anything is imported.
    if (SEC_PKCS12DecoderUpdate(p12.get(), reinterpret_cast<unsigned char *>(bytes.data()), unsigned(bytes.size())) != SECSuccess
        || SEC_PKCS12DecoderVerify(p12.get()) != SECSuccess)
        throw refusal();
    // the decoder decrypts the key with it when the bags are imported
    struct Wipe
    {
        QByteArray &secret;
        ~Wipe() { nss::wipe(secret); }
    } wipe{secret};
    // Settles name collisions with certificates already in the database; NSS requires this step
    // before the import.
    if (SEC_PKCS12DecoderValidateBags(p12.get(), NameOnCollision) != SECSuccess)
        throw notCertificate();
    {
        // the same file opened again is in the database already
        static std::mutex lock;
        // Keyed by the hash of the contents, so a copy of the file under another path also counts
        // as imported. The lock is held from the lookup to the insertion, so two threads cannot
        // import the same file at once.
        static QSet<QByteArray> imported;
        const std::lock_guard<std::mutex> guard(lock);
        const QByteArray digest = nss::sha256(bytes);
        if (!imported.contains(digest)) {
            if (SEC_PKCS12DecoderImportBags(p12.get()) != SECSuccess) {
                if (PORT_GetError() == SEC_ERROR_REUSED_ISSUER_AND_SERIAL)
                    throw ESigningError(Texts::tr("O certificado %1 tem o emissor e o número de série de outro, diferente, já aberto "
                                                       "nesta sessão: um dos dois não é o que diz ser. Feche o programa para usá-lo.")
                                            .arg(shown));
                throw ESigningError(Texts::tr("Não foi possível guardar o certificado %1 na sessão: %2").arg(shown, nss::lastError()));
            }
            // Recorded only after success, so a failed import is tried again the next time.
            imported.insert(digest);
        }
    }
    const nss::CertList certs(SEC_PKCS12DecoderGetCerts(p12.get()));
    auto d = std::make_shared<SigningCertificate::Private>();
    d->location = location;
    for (CERTCertListNode *node = certs ? CERT_LIST_HEAD(certs.get()) : nullptr; node && !CERT_LIST_END(node, certs.get());
         node = CERT_LIST_NEXT(node)) {
        // the one with a key is the signer's; the others are its issuers
        nss::Cert stored(CERT_FindCertByDERCert(CERT_GetDefaultCertDB(), &node->cert->derCert));
        nss::Key key(stored ? PK11_FindKeyByAnyCert(stored.get(), nullptr) : nullptr);
        if (key) {
            d->cert = std::move(stored);
            d->key = std::move(key);
            break;
        }
    }
    if (!d->key)
        throw ESigningError(Texts::tr("O arquivo %1 não tem a chave privada do certificado.").arg(shown));
    d->identity = nss::identity(d->cert.get());
    // Checked on each opening, after the import, so an expired certificate is refused again even
    // when its file is already in the session.
    CheckUsable(d->identity, d->cert.get());
    SigningCertificate opened;
    opened.d = std::move(d);
    return opened;
}

// Guards the table of Modules(), whose users here all take it first.
std::mutex modulesLock;
// Kept until NSS shuts down, after every other static is gone.
QHash<QString, SECMODModule *> &Modules()
{
    static auto *modules = new QHash<QString, SECMODModule *>;
    return *modules;
}

// The signers' certificates on the present tokens of the loaded modules,
// each with its token's name and its label there. Listing needs no login.
template<class Visit>
void EachTokenCertificate(const Visit &visit)
{
    // Held while visit runs, so a visitor must not load modules or list certificates itself: the
    // mutex is not recursive and would deadlock.
    const std::lock_guard<std::mutex> guard(modulesLock);
    for (SECMODModule *module : std::as_const(Modules())) {
        for (int i = 0; i < module->slotCount; ++i) {
            PK11SlotInfo *slot = module->slots[i];
            if (!PK11_IsPresent(slot))
                continue;
            const QString token = QString::fromUtf8(PK11_GetTokenName(slot));
            const nss::CertList certs(PK11_ListCertsInSlot(slot));
            // The list is freed after each slot, so a visitor that wants to keep a certificate
            // must take its own reference.
            for (CERTCertListNode *node = certs ? CERT_LIST_HEAD(certs.get()) : nullptr; node && !CERT_LIST_END(node, certs.get());
                 node = CERT_LIST_NEXT(node)) {
                CERTCertificate *cert = node->cert;
                // Issuers stored beside the signer's certificate are not offered for signing.
                if (cert->isRoot || CERT_IsCACert(cert, nullptr))
                    continue;
                QString label = QString::fromUtf8(cert->nickname ? cert->nickname : "");
                // NSS puts the token's name before the nickname: on the token "Cartao",
                // "Cartao:assinatura" is given as "assinatura".
                if (label.startsWith(token + QLatin1Char(':')))
                    label = label.mid(token.size() + 1);
                visit(token, label, cert);
            }
        }
    }
}

// The token and object of a PKCS#11 URI ("pkcs11:token=...;object=...").
std::pair<QString, QString> TokenAndObject(const QString &uri)
{
    QString token, object;
    // Splits before decoding, so an encoded separator stays inside its value:
    // "pkcs11:token=A%3BB;object=x;type=cert" gives "A;B" and "x". Anything after a question mark
    // is dropped, and other attributes are ignored.
    for (const QString &part : uri.mid(int(strlen("pkcs11:"))).section(QLatin1Char('?'), 0, 0).split(QLatin1Char(';'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = QUrl::fromPercentEncoding(part.section(QLatin1Char('='), 1).toUtf8());
        if (key == QLatin1String("token"))
            token = value;
        else if (key == QLatin1String("object"))
            object = value;
    }
    return {token, object};
}

SigningCertificate OpenToken(const QString &location, const SigningCertificate::AskSecret &ask)
{
    nss::PinArgument pin;
    const std::pair<QString, QString> wanted = TokenAndObject(location);
    const QString &wantedToken = wanted.first, &wantedObject = wanted.second;
    nss::Cert kept;
    EachTokenCertificate([&](const QString &token, const QString &label, CERTCertificate *cert) {
        // An attribute missing from the URI matches anything, and the first match wins.
        if (!kept && (wantedToken.isEmpty() || token == wantedToken) && (wantedObject.isEmpty() || label == wantedObject))
            kept = nss::copy(cert);
    });
    CERTCertificate *found = kept.get();
    if (!found)
        throw ESigningError(Texts::tr("O certificado %1 não está em nenhum token conectado.").arg(location));
    auto d = std::make_shared<SigningCertificate::Private>();
    d->location = location;
    d->cert = nss::copy(found);
    d->identity = nss::identity(found);
    // Borrowed from the certificate, so it is valid while kept or d->cert holds one.
    PK11SlotInfo *slot = found->slot;
    const QString token = QString::fromUtf8(PK11_GetTokenName(slot));
    // No PIN is asked for when the token needs none, is already logged in or has its own means of
    // entry, such as a keypad on the reader.
    if (PK11_NeedLogin(slot) && !PK11_IsLoggedIn(slot, nullptr) && !PK11_ProtectedAuthenticationPath(slot)) {
        std::optional<QString> typed = ask(Texts::tr("PIN do token %1 (certificado de %2):").arg(token, d->identity.name));
        if (!typed)
            throw EAbort();
        pin.pin = typed->toUtf8();
        typed->fill(QLatin1Char(' '));
        const SECStatus in = PK11_Authenticate(slot, PR_TRUE, &pin);
        // Read before the PIN is wiped, so that the code is still the one from the login.
        const PRErrorCode code = PORT_GetError();
        nss::wipe(pin.pin);
        if (in != SECSuccess) {
            if (code == SEC_ERROR_BAD_PASSWORD)
                throw ESigningError(Texts::tr("O PIN do token %1 está errado.").arg(token));
            throw ESigningError(Texts::tr("Não foi possível entrar no token %1: %2").arg(token, nss::lastError()));
        }
        // Set only when this call did the login; a session that was already open is left out of
        // it.
        d->loggedIn.reset(PK11_ReferenceSlot(slot));
    }
    // Looked up after the login, since a token may hide its private keys until then.
    d->key.reset(PK11_FindKeyByAnyCert(found, &pin));
    if (!d->key)
        throw ESigningError(Texts::tr("O token %1 não tem a chave privada do certificado de %2.").arg(token, d->identity.name));
    CheckUsable(d->identity, found);
    SigningCertificate opened;
    opened.d = std::move(d);
    return opened;
}

// The inverse of the decoding in TokenAndObject: a label "a;b" becomes "a%3Bb" and so does not
// split the URI.
QString UriPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArray(";/?=&")));
}
} // namespace

namespace nss {
SignerIdentity identity(CERTCertificate *cert)
{
    SignerIdentity who;
    const QString cn = CommonName(&cert->subject);
    // ICP-Brasil common names may end in a colon and the CPF. The last colon is taken, so earlier
    // ones stay in the name; if what follows is not a CPF, the whole text is the name.
    const qsizetype colon = cn.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && IsCpf(cn.mid(colon + 1))) {
        who.name = cn.left(colon).trimmed();
        who.cpf = cn.mid(colon + 1);
    } else {
        who.name = cn.trimmed();
    }
    // The common name comes first; the alternative names are searched only when it held no CPF.
    if (who.cpf.isEmpty())
        who.cpf = CpfFromOtherName(cert);
    // Without a common name the whole subject is shown, so messages still say whose certificate it
    // is.
    if (who.name.isEmpty())
        who.name = QString::fromUtf8(cert->subjectName ? cert->subjectName : "");
    who.issuer = CommonName(&cert->issuer);
    PRTime from = 0, until = 0;
    // If the dates cannot be read, both stay invalid.
    if (CERT_GetCertTimes(cert, &from, &until) == SECSuccess) {
        who.validFrom = FromPrTime(from);
        who.validUntil = FromPrTime(until);
    }
    return who;
}

SigningCertificate openCertificate(const QString &location, const SigningCertificate::AskSecret &ask)
{
    nss::ensure();
    if (location.startsWith(QLatin1String("pkcs11:"), Qt::CaseInsensitive))
        return OpenToken(location, ask);
    return OpenFile(location, ask);
}

SignerIdentity certificateIdentity(const SigningCertificate &certificate) { return certificate.d->identity; }
QString certificateLocation(const SigningCertificate &certificate) { return certificate.d->location; }

QList<QByteArray> certificateChain(const SigningCertificate &certificate)
{
    QList<QByteArray> certificates;
    // The list starts with the signer's own certificate and goes up through the issuers NSS can
    // find, root included. If none can be built, the signer's certificate is returned alone.
    CERTCertificateList *list = CERT_CertChainFromCert(certificate.d->cert.get(), certUsageEmailSigner, PR_TRUE);
    if (!list)
        return {nss::der(certificate.d->cert.get())};
    for (int i = 0; i < list->len; ++i)
        certificates.append(QByteArray(reinterpret_cast<const char *>(list->certs[i].data), int(list->certs[i].len)));
    CERT_DestroyCertificateList(list);
    return certificates;
}

void loadPkcs11Module(const QString &library)
{
    nss::ensure();
    // The absolute path is the key, so a library named in two relative ways is loaded only once.
    const QString path = QFileInfo(library).absoluteFilePath();
    const std::lock_guard<std::mutex> guard(modulesLock);
    if (Modules().contains(path))
        return;
    if (!QFileInfo(path).isFile())
        throw ESigningError(Texts::tr("O módulo PKCS#11 %1 não foi encontrado.").arg(QDir::toNativeSeparators(library)));
    QByteArray quoted = QFile::encodeName(path);
    // Backslashes are doubled before quotes are escaped; in the other order the backslashes added
    // for the quotes would be doubled too.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray spec = "name=\"token " + QByteArray::number(Modules().size() + 1) + "\" library=\"" + quoted + "\"";
    SECMODModule *module = SECMOD_LoadUserModule(const_cast<char *>(spec.constData()), nullptr, PR_FALSE);
    // NSS may return a module that failed to load; it still holds a reference to release, after
    // its error text has been taken.
    if (!module || !module->loaded) {
        const QString why = nss::lastError();
        if (module)
            SECMOD_DestroyModule(module);
        throw ESigningError(Texts::tr("O módulo PKCS#11 %1 não pôde ser carregado: %2").arg(QDir::toNativeSeparators(library), why));
    }
    // Registered with the first module only, as the one callback releases all that are in the
    // table by then. They must be unloaded while NSS is still running.
    if (Modules().isEmpty())
        nss::beforeShutdown([] {
            const std::lock_guard<std::mutex> guard(modulesLock);
            for (SECMODModule *loaded : std::as_const(Modules())) {
                SECMOD_UnloadUserModule(loaded);
                SECMOD_DestroyModule(loaded);
            }
            Modules().clear();
        });
    Modules().insert(path, module);
}

QList<TokenCertificate> tokenCertificates()
{
    QList<TokenCertificate> found;
    // Each location can be passed to openCertificate as it is. With no module loaded the list is
    // empty.
    EachTokenCertificate([&](const QString &token, const QString &label, CERTCertificate *cert) {
        found.append({QStringLiteral("pkcs11:token=%1;object=%2;type=cert").arg(UriPart(token), UriPart(label)), token,
                      nss::identity(cert)});
    });
    return found;
}

SignerIdentity identityOfDer(const QByteArray &certificateDer)
{
    nss::ensure();
    const nss::Cert cert = nss::decode(certificateDer);
    if (!cert)
        throw ESigningError(Texts::tr("Não é um certificado: %1").arg(nss::lastError()));
    return nss::identity(cert.get());
}
} // namespace nss

} // namespace lvr
