/*
 * Paints finished layouts on any paged device, into one PDF file or into bytes in memory.
 * ReportPdfBook joins several layouts in one file: add() opens the output with the first layout
 * that has pages, and close() ends the painting and commits. Until close() succeeds nothing is
 * committed, and a failure in either makes the book unusable.
 */
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportPdfFiles.h>

#include "reports/ReportPainter_p.h"

#include <lvr/core/ReplacingFile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportOutput)
};
} // namespace

namespace lvr {

void PrintReports(const QList<const ReportLayout *> &layouts, QPagedPaintDevice &device)
{
    ReportPainter painter(device, true);
    for (const ReportLayout *layout : layouts)
        painter.add(*layout);
    painter.end();
}

void PrintReport(const ReportLayout &layout, QPagedPaintDevice &device) { PrintReports({&layout}, device); }

struct ReportPdfBook::Private
{
    Private(const QString &file, const ReportPdfOptions &options) : file(file), options(options), out(file) {}
    // Sets `lost` before throwing, so that later calls to add() or close() throw too instead of
    // committing a PDF that lacks pages.
    [[noreturn]] void fail(const QString &reason)
    {
        lost = true;
        throw Exception(Texts::tr("Não foi possível gravar o PDF %1: %2").arg(file, reason));
    }

    QString file;
    ReportPdfOptions options;
    ReplacingFile out;
    // The writer writes to the device of `out` and the painter paints on the writer, so the three
    // are declared in that order and destroyed in reverse.
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<ReportPainter> painter;
    bool lost = false;
};

ReportPdfBook::ReportPdfBook(const QString &file, const ReportPdfOptions &options) : d(std::make_unique<Private>(file, options)) {}

ReportPdfBook::~ReportPdfBook()
{
    // The painter ends while its writer still exists, and the writer goes while its device does. A
    // book that was never closed is then cancelled.
    d->painter.reset();
    d->writer.reset();
    d->out.cancel();
}

// Gives 0 again after a successful close(), which drops the painter.
int ReportPdfBook::pages() const { return d->painter ? d->painter->pages() : 0; }

void ReportPdfBook::add(const ReportLayout &layout)
{
    if (d->lost)
        d->fail(Texts::tr("uma página anterior não foi gravada"));
    // A layout without pages opens nothing, so a book given only such layouts leaves close() with
    // nothing to commit.
    if (layout.pageCount() == 0)
        return;
    try {
        if (!d->painter) {
            // the writer is made with the first report, whose title it may take
            if (!d->out.open())
                d->fail(d->out.errorString());
            d->writer = std::make_unique<QPdfWriter>(d->out.device());
            SetUpPdfWriter(*d->writer, d->options, layout.title());
            d->painter = std::make_unique<ReportPainter>(*d->writer, true);
        }
        d->painter->add(layout);
    } catch (const Exception &e) {
        // fail() above throws from inside this try block; its message is already complete and
        // would be wrapped a second time here.
        if (d->lost)
            throw;
        d->fail(e.Message());
    }
}

void ReportPdfBook::close()
{
    if (d->lost)
        d->fail(Texts::tr("uma página não foi gravada"));
    if (!d->painter)
        return;
    try {
        d->painter->end();
    } catch (const Exception &e) {
        d->fail(e.Message());
    }
    // Both let go of the output device before it is committed. With the painter gone, a second
    // close() returns early.
    d->painter.reset();
    d->writer.reset();
    if (!d->out.commit())
        d->fail(d->out.errorString());
}

void WriteReportPdf(const QList<const ReportLayout *> &layouts, const QString &file, const ReportPdfOptions &options)
{
    if (layouts.isEmpty())
        throw Exception(Texts::tr("Não foi possível gravar o PDF %1: %2").arg(file, Texts::tr("não há páginas")));
    ReportPdfBook book(file, options);
    for (const ReportLayout *layout : layouts)
        book.add(*layout);
    book.close();
}

void WriteReportPdf(const ReportLayout &layout, const QString &file, const ReportPdfOptions &options)
{
    ReportPdfFile target;
    target.file = file;
    target.options = options;
    // The list holds one text per report, and an empty one means written.
    if (const QString error = WriteReportPdfFiles({{&layout, target}}).value(0); !error.isEmpty())
        throw Exception(error);
}

QByteArray ReportPdf(const ReportLayout &layout, const ReportPdfOptions &options)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    SetUpPdfWriter(writer, options, layout.title());
    // The painter inside has ended on return, so `bytes` already holds the whole document although
    // `writer` still exists.
    PrintReport(layout, writer);
    return bytes;
}

} // namespace lvr
