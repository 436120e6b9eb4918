#pragma once
// Laid-out reports onto paper: any paged device (the printer, the print
// preview's printer, the PDF writer) through one call, and PDF files
// written whole or not at all.
// Contract names: none.

#include <lvr/reports/ReportLayout.h>

#include <QList>

class QPagedPaintDevice;

namespace lvr {

// Paints every page of every layout on `device`, one after the other, each
// on the paper of its own definition. Raises Exception when the device
// cannot be painted on.
LVR_FRAMEWORK_EXPORT void PrintReports(const QList<const ReportLayout *> &layouts, QPagedPaintDevice &device);
LVR_FRAMEWORK_EXPORT void PrintReport(const ReportLayout &layout, QPagedPaintDevice &device);

struct LVR_FRAMEWORK_EXPORT ReportPdfOptions
{
    // PDF/A-1b, for files kept for years.
    bool archive = false;
    // The document's title; empty: the first report's title.
    QString title;
    QString creator = QStringLiteral("LVR - Livros Fiscais");
    int resolution = 1200;
};

// Writes the pages of `layouts` as one PDF file, through a temporary file
// renamed into place: a failure leaves a former file as it was. Fonts are
// embedded. Raises Exception naming the file.
LVR_FRAMEWORK_EXPORT void WriteReportPdf(const QList<const ReportLayout *> &layouts, const QString &file,
                                         const ReportPdfOptions &options = {});
LVR_FRAMEWORK_EXPORT void WriteReportPdf(const ReportLayout &layout, const QString &file,
                                         const ReportPdfOptions &options = {});
// The same PDF in memory, for what is done to it before it is written
// (signing). Raises Exception.
LVR_FRAMEWORK_EXPORT QByteArray ReportPdf(const ReportLayout &layout, const ReportPdfOptions &options = {});

} // namespace lvr
