// A fiscal term to PDF: the definition read, its query run on the demo
// database, laid out and written. Prints the cost of one term as a whole
// process, of the first term in a process (fonts set up), of each further
// term as a PDF file of its own (in chunks, as the bulk terms are written,
// and one at a time), and as pages of one PDF.
//
//   build/bin/bench_report_pdf [TERMS] [DEFINITION]   (default: 100 terms of
//                              reports/LVR004/termo_abertura.xml)
//   build/bin/bench_report_pdf --figures [TERMS] [DEFINITION]
//                              the same figures as "name milliseconds" lines
//   build/bin/bench_report_pdf --once DEFINITION DATABASE PDF
//                              one term, as a user's single print to PDF
//   build/bin/bench_report_pdf --peers DIR TERMS DEFINITION
//                              makes DIR/demo.db and the same terms as the
//                              peers' documents: HTML for LibreOffice, typst's
//                              markup, the items for the cairo program
//
// bench/bench_report_vs_libreoffice.sh puts these beside LibreOffice, typst
// and cairo.

#include "BenchHost.h"
#include "BenchSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportPdfFiles.h>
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


// A term as its items stand on the page, in millimetres from the paper's
// corner, with the texts the layout filled: what the peers are given to make.
struct Placed
{
    enum Kind { Text, Line, Rect } kind = Text;
    double x = 0, y = 0, width = 0, height = 0, stroke = 0;
    QString text;
    double fontSize = 10;
    bool bold = false;
    lvr::ReportAlign align = lvr::ReportAlign::Left;
};

QList<Placed> placedItems(const lvr::ReportModel &model, const lvr::ReportData &data, const lvr::ReportLayout &layout)
{
    const lvr::ReportPage &page = model.page;
    QList<Placed> out;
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
                    Placed p;
                    if (const auto *text = std::get_if<lvr::ReportTextItem>(&item)) {
                        p = {Placed::Text, page.marginLeft + text->x, top + text->y, text->width, text->height, 0,
                             texts.value(next++), text->fontSize, text->bold, text->align};
                    } else if (const auto *line = std::get_if<lvr::ReportLineItem>(&item)) {
                        p = {Placed::Line, page.marginLeft + line->x1, top + line->y1, line->x2 - line->x1, 0, line->width, {}};
                    } else if (const auto *rect = std::get_if<lvr::ReportRectItem>(&item)) {
                        p = {Placed::Rect, page.marginLeft + rect->x, top + rect->y, rect->width, rect->height, rect->lineWidth, {}};
                    } else {
                        continue;
                    }
                    out.append(p);
                }
        }
    return out;
}

QString html(const QString &text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")); }

QString mm(double v) { return QString::number(v, 'f', 1) + QStringLiteral("mm"); }

const char *alignName(lvr::ReportAlign a)
{
    return a == lvr::ReportAlign::Center ? "center" : a == lvr::ReportAlign::Right ? "right" : a == lvr::ReportAlign::Justify ? "justify" : "left";
}

QString htmlHead(const lvr::ReportModel &model)
{
    const lvr::ReportPage &page = model.page;
    const QSizeF paper = page.sizeMm();
    // the terms' own font family, so Writer sets the same letters
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                          "<style>@page { size: %2 %3; margin: 0 }\n"
                          "p, td { font-family: '%4'; margin: 0; padding: 0 }</style></head><body>\n")
        .arg(html(model.title), mm(paper.width()), mm(paper.height()), lvr::ReportLayout::defaultFontFamily());
}

QString htmlText(const Placed &p)
{
    return QStringLiteral("<p align=\"%1\" style=\"font-size: %2pt%3\">%4</p>")
        .arg(QLatin1String(alignName(p.align)))
        .arg(p.fontSize)
        .arg(p.bold ? QStringLiteral("; font-weight: bold") : QString(), html(p.text));
}

// One term as an HTML page for Writer: each item at its place on the page
// (Writer makes a positioned block a frame anchored to the page).
QString positionedHtml(const lvr::ReportModel &model, const QList<Placed> &items)
{
    QString out = htmlHead(model);
    QTextStream o(&out);
    for (const Placed &p : items) {
        o << "<div style=\"position: absolute; left: " << mm(p.x) << "; top: " << mm(p.y) << "; width: " << mm(p.width)
          << "; height: " << mm(p.kind == Placed::Line ? 0.5 : p.height);
        if (p.kind == Placed::Text)
            o << "\">" << htmlText(p);
        else if (p.kind == Placed::Line)
            o << "; border-top: " << mm(p.stroke) << " solid #000000\"><p style=\"font-size: 1pt\">&#160;</p>";
        else
            o << "; border: " << mm(p.stroke) << " solid #000000\"><p>&#160;</p>";
        o << "</div>\n";
    }
    o << "</body></html>\n";
    return out;
}

// Writer's HTML reader takes widths of tables and cells in pixels.
int px(double mmValue) { return qRound(mmValue * 96 / 25.4); }

// Items in flow, top to bottom from `top`: a text alone on its line a
// paragraph, those on one line side by side in a table row, a box a bordered
// table around what it holds.
void flow(QTextStream &o, QList<Placed> items, double top, double left, bool pageBreak)
{
    std::stable_sort(items.begin(), items.end(), [](const Placed &a, const Placed &b) { return a.y < b.y; });
    double bottom = top;
    const auto spacing = [&](double y) {
        QString style = QStringLiteral("margin-top: %1").arg(mm(std::max(0.0, y - bottom)));
        if (pageBreak)
            style += QStringLiteral("; page-break-before: always");
        pageBreak = false;
        return style;
    };
    for (qsizetype i = 0; i < items.size();) {
        const Placed &first = items.at(i);
        qsizetype j = i + 1;
        if (first.kind == Placed::Rect) {
            QList<Placed> inside;
            for (; j < items.size() && items.at(j).y < first.y + first.height; ++j)
                inside.append(items.at(j));
            o << "<table width=\"" << px(first.width) << "\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"" << spacing(first.y)
              << "; margin-left: " << mm(first.x - left) << "\"><tr><td height=\"" << px(first.height) << "\" valign=\"top\">\n";
            flow(o, inside, first.y, first.x, false);
            o << "</td></tr></table>\n";
            bottom = first.y + first.height;
            i = j;
            continue;
        }
        while (j < items.size() && qAbs(items.at(j).y - first.y) < 0.01 && items.at(j).kind != Placed::Rect)
            ++j;
        if (j == i + 1 && first.kind == Placed::Text) {
            o << QStringLiteral("<p align=\"%1\" style=\"%2; margin-left: %3; margin-right: %4; font-size: %5pt%6\">%7</p>\n")
                     .arg(QLatin1String(alignName(first.align)), spacing(first.y), mm(first.x - left),
                          mm(std::max(0.0, 165 - (first.x - left + first.width))))
                     .arg(first.fontSize)
                     .arg(first.bold ? QStringLiteral("; font-weight: bold") : QString(), html(first.text));
            bottom = first.y + first.height;
            i = j;
            continue;
        }
        double height = 0;
        double x = left;
        o << "<table cellpadding=\"0\" cellspacing=\"0\" style=\"" << spacing(first.y) << "\"><tr>";
        for (qsizetype k = i; k < j; ++k) {
            const Placed &p = items.at(k);
            if (p.x > x + 0.01)
                o << "<td width=\"" << px(p.x - x) << "\"></td>";
            o << "<td width=\"" << px(p.width) << "\"";
            if (p.kind == Placed::Text)
                o << ">" << htmlText(p) << "</td>";
            else
                o << " style=\"border-top: " << mm(p.stroke) << " solid #000000\"><p style=\"font-size: 1pt\">&#160;</p></td>";
            x = p.x + p.width;
            height = std::max(height, p.height);
        }
        o << "</tr></table>\n";
        bottom = first.y + height;
        i = j;
    }
}

// Many terms as ONE document that Writer lays out in flow, a page each: the
// same work as pages of one PDF (Writer puts every positioned frame of a
// document on its first page).
QString flowedHtml(const lvr::ReportModel &model, const QList<QList<Placed>> &pages)
{
    const lvr::ReportPage &page = model.page;
    QString out = htmlHead(model).replace(QStringLiteral("margin: 0 }"), QStringLiteral("margin: %1 %2 %3 %4 }")
                                                                           .arg(mm(page.marginTop), mm(page.marginRight),
                                                                                mm(page.marginBottom), mm(page.marginLeft)));
    QTextStream o(&out);
    for (qsizetype n = 0; n < pages.size(); ++n)
        flow(o, pages.at(n), page.marginTop, page.marginLeft, n > 0);
    o << "</body></html>\n";
    return out;
}

// typst's own markup: the same items placed on the page, a page each.
QString typst(const lvr::ReportModel &model, const QList<QList<Placed>> &pages)
{
    const QSizeF paper = model.page.sizeMm();
    QString out;
    QTextStream o(&out);
    o << "#set page(width: " << mm(paper.width()) << ", height: " << mm(paper.height()) << ", margin: 0mm)\n"
      << "#set text(font: \"" << lvr::ReportLayout::defaultFontFamily() << "\", lang: \"pt\")\n";
    const auto quoted = [](QString t) {
        return QLatin1Char('"') + t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""))
                                       .replace(QLatin1Char('\n'), QLatin1String("\\n"))
               + QLatin1Char('"');
    };
    for (qsizetype n = 0; n < pages.size(); ++n) {
        if (n > 0)
            o << "#pagebreak()\n";
        for (const Placed &p : pages.at(n)) {
            o << "#place(top + left, dx: " << mm(p.x) << ", dy: " << mm(p.y) << ", ";
            if (p.kind == Placed::Text) {
                const char *align = p.align == lvr::ReportAlign::Justify ? "left" : alignName(p.align);
                o << "box(width: " << mm(p.width) << ", height: " << mm(p.height) << ", align(" << align
                  << ", par(justify: " << (p.align == lvr::ReportAlign::Justify ? "true" : "false") << ", text(size: " << p.fontSize
                  << "pt" << (p.bold ? ", weight: \"bold\"" : "") << ", " << quoted(p.text) << "))))";
            } else if (p.kind == Placed::Line) {
                o << "line(length: " << mm(p.width) << ", stroke: " << mm(p.stroke) << ")";
            } else {
                o << "rect(width: " << mm(p.width) << ", height: " << mm(p.height) << ", stroke: " << mm(p.stroke) << ")";
            }
            o << ")\n";
        }
    }
    return out;
}

// The items one a line for the cairo program (bench_cairo_pdf.cpp), tabs
// between fields: the paper first, a page ending in "P".
QString cairoItems(const lvr::ReportModel &model, const QList<QList<Placed>> &pages)
{
    QString out;
    QTextStream o(&out);
    o << "S\t" << model.page.sizeMm().width() << '\t' << model.page.sizeMm().height() << '\n';
    for (const QList<Placed> &page : pages) {
        for (const Placed &p : page) {
            const char kind = p.kind == Placed::Text ? 'T' : p.kind == Placed::Line ? 'L' : 'R';
            o << kind << '\t' << p.x << '\t' << p.y << '\t' << p.width << '\t' << p.height << '\t' << p.stroke << '\t' << p.fontSize
              << '\t' << int(p.bold) << '\t' << alignName(p.align) << '\t' << QString(p.text).replace(QLatin1Char('\n'), QLatin1Char(' '))
              << '\n';
        }
        o << "P\n";
    }
    return out;
}

bool write(const QString &file, const QString &text)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0)
        return true;
    std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(file));
    return false;
}

// The terms of the benchmark's loop as the peers' documents, beside a demo
// database: termo001.html... (one HTML page each), termos.html (all of them,
// one document in flow), termo001.typ and termos.typ (typst), termos.items
// (the cairo program's).
int peerDocuments(const QString &folder, int terms, const QString &definition)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    TDatabaseTarget demo;
    demo.database = dir.filePath(QStringLiteral("demo.db"));
    QFile::remove(demo.database);
    lvr::CreateDatabase(demo, true);
    TdtmDBGeral module;
    module.Connect(demo);
    const lvr::ReportModel model = lvr::ReportXml::read(definition);
    QList<QList<Placed>> pages;
    for (int n = 0; n < terms; ++n) {
        const auto data = lvr::ReportRunner(model, &module).run([n](TParams &params, bool &) { fill(params, n); });
        const lvr::ReportLayout layout(model, *data);
        pages.append(placedItems(model, *data, layout));
        if (!write(dir.filePath(QStringLiteral("termo%1.html").arg(n + 1, 3, 10, QLatin1Char('0'))), positionedHtml(model, pages.last())))
            return 1;
    }
    return write(dir.filePath(QStringLiteral("termos.html")), flowedHtml(model, pages))
                   && write(dir.filePath(QStringLiteral("termo001.typ")), typst(model, pages.mid(0, 1)))
                   && write(dir.filePath(QStringLiteral("termos.typ")), typst(model, pages))
                   && write(dir.filePath(QStringLiteral("termos.items")), cairoItems(model, pages))
               ? 0
               : 1;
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
    if (args.value(0) == QLatin1String("--peers") && args.size() == 4) {
        try {
            return peerDocuments(args.at(1), args.at(2).toInt(), QFileInfo(args.at(3)).absoluteFilePath());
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

        // The same terms as files of their own, as lvr --terms writes them:
        // handed to the writers' queue (one worker), a chunk painted at a time.
        std::vector<lvr::ReportLayout> made;
        made.reserve(size_t(terms));
        for (int n = 0; n < terms; ++n) {
            Timings t;
            made.push_back(term(definition, module, n, t));
        }
        QElapsedTimer queued;
        queued.start();
        {
            lvr::ReportPdfQueue queue(1);
            std::vector<std::shared_future<QString>> written;
            for (int n = 0; n < terms; ++n)
                written.push_back(queue.add(made.at(size_t(n)), {dir.filePath(QStringLiteral("fila%1.pdf").arg(n)), {}, {}, {}}));
            queue.finish();
            for (const auto &w : written)
                if (!w.get().isEmpty())
                    throw Exception(w.get());
        }
        const double queuedMs = ms(queued) / terms;
        made.clear();
        const double eachPdf = bench::median(read) + bench::median(queries) + bench::median(layout) + queuedMs;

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
            std::printf("process %.1f\nfirst %.1f\nfirst_pdf %.1f\neach_pdf %.2f\neach_pdf_alone %.2f\neach_page %.2f\n",
                        bench::median(processes), first.total(), first.pdf, eachPdf, bench::median(each), batchMs / terms);
            return 0;
        }
        std::printf("report to PDF: %s, %d terms, demo SQLite database\n", qPrintable(QFileInfo(definition).fileName()), terms);
        std::printf("  one term as a whole process (median of 5)      %8.1f ms\n", bench::median(processes));
        std::printf("  first term in this process (fonts set up)      %8.1f ms  (read %.1f, queries %.1f, layout %.1f, PDF %.1f)\n",
                    first.total(), first.read, first.queries, first.layout, first.pdf);
        std::printf("  each further term as a PDF of its own          %8.2f ms  (read, queries and layout as below; PDF %.2f: in chunks, as lvr --terms writes them)\n",
                    eachPdf, queuedMs);
        std::printf("    one at a time (median)                       %8.2f ms  (read %.2f, queries %.2f, layout %.2f, PDF %.2f)\n",
                    bench::median(each), bench::median(read), bench::median(queries), bench::median(layout), bench::median(pdf));
        std::printf("  each term as pages of one PDF (mean)           %8.2f ms  (%d pages in %.0f ms)\n", batchMs / terms, terms, batchMs);
    } catch (const Exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
