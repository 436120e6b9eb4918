#include <lvr/core/Exceptions.h>
#include <lvr/reports/ReportDestination.h>

#include <QPrinter>
#include <QPrinterInfo>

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
            throw Exception(QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(name));
        printer.setPageLayout(layout.pageLayout());
        printer.setDocName(layout.title());
        PrintReport(layout, printer);
    });
}

ReportDestination ReportDestination::device(QPagedPaintDevice &device)
{
    return ReportDestination([&device](const ReportLayout &layout) { PrintReport(layout, device); });
}

ReportDestination ReportDestination::function(Printing printing) { return ReportDestination(std::move(printing)); }

bool ReportDestination::printerExists(const QString &name)
{
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

void ReportDestination::print(const ReportLayout &layout) const { m_printing(layout); }

} // namespace lvr
