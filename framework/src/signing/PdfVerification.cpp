/*
 * Checks the signature fields of a PDF and reports for each who signed, whether the signed bytes
 * still match, what was appended later and whether the chain reaches a given root.
 * nss::verifyPdfSignatures walks the fields and hands each filled one to Check, which goes from
 * the ByteRange to the CMS message, its signer, the digest, later updates and last the chain,
 * stopping at the first problem. A PDF that qpdf cannot read throws, while a bad signature is only
 * noted in its own result. Callers pass the roots; the system bundle and a folder of certificates
 * are two sources for them.
 */
#include <lvr/signing/PdfVerification.h>

#include "signing/Nss_p.h"
#include "signing/PdfVerification_p.h"
#include "signing/SigningCertificate_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <certdb.h>
#include <cms.h>
#include <sechash.h>

#include <mutex>
#include <set>

namespace {
// Gives free functions a tr() with its own translation context, as there is no QObject here to
// take one from.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PdfVerification)
};
} // namespace

namespace lvr {
namespace {
// Takes either PEM text with any number of certificates or one bare DER certificate, told by its
// first byte 0x30, the tag of a SEQUENCE. Other content gives an empty list, not an error.
QList<QByteArray> CertificatesIn(const QByteArray &bytes)
{
    static const QByteArray begin("-----BEGIN CERTIFICATE-----"), end("-----END CERTIFICATE-----");
    QList<QByteArray> found;
    if (!bytes.contains(begin)) {
        if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.at(0)) == 0x30)
            found.append(bytes);
        return found;
    }
    // Text between the blocks is skipped. A block without its END line ends the search, keeping
    // those already found.
    for (qsizetype at = bytes.indexOf(begin); at >= 0; at = bytes.indexOf(begin, at + 1)) {
        const qsizetype stop = bytes.indexOf(end, at);
        if (stop < 0)
            break;
        found.append(QByteArray::fromBase64(bytes.mid(at + begin.size(), stop - at - begin.size())));
    }
    return found;
}

QByteArray ReadSmall(const QString &path)
{
    // A file over 4 MiB (4 << 20 bytes) is not read and gives the same empty result as one that
    // cannot be opened.
    QFile file(path);
    if (file.size() > 4 << 20 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "D:YYYYMMDDHHmmSS+HH'mm'", any tail of it left out.
QDateTime PdfDate(const std::string &text)
{
    QString s = QString::fromStdString(text);
    if (s.startsWith(QLatin1String("D:")))
        s = s.mid(2);
    const QDateTime local = QDateTime::fromString(s.left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!local.isValid())
        return {};
    const QString zone = s.mid(14);
    int offset = 0;
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        // For "-03'00'" the hours are at 1 and the minutes at 4, past the apostrophe: (3 * 60 + 0)
        // * 60 = 10800 seconds, negated below. Without a sign, as with "Z" or no zone, the offset
        // stays 0 and the time is read as UTC.
        offset = (zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt()) * 60;
        if (zone.startsWith(QLatin1Char('-')))
            offset = -offset;
    }
    QDateTime when(local.date(), local.time(), Qt::OffsetFromUTC, offset);
    return when.toLocalTime();
}

// The text form by which two versions of an object are compared. Only the object itself is
// resolved; references inside it stay references, so a change in a nested indirect object shows
// when that object is compared in turn. Streams add their raw bytes, so even the same content
// compressed differently counts as a change.
QByteArray Serialized(QPDFObjectHandle object)
{
    if (object.isStream()) {
        const std::shared_ptr<Buffer> data = object.getRawStreamData();
        return QByteArray::fromStdString(object.getDict().unparseResolved()) + '\n'
            + QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
    }
    return QByteArray::fromStdString(object.unparseResolved());
}

// Only a type written in the dictionary itself counts; a field that inherits /FT from its parent
// does not match.
bool IsSignatureField(QPDFObjectHandle object)
{
    return object.isDictionary() && object.getKey("/FT").isName() && object.getKey("/FT").getName() == "/Sig";
}

bool IsSignatureValue(QPDFObjectHandle object)
{
    return object.isDictionary() && object.getKey("/Type").isName()
        && (object.getKey("/Type").getName() == "/Sig" || object.getKey("/Type").getName() == "/DocTimeStamp");
}

// The keys whose values differ between two dictionaries.
std::set<std::string> ChangedKeys(QPDFObjectHandle before, QPDFObjectHandle after)
{
    std::set<std::string> changed;
    // Values are resolved in their own document, so a key holding the same reference in both still
    // counts as changed when its target differs.
    for (const std::string &key : before.getKeys())
        if (!after.hasKey(key) || Serialized(after.getKey(key)) != Serialized(before.getKey(key)))
            changed.insert(key);
    for (const std::string &key : after.getKeys())
        if (!before.hasKey(key))
            changed.insert(key);
    return changed;
}

// No changed key at all also passes.
bool Within(const std::set<std::string> &keys, const std::set<std::string> &allowed)
{
    for (const std::string &key : keys)
        if (!allowed.count(key))
            return false;
    return true;
}

// An array that only grew by signature fields at its end.
bool GrewBySignatureFields(QPDFObjectHandle before, QPDFObjectHandle after)
{
    // A shorter array means that something was removed, which no added signature explains.
    if (!before.isArray() || !after.isArray() || after.getArrayNItems() < before.getArrayNItems())
        return false;
    for (int i = 0; i < after.getArrayNItems(); ++i) {
        // Old items must keep their place and content. [5 0 R] may become [5 0 R 9 0 R] if object
        // 9 is a signature field, but not [9 0 R 5 0 R].
        if (i < before.getArrayNItems()) {
            if (Serialized(after.getArrayItem(i)) != Serialized(before.getArrayItem(i)))
                return false;
        } else if (!IsSignatureField(after.getArrayItem(i))) {
            return false;
        }
    }
    return true;
}

// What the updates after the first `signedSize` bytes did: only fields,
// forms and values of signatures, the pages' lists of annotations and the
// catalog's form may change; pages, their contents and fonts may not.
bool OnlySignaturesAfter(const QByteArray &pdf, qint64 signedSize)
{
    try {
        QPDF before, after;
        before.setSuppressWarnings(true);
        after.setSuppressWarnings(true);
        // qpdf reads objects from this buffer on demand, so the prefix is kept in a variable for
        // as long as the comparison runs.
        const QByteArray prefix = pdf.left(signedSize);
        before.processMemoryFile("assinado.pdf", prefix.constData(), size_t(prefix.size()));
        after.processMemoryFile("atual.pdf", pdf.constData(), size_t(pdf.size()));
        // A form written directly in the catalog has no object number; isIndirect tells the two
        // cases apart, and such a form is judged as part of the catalog.
        const QPDFObjGen formBefore = before.getRoot().getKey("/AcroForm").getObjGen();
        const QPDFObjGen formAfter = after.getRoot().getKey("/AcroForm").getObjGen();
        for (QPDFObjectHandle object : after.getAllObjects()) {
            const QPDFObjGen id = object.getObjGen();
            // The same object number is looked up in the signed revision; one that did not exist
            // there comes back as null.
            QPDFObjectHandle old = before.getObject(id);
            const bool isForm = id == formAfter && formAfter.isIndirect();
            if (old.isNull()) {
                if (IsSignatureField(object) || IsSignatureValue(object) || (isForm && !formBefore.isIndirect()))
                    continue;
                // Compared with an empty array, each item counts as added and so must be a
                // signature field.
                if (object.isArray() && GrewBySignatureFields(QPDFObjectHandle::newArray(), object))
                    continue;
                return false;
            }
            if (Serialized(object) == Serialized(old))
                continue;
            // A changed stream is refused whatever it holds, since page contents and fonts are
            // streams.
            if (object.isStream() || old.isStream())
                return false;
            if (object.isArray() && GrewBySignatureFields(old, object))
                continue;
            if (!object.isDictionary() || !old.isDictionary())
                return false;
            const std::set<std::string> keys = ChangedKeys(old, object);
            const std::string type = object.getKey("/Type").isName() ? object.getKey("/Type").getName() : std::string();
            if (type == "/Catalog" && Within(keys, {"/AcroForm"}))
                continue;
            // A page without an /Annots array may gain one; an existing array may only grow by
            // signature fields.
            if (type == "/Page" && Within(keys, {"/Annots"}) && (!old.getKey("/Annots").isArray() || GrewBySignatureFields(old.getKey("/Annots"), object.getKey("/Annots"))))
                continue;
            if (isForm && Within(keys, {"/Fields", "/SigFlags"}))
                continue;
            // The old /V must not be a dictionary: a field that already held a signature cannot
            // have it replaced.
            if (IsSignatureField(object) && IsSignatureField(old) && Within(keys, {"/V"}) && !old.getKey("/V").isDictionary())
                continue; // an empty field signed later
            return false;
        }
        return true;
    } catch (const std::exception &) {
        // If either revision cannot be parsed, nothing is proved about the update, so it counts as
        // a change.
        return false;
    }
}

// The length of the DER value at the start of `bytes`; /Contents is padded with zeros.
qsizetype DerLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return -1;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (!(p[1] & 0x80))
        return 2 + p[1];
    // In the long form the low seven bits count the length bytes. 30 82 01 F4 has two, 0x01F4 =
    // 500, so the value takes 2 + 2 + 500 = 504 bytes. A count of 0 is the indefinite length,
    // which DER forbids.
    const int count = p[1] & 0x7f;
    if (count == 0 || count > 4 || bytes.size() < 2 + count)
        return -1;
    qsizetype length = 0;
    for (int i = 0; i < count; ++i)
        length = (length << 8) | p[2 + i];
    return 2 + count + length <= bytes.size() ? 2 + count + length : -1;
}

struct MessageDeleter { void operator()(NSSCMSMessage *m) const { NSS_CMSMessage_Destroy(m); } };

// Whether the chain of `cert` reaches one of `roots`, at `when`. The
// revocation lists are not fetched: verifying needs no network.
bool ChainTrusted(CERTCertificate *cert, const QList<QByteArray> &roots, const QDateTime &when, QString &problem)
{
    // The list takes over the duplicated reference while kept holds the decoded one. Roots that do
    // not decode are passed over, and kept then tells whether any was usable.
    nss::CertList anchors(CERT_NewCertList());
    std::vector<nss::Cert> kept;
    for (const QByteArray &root : roots) {
        nss::Cert decoded = nss::decode(root);
        if (decoded && CERT_AddCertToListTail(anchors.get(), CERT_DupCertificate(decoded.get())) == SECSuccess)
            kept.push_back(std::move(decoded));
    }
    if (kept.empty()) {
        problem = Texts::tr("não há raízes confiáveis para comparar");
        return false;
    }
    // One flag for each of NSS's two revocation methods, CRL and OCSP, both switched off for the
    // leaf and for the chain.
    PRUint64 methodFlags[2] = {CERT_REV_M_DO_NOT_TEST_USING_THIS_METHOD, CERT_REV_M_DO_NOT_TEST_USING_THIS_METHOD};
    CERTRevocationFlags revocation;
    revocation.leafTests = {cert_revocation_method_count, methodFlags, 0, nullptr, 0};
    revocation.chainTests = {cert_revocation_method_count, methodFlags, 0, nullptr, 0};
    CERTValInParam in[4];
    in[0].type = cert_pi_trustAnchors;
    in[0].value.pointer.chain = anchors.get();
    in[1].type = cert_pi_revocationFlags;
    in[1].value.pointer.revocation = &revocation;
    in[2].type = cert_pi_date;
    // PRTime counts microseconds, hence the factor of 1000. Without a readable signing time the
    // chain is judged as of now.
    in[2].value.scalar.time = PRTime((when.isValid() ? when : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch()) * PR_USEC_PER_MSEC;
    in[3].type = cert_pi_end;
    CERTValOutParam out[1];
    out[0].type = cert_po_end;
    if (CERT_PKIXVerifyCert(cert, certificateUsageEmailSigner, in, out, nullptr) == SECSuccess)
        return true;
    problem = Texts::tr("a cadeia do certificado não chega a uma raiz confiável: %1").arg(nss::lastError());
    return false;
}

// Fills check step by step and returns at the first problem, so the fields of later steps keep
// their initial values. A chain that is not trusted leaves intact set: the two answers are
// independent.
void Check(const QByteArray &pdf, QPDFObjectHandle value, const QList<QByteArray> &roots, PdfSignatureCheck &check)
{
    if (value.getKey("/SubFilter").isName())
        check.subFilter = QString::fromStdString(value.getKey("/SubFilter").getName()).mid(1);
    if (value.getKey("/M").isString())
        check.signingTime = PdfDate(value.getKey("/M").getUTF8Value());
    QPDFObjectHandle range = value.getKey("/ByteRange");
    QPDFObjectHandle contents = value.getKey("/Contents");
    // Missing or non-integer entries stay -1 and fail the test below.
    qint64 r[4] = {-1, -1, -1, -1};
    if (range.isArray() && range.getArrayNItems() == 4)
        for (int i = 0; i < 4; ++i)
            if (range.getArrayItem(i).isInteger())
                r[i] = range.getArrayItem(i).getIntValue();
    // The two ranges must start at byte 0, lie within the file and leave out just the hex string
    // of /Contents with its brackets. In [0 1000 9000 500] byte 1000 must be the opening bracket
    // and byte 8999 the closing one.
    const bool rangeSound = r[0] == 0 && r[1] > 0 && r[2] > r[1] + 1 && r[3] >= 0 && r[2] + r[3] <= pdf.size()
        && pdf.at(r[1]) == '<' && pdf.at(r[2] - 1) == '>';
    if (!rangeSound || !contents.isString()) {
        check.problem = Texts::tr("as faixas assinadas (ByteRange) não cobrem o arquivo como uma assinatura deve");
        return;
    }
    // With [0 1000 9000 500] the signature ends at 9500; a longer file has had something appended.
    check.coversWholeFile = r[2] + r[3] == pdf.size();
    QByteArray der = QByteArray::fromStdString(contents.getStringValue());
    const qsizetype length = DerLength(der);
    if (length < 0) {
        check.problem = Texts::tr("o conteúdo da assinatura não é uma estrutura CMS");
        return;
    }
    // The padding after the DER value is cut off, so that the decoder gets one whole value and
    // nothing else.
    der.truncate(length);
    SECItem item{siBuffer, reinterpret_cast<unsigned char *>(der.data()), unsigned(der.size())};
    std::unique_ptr<NSSCMSMessage, MessageDeleter> message(
        NSS_CMSMessage_CreateFromDER(&item, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!message || !NSS_CMSMessage_IsSigned(message.get())) {
        check.problem = Texts::tr("o conteúdo da assinatura não é uma estrutura CMS assinada");
        return;
    }
    // Level 0 is the outermost content of the message; only its first signer is examined.
    auto *signedData = static_cast<NSSCMSSignedData *>(NSS_CMSContentInfo_GetContent(NSS_CMSMessage_ContentLevel(message.get(), 0)));
    NSSCMSSignerInfo *signer = signedData ? NSS_CMSSignedData_GetSignerInfo(signedData, 0) : nullptr;
    if (!signer) {
        check.problem = Texts::tr("a assinatura não tem signatário");
        return;
    }
    // Makes the certificates carried in the message known to NSS, without keeping them
    // permanently, so that the signer's can be found in the next step.
    NSS_CMSSignedData_ImportCerts(signedData, CERT_GetDefaultCertDB(), certUsageEmailSigner, PR_FALSE);
    CERTCertificate *cert = NSS_CMSSignerInfo_GetSigningCertificate(signer, CERT_GetDefaultCertDB());
    if (!cert) {
        check.problem = Texts::tr("o certificado do signatário não está na assinatura");
        return;
    }
    check.signer = nss::identity(cert);
    const SECOidTag algorithm = SECOID_GetAlgorithmTag(&signer->digestAlg);
    // The length is 0 for a tag that is not a hash NSS knows.
    const unsigned int digestLength = HASH_ResultLenByOidTag(algorithm);
    if (digestLength == 0) {
        check.problem = Texts::tr("o resumo da assinatura usa um algoritmo desconhecido");
        return;
    }
    // The signature is detached: what was hashed is the file without /Contents, so the two ranges
    // are joined and hashed again here.
    const QByteArray signedBytes = pdf.left(r[1]) + pdf.mid(r[2], r[3]);
    QByteArray digest(int(digestLength), '\0');
    PK11_HashBuf(algorithm, reinterpret_cast<unsigned char *>(digest.data()),
                 reinterpret_cast<const unsigned char *>(signedBytes.constData()), PRInt32(signedBytes.size()));
    SECItem digestItem{siBuffer, reinterpret_cast<unsigned char *>(digest.data()), unsigned(digest.size())};
    SECOidData *contentType = SECOID_FindOIDByTag(NSS_CMSContentInfo_GetContentTypeTag(NSS_CMSSignedData_GetContentInfo(signedData)));
    // The verification takes the digest computed here and the type of the signed content; both its
    // result and the status recorded in the signer must be good.
    check.intact = contentType && NSS_CMSSignerInfo_Verify(signer, &digestItem, &contentType->oid) == SECSuccess
        && NSS_CMSSignerInfo_GetVerificationStatus(signer) == NSSCMSVS_GoodSignature;
    if (!check.intact) {
        check.problem = Texts::tr("o documento foi alterado depois da assinatura (o resumo não confere)");
        return;
    }
    if (!check.coversWholeFile) {
        // The signature vouches only for the first r[2] + r[3] bytes, so the rest is judged by
        // comparing the two revisions.
        check.onlySignaturesAfter = OnlySignaturesAfter(pdf, r[2] + r[3]);
        if (!check.onlySignaturesAfter) {
            check.problem = Texts::tr("o documento foi alterado depois da assinatura por uma atualização que não é só de assinaturas");
            return;
        }
    }
    check.chainTrusted = ChainTrusted(cert, roots, check.signingTime, check.problem);
}
} // namespace

// Read once per process: a later change of the variable or the bundle has no effect until a
// restart. An unreadable bundle gives an empty list, which ChainTrusted reports as having no
// roots.
QList<QByteArray> nss::systemTrustedRoots()
{
    // Debian's bundle (ca-certificates); where another system keeps it, OpenSSL's variable says
    static std::once_flag once;
    static QList<QByteArray> roots;
    std::call_once(once, [] {
        QString bundle = qEnvironmentVariable("SSL_CERT_FILE");
        if (bundle.isEmpty())
            bundle = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
        roots = CertificatesIn(ReadSmall(bundle));
    });
    return roots;
}

// Subfolders are not entered, and files without certificates add nothing.
QList<QByteArray> nss::certificatesInFolder(const QString &folder)
{
    QList<QByteArray> found;
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name))
        found += CertificatesIn(ReadSmall(file.filePath()));
    return found;
}

// Gives one result per signature field, in the order of the form, empty fields included. NSS must
// be running before Check decodes anything, hence ensure first.
QList<PdfSignatureCheck> nss::verifyPdfSignatures(const QByteArray &pdf, const QList<QByteArray> &roots)
{
    nss::ensure();
    QList<PdfSignatureCheck> checks;
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("documento.pdf", pdf.constData(), size_t(pdf.size()));
        QPDFAcroFormDocumentHelper form(document);
        for (QPDFFormFieldObjectHelper field : form.getFormFields()) {
            if (field.getFieldType() != "/Sig")
                continue;
            PdfSignatureCheck check;
            check.field = QString::fromStdString(field.getFullyQualifiedName());
            QPDFObjectHandle value = field.getValue();
            if (!value.isDictionary())
                check.problem = Texts::tr("o campo de assinatura está vazio");
            else
                Check(pdf, value, roots, check);
            checks.append(check);
        }
    } catch (const std::exception &e) {
        // Also catches what qpdf throws while a single field is checked; the results gathered so
        // far are then dropped.
        throw ESigningError(Texts::tr("O arquivo não pôde ser lido como PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return checks;
}

} // namespace lvr
