/*
 * Writes many reports to a PDF file each, sharing the costly steps. WriteReportPdfFiles paints
 * neighbours with equal writer settings as one document, splits it, signs the parts that have
 * signers and commits the files together, returning one error text per report, empty on success.
 * ReportPdfQueue feeds it from worker threads: add() queues a report and returns a future, work()
 * takes a chunk, writes it and fulfils the futures. The queue's lists, counters and flags are
 * shared under one mutex.
 */
#include <lvr/reports/ReportPdfFiles.h>

#include "reports/PdfSplit_p.h"
#include "reports/ReportPainter_p.h"
#include "signing/SigningModule_p.h"

#include <lvr/core/Exceptions.h>
#include <lvr/core/ReplacingFile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportPdfFiles)
};
} // namespace

namespace lvr {

QList<QByteArray> SplitPdf(const QByteArray &pdf, const QList<PdfPart> &parts)
{
    static QString error;
    // Looked up once per process, and a failed lookup is remembered too. `error` is declared first
    // because this initializer fills it; later calls only read it.
    static const SplitPdfFunction split = [] {
        const auto entry = reinterpret_cast<LvrSplitPdfEntry>(ModuleFunction(LVR_SPLIT_PDF, error));
        return entry ? entry() : nullptr;
    }();
    if (!split)
        throw Exception(Texts::tr("o PDF não pôde ser dividido: %1").arg(error));
    return split(pdf, parts);
}

namespace {
QString NotWritten(const QString &file, const QString &reason)
{
    return Texts::tr("Não foi possível gravar o PDF %1: %2").arg(file, reason);
}

ReportPdfOptions WriterOptions(const ReportPdfFile &file)
{
    ReportPdfOptions options = file.options;
    // a signed term is kept for years: it stays PDF/A, its signatures appended
    if (!file.signers.isEmpty())
        options.archive = true;
    return options;
}

bool SameWriter(const ReportPdfOptions &a, const ReportPdfOptions &b)
{
    // The title is left out on purpose: each part carries its own through TitleOf(), so reports
    // with different titles can share a writer.
    return a.archive == b.archive && a.resolution == b.resolution && a.creator == b.creator;
}

QString TitleOf(const ReportPdfOptions &options, const ReportLayout &layout)
{
    return options.title.isEmpty() ? layout.title() : options.title;
}

using Reports = QList<std::pair<const ReportLayout *, ReportPdfFile>>;

// The reports [from, to), which share their writer's settings, painted by
// one writer and split into a PDF each; a failure fails them all. Not
// stopped by a stop request: these are reports already made, finished whole.
void Paint(const Reports &reports, qsizetype from, qsizetype to, QList<QByteArray> &bytes, QStringList &errors)
{
    const ReportPdfOptions options = WriterOptions(reports.at(from).second);
    QByteArray pdf;
    QList<PdfPart> parts;
    try {
        QBuffer out(&pdf);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        SetUpPdfWriter(writer, options, reports.at(from).first->title());
        ReportPainter painter(writer, false);
        for (qsizetype i = from; i < to; ++i) {
            const ReportLayout &layout = *reports.at(i).first;
            painter.add(layout);
            // The page counts tell where to cut: layouts of 2, 1 and 4 pages become pages 1-2, 3
            // and 4-7 of the shared document.
            parts.append({layout.pageCount(), TitleOf(reports.at(i).second.options, layout)});
        }
        // Must come before `pdf` is read, since QPdfWriter completes the document when the
        // painting ends.
        painter.end();
        // A lone report needs no split, as the writer already bears its title.
        if (to - from == 1) {
            bytes[from] = pdf;
        } else {
            const QList<QByteArray> files = SplitPdf(pdf, parts);
            for (qsizetype i = 0; i < files.size(); ++i)
                bytes[from + i] = files.at(i);
        }
    } catch (const Exception &e) {
        for (qsizetype i = from; i < to; ++i)
            errors[i] = NotWritten(reports.at(i).second.file, e.Message());
    }
}
} // namespace

QStringList WriteReportPdfFiles(const Reports &reports)
{
    // Both lists run parallel to `reports`. An empty error means no failure so far, and the steps
    // below skip a report once it has one.
    QStringList errors(reports.size());
    QList<QByteArray> bytes(reports.size());
    for (qsizetype from = 0; from < reports.size();) {
        qsizetype to = from + 1;
        // Only neighbours are joined: settings A, A, B, A give the runs [0,2), [2,3) and [3,4), so
        // the order of the reports decides how much is shared.
        while (to < reports.size() && SameWriter(WriterOptions(reports.at(to).second), WriterOptions(reports.at(from).second)))
            ++to;
        Paint(reports, from, to, bytes, errors);
        from = to;
    }
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const ReportPdfFile &file = reports.at(i).second;
        if (!errors.at(i).isEmpty() || file.signers.isEmpty())
            continue;
        try {
            // A failed signature costs only its own report; the others are still written.
            bytes[i] = SignPdf(bytes.at(i), file.signers, file.signedAt);
        } catch (const Exception &e) {
            errors[i] = Texts::tr("O PDF assinado %1 não foi gravado: %2").arg(file.file, e.Message());
        }
    }

    // whole or not at all, and never through a link at the name
    std::vector<std::unique_ptr<ReplacingFile>> opened;
    QList<ReplacingFile *> files;
    // Leads from a place in `files` back to the report: if report 1 of three failed earlier, `of`
    // is {0, 2}, and a failed commit at k = 1 belongs to report 2.
    QList<qsizetype> of;
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (!errors.at(i).isEmpty())
            continue;
        auto out = std::make_unique<ReplacingFile>(reports.at(i).second.file);
        if (!out->open()) {
            errors[i] = NotWritten(reports.at(i).second.file, out->errorString());
            continue;
        }
        if (!out->write(bytes.at(i))) {
            errors[i] = NotWritten(reports.at(i).second.file, out->errorString());
            continue; // dropped with its ReplacingFile
        }
        // Already written out, so the memory is freed before the next file is handled.
        bytes[i].clear();
        files.append(out.get());
        of.append(i);
        opened.push_back(std::move(out));
    }
    const QList<bool> committed = ReplacingFile::commitAll(files);
    for (qsizetype k = 0; k < files.size(); ++k)
        if (!committed.at(k))
            errors[of.at(k)] = NotWritten(reports.at(of.at(k)).second.file, files.at(k)->errorString());
    return errors;
}

struct ReportPdfQueue::Private
{
    // Holds its own layout and file settings, as the worker uses them after add() has returned.
    // `since` starts here and times the wait for a full chunk.
    struct Item
    {
        Item(const ReportLayout &layout, const ReportPdfFile &file) : layout(layout), file(file) { since.start(); }
        ReportLayout layout;
        ReportPdfFile file;
        std::promise<QString> written;
        QElapsedTimer since;
    };

    void work();

    // how long the oldest report waits for its chunk to fill
    static constexpr int patience = 150;

    int chunk = 32;
    int capacity = 0;
    std::mutex mutex;
    // Workers, blocked add() calls and finish() all wait on this one variable, hence notify_all:
    // waking a single thread could pick one that has nothing to do.
    std::condition_variable changed;
    std::deque<std::unique_ptr<Item>> waiting;
    // Reports taken from `waiting` whose chunk is not finished yet.
    int writing = 0;
    bool flushing = false;
    bool closing = false;
    std::vector<std::unique_ptr<QThread>> threads;
};

void ReportPdfQueue::Private::work()
{
    std::unique_lock lock(mutex);
    for (;;) {
        // Closing is looked at only when nothing waits, so reports already accepted are still
        // written before a worker leaves.
        if (waiting.empty()) {
            if (closing)
                return;
            changed.wait(lock);
            continue;
        }
        if (int(waiting.size()) < chunk && !flushing && !closing) {
            // A part chunk is held back until its oldest report has waited 150 ms: one added 100
            // ms ago leaves 50. After the wait everything is checked again, since another worker
            // may have taken the reports.
            const qint64 left = patience - waiting.front()->since.elapsed();
            if (left > 0) {
                changed.wait_for(lock, std::chrono::milliseconds(left));
                continue;
            }
        }
        std::vector<std::unique_ptr<Item>> taken;
        while (!waiting.empty() && int(taken.size()) < chunk) {
            taken.push_back(std::move(waiting.front()));
            waiting.pop_front();
        }
        // Raised under the same lock that emptied `waiting`, so finish() cannot see both at zero
        // while a chunk is in hand.
        writing += int(taken.size());
        lock.unlock();
        changed.notify_all(); // room for more

        Reports reports;
        // These point into `taken`, which must stay alive until the writing is over.
        for (const auto &item : taken)
            reports.append({&item->layout, item->file});
        QStringList errors;
        try {
            errors = WriteReportPdfFiles(reports);
        } catch (const std::exception &e) {
            // Gives the whole chunk the same error, so that its futures are still answered.
            errors = QStringList(reports.size(), QString::fromLocal8Bit(e.what()));
        }
        // Fulfilled before `writing` drops, so the futures of this chunk are ready by the time
        // finish() returns.
        for (size_t i = 0; i < taken.size(); ++i)
            taken.at(i)->written.set_value(errors.value(qsizetype(i)));
        // Frees the layouts outside the lock and before their places are given back.
        taken.clear();

        lock.lock();
        writing -= int(reports.size());
        changed.notify_all();
    }
}

ReportPdfQueue::ReportPdfQueue(int threads, int chunk) : d(std::make_unique<Private>())
{
    d->chunk = std::max(1, chunk);
    threads = std::max(1, threads);
    // each worker a chunk in hand, and the next chunk filling
    d->capacity = d->chunk * (threads + 1);
    for (int i = 0; i < threads; ++i) {
        d->threads.push_back(std::unique_ptr<QThread>(QThread::create([this] { d->work(); })));
        d->threads.back()->start();
    }
}

ReportPdfQueue::~ReportPdfQueue()
{
    {
        std::lock_guard lock(d->mutex);
        // Set under the mutex, so a worker about to wait cannot miss it. It also ends the wait for
        // full chunks, and the joins below last until the queue is written out.
        d->closing = true;
    }
    d->changed.notify_all();
    for (const auto &thread : d->threads)
        thread->wait();
}

int ReportPdfQueue::capacity() const { return d->capacity; }

std::shared_future<QString> ReportPdfQueue::add(const ReportLayout &layout, const ReportPdfFile &file)
{
    auto item = std::make_unique<Private::Item>(layout, file);
    // Taken while the item is still owned here; once queued, a worker may fulfil and destroy it at
    // any moment.
    std::shared_future<QString> written = item->written.get_future().share();
    std::unique_lock lock(d->mutex);
    // Blocks the caller while the queue is full, which bounds the layouts held in memory.
    d->changed.wait(lock, [&] { return int(d->waiting.size()) + d->writing < d->capacity; });
    d->waiting.push_back(std::move(item));
    // The first report wakes a worker to start timing the chunk, and a full chunk wakes one to
    // take it. With chunks of 32, reports 2 to 31 need no wake-up.
    const bool wake = d->waiting.size() == 1 || int(d->waiting.size()) >= d->chunk;
    lock.unlock();
    if (wake)
        d->changed.notify_all();
    return written;
}

void ReportPdfQueue::finish()
{
    std::unique_lock lock(d->mutex);
    // Makes the workers take part chunks at once. Reports that other threads add during the wait
    // are waited for as well.
    d->flushing = true;
    d->changed.notify_all();
    d->changed.wait(lock, [&] { return d->waiting.empty() && d->writing == 0; });
    d->flushing = false;
}

} // namespace lvr
