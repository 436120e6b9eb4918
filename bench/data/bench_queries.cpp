// The screen's lookups through TADOIBQuery beside the same lookups with a
// bare prepared QSqlQuery, on a generated database of 100,000 companies and
// 1,000,000 registrations:
//
//   bench_queries sqlite [FILE]          (default: bench-lvr.db in the current folder)
//   bench_queries postgresql             (server from PGHOST, PGPORT, PGUSER, PGPASSWORD)
//
// The database is generated on first use and kept. It has the screen's
// tables with wider codes (six characters), so that 100,000 companies fit.
// Prints the time per call of the company and the registration checks, the
// time and peak memory of opening the list of every company, and the ratios.

#include "BenchSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/Query.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// At most 999999 would fit, since the codes are six digits wide. perCall also relies on checkCalls
// below being the length of the table of picks that its callers index.
constexpr int companies = 100000;
constexpr int statePerCompany = 6;
constexpr int municipalPerCompany = 4; // 1,000,000 registrations in all
constexpr int checkCalls = 20000;
constexpr int listRuns = 5;

// makeQuery takes the field names from the first line, so that line has to begin with "SELECT "
// and separate the columns with a comma and one space.
const QStringList companyStatement = {
    QStringLiteral("SELECT CDEMPRESA, NMEMPRESA"), QStringLiteral("FROM EMPRESA"),
    QStringLiteral("WHERE (CDEMPRESA = :P_EMPRESA OR :P_TEMPRESA = 'T')"), QStringLiteral("ORDER BY CDEMPRESA")};
const QStringList registrationStatement = {
    QStringLiteral("SELECT CDEMPRESA, CDINSCESTA"), QStringLiteral("FROM INSCRESTAD"),
    QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"), QStringLiteral("      CDINSCESTA = :P_INSCESTA"),
    QStringLiteral("ORDER BY CDINSCESTA"), QStringLiteral(" ")};

// Has to give the same text as pad6 and companyOf in generate, or the lookups find nothing: 42
// becomes "000042".
QString code(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
// The counterpart of pad9 in generate: company 42 with k = 3 gives "0000000423". k stays a single
// digit while there are at most ten registrations per company.
QString registration(int company, int k) { return QStringLiteral("%1%2").arg(company, 9, 10, QLatin1Char('0')).arg(k); }

// --- generation ----------------------------------------------------------

// Made in the engine itself, one statement per table: no row crosses the
// connection (a recursive CTE on SQLite, generate_series on PostgreSQL).
void generate(QSqlDatabase db, bool postgres)
{
    QSqlQuery q(db);
    const QString series = postgres
        ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)")
        : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) SELECT i FROM s");
    const QString pad6 = postgres ? QStringLiteral("lpad(i::text, 6, '0')") : QStringLiteral("printf('%06d', i)");
    // {per}: registrations per company
    const QString pad9 = postgres ? QStringLiteral("lpad((i / {per})::text, 9, '0') || (i % {per})::text")
                                  : QStringLiteral("printf('%09d', i / {per}) || (i % {per})");
    const QString companyOf = postgres ? QStringLiteral("lpad((i / {per})::text, 6, '0')")
                                       : QStringLiteral("printf('%06d', i / {per})");
    // The tables, rows and index become visible together at the commit. main counts on this when
    // it takes a readable INSCRMUNICIP as the sign of a complete database.
    if (!db.transaction()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(db.lastError().text()));
        std::exit(1);
    }
    bench::exec(q, QStringLiteral("CREATE TABLE EMPRESA (CDEMPRESA VARCHAR(6) NOT NULL, NMEMPRESA VARCHAR(40), "
                           "CONSTRAINT PK_EMPRESA PRIMARY KEY (CDEMPRESA))"));
    bench::exec(q, QStringLiteral("CREATE TABLE INSCRESTAD (CDEMPRESA VARCHAR(6) NOT NULL, CDINSCESTA VARCHAR(16) NOT NULL, "
                           "CONSTRAINT PK_INSCRESTAD PRIMARY KEY (CDEMPRESA, CDINSCESTA))"));
    bench::exec(q, QStringLiteral("CREATE TABLE INSCRMUNICIP (CDEMPRESA VARCHAR(6), CDINSCMUNI VARCHAR(16))"));
    // The arg call with several arguments replaces all markers in one pass, so the percent sign
    // inside the inserted printf text is not read as another marker.
    bench::exec(q, QStringLiteral("INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA) SELECT %1, 'Empresa de demonstração ' || %1 FROM (%2) g")
                .arg(pad6, series.arg(companies)));
    // Registration i belongs to company i / per (company 0 does not exist
    // as such: the codes run from 1, so i starts at per).
    auto registrations = [&](const QString &table, const QString &column, int per) {
        // The last i is the last registration of the last company. With six per company, i runs
        // from 6 to 600005, which is 600,000 rows for companies 1 to 100000.
        const QString from = postgres ? QStringLiteral("SELECT i FROM generate_series(%1, %2) AS s(i)")
                                            .arg(per).arg((companies + 1) * per - 1)
                                      : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s "
                                                       "WHERE i < %2) SELECT i FROM s")
                                            .arg(per).arg((companies + 1) * per - 1);
        bench::exec(q, QStringLiteral("INSERT INTO %1 (CDEMPRESA, %2) SELECT %3, %4 FROM (%5) g")
                    .arg(table, column, QString(companyOf).replace(QLatin1String("{per}"), QString::number(per)),
                         QString(pad9).replace(QLatin1String("{per}"), QString::number(per)), from));
    };
    registrations(QStringLiteral("INSCRESTAD"), QStringLiteral("CDINSCESTA"), statePerCompany);
    registrations(QStringLiteral("INSCRMUNICIP"), QStringLiteral("CDINSCMUNI"), municipalPerCompany);
    // Built after the rows are in, so the index is made once instead of being updated by each
    // insert. It can be unique because every i gives a different pair of quotient and remainder.
    bench::exec(q, QStringLiteral("CREATE UNIQUE INDEX UX_INSCRMUNICIP ON INSCRMUNICIP (CDEMPRESA, CDINSCMUNI)"));
    if (!db.commit()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(db.lastError().text()));
        std::exit(1);
    }
    // Gives the planner statistics on the loaded tables, so that its choice of index rests on
    // their real sizes.
    bench::exec(q, QStringLiteral("ANALYZE"));
}

// --- measures ------------------------------------------------------------

struct Figures
{
    // The unit is left to whoever fills it: microseconds for the checks, milliseconds and
    // megabytes for the list. Both members must share it, as print divides one by the other.
    double ours;
    double floor;
};

// Microseconds per call, the median of three rounds that alternate the
// two. A lookup the engine cannot answer from an index gets fewer calls,
// so that a round lasts about half a second.
Figures perCall(const std::function<void(int)> &ours, const std::function<void(int)> &floor, int &calls)
{
    // Twenty bare calls estimate the cost of one, and only the bare side sets the number of calls.
    // Both sides then run that same number, so a slower wrapper makes its own rounds longer.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 20; ++i)
        floor(i);
    const double each = double(t.nsecsElapsed()) / 20;
    // At 1 ms per call this gives 500 calls; at 10 us the 50,000 are cut to 20,000, and at 100 ms
    // the 5 are raised to 20. The upper limit also keeps i inside the picks, and the inner max
    // avoids a division by zero.
    calls = int(std::clamp(5e8 / std::max(each, 1.0), 20.0, double(checkCalls)));
    std::vector<double> oursRuns, floorRuns;
    for (int round = 0; round < 3; ++round) {
        t.restart();
        for (int i = 0; i < calls; ++i)
            floor(i);
        floorRuns.push_back(double(t.nsecsElapsed()) / calls / 1000.0);
        t.restart();
        for (int i = 0; i < calls; ++i)
            ours(i);
        oursRuns.push_back(double(t.nsecsElapsed()) / calls / 1000.0);
    }
    return {bench::median(oursRuns), bench::median(floorRuns)};
}

// A ratio above 1 means that TADOIBQuery costs more: 15 against 10 prints 1.50. A bare figure of
// zero prints 0.00 instead of dividing by it.
void print(const char *what, const char *unit, const Figures &f)
{
    std::printf("  %-34s TADOIBQuery %9.2f %-5s QSqlQuery %9.2f %-5s ratio %.2f\n", what, f.ours, unit, f.floor,
                unit, f.floor > 0 ? f.ours / f.floor : 0.0);
}

// As the screen defines them: persistent fields of the columns and the
// widths of the parameters.
TADOIBQuery *makeQuery(QObject *owner, TSqlConnection *connection, const char *name, const QStringList &sql,
                       std::initializer_list<std::pair<const char *, int>> sizes)
{
    auto *q = new TADOIBQuery(owner);
    // Drops the seven characters of "SELECT ", leaving "CDEMPRESA, NMEMPRESA" to be split into one
    // string field per column.
    const QString select = sql.first().mid(7);
    for (const QString &column : select.split(QStringLiteral(", "))) {
        auto *field = new TADOIBStringField(q);
        field->SetFieldName(column.trimmed());
    }
    q->setObjectName(QString::fromLatin1(name));
    // An unchecked downcast: the caller must pass a connection that really is a TADOConnection, as
    // main does.
    q->SetADOConnection(static_cast<TADOConnection *>(connection));
    // Set before the loop below, because the parameters named there occur only in this text.
    q->SetSQL(sql);
    for (const auto &[param, size] : sizes) {
        q->ParamByName(QString::fromLatin1(param))->SetDataType(ftString);
        q->ParamByName(QString::fromLatin1(param))->SetSize(size);
    }
    // Comes last, when the fields, connection, statement and parameter sizes are all in place.
    q->Loaded();
    return q;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs the application object before it loads the SQL driver plugins.
    QCoreApplication app(argc, argv);
    const QString engine = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sqlite");
    TDatabaseTarget target;
    bool postgres = false;
    if (engine == QLatin1String("sqlite")) {
        target.engine = TEngine::SQLite;
        target.database = QFileInfo(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("bench-lvr.db")).absoluteFilePath();
    } else if (engine == QLatin1String("postgresql")) {
        postgres = true;
        target.engine = TEngine::PostgreSQL;
        target.host = qEnvironmentVariable("PGHOST");
        // An unset PGPORT gives -1, which Qt SQL takes as the driver's default port; text that is
        // not a number gives 0.
        target.port = qEnvironmentVariable("PGPORT", QStringLiteral("-1")).toInt();
        target.user = qEnvironmentVariable("PGUSER");
        target.database = QStringLiteral("lvr_bench");
    } else {
        std::fprintf(stderr, "uso: bench_queries sqlite [ARQUIVO] | postgresql\n");
        return 2;
    }

    // Generated once, then reused.
    {
        // The database counts as present only if it opens and INSCRMUNICIP can be read. An
        // Exception while opening means that it has to be generated.
        TADOConnection probe;
        bool exists = true;
        try {
            probe.Open(target, true);
            QSqlQuery q(probe.Database());
            exists = q.exec(QStringLiteral("SELECT count(*) FROM INSCRMUNICIP")) && q.next();
        } catch (const Exception &) {
            exists = false;
        }
        // Closed before anything is rebuilt: PostgreSQL refuses to drop a database that still has
        // sessions, and the SQLite file is about to be deleted.
        probe.Close();
        if (!exists) {
            QElapsedTimer t;
            t.start();
            if (postgres) {
                // A database cannot be dropped from a connection to itself, so this one goes to
                // the server's maintenance database with the same host and user.
                TDatabaseTarget admin = target;
                admin.database = QStringLiteral("postgres");
                TADOConnection c;
                c.Open(admin, false);
                QSqlQuery q(c.Database());
                bench::exec(q, QStringLiteral("DROP DATABASE IF EXISTS lvr_bench"));
                // template0 accepts an encoding other than the one of the server's default
                // template.
                bench::exec(q, QStringLiteral("CREATE DATABASE lvr_bench ENCODING 'UTF8' TEMPLATE template0"));
            } else {
                // Whatever stands at this path is replaced once the probe has failed, including a
                // FILE named on the command line.
                QFile::remove(target.database);
                // Opening a missing SQLite database creates its file, so the file is there when
                // the connection below opens it.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
                db.setDatabaseName(target.database);
                db.open();
                // Lets go of the connection, since removeDatabase expects that no QSqlDatabase
                // object still uses the name.
                db = QSqlDatabase();
            }
            {
                TADOConnection c;
                if (postgres) {
                    c.Open(target, false);
                } else {
                    QSqlDatabase::removeDatabase(QStringLiteral("create"));
                    c.Open(target, false);
                }
                generate(c.Database(), postgres);
            }
            std::printf("%s: gerados %d empresas e %d inscrições em %.1f s\n", qPrintable(target.Describe()), companies,
                        companies * (statePerCompany + municipalPerCompany), t.elapsed() / 1000.0);
        }
    }

    TADOConnection connection;
    connection.Open(target, true);
    // Declared after the connection and so destroyed before it: the queries it owns are gone when
    // the connection goes.
    QObject owner;
    std::printf("%s\n", qPrintable(target.Describe()));

    // The fixed seed picks the same companies in every run, which keeps runs comparable.
    QRandomGenerator random(4242);
    std::vector<int> picks(checkCalls);
    for (int &p : picks)
        p = 1 + int(random.bounded(companies));

    // The company check, as the screen runs it: both parameters set, open,
    // IsEmpty, the name of the row.
    Figures companyCheck{};
    int calls = 0;
    {
        TADOIBQuery *q = makeQuery(&owner, &connection, "qryEmpresa", companyStatement, {{"P_EMPRESA", 6}, {"P_TEMPRESA", 1}});
        // Looked up once, outside the timed calls; the parameters are looked up by name in each
        // call.
        TField *name = q->FieldByName(QStringLiteral("NMEMPRESA"));
        QSqlQuery bare(connection.Database());
        bare.setForwardOnly(true);
        // The casts repeat the widths given to makeQuery, 6 and 1, so both sides ask with the same
        // types.
        bare.prepare(connection.Dbms() == QSqlDriver::PostgreSQL
                         ? QStringLiteral("SELECT CDEMPRESA, NMEMPRESA FROM EMPRESA WHERE (CDEMPRESA = CAST(? AS VARCHAR(6)) OR CAST(? AS VARCHAR(1)) = 'T') ORDER BY CDEMPRESA")
                         : QStringLiteral("SELECT CDEMPRESA, NMEMPRESA FROM EMPRESA WHERE (CDEMPRESA = ? OR ? = 'T') ORDER BY CDEMPRESA"));
        qint64 found = 0;
        auto ours = [&](int i) {
            q->Close();
            q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(code(picks[size_t(i)]));
            // A null here makes the comparison with 'T' unknown, so only the company code can
            // match and one row comes back.
            q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
            q->Open();
            if (!q->IsEmpty())
                found += name->AsString().size();
        };
        auto floor = [&](int i) {
            bare.bindValue(0, code(picks[size_t(i)]));
            bare.bindValue(1, QVariant(QMetaType::fromType<QString>()));
            bare.exec();
            // the whole result, as a check's is: a row, and that there is no other
            bool first = true;
            while (bare.next()) {
                if (first)
                    found += bare.value(1).toString().size();
                first = false;
            }
        };
        companyCheck = perCall(ours, floor, calls);
        // Both sides add to the same total, and every pick exists, so zero means that neither side
        // read a name.
        if (found == 0)
            std::fprintf(stderr, "bench: a verificação da empresa não achou nada\n");
    }

    // perCall overwrites calls in the registration check, so the number is kept here for the
    // printout.
    const int companyCalls = calls;
    Figures registrationCheck{};
    {
        TADOIBQuery *q = makeQuery(&owner, &connection, "qryVdInscr", registrationStatement, {{"P_EMPRESA", 6}, {"P_INSCESTA", 16}});
        QSqlQuery bare(connection.Database());
        bare.setForwardOnly(true);
        bare.prepare(connection.Dbms() == QSqlDriver::PostgreSQL
                         ? QStringLiteral("SELECT CDEMPRESA, CDINSCESTA FROM INSCRESTAD WHERE CDEMPRESA = CAST(? AS VARCHAR(6)) AND CDINSCESTA = CAST(? AS VARCHAR(16)) ORDER BY CDINSCESTA")
                         : QStringLiteral("SELECT CDEMPRESA, CDINSCESTA FROM INSCRESTAD WHERE CDEMPRESA = ? AND CDINSCESTA = ? ORDER BY CDINSCESTA"));
        // Built beforehand, so that formatting the texts is not timed; the company check formats
        // its code inside the call, on both sides alike.
        std::vector<QString> codes(picks.size()), numbers(picks.size());
        for (size_t i = 0; i < picks.size(); ++i) {
            codes[i] = code(picks[i]);
            // The remainder stays within the registrations generated for each company, so the row
            // exists: i = 8 asks for number 2 of the picked company.
            numbers[i] = registration(picks[i], int(i % statePerCompany));
        }
        qint64 found = 0;
        auto ours = [&](int i) {
            q->Close();
            q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(codes[size_t(i)]);
            q->ParamByName(QStringLiteral("P_INSCESTA"))->SetAsString(numbers[size_t(i)]);
            q->Open();
            found += q->IsEmpty() ? 0 : 1;
        };
        auto floor = [&](int i) {
            bare.bindValue(0, codes[size_t(i)]);
            bare.bindValue(1, numbers[size_t(i)]);
            bare.exec();
            while (bare.next())
                ++found;
        };
        registrationCheck = perCall(ours, floor, calls);
        Q_UNUSED(found);
    }

    // The company list: every row opened and held, beside a bare
    // forward-only fetch that holds the same values.
    Figures listTime{}, listMemory{};
    int listed = 0;
    {
        TADOIBQuery *q = makeQuery(&owner, &connection, "qryEmpresa", companyStatement, {{"P_EMPRESA", 6}, {"P_TEMPRESA", 1}});
        std::vector<double> oursRuns, floorRuns, oursMb, floorMb;
        for (int round = 0; round < listRuns; ++round) {
            QElapsedTimer t;
            double elapsed = 0;
            // The bare fetch goes first in each round: it starts the timer and sets the row count
            // that the other side is compared with.
            floorMb.push_back(bench::peakMb([&] {
                t.start();
                QSqlQuery bare(connection.Database());
                bare.setForwardOnly(true);
                bare.prepare(QStringLiteral("SELECT CDEMPRESA, NMEMPRESA FROM EMPRESA ORDER BY CDEMPRESA"));
                bare.exec();
                QList<QVariant> held;
                while (bare.next()) {
                    held.append(bare.value(0));
                    held.append(bare.value(1));
                }
                // Read before the held values are destroyed, so freeing them is not part of the
                // time.
                elapsed = double(t.nsecsElapsed()) / 1e6;
                listed = int(held.size() / 2);
            }));
            floorRuns.push_back(elapsed);
            oursMb.push_back(bench::peakMb([&] {
                // restart needs a timer already started, which the bare fetch above has done.
                t.restart();
                q->Close();
                q->ParamByName(QStringLiteral("P_EMPRESA"))->Clear();
                // With 'T' the second half of the condition holds for every row, so the null
                // company code filters nothing.
                q->ParamByName(QStringLiteral("P_TEMPRESA"))->SetAsString(QStringLiteral("T"));
                q->Open();
                elapsed = double(t.nsecsElapsed()) / 1e6;
            }));
            oursRuns.push_back(elapsed);
            if (q->Query()->RecordCount() != listed)
                std::fprintf(stderr, "bench: a lista tem %d linhas, não %d\n", q->Query()->RecordCount(), listed);
            // Closes the list so that the next round's bare fetch does not run with it still open.
            q->Close();
        }
        listTime = {bench::median(oursRuns), bench::median(floorRuns)};
        listMemory = {bench::median(oursMb), bench::median(floorMb)};
    }

    print("verificação da empresa (por chamada)", "us", companyCheck);
    std::printf("    (%d chamadas por rodada)\n", companyCalls);
    print("verificação da inscrição (por chamada)", "us", registrationCheck);
    std::printf("    (%d chamadas por rodada)\n", calls);
    char what[64];
    std::snprintf(what, sizeof what, "lista de empresas (%d linhas)", listed);
    print(what, "ms", listTime);
    print("  pico de memória da lista", "MB", listMemory);
    // The kernel's peak for the whole life of the process, so a run that also generated the
    // database includes that work.
    std::printf("  pico de memória do processo: %.1f MB\n", bench::statusKb("VmHWM:") / 1024.0);
    return 0;
}
