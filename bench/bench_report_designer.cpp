// The report designer on a term: opening it (the definition read, its
// queries run once for the field list, the page painted) beside opening the
// engine's preview of the same term (queries, layout, the preview painted);
// and a drag of the heading down the page into the band below, frame by
// frame, each frame painted before the next move. Pinned to two cores as a
// small machine has them: taskset -c 0,1 build/bin/bench_report_designer
//
//   build/bin/bench_report_designer [DEFINITION]   (default:
//                                   reports/LVR004/termo_abertura.xml)

#include "BenchHost.h"
#include "BenchSupport.h"

#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportDesignView.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>
#include <lvr/reports/designer/ReportDocument.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void fill(TParams &params)
{
    const std::pair<const char *, QVariant> values[] = {
        {"P_EMPRESA", QStringLiteral("01")},          {"P_IMPOSTO", QStringLiteral("01")},
        {"P_INSCRICAO", QStringLiteral("110.042.490.114")}, {"P_INSCRICAOM", QString()},
        {"P_NRORDEM", QStringLiteral("1")},           {"P_PAGINICIAL", QStringLiteral("00001")},
        {"P_PAGFINAL", QStringLiteral("00251")},
        {"P_DTABERTURA", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {"P_DTENCERRA", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
    };
    for (const auto &[name, value] : values)
        if (ExistParam(params, QString::fromLatin1(name)))
            params.ParamByName(QString::fromLatin1(name))->SetValue(value);
}

// The screen as the designer sees it: its values, no preview, no save as.
class ScreenValues : public lvr::ReportDesignerHost
{
public:
    bool isOpen() const override { return true; }
    QStringList parameterNames() override { return {}; }
    void giveParameters(TParams &params, bool &) override { fill(params); }
    void preview(const lvr::ReportModel &) override {}
    TReportInfo saveAs(lvr::ReportModel) override { return {}; }
    TReportInfo saveVersion(lvr::ReportModel) override { return {}; }
    void saved(const QString &, const QString &) override {}
};

// Until nothing is left to do: what a window posted (its first frame,
// what its layouts and panels asked for after it) is done.
void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

// The frames a window's widgets paint, for the check that the end event was one.
struct Frames : QObject
{
    QWidget *window = nullptr;
    int painted = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && window && (o == window || window->isAncestorOf(qobject_cast<QWidget *>(o))))
            ++painted;
        return false;
    }
};

// Both openings end at the same event: the opened window painted whole,
// and the program idle after it. What came before (the other window
// closed, the main window painted again) is settled first.
double openDesigner(const QString &file, const std::shared_ptr<ScreenValues> &screen, Frames &frames)
{
    settle();
    QElapsedTimer t;
    t.start();
    lvr::ReportDesignerWindow *designer = lvr::OpenReportDesigner(file, screen);
    frames.window = designer->view()->viewport();
    frames.painted = 0;
    settle();
    const double took = ms(t);
    QWidget *sub = designer->parentWidget();
    sub->close();
    delete sub;
    return frames.painted ? took : -1;
}

double openPreview(const QString &file, QWidget *parent, Frames &frames)
{
    settle();
    QElapsedTimer t;
    t.start();
    const lvr::ReportModel model = lvr::ReportXml::read(file);
    const auto data = lvr::ReportRunner(model).run([](TParams &p, bool &) { fill(p); });
    const lvr::ReportLayout layout(model, *data);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout.pageLayout());
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { lvr::PrintReport(layout, *target); });
    preview.resize(parent->size() * 0.9); // as the screen opens it
    preview.show();
    frames.window = &preview;
    frames.painted = 0;
    settle();
    const double took = ms(t);
    return frames.painted ? took : -1;
}

void mouse(QWidget *port, QEvent::Type type, const QPoint &at)
{
    QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &e);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::UseOffscreenWithoutDisplay();
    QApplication qapp(argc, argv);
    bench::Host host;
    host.window.resize(1400, 950);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(LVR_REPORT_DIR "/LVR004/termo_abertura.xml");
    QTemporaryDir dir;
    TDatabaseTarget demo;
    demo.database = dir.filePath(QStringLiteral("demo.db"));
    lvr::CreateDatabase(demo, true);
    host.module.Connect(demo);
    auto screen = std::make_shared<ScreenValues>();

    const int runs = 31;
    std::vector<double> designer, preview;
    Frames painted;
    qapp.installEventFilter(&painted);
    openDesigner(file, screen, painted); // fonts and plug-ins set up once, for both
    openPreview(file, &host.window, painted);
    for (int i = 0; i < runs; ++i) {
        designer.push_back(openDesigner(file, screen, painted));
        preview.push_back(openPreview(file, &host.window, painted));
    }
    qapp.removeEventFilter(&painted);
    if (std::min(*std::min_element(designer.begin(), designer.end()), *std::min_element(preview.begin(), preview.end())) < 0) {
        std::fprintf(stderr, "bench: a window opened without being painted\n");
        return 1;
    }
    const double d = bench::median(designer), p = bench::median(preview);
    std::printf("term: %s (%s)\n", qPrintable(file), qPrintable(QGuiApplication::platformName()));
    std::printf("opening the designer:   %7.1f ms (median of %d)\n", d, runs);
    std::printf("opening the preview:    %7.1f ms (median of %d)\n", p, runs);
    std::printf("designer / preview:     %7.2f (goal: at most 1.2)\n", d / p);

    // A drag of the heading from the top of the page to its foot.
    lvr::ReportDesignerWindow *w = lvr::OpenReportDesigner(file, screen);
    settle();
    lvr::ReportDesignView *view = w->view();
    view->setZoom(1.0);
    QWidget *port = view->viewport();
    lvr::ReportDesignItem *item = w->scene()->itemAt({0, 0});
    if (!item) {
        std::printf("drag:                   none, the first band has no item\n");
        w->document()->undoStack()->setClean();
        return 0;
    }
    view->ensureVisible(item);
    QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
    mouse(port, QEvent::MouseButtonPress, at);
    std::vector<double> frames;
    for (int step = 0; step < 120; ++step) {
        at += QPoint(step % 2 ? 2 : 1, 4);
        QElapsedTimer t;
        t.start();
        mouse(port, QEvent::MouseMove, at);
        port->repaint();
        frames.push_back(ms(t));
    }
    mouse(port, QEvent::MouseButtonRelease, at);
    const double worst = *std::max_element(frames.begin(), frames.end());
    std::printf("drag, %zu frames:       %7.2f ms median, %.2f ms worst (goal: under 16)\n", frames.size(),
                bench::median(frames), worst);
    const bool moved = w->document()->undoStack()->count() == 1 && w->document()->model().bands[0].items.size() + 1 == lvr::ReportXml::read(file).bands[0].items.size();
    std::printf("moved by the drag:      %s\n", moved ? "yes, into the band below, one step" : "no");
    w->document()->undoStack()->setClean();
    return 0;
}
