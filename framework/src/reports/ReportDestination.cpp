/*
 * Turns each way of putting out a report into one callable that takes a finished layout. The
 * factories only capture their arguments; files are written and printers opened when print() runs
 * the callable. Stamps travel beside it and print() does not read them, so whoever fills the
 * layout must have applied them before.
 */
#include <lvr/core/Exceptions.h>
#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportPdfFiles.h>

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportDestination)
};
} // namespace

namespace lvr {

ReportDestination::ReportDestination(Printing printing) : m_printing(std::move(printing)) {}

ReportPdfOptions ReportDestination::archived()
{
    ReportPdfOptions options;
    options.archive = true;
    return options;
}

ReportDestination ReportDestination::pdfFile(const QString &file, const ReportPdfOptions &options)
{
    return ReportDestination([file, options](const ReportLayout &layout) { WriteReportPdf(layout, file, options); });
}

ReportDestination ReportDestination::printer(const QString &name)
{
    return ReportDestination([name](const ReportLayout &layout) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        // An unknown name falls back to another printer or to a PDF: never that.
        if (printer.printerName() != name || printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
            throw Exception(Texts::tr("A impressora \"%1\" não foi encontrada.").arg(name));
        // Set before PrintReport starts painting, since a page layout cannot be relied on to
        // change once a page is begun.
        printer.setPageLayout(layout.pageLayout());
        printer.setDocName(layout.title());
        PrintReport(layout, printer);
    });
}

ReportDestination ReportDestination::device(QPagedPaintDevice &device)
{
    // Held by reference: the device must outlive this destination and its copies.
    return ReportDestination([&device](const ReportLayout &layout) { PrintReport(layout, device); });
}

ReportDestination ReportDestination::function(Printing printing) { return ReportDestination(std::move(printing)); }

ReportStamps ReportDestination::signatureStamps(const QList<PdfSigner> &signers, const QDateTime &when)
{
    ReportStamps stamps;
    // Fields are lowercased as ReportData does with roles. Signers whose fields differ only in
    // case share one entry, the last one's.
    for (const PdfSigner &signer : signers)
        stamps.insert(signer.field.toLower(),
                      {SignatureStamp(signer.certificate.identity(), when), signer.certificate.identity().cpf, signer.certificate.identity().name});
    return stamps;
}

ReportDestination ReportDestination::signedPdfFile(const QString &file, const QList<PdfSigner> &signers, const QDateTime &when)
{
    ReportDestination destination([file, signers, when](const ReportLayout &layout) {
        const ReportPdfFile target{file, archived(), signers, when};
        // One file goes in, so entry 0 is its error; an empty string counts as success.
        if (const QString error = WriteReportPdfFiles({{&layout, target}}).value(0); !error.isEmpty())
            throw Exception(error);
    });
    // The same `when` went into the callable, so stamp and signature carry one time.
    destination.m_stamps = signatureStamps(signers, when);
    return destination;
}

bool ReportDestination::printerExists(const QString &name)
{
    // The match is exact, case included, as in printer().
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

void ReportDestination::print(const ReportLayout &layout) const { m_printing(layout); }

ReportDestination ReportDestination::withStamps(const ReportStamps &stamps) const
{
    // The copy gets these stamps in place of its own, not merged; its callable still signs with
    // the signers it captured.
    ReportDestination stamped(*this);
    stamped.m_stamps = stamps;
    return stamped;
}

} // namespace lvr
