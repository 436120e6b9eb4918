#pragma once
// Where a prepared report goes without asking anybody: a PDF file (written
// whole or not at all), a printer by its name, a paged device the caller
// holds (the printer a print dialog has set up), or a function of the
// caller's, which may keep the layout or choose the file only now; or a
// signed PDF file.
// Contract names: none (the framework's own machinery).

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/signing/PdfSigning.h>

#include <QDateTime>

#include <functional>

class QPagedPaintDevice;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportDestination
{
public:
    using Printing = std::function<void(const ReportLayout &)>;

    // Terms are kept for years: PDF/A unless told otherwise.
    static ReportDestination pdfFile(const QString &file, const ReportPdfOptions &options = archived());
    static ReportDestination printer(const QString &name);
    // The device must outlive every print to it.
    static ReportDestination device(QPagedPaintDevice &device);
    static ReportDestination function(Printing printing);
    // A PDF/A file signed by `signers` in turn (each an incremental update)
    // at `when`, written whole or not at all. The report paints each signer's
    // stamp where its definition says assinatura(role), the role being the
    // signer's field name in lower case ("representante").
    static ReportDestination signedPdfFile(const QString &file, const QList<PdfSigner> &signers, const QDateTime &when);
    // The stamps `signers` get at `when`, by role.
    static ReportStamps signatureStamps(const QList<PdfSigner> &signers, const QDateTime &when);

    static ReportPdfOptions archived();
    // True when the printing system knows a printer of that name.
    static bool printerExists(const QString &name);

    // Sends every page of `layout`; raises Exception naming the file or the
    // printer when they cannot be written.
    void print(const ReportLayout &layout) const;
    // What the report must paint for this destination (a signed file's stamps).
    const ReportStamps &stamps() const { return m_stamps; }
    // The same destination, its report painting `stamps`.
    ReportDestination withStamps(const ReportStamps &stamps) const;

private:
    explicit ReportDestination(Printing printing);
    Printing m_printing;
    ReportStamps m_stamps;
};

} // namespace lvr
