/*
 * Signs a PDF by appending an incremental update, leaving the original bytes untouched. signPdf()
 * adds an invisible signature field through qpdf, writes the changed objects, a signature
 * dictionary with fixed-width placeholders, a cross-reference table and a trailer, then fills the
 * placeholders in place. The order is strict: the byte range goes in first, the digest is taken
 * over everything but the /Contents string, and CadesSignature() turns that digest into a CMS
 * whose hex fills the reserved space. The CMS comes from NSS and is rewritten as DER by ReadBer()
 * and EncodeDer() before it is embedded.
 */
#include <lvr/signing/PdfSigning.h>

#include "signing/Nss_p.h"
#include "signing/PdfSigning_p.h"
#include "signing/SigningCertificate_p.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cms.h>
#include <secasn1.h>

#include <cstddef>
#include <map>
#include <set>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PdfSigning)
};
} // namespace

namespace lvr {
namespace {
// id-aa-signingCertificateV2, 1.2.840.113549.1.9.16.2.47
const unsigned char SigningCertificateV2Oid[] = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x10, 0x02, 0x2f};

// ESSCertIDv2 with its hash algorithm left at its default, SHA-256, and no
// issuerSerial, as CAdES baseline signatures write it.
struct EssCertIdV2
{
    SECItem certHash;
};
struct SigningCertificateV2
{
    // Ends with a null pointer, which is how the SEQUENCE OF encoder finds the last element.
    EssCertIdV2 **certs;
};
// The first entry gives the structure's size, the next ones the offsets of its members, and the
// zero entry ends the template.
const SEC_ASN1Template EssCertIdV2Template[] = {
    {SEC_ASN1_SEQUENCE, 0, nullptr, sizeof(EssCertIdV2)},
    {SEC_ASN1_OCTET_STRING, offsetof(EssCertIdV2, certHash), nullptr, 0},
    {0, 0, nullptr, 0}};
const SEC_ASN1Template SigningCertificateV2Template[] = {
    {SEC_ASN1_SEQUENCE, 0, nullptr, sizeof(SigningCertificateV2)},
    {SEC_ASN1_SEQUENCE_OF, offsetof(SigningCertificateV2, certs), EssCertIdV2Template, 0},
    {0, 0, nullptr, 0}};

[[noreturn]] void Fail(const QString &what) { throw ESigningError(Texts::tr("Não foi possível assinar: %1").arg(what)); }

// NSS declares a way to add a signed attribute but does not export it: the
// attribute goes into the signer's array as NSS's own would put it, in the
// message's pool; NSS sorts and encodes the array when it signs.
void AddSigningCertificateV2(NSSCMSSignerInfo *signer, CERTCertificate *cert)
{
    // Everything allocated here lives as long as the message, so the failure paths free nothing.
    PLArenaPool *pool = signer->cmsg->poolp;
    const QByteArray hash = nss::sha256(nss::der(cert));
    auto *id = PORT_ArenaZNew(pool, EssCertIdV2);
    // Two zeroed slots: the one certificate identifier and the null that ends the array. The
    // values array below is built the same way.
    auto **ids = PORT_ArenaZNewArray(pool, EssCertIdV2 *, 2);
    auto *item = PORT_ArenaZNew(pool, SECItem);
    auto *attribute = PORT_ArenaZNew(pool, NSSCMSAttribute);
    auto **values = PORT_ArenaZNewArray(pool, SECItem *, 2);
    auto *hashCopy = static_cast<unsigned char *>(PORT_ArenaAlloc(pool, size_t(hash.size())));
    auto *oid = static_cast<unsigned char *>(PORT_ArenaAlloc(pool, sizeof SigningCertificateV2Oid));
    if (!id || !ids || !item || !attribute || !values || !hashCopy || !oid)
        Fail(nss::lastError());
    memcpy(hashCopy, hash.constData(), size_t(hash.size()));
    memcpy(oid, SigningCertificateV2Oid, sizeof SigningCertificateV2Oid);
    id->certHash = {siBuffer, hashCopy, unsigned(hash.size())};
    ids[0] = id;
    // The structure may sit on the stack, since encoding writes the resulting DER into item.
    SigningCertificateV2 value{ids};
    if (!SEC_ASN1EncodeItem(pool, item, &value, SigningCertificateV2Template))
        Fail(nss::lastError());
    values[0] = item;
    attribute->type = {siDEROID, oid, sizeof SigningCertificateV2Oid};
    attribute->values = values;
    // Tells NSS that the values are already DER, so it does not encode them a second time.
    attribute->encoded = PR_TRUE;
    int count = 0;
    // authAttr may still be null, which counts as zero attributes.
    while (signer->authAttr && signer->authAttr[count])
        ++count;
    // Room for the existing attributes, the new one and the terminating null: with 2 present, 4
    // slots.
    auto **grown = PORT_ArenaZNewArray(pool, NSSCMSAttribute *, size_t(count) + 2);
    if (!grown)
        Fail(nss::lastError());
    for (int i = 0; i < count; ++i)
        grown[i] = signer->authAttr[i];
    grown[count] = attribute;
    signer->authAttr = grown;
}

// DER from NSS's streaming BER: every indefinite length made definite and
// every OCTET STRING in pieces made whole, as PAdES asks of the CMS. The
// signed attributes are DER already (the signature is over them); no value
// changes, only how lengths are written.
struct BerValue
{
    // The identifier bytes as read, more than one for high tag numbers.
    QByteArray tag;
    QByteArray content; // DER
};

// Below 128 the length is a single byte. Above that, a first byte says how many length bytes
// follow, most significant first: 300 bytes of content give 82 01 2c. The loop yields no leading
// zero bytes, as DER's shortest form demands.
QByteArray EncodeDer(const BerValue &value)
{
    QByteArray out = value.tag;
    const qsizetype size = value.content.size();
    if (size < 0x80) {
        out.append(char(size));
    } else {
        QByteArray bytes;
        for (qsizetype n = size; n > 0; n >>= 8)
            bytes.prepend(char(n & 0xff));
        out.append(char(0x80 | bytes.size()));
        out += bytes;
    }
    return out + value.content;
}

// Reads one value at `at`; false for what is not BER. `end` is set for the
// end-of-contents mark that closes an indefinite length.
bool ReadBer(const unsigned char *&at, const unsigned char *stop, BerValue &value, bool &end, int depth = 0)
{
    end = false;
    // A value needs at least a tag byte and a length byte. The depth limit bounds the recursion on
    // nested input.
    if (stop - at < 2 || depth > 64)
        return false;
    const unsigned char *tagStart = at;
    // Five low bits all set mean the tag number continues in further bytes, each but the last with
    // its top bit set.
    if ((*at++ & 0x1f) == 0x1f)
        while (at < stop && (*at++ & 0x80)) {
        }
    if (at >= stop)
        return false;
    value.tag = QByteArray(reinterpret_cast<const char *>(tagStart), int(at - tagStart));
    const unsigned char lengthByte = *at++;
    // Two zero bytes are the end mark. Whether one is allowed at this point is for the caller to
    // decide.
    if (value.tag == QByteArray(1, '\0') && lengthByte == 0) {
        end = true;
        return true;
    }
    const bool constructed = value.tag.at(0) & 0x20;
    // The pieces' contents are joined without their headers: 24 80 04 02 aa bb 04 01 cc 00 00
    // becomes 04 03 aa bb cc.
    const bool pieces = static_cast<unsigned char>(value.tag.at(0)) == 0x24; // a constructed OCTET STRING
    value.content.clear();
    // Reads one child and adds it to the content, already in DER, so lengths are computed from the
    // innermost values outwards. An end mark adds nothing and only sets closed.
    auto child = [&](const unsigned char *&p, const unsigned char *limit, bool &closed) {
        BerValue inner;
        if (!ReadBer(p, limit, inner, closed, depth + 1))
            return false;
        if (!closed)
            value.content += pieces ? inner.content : EncodeDer(inner);
        return true;
    };
    if (lengthByte == 0x80) {
        // A primitive value has no children, so no end mark could close it.
        if (!constructed)
            return false;
        for (bool closed = false; !closed;)
            if (!child(at, stop, closed))
                return false;
    } else {
        qsizetype length = lengthByte;
        if (lengthByte & 0x80) {
            const int bytes = lengthByte & 0x7f;
            // At most four length bytes, which keeps the shift below from overflowing a 64-bit
            // qsizetype.
            if (bytes > 4 || stop - at < bytes)
                return false;
            length = 0;
            for (int i = 0; i < bytes; ++i)
                length = (length << 8) | *at++;
        }
        // Compared as a remaining size, so no pointer past the buffer is ever formed.
        if (stop - at < length)
            return false;
        const unsigned char *contentEnd = at + length;
        if (constructed) {
            // With a definite length the children must fill the content exactly; an end mark here
            // is an error.
            for (bool closed = false; at < contentEnd;)
                if (!child(at, contentEnd, closed) || closed)
                    return false;
        } else {
            value.content = QByteArray(reinterpret_cast<const char *>(at), int(length));
            at = contentEnd;
        }
    }
    // Joined into one, the string is primitive, so the constructed bit is dropped from its tag.
    if (pieces)
        value.tag[0] = 0x04;
    return true;
}

QByteArray Der(const QByteArray &ber)
{
    const unsigned char *at = reinterpret_cast<const unsigned char *>(ber.constData());
    BerValue value;
    bool end = false;
    // A lone end mark reads successfully but is no value, hence the second test.
    if (!ReadBer(at, at + ber.size(), value, end) || end)
        Fail(Texts::tr("a assinatura feita pelo NSS não pôde ser lida de volta"));
    return EncodeDer(value);
}

struct MessageDeleter { void operator()(NSSCMSMessage *m) const { NSS_CMSMessage_Destroy(m); } };

// The CMS SignedData over `digest`, detached.
QByteArray CadesSignature(const SigningCertificate &certificate, QByteArray digest)
{
    // Borrowed: the certificate object keeps ownership and must outlive this call.
    CERTCertificate *cert = certificate.d->cert.get();
    std::unique_ptr<NSSCMSMessage, MessageDeleter> message(NSS_CMSMessage_Create(nullptr));
    if (!message)
        Fail(nss::lastError());
    NSSCMSSignedData *signedData = NSS_CMSSignedData_Create(message.get());
    if (!signedData)
        Fail(nss::lastError());
    if (NSS_CMSContentInfo_SetContent_SignedData(message.get(), NSS_CMSMessage_GetContentInfo(message.get()), signedData) != SECSuccess) {
        // Until it is attached, the message does not own the signed data, so it is destroyed here.
        // After a successful attach the message's deleter covers it. The signer information below
        // follows the same pattern.
        NSS_CMSSignedData_Destroy(signedData);
        Fail(nss::lastError());
    }
    // Detached: the content type is stated but the data is left out, since the signed bytes are in
    // the PDF itself.
    if (NSS_CMSContentInfo_SetContent_Data(message.get(), NSS_CMSSignedData_GetContentInfo(signedData), nullptr, PR_TRUE) != SECSuccess)
        Fail(nss::lastError());
    NSSCMSSignerInfo *signer = NSS_CMSSignerInfo_Create(message.get(), cert, SEC_OID_SHA256);
    if (!signer)
        Fail(nss::lastError());
    // Embeds the certificate chain, which is what ReservedBytes() allows room for.
    if (NSS_CMSSignerInfo_IncludeCerts(signer, NSSCMSCM_CertChain, certUsageEmailSigner) != SECSuccess) {
        NSS_CMSSignerInfo_Destroy(signer);
        Fail(nss::lastError());
    }
    // Before encoding, because NSS signs the attributes then and a later addition would not be
    // covered.
    AddSigningCertificateV2(signer, cert);
    if (NSS_CMSSignedData_AddSignerInfo(signedData, signer) != SECSuccess) {
        NSS_CMSSignerInfo_Destroy(signer);
        Fail(nss::lastError());
    }
    SECItem digestItem{siBuffer, reinterpret_cast<unsigned char *>(digest.data()), unsigned(digest.size())};
    // Hands NSS the finished digest in place of content to hash. The SHA-256 identifier must match
    // the one given to the signer above.
    if (NSS_CMSSignedData_SetDigestValue(signedData, SEC_OID_SHA256, &digestItem) != SECSuccess)
        Fail(nss::lastError());
    const nss::Arena arena(PORT_NewArena(8192));
    SECItem out{siBuffer, nullptr, 0};
    if (!arena || NSS_CMSDEREncode(message.get(), nullptr, &out, arena.get()) != SECSuccess)
        Fail(nss::lastError());
    // The encoded bytes belong to the arena; they are copied out before it is freed on return.
    return Der(QByteArray(reinterpret_cast<const char *>(out.data), int(out.len)));
}

// Where the last cross-reference section begins, as the file's end says.
qint64 LastXref(const QByteArray &pdf)
{
    // A file that was already updated has several of these marks, and the last one describes its
    // current state.
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    bool ok = false;
    // Skips the 9 letters of the keyword and takes the first line after it, whether lines end in
    // LF, CR or both. Anything that is not a number inside the file gives -1.
    const qint64 offset = pdf.mid(at + 9, 32).trimmed().split('\n').value(0).trimmed().split('\r').value(0).toLongLong(&ok);
    return ok && offset > 0 && offset < pdf.size() ? offset : -1;
}

// Local time followed by its distance from UTC: an offset of -210 minutes is written -03'30', and
// zero is written Z.
QByteArray PdfDate(const QDateTime &when)
{
    const QDateTime local = when.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : QByteArray(offset > 0 ? "+" : "-")
                                              + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0') + '\''
                                              + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0') + '\'';
    return "D:" + local.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + zone;
}

// Writes the object's own content, where a plain unparse of an indirect object would give just a
// reference to it.
QByteArray Unparse(QPDFObjectHandle object) { return QByteArray::fromStdString(object.unparseResolved()); }

// Room for the CMS: the chain it embeds, the signature and the attributes.
int ReservedBytes(const SigningCertificate &certificate)
{
    // The fixed part covers all but the certificates. The sum is rounded up to a whole KiB: with
    // 3000 bytes of chain, 7096 becomes 7168.
    int bytes = 4096;
    for (const QByteArray &der : certificate.chain())
        bytes += der.size();
    return (bytes + 1023) / 1024 * 1024;
}

// If "Sig" is taken the result is "Sig 2", then "Sig 3" and so on. A missing field array leaves
// the wanted name as it is.
QString UnusedFieldName(QPDFObjectHandle fields, const QString &wanted)
{
    std::set<std::string> names;
    if (fields.isArray())
        for (int i = 0; i < fields.getArrayNItems(); ++i) {
            QPDFObjectHandle field = fields.getArrayItem(i);
            if (field.isDictionary() && field.getKey("/T").isString())
                names.insert(field.getKey("/T").getUTF8Value());
        }
    QString name = wanted;
    for (int n = 2; names.count(name.toStdString()); ++n)
        name = QStringLiteral("%1 %2").arg(wanted).arg(n);
    return name;
}
} // namespace

// Throws ESigningError on failure and returns the complete signed file otherwise; the input is not
// modified.
QByteArray nss::signPdf(const QByteArray &pdf, const PdfSigner &signer, const QDateTime &when)
{
    // First, since the hashing and the CMS calls below need NSS running.
    nss::ensure();
    if (!signer.certificate.d)
        Fail(Texts::tr("nenhum certificado"));
    const qint64 previous = LastXref(pdf);
    if (!pdf.startsWith("%PDF-") || previous < 0)
        Fail(Texts::tr("o arquivo não é um PDF completo"));
    // PDF/A-1 keeps cross-reference tables; an update must write the same kind
    if (pdf.mid(previous, 4) != "xref")
        Fail(Texts::tr("o PDF usa referências comprimidas, que esta assinatura não atualiza"));

    QPDF document;
    QByteArray update;
    std::map<int, qint64> offsets; // object number: where it begins in the update
    qint64 contentsAt = -1, byteRangeAt = -1;
    const int reserved = ReservedBytes(signer.certificate);
    try {
        document.setSuppressWarnings(true);
        // A recovered document would have a table rebuilt in memory, while the update's /Prev has
        // to point at one that is really in the file.
        document.setAttemptRecovery(false);
        // qpdf reads from this buffer without copying it, so pdf must stay alive and unchanged as
        // long as document does.
        document.processMemoryFile("termo.pdf", pdf.constData(), size_t(pdf.size()));
        QPDFObjectHandle trailer = document.getTrailer();
        QPDFObjectHandle root = trailer.getKey("/Root");
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        if (!root.isDictionary() || pages.empty())
            Fail(Texts::tr("o PDF não tem páginas"));
        QPDFObjectHandle page = pages.front().getObjectHandle();

        std::vector<QPDFObjectHandle> changed;
        std::set<QPDFObjGen> listed;
        // Lists an object once, however many edits it gets. The handles share the object, so edits
        // made after listing are still written.
        auto change = [&](QPDFObjectHandle object) {
            if (listed.insert(object.getObjGen()).second)
                changed.push_back(object);
        };
        QPDFObjectHandle form = root.getKey("/AcroForm");
        // The form must be an object of its own to be rewritten separately. A direct dictionary is
        // moved out of the catalog, which then has to be rewritten too, as its entry becomes a
        // reference.
        if (!form.isDictionary() || !form.isIndirect()) {
            form = document.makeIndirectObject(form.isDictionary() ? form.shallowCopy() : QPDFObjectHandle::newDictionary());
            root.replaceKey("/AcroForm", form);
            change(root);
        }
        QPDFObjectHandle fields = form.getKey("/Fields");
        const QString name = UnusedFieldName(fields, signer.field);

        // its dictionary is written below, where the byte ranges can be placed
        QPDFObjectHandle signature = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        // The empty rectangle makes the field invisible, though it still belongs to a page.
        QPDFObjectHandle widget = document.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [0 0 0 0] /F 132 >>"));
        widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(name.toStdString()));
        widget.replaceKey("/V", signature);
        widget.replaceKey("/P", page);
        change(widget);

        // the widget at the end of the array its owner holds at `key`: the
        // array rewritten where it is an object of its own, else the owner
        auto append = [&](QPDFObjectHandle owner, const std::string &key) {
            QPDFObjectHandle array = owner.getKey(key);
            if (array.isArray() && array.isIndirect()) {
                // The owner only refers to this array and stays as it is, so rewriting the array
                // is enough.
                array.appendItem(widget);
                change(array);
                return;
            }
            QPDFObjectHandle grown = array.isArray() ? array.shallowCopy() : QPDFObjectHandle::newArray();
            grown.appendItem(widget);
            owner.replaceKey(key, grown);
            change(owner);
        };
        append(page, "/Annots");
        append(form, "/Fields");
        // signatures only, appended to the file
        form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
        change(form);

        update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
        // Must run before the object's bytes are appended, as the current end of the update is
        // recorded as its position. Offsets count from the start of the whole file, hence
        // pdf.size().
        auto begin = [&](const QPDFObjGen &id) {
            offsets[id.getObj()] = pdf.size() + update.size();
            update += QByteArray::number(id.getObj()) + ' ' + QByteArray::number(id.getGen()) + " obj\n";
        };
        for (QPDFObjectHandle &object : changed) {
            begin(object.getObjGen());
            update += Unparse(object) + "\nendobj\n";
        }
        begin(signature.getObjGen());
        const SignerIdentity who = signer.certificate.identity();
        update += "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /Name "
            + QByteArray::fromStdString(QPDFObjectHandle::newUnicodeString(who.name.toStdString()).unparse());
        if (!signer.reason.isEmpty())
            update += " /Reason " + QByteArray::fromStdString(QPDFObjectHandle::newUnicodeString(signer.reason.toStdString()).unparse());
        update += " /M " + QByteArray::fromStdString(QPDFObjectHandle::newString(PdfDate(when).toStdString()).unparse());
        // The position of the opening bracket, so the final array can later overwrite the
        // placeholder from there.
        byteRangeAt = pdf.size() + update.size() + qsizetype(strlen(" /ByteRange "));
        // Ten digits per number, the same width as the final values, so filling them in moves
        // nothing.
        update += " /ByteRange [0 0000000000 0000000000 0000000000] /Contents ";
        // The position of the opening angle bracket, which stays outside the signed ranges
        // together with the hex digits.
        contentsAt = pdf.size() + update.size();
        // Two hex digits for each reserved byte.
        update += '<' + QByteArray(2 * reserved, '0') + ">\n>>\nendobj\n";

        // the cross-reference section of the update, in runs of consecutive numbers
        const qint64 xref = pdf.size() + update.size();
        update += "xref\n";
        for (auto it = offsets.begin(); it != offsets.end();) {
            auto end = it;
            int count = 0;
            // Extends the run while the numbers have no gap: objects 4, 12 and 13 give the
            // sections "4 1" and "12 2".
            while (end != offsets.end() && end->first == it->first + count) {
                ++end;
                ++count;
            }
            update += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
            for (; it != end; ++it)
                update += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n\r\n";
        }
        // The copy keeps entries such as /Root. The links to older sections are dropped, and /Prev
        // is set again below to the section that was last until now.
        QPDFObjectHandle next = trailer.shallowCopy();
        next.removeKey("/Prev");
        next.removeKey("/XRefStm");
        // One more than the highest object number in use: with an old size of 20 and a new object
        // 21, it becomes 22. It never shrinks when only low numbers are rewritten.
        const int size = std::max(trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValueAsInt() : 0,
                                  offsets.rbegin()->first + 1);
        next.replaceKey("/Size", QPDFObjectHandle::newInteger(size));
        next.replaceKey("/Prev", QPDFObjectHandle::newInteger(previous));
        update += "trailer\n" + QByteArray::fromStdString(next.unparse()) + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    } catch (const ESigningError &) {
        // Already worded for the user; the handler below would wrap it as a reading error.
        throw;
    } catch (const std::exception &e) {
        Fail(Texts::tr("o PDF não pôde ser lido (%1)").arg(QString::fromLocal8Bit(e.what())));
    }

    QByteArray signedPdf = pdf + update;
    // Just past the closing angle bracket: with contentsAt 50000 and 7168 bytes reserved, 50000 +
    // 2 + 14336 = 64338. The ranges are then 0 to 50000 and 64338 to the end.
    const qint64 contentsEnd = contentsAt + 2 + 2 * reserved;
    const QByteArray range = QStringLiteral("[0 %1 %2 %3]")
                                 .arg(contentsAt, 10, 10, QLatin1Char('0'))
                                 .arg(contentsEnd, 10, 10, QLatin1Char('0'))
                                 .arg(signedPdf.size() - contentsEnd, 10, 10, QLatin1Char('0'))
                                 .toLatin1();
    signedPdf.replace(byteRangeAt, range.size(), range);
    // After the byte range is in place, because those digits are themselves part of what is
    // signed.
    const QByteArray digest = nss::sha256(signedPdf.left(contentsAt) + signedPdf.mid(contentsEnd));
    const QByteArray cms = CadesSignature(signer.certificate, digest).toHex().toUpper();
    // Both sides count hex digits. Writing more would run over the closing bracket and the signed
    // bytes after it.
    if (cms.size() > 2 * reserved)
        Fail(Texts::tr("a assinatura (%1 bytes) não coube no espaço reservado").arg(cms.size() / 2));
    // Overwrites the zeros just after the opening bracket; those left over remain as padding, and
    // the file keeps its length.
    signedPdf.replace(contentsAt + 1, cms.size(), cms);
    return signedPdf;
}

} // namespace lvr
