#pragma once
// Laid-out reports onto paper: any paged device (the printer, the print
// preview's printer, the PDF writer) through one call, and PDF files
// written whole or not at all: one PDF of many reports (ReportPdfBook), or
// a file per report (ReportPdfFiles.h).
// Contract names: none.

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportPdfOptions.h>

#include <QList>

#include <memory>

class QPagedPaintDevice;

namespace lvr {

// Paints every page of every layout on `device`, one after the other, each
// on the paper of its own definition. Raises Exception when the device
// cannot be painted on.
LVR_FRAMEWORK_EXPORT void PrintReports(const QList<const ReportLayout *> &layouts, QPagedPaintDevice &device);
LVR_FRAMEWORK_EXPORT void PrintReport(const ReportLayout &layout, QPagedPaintDevice &device);

// Many reports as the pages of one PDF file, added as they come, so that a
// long run holds one report at a time. The file is written whole or not at
// all: through a temporary file that takes its name only when the book is
// closed; a failure leaves a former file as it was.
class LVR_FRAMEWORK_EXPORT ReportPdfBook
{
public:
    explicit ReportPdfBook(const QString &file, const ReportPdfOptions &options = {});
    // Drops what was added unless closed.
    ~ReportPdfBook();
    ReportPdfBook(const ReportPdfBook &) = delete;
    ReportPdfBook &operator=(const ReportPdfBook &) = delete;

    // Paints every page of `layout` after the ones before. Raises Exception
    // naming the file; the book is lost then.
    void add(const ReportLayout &layout);
    // Writes the file; nothing when no page was added. Raises Exception
    // naming the file.
    void close();
    int pages() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Writes the pages of `layouts` as one PDF file (a book closed at once).
// Fonts are embedded. Raises Exception naming the file.
LVR_FRAMEWORK_EXPORT void WriteReportPdf(const QList<const ReportLayout *> &layouts, const QString &file,
                                         const ReportPdfOptions &options = {});
// One report as a PDF file of its own (WriteReportPdfFiles of one).
LVR_FRAMEWORK_EXPORT void WriteReportPdf(const ReportLayout &layout, const QString &file,
                                         const ReportPdfOptions &options = {});
// The same PDF in memory. Raises Exception.
LVR_FRAMEWORK_EXPORT QByteArray ReportPdf(const ReportLayout &layout, const ReportPdfOptions &options = {});

} // namespace lvr
