#pragma once
// The process's NSS: one context on a private database in a folder of its
// own (0700, under the user's runtime folder when there is one), protected by
// a random password that lives only in memory, shut down and removed at exit.
// Deleters for NSS's objects, and its error texts.

#include <lvr/signing/SigningError.h>

#include <QByteArray>
#include <QString>

#include <cert.h>
#include <keyhi.h>
#include <pk11pub.h>

#include <functional>
#include <memory>
#include <vector>

namespace lvr::nss {

// Initialises NSS once; raises ESigningError when it cannot.
void ensure();
// Runs `release` before NSS shuts down at exit (what holds NSS's objects
// keeps it from shutting down).
void beforeShutdown(std::function<void()> release);

// What the password callback gives a token: the PIN the user typed, once.
struct PinArgument
{
    QByteArray pin;
};

struct CertDeleter { void operator()(CERTCertificate *c) const { CERT_DestroyCertificate(c); } };
struct CertListDeleter { void operator()(CERTCertList *l) const { CERT_DestroyCertList(l); } };
struct KeyDeleter { void operator()(SECKEYPrivateKey *k) const { SECKEY_DestroyPrivateKey(k); } };
struct SlotDeleter { void operator()(PK11SlotInfo *s) const { PK11_FreeSlot(s); } };
struct ArenaDeleter { void operator()(PLArenaPool *a) const { PORT_FreeArena(a, PR_FALSE); } };
using Cert = std::unique_ptr<CERTCertificate, CertDeleter>;
using CertList = std::unique_ptr<CERTCertList, CertListDeleter>;
using Key = std::unique_ptr<SECKEYPrivateKey, KeyDeleter>;
using Slot = std::unique_ptr<PK11SlotInfo, SlotDeleter>;
using Arena = std::unique_ptr<PLArenaPool, ArenaDeleter>;

Cert copy(CERTCertificate *cert);
// NSS's text for its last error, in English, with its name.
QString lastError();
// A certificate decoded from DER as a temporary one (not stored).
Cert decode(const QByteArray &der);
QByteArray der(const CERTCertificate *cert);
QByteArray sha256(const QByteArray &data);

// Overwrites a secret before its memory is given back.
void wipe(QByteArray &secret);

} // namespace lvr::nss
