// A fiscal term to PDF: the definition read, its query run on the demo
// database, laid out and written. Prints the cost of one term as a whole
// process, of the first term in a process (fonts set up), of each further
// term as a PDF file of its own, and as pages of one PDF.
//
//   build/bin/bench_report_pdf [TERMS] [DEFINITION]   (default: 100 terms of
//                              reports/LVR004/termo_abertura.xml)

#include "BenchHost.h"
#include "BenchSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void fill(TParams &params, int term)
{
    const std::pair<const char *, QVariant> values[] = {
        {"P_EMPRESA", QStringLiteral("%1").arg(term % 8 + 1, 2, 10, QLatin1Char('0'))},
        {"P_IMPOSTO", QStringLiteral("01")},
        {"P_INSCRICAO", QStringLiteral("110.042.490.114")},
        {"P_INSCRICAOM", QString()},
        {"P_NRORDEM", QString::number(term + 1)},
        {"P_PAGINICIAL", QStringLiteral("00001")},
        {"P_PAGFINAL", QStringLiteral("00251")},
        {"P_DTABERTURA", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {"P_DTENCERRA", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
    };
    for (const auto &[name, value] : values)
        if (ExistParam(params, QString::fromLatin1(name)))
            params.ParamByName(QString::fromLatin1(name))->SetValue(value);
}

struct Timings
{
    double read = 0, queries = 0, layout = 0, pdf = 0;
    double total() const { return read + queries + layout + pdf; }
};

// One term from its file to its PDF, timed by step.
lvr::ReportLayout term(const QString &definition, TdtmDBGeral &module, int n, Timings &t, const QString &pdf = {})
{
    QElapsedTimer step;
    step.start();
    const lvr::ReportModel model = lvr::ReportXml::read(definition);
    t.read = ms(step);
    step.restart();
    const auto data = lvr::ReportRunner(model, &module).run([n](TParams &params, bool &) { fill(params, n); });
    t.queries = ms(step);
    step.restart();
    lvr::ReportLayout layout(model, *data);
    t.layout = ms(step);
    if (!pdf.isEmpty()) {
        step.restart();
        lvr::WriteReportPdf(layout, pdf);
        t.pdf = ms(step);
    }
    return layout;
}

int once(const QString &definition, const QString &database, const QString &pdf)
{
    TdtmDBGeral module;
    module.Connect(TDatabaseTarget::Parse(database));
    Timings t;
    term(definition, module, 0, t, pdf);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::UseOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--once") && args.size() == 4) {
        try {
            return once(args.at(1), args.at(2), args.at(3));
        } catch (const Exception &e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
            return 1;
        }
    }
    const int terms = qMax(2, args.value(0, QStringLiteral("100")).toInt());
    const QString definition = QFileInfo(args.value(1, QStringLiteral(LVR_REPORT_DIR "/LVR004/termo_abertura.xml"))).absoluteFilePath();
    QTemporaryDir dir;
    try {
        TDatabaseTarget demo;
        demo.database = dir.filePath(QStringLiteral("demo.db"));
        lvr::CreateDatabase(demo, true);

        // A whole process, as a user's "print to PDF" from a command line would be.
        std::vector<double> processes;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            const int rc = QProcess::execute(app.applicationFilePath(),
                                             {QStringLiteral("--once"), definition, demo.database,
                                              dir.filePath(QStringLiteral("processo.pdf"))});
            if (rc != 0) {
                std::fprintf(stderr, "bench: the single-term process failed (%d)\n", rc);
                return 1;
            }
            processes.push_back(ms(t));
        }

        TdtmDBGeral module;
        module.Connect(demo);
        Timings first;
        term(definition, module, 0, first, dir.filePath(QStringLiteral("primeiro.pdf")));

        std::vector<double> each, read, queries, layout, pdf;
        for (int n = 1; n < terms; ++n) {
            Timings t;
            term(definition, module, n, t, dir.filePath(QStringLiteral("termo%1.pdf").arg(n)));
            each.push_back(t.total());
            read.push_back(t.read);
            queries.push_back(t.queries);
            layout.push_back(t.layout);
            pdf.push_back(t.pdf);
        }

        QElapsedTimer batch;
        batch.start();
        std::vector<lvr::ReportLayout> layouts;
        layouts.reserve(size_t(terms));
        for (int n = 0; n < terms; ++n) {
            Timings t;
            layouts.push_back(term(definition, module, n, t));
        }
        QList<const lvr::ReportLayout *> pages;
        for (const auto &l : layouts)
            pages.append(&l);
        lvr::WriteReportPdf(pages, dir.filePath(QStringLiteral("lote.pdf")));
        const double batchMs = ms(batch);

        std::printf("report to PDF: %s, %d terms, demo SQLite database\n", qPrintable(QFileInfo(definition).fileName()), terms);
        std::printf("  one term as a whole process (median of 5)      %8.1f ms\n", bench::median(processes));
        std::printf("  first term in this process (fonts set up)      %8.1f ms  (read %.1f, queries %.1f, layout %.1f, PDF %.1f)\n",
                    first.total(), first.read, first.queries, first.layout, first.pdf);
        std::printf("  each further term as a PDF of its own (median) %8.2f ms  (read %.2f, queries %.2f, layout %.2f, PDF %.2f)\n",
                    bench::median(each), bench::median(read), bench::median(queries), bench::median(layout), bench::median(pdf));
        std::printf("  each term as pages of one PDF (mean)           %8.2f ms  (%d pages in %.0f ms)\n", batchMs / terms, terms, batchMs);
    } catch (const Exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
