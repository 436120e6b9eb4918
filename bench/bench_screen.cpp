// The screen on a database of 100,000 companies, beside the bare lookups:
// leaving the company field until its name is shown (the whole exit handler
// with its query), and pressing the company search button until the list of
// every company is shown, with peak memory.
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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    bench::UseOffscreenWithoutDisplay();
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
        listMb.push_back(bench::peakMb([&] { listMs.push_back(lvr::TimeSearchListOpen(btpEmpresa) / 1e6); }));
    }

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
    form->Close();
    return 0;
}
