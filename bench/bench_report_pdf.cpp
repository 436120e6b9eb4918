// A fiscal term to PDF: the definition read, its query run on the demo
// database, laid out and written. Prints the cost of one term as a whole
// process, of the first term in a process (fonts set up), of each further
// term as a PDF file of its own, and as pages of one PDF.
//
//   build/bin/bench_report_pdf [TERMS] [DEFINITION]   (default: 100 terms of
//                              reports/LVR004/termo_abertura.xml)
//   build/bin/bench_report_pdf --figures [TERMS] [DEFINITION]
//                              the same figures as "name milliseconds" lines
//   build/bin/bench_report_pdf --once DEFINITION DATABASE PDF
//                              one term, as a user's single print to PDF
//   build/bin/bench_report_pdf --html DIR TERMS DEFINITION
//                              makes DIR/demo.db and the same terms as HTML
//                              pages (DIR/termo001.html...) for LibreOffice
//
// bench/bench_report_vs_libreoffice.sh puts these beside LibreOffice.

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

#include <QTextStream>

#include <cstdio>
#include <map>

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


QString html(const QString &text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")); }

QString mm(double v) { return QString::number(v, 'f', 1) + QStringLiteral("mm"); }

// The term as an HTML page that LibreOffice's Writer reads: the same filled
// texts with their fonts and alignment, lines and frames, each at its place
// on the page (Writer makes a positioned block a frame anchored to the page).
QString termAsHtml(const lvr::ReportModel &model, const lvr::ReportData &data, const lvr::ReportLayout &layout)
{
    const lvr::ReportPage &page = model.page;
    const QSizeF paper = page.sizeMm();
    QString out;
    QTextStream o(&out);
    o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << html(model.title) << "</title>\n"
      << "<style>@page { size: " << mm(paper.width()) << " " << mm(paper.height()) << "; margin: " << mm(page.marginTop) << " "
      << mm(page.marginRight) << " " << mm(page.marginBottom) << " " << mm(page.marginLeft) << " }\n"
      << "p { font-family: 'Liberation Sans'; margin: 0 }</style></head><body>\n";
    const auto box = [&](double x, double y, double w, double h, const char *style) {
        o << "<div style=\"position: absolute; left: " << mm(page.marginLeft + x) << "; top: " << mm(y) << "; width: " << mm(w)
          << "; height: " << mm(h) << style << "\">";
    };
    // Texts in the order the layout filled them: title, detail rows, summary.
    const QStringList texts = layout.pageTexts(0);
    qsizetype next = 0;
    double top = page.marginTop;
    for (lvr::ReportBandKind kind : {lvr::ReportBandKind::Title, lvr::ReportBandKind::Detail, lvr::ReportBandKind::Summary})
        for (const lvr::ReportBand &band : model.bands) {
            if (band.kind != kind)
                continue;
            const lvr::ReportData::Table *table = kind == lvr::ReportBandKind::Detail ? data.table(band.query) : nullptr;
            const qsizetype times = kind == lvr::ReportBandKind::Detail ? (table ? table->rows.size() : 0) : 1;
            for (qsizetype t = 0; t < times; ++t, top += band.height)
                for (const lvr::ReportItem &item : band.items) {
                    if (const auto *text = std::get_if<lvr::ReportTextItem>(&item)) {
                        const char *align = text->align == lvr::ReportAlign::Center  ? "center"
                                            : text->align == lvr::ReportAlign::Right   ? "right"
                                            : text->align == lvr::ReportAlign::Justify ? "justify"
                                                                                       : "left";
                        box(text->x, top + text->y, text->width, text->height, "");
                        o << "<p align=\"" << align << "\" style=\"font-size: " << text->fontSize << "pt"
                          << (text->bold ? "; font-weight: bold" : "") << "\">" << html(texts.value(next++)) << "</p></div>\n";
                    } else if (const auto *line = std::get_if<lvr::ReportLineItem>(&item)) {
                        box(line->x1, top + line->y1, line->x2 - line->x1, 0.5, "; border-top: 0.3mm solid #000000");
                        o << "<p style=\"font-size: 1pt\">&#160;</p></div>\n";
                    } else if (const auto *rect = std::get_if<lvr::ReportRectItem>(&item)) {
                        box(rect->x, top + rect->y, rect->width, rect->height, "; border: 0.4mm solid #000000");
                        o << "<p>&#160;</p></div>\n";
                    }
                }
        }
    o << "</body></html>\n";
    return out;
}

// The terms of the benchmark's loop as HTML pages, beside a demo database.
int htmlPages(const QString &folder, int terms, const QString &definition)
{
    QDir().mkpath(folder);
    TDatabaseTarget demo;
    demo.database = QDir(folder).filePath(QStringLiteral("demo.db"));
    QFile::remove(demo.database);
    lvr::CreateDatabase(demo, true);
    TdtmDBGeral module;
    module.Connect(demo);
    const lvr::ReportModel model = lvr::ReportXml::read(definition);
    for (int n = 0; n < terms; ++n) {
        const auto data = lvr::ReportRunner(model, &module).run([n](TParams &params, bool &) { fill(params, n); });
        const lvr::ReportLayout layout(model, *data);
        QFile f(QDir(folder).filePath(QStringLiteral("termo%1.html").arg(n + 1, 3, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly) || f.write(termAsHtml(model, *data, layout).toUtf8()) < 0) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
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
    if (args.value(0) == QLatin1String("--html") && args.size() == 4) {
        try {
            return htmlPages(args.at(1), args.at(2).toInt(), QFileInfo(args.at(3)).absoluteFilePath());
        } catch (const Exception &e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
            return 1;
        }
    }
    const bool figures = args.value(0) == QLatin1String("--figures");
    if (figures)
        args.removeFirst();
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

        if (figures) {
            std::printf("process %.1f\nfirst %.1f\neach_pdf %.2f\neach_page %.2f\n", bench::median(processes), first.total(),
                        bench::median(each), batchMs / terms);
            return 0;
        }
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
