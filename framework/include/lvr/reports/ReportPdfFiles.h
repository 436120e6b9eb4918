#pragma once
// Reports each to a PDF file of its own, many at a time: painted together
// by one PDF writer, so that their fonts are embedded once for all of them,
// then split into their files (the pages' streams copied as they are). Each
// file has its own title and metadata, stays PDF/A where asked (its fonts
// embedded, its XMP and output intent), may be signed, and is written whole
// or not at all, made durable before it takes its name (one sync for all).
// Contract names: none.

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportPdfOptions.h>
#include <lvr/signing/PdfSigning.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <utility>

namespace lvr {

struct LVR_FRAMEWORK_EXPORT ReportPdfFile
{
    QString file;
    ReportPdfOptions options;
    // Who signs the file, in turn (each an incremental update), at `signedAt`;
    // none: not signed. A signed file is PDF/A whatever `options` say.
    QList<PdfSigner> signers;
    QDateTime signedAt;
};

// Writes each report to its file. The result says, file by file, why it
// was not written, empty where it was. A failure leaves a former file at
// that name as it was.
LVR_FRAMEWORK_EXPORT QStringList WriteReportPdfFiles(const QList<std::pair<const ReportLayout *, ReportPdfFile>> &reports);

// Reports handed over one at a time, by the thread that makes them, and
// written by worker threads a chunk at a time: as soon as a chunk is there,
// or when the oldest has waited a moment (a slow list is not held back).
class LVR_FRAMEWORK_EXPORT ReportPdfQueue
{
public:
    explicit ReportPdfQueue(int threads, int chunk = 32);
    // Writes every report handed over, then returns.
    ~ReportPdfQueue();
    ReportPdfQueue(const ReportPdfQueue &) = delete;
    ReportPdfQueue &operator=(const ReportPdfQueue &) = delete;

    // The future's value is why the file was not written, empty once it
    // was. Waits while the queue is full.
    std::shared_future<QString> add(const ReportLayout &layout, const ReportPdfFile &file);
    // Returns when every report handed over is written.
    void finish();
    // The most reports it holds, waiting or being written.
    int capacity() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lvr
