/*
 * Cuts one PDF held in memory into several, giving consecutive runs of pages to the parts in their
 * order and returning the files in that same order. What the parts share (output intents, XMP,
 * Info strings, version) is read once from the source and copied into each file, which then gets
 * its own title and identifier. Nothing is returned unless every part was written. Split has no
 * linkage outside this unit; callers get it as a function pointer from lvrSplitPdf.
 */
#include "reports/PdfSplit_p.h"

#include <lvr/core/Exceptions.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PdfSplit)
};
} // namespace

namespace lvr {
namespace {

// The XMP packet with `title` as its dc:title, so that it says what the
// file's Info says (PDF/A asks both to agree); the rest as the writer made it.
std::string WithTitle(const std::string &xmp, const QString &title)
{
    // A failed find gives npos, and a search starting at npos fails too, so one test after the
    // searches is enough.
    const size_t element = xmp.find("<dc:title>");
    const size_t elementEnd = xmp.find("</dc:title>", element);
    const std::string item = "<rdf:li xml:lang=\"x-default\">";
    const size_t start = xmp.find(item, element);
    const size_t end = xmp.find("</rdf:li>", start);
    // The item must close inside the title element. With the title between 100 and 200 and the
    // first default item at 300, in some other element, `end` exceeds 200 and the packet is
    // returned unchanged.
    if (element == std::string::npos || elementEnd == std::string::npos || start == std::string::npos || end > elementEnd)
        return xmp;
    std::string packet = xmp;
    // Escaped because it lands in XML: "A & B" is written as "A &amp;amp; B".
    packet.replace(start + item.size(), end - start - item.size(), title.toHtmlEscaped().toStdString());
    return packet;
}

// A permanent identifier of the file's own: the files of one painting
// share everything else.
QPDFObjectHandle NewIdentifier()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    // The length is given because the sixteen random bytes may include zeros.
    const std::string id(reinterpret_cast<const char *>(words), sizeof words);
    QPDFObjectHandle pair = QPDFObjectHandle::newArray();
    pair.appendItem(QPDFObjectHandle::newString(id));
    pair.appendItem(QPDFObjectHandle::newString(id));
    return pair;
}

QList<QByteArray> Split(const QByteArray &pdf, const QList<PdfPart> &parts)
{
    QList<QByteArray> files;
    try {
        QPDF in;
        in.setSuppressWarnings(true);
        // A damaged input throws instead of being rebuilt by guesswork.
        in.setAttemptRecovery(false);
        // QPDF reads from this buffer without copying it, so `pdf` must stay unchanged while `in`
        // lives. The name is just a label for its messages.
        in.processMemoryFile("relatorios.pdf", pdf.constData(), size_t(pdf.size()));
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(in).getAllPages();
        size_t wanted = 0;
        for (const PdfPart &part : parts)
            wanted += size_t(part.pages);
        // Checked before any file is made: parts of 2 and 3 pages need exactly 5. This keeps
        // pages.at() within range below and leaves no page unassigned.
        if (pages.size() != wanted)
            throw Exception(Texts::tr("o PDF tem %1 página(s), e não %2").arg(pages.size()).arg(wanted));
        QPDFObjectHandle root = in.getRoot();
        // PDF/A's output intents, each an object of its own to copy into every file
        std::vector<QPDFObjectHandle> intents;
        // Direct entries are made indirect first, since copyForeignObject accepts only indirect
        // objects.
        if (QPDFObjectHandle given = root.getKey("/OutputIntents"); given.isArray())
            for (int i = 0; i < given.getArrayNItems(); ++i)
                intents.push_back(given.getArrayItem(i).isIndirect() ? given.getArrayItem(i)
                                                                     : in.makeIndirectObject(given.getArrayItem(i)));
        QPDFObjectHandle metadata = root.getKey("/Metadata");
        std::string xmp;
        if (metadata.isStream()) {
            // Decoded, because WithTitle searches plain text. Without a metadata stream `xmp`
            // stays empty and the files get none.
            const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
            xmp.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        }
        QPDFObjectHandle info = in.getTrailer().getKey("/Info");
        const std::string version = in.getPDFVersion();

        // Runs on across the parts: with 2 and 3 pages, the first takes pages 0 and 1, the second
        // 2 to 4.
        size_t next = 0;
        for (const PdfPart &part : parts) {
            QPDF out;
            out.emptyPDF();
            QPDFPageDocumentHelper outPages(out);
            // False appends at the end. Copied streams may still draw their data from `in`, which
            // therefore has to outlive the write of each `out`.
            for (int page = 0; page < part.pages; ++page)
                outPages.addPage(pages.at(next++), false);
            QPDFObjectHandle outRoot = out.getRoot();
            if (!intents.empty()) {
                QPDFObjectHandle copied = QPDFObjectHandle::newArray();
                for (QPDFObjectHandle &intent : intents)
                    copied.appendItem(out.copyForeignObject(intent));
                outRoot.replaceKey("/OutputIntents", copied);
            }
            if (!xmp.empty()) {
                QPDFObjectHandle stream = QPDFObjectHandle::newStream(&out, WithTitle(xmp, part.title));
                stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
                stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
                outRoot.replaceKey("/Metadata", stream);
            }
            QPDFObjectHandle outInfo = QPDFObjectHandle::newDictionary();
            // Only string entries are carried over, rebuilt as objects independent of `in`. The
            // title is set after them, so that the part's own replaces the source's.
            if (info.isDictionary())
                for (const std::string &key : info.getKeys())
                    if (QPDFObjectHandle value = info.getKey(key); value.isString())
                        outInfo.replaceKey(key, QPDFObjectHandle::newString(value.getStringValue()));
            outInfo.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(part.title.toStdString()));
            QPDFObjectHandle trailer = out.getTrailer();
            trailer.replaceKey("/Info", out.makeIndirectObject(outInfo));
            trailer.replaceKey("/ID", NewIdentifier());

            QPDFWriter writer(out);
            writer.setOutputMemory();
            // cross-reference tables, no object streams: PDF/A-1, and what a
            // signature's incremental update extends
            writer.setObjectStreamMode(qpdf_o_disable);
            // Streams pass through as they are, neither compressed nor decoded, which also leaves
            // the XMP packet as plain text.
            writer.setCompressStreams(false);
            writer.setDecodeLevel(qpdf_dl_none);
            writer.setNewlineBeforeEndstream(true);
            // An empty PDF starts at a low version; this keeps the file from declaring less than
            // its source.
            writer.setMinimumPDFVersion(version);
            writer.write();
            const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
            // Copies the bytes, as the writer's buffer ends with this turn of the loop.
            files.append(QByteArray(reinterpret_cast<const char *>(bytes->getBuffer()), qsizetype(bytes->getSize())));
        }
    } catch (const Exception &) {
        // Caught first, so that the page count message is not wrapped in the general one below.
        throw;
    } catch (const std::exception &e) {
        throw Exception(Texts::tr("o PDF não pôde ser dividido (%1)").arg(QString::fromLocal8Bit(e.what())));
    }
    return files;
}

} // namespace
} // namespace lvr

// The C name is not mangled, so the function can be found by name in the built library.
extern "C" Q_DECL_EXPORT lvr::SplitPdfFunction lvrSplitPdf() { return &lvr::Split; }
