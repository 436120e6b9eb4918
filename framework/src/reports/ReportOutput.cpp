#include <lvr/reports/ReportOutput.h>

#include <lvr/core/Interruption.h>
#include <lvr/core/ReplacingFile.h>

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace lvr {

void PrintReports(const QList<const ReportLayout *> &layouts, QPagedPaintDevice &device)
{
    if (layouts.isEmpty())
        return;
    // The page layout is taken for the page that begins next: set before
    // the painter begins, then before each new page.
    QPageLayout current = layouts.first()->pageLayout();
    device.setPageLayout(current);
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("Não foi possível começar a impressão do relatório %1.").arg(layouts.first()->title()));
    bool first = true;
    for (const ReportLayout *layout : layouts) {
        const QPageLayout paper = layout->pageLayout();
        for (int page = 0; page < layout->pageCount(); ++page) {
            if (!first) {
                // a stop request ends a long report between its pages
                if (InterruptionRequested()) {
                    painter.end();
                    throw Exception(QStringLiteral("A impressão do relatório %1 foi interrompida.").arg(layout->title()));
                }
                if (!paper.isEquivalentTo(current) || paper.orientation() != current.orientation()) {
                    device.setPageLayout(paper);
                    current = paper;
                }
                if (!device.newPage()) {
                    painter.end();
                    throw Exception(QStringLiteral("Não foi possível passar à página seguinte do relatório %1.").arg(layout->title()));
                }
            }
            first = false;
            layout->paintPage(page, painter);
        }
    }
    if (!painter.end())
        throw Exception(QStringLiteral("Não foi possível terminar a impressão do relatório %1.").arg(layouts.first()->title()));
}

void PrintReport(const ReportLayout &layout, QPagedPaintDevice &device) { PrintReports({&layout}, device); }

namespace {
void PaintPdf(const QList<const ReportLayout *> &layouts, QIODevice &out, const ReportPdfOptions &options)
{
    QPdfWriter writer(&out);
    writer.setResolution(options.resolution);
    writer.setTitle(options.title.isEmpty() ? layouts.first()->title() : options.title);
    writer.setCreator(options.creator);
    if (options.archive)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    PrintReports(layouts, writer);
}
} // namespace

void WriteReportPdf(const QList<const ReportLayout *> &layouts, const QString &file, const ReportPdfOptions &options)
{
    auto failed = [&](const QString &reason) {
        throw Exception(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(file, reason));
    };
    if (layouts.isEmpty())
        failed(QStringLiteral("não há páginas"));
    ReplacingFile out(file);
    if (!out.open())
        failed(out.errorString());
    try {
        PaintPdf(layouts, *out.device(), options);
    } catch (const Exception &e) {
        failed(e.Message());
    }
    if (!out.commit())
        failed(out.errorString());
}

void WriteReportPdf(const ReportLayout &layout, const QString &file, const ReportPdfOptions &options)
{
    WriteReportPdf(QList<const ReportLayout *>{&layout}, file, options);
}

QByteArray ReportPdf(const ReportLayout &layout, const ReportPdfOptions &options)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    PaintPdf({&layout}, out, options);
    return bytes;
}

} // namespace lvr
