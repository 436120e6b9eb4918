// The screen on a database of 100,000 companies, beside the bare lookups:
// leaving the company field until its name is shown (the whole exit handler
// with its query), pressing the company search button until the list of
// every company is shown, with peak memory, and typing into that list's
// filter (case and accents folded) beside Qt's plain proxy (case only) filtering the same rows.
//
//   build/bin/bench_screen [FILE]     (default: bench-screen.db in the current folder;
//                                      QT_QPA_PLATFORM=offscreen where no display)

#include "BenchSupport.h"
#include "BenchHost.h"

#include <lvr/core/Application.h>
#include <lvr/controls/BtnPesquisa.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/DadosGerRel.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

namespace {
// Presses `button` and returns the nanoseconds until its pick list's rows
// are first painted; the list is then closed without a pick. -1 when no list
// came up. It watches the application's paint events for the list, found by
// the object name the search button gives it.
qint64 timeSearchListOpen(TBtnPesquisa *button)
{
    struct FirstPaint : QObject
    {
        QElapsedTimer clock;
        qint64 elapsed = -1;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Paint || elapsed >= 0)
                return false;
            auto *viewport = qobject_cast<QWidget *>(watched);
            auto *list = viewport ? qobject_cast<QDialog *>(viewport->window()) : nullptr;
            if (!list || list->objectName() != QLatin1String(TBtnPesquisa::ListObjectName)
                || !qobject_cast<QTableView *>(viewport->parentWidget()))
                return false;
            elapsed = clock.nsecsElapsed();
            QMetaObject::invokeMethod(list, &QDialog::reject, Qt::QueuedConnection);
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    // Closes the list should no paint ever come (no exposed window).
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *list = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            list->reject();
    });
    guard.start(10000);
    watcher.clock.start();
    button->Click();
    qApp->removeEventFilter(&watcher);
    return watcher.elapsed;
}
} // namespace

namespace {

constexpr int companies = 100000;
constexpr int exitCalls = 300;
constexpr int listRuns = 5;

// The screen's codes have two digits: "00" to "99" are the codes a user can
// type, the other companies have longer codes so that 100,000 fit.
void generate(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
    db.setDatabaseName(file);
    if (!db.open()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(db.lastError().text()));
        std::exit(1);
    }
    QSqlQuery q(db);
    const QString schema = lvr::SchemaScript(QSqlDriver::SQLite);
    for (const QString &statement : lvr::SplitScript(schema))
        bench::exec(q, statement);
    bench::exec(q, QStringLiteral(
        "INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT CASE WHEN i < 100 THEN printf('%02d', i) ELSE printf('E%05d', i) END, "
        "       printf('Empresa de teste número %d Ltda', i) FROM n").arg(companies - 1));
    bench::exec(q, QStringLiteral("ANALYZE"));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

QString codeOf(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }

constexpr int keyRounds = 5;

// The keys typed into the filter, each timed on its own, and what the
// filter holds after it. Bare letters for accented ones ("nu" for "nú" of
// "número") find rows Qt's plain proxy does not: there every row must show.
struct Keystroke
{
    const char *kind;
    int key;
    QString text;
    bool everyRow = false; // else the rows the plain proxy shows
};
const QList<Keystroke> &keystrokes()
{
    static const QList<Keystroke> keys{
        {"one character", Qt::Key_9, QStringLiteral("9")},
        {"several characters", Qt::Key_9, QStringLiteral("9")},
        {"several characters", Qt::Key_9, QStringLiteral("9")},
        {"no match", Qt::Key_X, QStringLiteral("x")},
        {"erasing", Qt::Key_Backspace, QString()},
        {"erasing", Qt::Key_Backspace, QString()},
        {"erasing", Qt::Key_Backspace, QString()},
        {"back to empty", Qt::Key_Backspace, QString()},
        {"accented letter", Qt::Key_Uacute, QStringLiteral("ú")},
        {"back to empty", Qt::Key_Backspace, QString()},
        {"accented letter", Qt::Key_Uacute, QStringLiteral("Ú")},
        {"back to empty", Qt::Key_Backspace, QString()},
        {"bare for accented", Qt::Key_N, QStringLiteral("n"), true},
        {"bare for accented", Qt::Key_U, QStringLiteral("u"), true},
        {"bare for accented", Qt::Key_M, QStringLiteral("m"), true},
        {"erasing", Qt::Key_Backspace, QString(), true},
        {"erasing", Qt::Key_Backspace, QString(), true},
        {"back to empty", Qt::Key_Backspace, QString()},
    };
    return keys;
}

// Counts the paints of a view's rows.
class Paints : public QObject
{
public:
    explicit Paints(QWidget *viewport) : QObject(viewport) { viewport->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

struct KeyTimes
{
    std::map<std::string, std::vector<double>> list, plain;
    double firstKey = 0;
    int mismatches = 0;
};

// One keystroke into `edit` until the events it set off have run and the
// rows have been painted again (the platform may leave that paint to a timer
// of its own, so it is made here).
double typeMs(QLineEdit *edit, const Keystroke &k, Paints *paints)
{
    const int before = paints->count;
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
    QCoreApplication::processEvents();
    if (paints->count == before)
        static_cast<QWidget *>(paints->parent())->repaint();
    return t.nsecsElapsed() / 1e6;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Opens the list of `button`, types the keystrokes into its filter and into
// a plain QSortFilterProxyModel over the same rows (case-insensitive, every
// column), and closes the list without a pick.
void timeKeystrokes(TBtnPesquisa *button, KeyTimes &times)
{
    QTimer::singleShot(0, [&] {
        auto *list = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *filter = list ? list->findChild<QLineEdit *>(QStringLiteral("filtro")) : nullptr;
        auto *table = list ? list->findChild<QTableView *>(QStringLiteral("registros")) : nullptr;
        if (!filter || !table) {
            std::fprintf(stderr, "bench: no pick list\n");
            std::exit(1);
        }
        QAbstractItemModel *rows = table->model(); // the rows themselves while nothing is typed
        auto *paints = new Paints(table->viewport());
        // at once after the first paint, as a user who types as soon as the list is there
        while (paints->count == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        times.firstKey = typeMs(filter, keystrokes().first(), paints);
        typeMs(filter, {"", Qt::Key_Backspace, QString()}, paints);

        QWidget plain(list, Qt::Window);
        auto *plainEdit = new QLineEdit(&plain);
        auto *plainView = new QTableView(&plain);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(rows);
        proxy.setFilterKeyColumn(-1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        QObject::connect(plainEdit, &QLineEdit::textChanged, &proxy, &QSortFilterProxyModel::setFilterFixedString);
        plainView->setModel(&proxy);
        auto *layout = new QVBoxLayout(&plain);
        layout->addWidget(plainEdit);
        layout->addWidget(plainView);
        plain.resize(list->size());
        plain.show();
        auto *plainPaints = new Paints(plainView->viewport());
        settle(300);

        for (int round = 0; round < keyRounds; ++round) {
            for (const Keystroke &k : keystrokes()) {
                times.list[k.kind].push_back(typeMs(filter, k, paints));
                times.plain[k.kind].push_back(typeMs(plainEdit, k, plainPaints));
                if (table->model()->rowCount() != (k.everyRow ? companies : proxy.rowCount()))
                    ++times.mismatches;
            }
        }
        list->reject();
    });
    button->Click();
}

} // namespace

int main(int argc, char *argv[])
{
    bench::UseOffscreenWithoutDisplay();
    // the offscreen platform says so for every window the views resize
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            defaultHandler(type, context, text);
    });
    QApplication qapp(argc, argv);
    const QString file = QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bench-screen.db")).absoluteFilePath();
    if (!QFileInfo::exists(file)) {
        std::printf("generating %s ...\n", qPrintable(file));
        QElapsedTimer t;
        t.start();
        generate(file);
        std::printf("  %d companies in %.1f s\n", companies, t.elapsed() / 1000.0);
    }

    bench::Host host;
    TdtmDBGeral &module = host.module;
    PackageLoader &loader = host.loader;
    module.Connect(TDatabaseTarget::Parse(file));
    loader.Open(QStringLiteral("Pkg_Lvr00400"));
    auto *form = *static_cast<TfrmDadosGerRel **>(loader.Resolve(QStringLiteral("Pkg_Lvr00400"), "frmTermoAbertEncerramento"));
    auto *empresa = form->property("medCdEmpresa").value<TMaskEdit *>();
    auto *nome = form->property("edtNmEmpresa").value<TEdit *>();
    auto *ordem = form->property("medNumOrdem").value<TMaskEdit *>();
    auto *btpEmpresa = form->property("btpEmpresa").value<TBtnPesquisa *>();

    // The floor: the same lookup with a bare prepared query on the same connection.
    QSqlQuery bare(module.Connection()->Database());
    bare.prepare(QStringLiteral("SELECT CDEMPRESA, NMEMPRESA FROM EMPRESA WHERE (CDEMPRESA = ? OR ? = 'T') ORDER BY CDEMPRESA"));
    std::vector<double> bareUs, exitUs;
    QString seen;
    for (int i = 0; i < exitCalls; ++i) {
        QElapsedTimer t;
        t.start();
        bare.bindValue(0, codeOf(i));
        bare.bindValue(1, QVariant(QMetaType::fromType<QString>()));
        bare.exec();
        while (bare.next())
            seen = bare.value(1).toString();
        bareUs.push_back(t.nsecsElapsed() / 1000.0);

        empresa->SetFocus();
        empresa->SetText(codeOf(i + 1).left(1 + (i % 2))); // one or two digits, as typed
        t.start();
        ordem->SetFocus(); // leaving the field runs its exit handler
        exitUs.push_back(t.nsecsElapsed() / 1000.0);
        if (nome->Text().isEmpty()) {
            std::fprintf(stderr, "bench: no name shown for %s\n", qPrintable(empresa->Text()));
            return 1;
        }
    }

    std::vector<double> bareListMs, listMs, bareListMb, listMb;
    for (int run = 0; run < listRuns; ++run) {
        bareListMb.push_back(bench::peakMb([&] {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(module.Connection()->Database());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT CDEMPRESA, NMEMPRESA FROM EMPRESA WHERE (CDEMPRESA = ? OR ? = 'T') ORDER BY CDEMPRESA"));
            q.bindValue(0, QVariant(QMetaType::fromType<QString>()));
            q.bindValue(1, QStringLiteral("T"));
            q.exec();
            QList<QVariant> values;
            while (q.next()) {
                values.append(q.value(0));
                values.append(q.value(1));
            }
            bareListMs.push_back(t.nsecsElapsed() / 1e6);
        }));
        listMb.push_back(bench::peakMb([&] { listMs.push_back(timeSearchListOpen(btpEmpresa) / 1e6); }));
    }

    KeyTimes keyTimes;
    timeKeystrokes(btpEmpresa, keyTimes);

    const double exitRatio = bench::median(exitUs) / bench::median(bareUs);
    const double listRatio = bench::median(listMs) / bench::median(bareListMs);
    std::printf("screen on %d companies (SQLite), medians\n", companies);
    std::printf("  company lookup, bare prepared query            %8.1f us\n", bench::median(bareUs));
    std::printf("  leaving the company field until its name shows %8.1f us   ratio %.2f   target <= 2: %s\n",
                bench::median(exitUs), exitRatio, exitRatio <= 2 ? "met" : "NOT met");
    std::printf("  all companies, bare forward-only fetch         %8.1f ms   peak %.1f MB\n",
                bench::median(bareListMs), bench::median(bareListMb));
    std::printf("  company button pressed until the list shows    %8.1f ms   peak %.1f MB   ratio %.2f   target <= 1.5: %s\n",
                bench::median(listMs), bench::median(listMb), listRatio, listRatio <= 1.5 ? "met" : "NOT met");
    std::printf("  company list, a keystroke in its filter (case and accents folded) until repainted (target <= 16 ms), beside Qt's plain proxy (case only)\n");
    std::printf("    at once after the list shows                 %8.1f ms\n", keyTimes.firstKey);
    for (const char *kind : {"one character", "several characters", "no match", "accented letter", "bare for accented",
                             "erasing", "back to empty"}) {
        const double ours = bench::median(keyTimes.list[kind]);
        std::printf("    %-20s list %8.1f ms   plain QSortFilterProxyModel %8.1f ms   %s\n", kind, ours,
                    bench::median(keyTimes.plain[kind]), ours <= 16 ? "met" : "NOT met");
    }
    if (keyTimes.mismatches)
        std::printf("    rows shown differ from what they should be after %d keystrokes\n", keyTimes.mismatches);
    form->Close();
    return 0;
}
