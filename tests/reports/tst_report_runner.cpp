// The report runner on a small SQLite database: the screen is asked for the
// parameters of each statement, exactly its markers; values are bound and
// an unset one is NULL; the screen may stop the report; a failing query
// raises its error once and nothing is written; a statement that would write
// is refused. And the shipped terms, run on the demo database, come out as
// PDFs with the company's data.

#include "ReportTestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/data/Statement.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace lvr;
using namespace reporttest;

namespace {

const char *const fixture = R"sql(
CREATE TABLE EMPRESA (CDEMPRESA VARCHAR(2) NOT NULL PRIMARY KEY, NMEMPRESA VARCHAR(40), NMCIDADE VARCHAR(40));
INSERT INTO EMPRESA VALUES ('01', 'Comercial Paulista Ltda', 'São Paulo');
INSERT INTO EMPRESA VALUES ('02', 'Metalúrgica Vale do Aço S.A.', 'Ipatinga');
CREATE TABLE LIVRO (CDEMPRESA VARCHAR(2), NRLIVRO INTEGER, DTABERTURA DATE);
INSERT INTO LIVRO VALUES ('01', 5, '2024-01-02');
INSERT INTO LIVRO VALUES ('01', 6, '2025-01-02');
INSERT INTO LIVRO VALUES ('02', 1, '2025-07-01');
)sql";

ReportModel definition(const QStringList &statements, const QStringList &declared = {})
{
    ReportModel m;
    m.code = QStringLiteral("T");
    m.title = QStringLiteral("Teste");
    m.parameters = declared;
    for (qsizetype i = 0; i < statements.size(); ++i)
        m.queries.append({QStringLiteral("q%1").arg(i + 1), statements.at(i), {}});
    return m;
}

QStringList names(const TParams &params)
{
    QStringList list;
    for (int i = 0; i < params.Count(); ++i)
        list.append(params.Items(i)->Name());
    return list;
}

// The company rows straight from the file, past the read-only connection.
QStringList companies(const QString &file)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT CDEMPRESA || ' ' || NMEMPRESA FROM EMPRESA ORDER BY 1"), db);
            while (q.next())
                rows.append(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return rows;
}

} // namespace

class ReportRunnerTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString fixtureFile;
    std::unique_ptr<TdtmDBGeral> module;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        fixtureFile = dir.filePath(QStringLiteral("fixture.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(fixtureFile);
            QVERIFY(db.open());
            RunScript(db, QString::fromUtf8(fixture), QStringLiteral("fixture"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        module = std::make_unique<TdtmDBGeral>();
    }
    void init() { module->Connect(TDatabaseTarget::Parse(fixtureFile)); }
    void cleanupTestCase() { module.reset(); }

    void handlerSeesTheMarkersOfEachStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("none") << "SELECT NMEMPRESA FROM EMPRESA" << QStringList{};
        QTest::newRow("one") << "SELECT NMEMPRESA FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA" << QStringList{"P_EMPRESA"};
        QTest::newRow("one name at two places, as first written")
            << "SELECT NMEMPRESA FROM EMPRESA WHERE CDEMPRESA = :P_Empresa OR :P_EMPRESA IS NULL" << QStringList{"P_Empresa"};
        QTest::newRow("in order of appearance")
            << "SELECT NRLIVRO FROM LIVRO WHERE DTABERTURA >= :P_DTABERTURA AND CDEMPRESA = :P_EMPRESA AND NRLIVRO > :P_NRORDEM"
            << QStringList{"P_DTABERTURA", "P_EMPRESA", "P_NRORDEM"};
        QTest::newRow("not in literals")
            << "SELECT ':P_NAO' AS T, \":P_NOME\" FROM (SELECT 1 AS \":P_NOME\") WHERE 'a:P_B' <> :P_EMPRESA" << QStringList{"P_EMPRESA"};
    }
    void handlerSeesTheMarkersOfEachStatement()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, markers);
        QList<QStringList> calls;
        const auto data = ReportRunner(definition({statement}), module.get()).run([&](TParams &params, bool &proceed) {
            calls.append(names(params));
            QVERIFY(proceed); // it comes in true
        });
        QVERIFY(data.has_value());
        QCOMPARE(calls, QList<QStringList>{markers});
    }

    // Declared parameters first, in one list, then one list per query in
    // the order of the definition.
    void handlerIsRaisedForEveryQuery()
    {
        const ReportModel m = definition({QStringLiteral("SELECT NMEMPRESA FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA"),
                                          QStringLiteral("SELECT 1 AS UM"),
                                          QStringLiteral("SELECT NRLIVRO FROM LIVRO WHERE CDEMPRESA = :P_EMPRESA AND NRLIVRO = :P_NRORDEM")},
                                         {QStringLiteral("P_PAGINICIAL"), QStringLiteral("P_PAGFINAL")});
        QList<QStringList> calls;
        const auto data = ReportRunner(m, module.get()).run([&](TParams &params, bool &) { calls.append(names(params)); });
        QVERIFY(data.has_value());
        const QList<QStringList> expected{{"P_PAGINICIAL", "P_PAGFINAL"}, {"P_EMPRESA"}, {}, {"P_EMPRESA", "P_NRORDEM"}};
        QCOMPARE(calls, expected);
        QCOMPARE(data->parameterNames(), (QStringList{"P_EMPRESA", "P_NRORDEM", "P_PAGFINAL", "P_PAGINICIAL"}));
    }

    void valuesAreBoundAndUnsetIsNull()
    {
        const ReportModel m = definition({QStringLiteral(
            "SELECT NMEMPRESA, :P_TEXTO AS TEXTO, (:P_VAZIO IS NULL) AS VAZIO_NULO, (:P_DATA IS NULL) AS DATA_NULA, "
            "(SELECT COUNT(*) FROM LIVRO L WHERE L.CDEMPRESA = E.CDEMPRESA) AS LIVROS "
            "FROM EMPRESA E WHERE CDEMPRESA = :P_EMPRESA OR NMCIDADE = :P_CIDADE ORDER BY CDEMPRESA")});
        const auto data = ReportRunner(m, module.get()).run([](TParams &params, bool &) {
            params.ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
            params.ParamByName(QStringLiteral("P_CIDADE"))->SetAsString(QStringLiteral("Ipatinga"));
            params.ParamByName(QStringLiteral("P_TEXTO"))->SetAsString(QStringLiteral("ação; DROP TABLE EMPRESA; --'"));
            params.ParamByName(QStringLiteral("P_DATA"))->SetAsDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
            // P_VAZIO left alone
        });
        QVERIFY(data.has_value());
        const ReportData::Table *t = data->table(QStringLiteral("Q1"));
        QVERIFY(t);
        QCOMPARE(t->columns, (QStringList{"NMEMPRESA", "TEXTO", "VAZIO_NULO", "DATA_NULA", "LIVROS"}));
        QCOMPARE(t->rows.size(), 2);
        QCOMPARE(t->rows.at(0).at(0).toString(), QStringLiteral("Comercial Paulista Ltda"));
        QCOMPARE(t->rows.at(1).at(0).toString(), QStringLiteral("Metalúrgica Vale do Aço S.A."));
        QCOMPARE(t->rows.at(0).at(1).toString(), QStringLiteral("ação; DROP TABLE EMPRESA; --'"));
        QCOMPARE(t->rows.at(0).at(2).toInt(), 1);
        QCOMPARE(t->rows.at(0).at(3).toInt(), 0);
        QCOMPARE(t->rows.at(0).at(4).toInt(), 2);
        QVERIFY(data->hasParameter(QStringLiteral("P_VAZIO")) && data->parameter(QStringLiteral("P_VAZIO")).isNull());
        QCOMPARE(companies(fixtureFile).size(), 2);
    }

    // A run of terms runs the same report again and again, its statements
    // kept prepared: each run gets the rows of its own values, a parameter
    // of another type or an edited statement is prepared anew, and a module
    // connected again is used as it now is.
    void aReportRunAgainGetsItsOwnRows()
    {
        const QString books = QStringLiteral("SELECT NRLIVRO FROM LIVRO WHERE CDEMPRESA = :P_EMPRESA ORDER BY NRLIVRO");
        const auto run = [&](const ReportModel &m, const QVariant &company) {
            const auto data = ReportRunner(m, module.get()).run([&](TParams &params, bool &) {
                params.ParamByName(QStringLiteral("P_EMPRESA"))->SetValue(company);
            });
            QStringList rows;
            for (const QVariantList &row : data->table(QStringLiteral("q1"))->rows)
                rows.append(row.value(0).toString());
            return rows;
        };
        const ReportModel m = definition({books});
        QCOMPARE(run(m, QStringLiteral("01")), (QStringList{"5", "6"}));
        QCOMPARE(run(m, QStringLiteral("02")), QStringList{"1"});
        QCOMPARE(run(m, QStringLiteral("03")), QStringList());
        QCOMPARE(run(m, QStringLiteral("01")), (QStringList{"5", "6"}));
        // a number where a text was: bound as what it is now
        QCOMPARE(run(definition({QStringLiteral("SELECT NRLIVRO FROM LIVRO WHERE NRLIVRO = :P_EMPRESA")}), 6), QStringList{"6"});
        QCOMPARE(run(definition({QStringLiteral("SELECT NRLIVRO FROM LIVRO WHERE NRLIVRO = :P_EMPRESA")}), 1), QStringList{"1"});
        // the same query name with another statement: the definition edited
        QCOMPARE(run(definition({books + QStringLiteral(" DESC")}), QStringLiteral("01")), (QStringList{"6", "5"}));
        module->Connect(TDatabaseTarget::Parse(fixtureFile));
        QCOMPARE(run(m, QStringLiteral("02")), QStringList{"1"});
    }

    void handlerStopsTheReport_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("at the declared parameters") << 0;
        QTest::newRow("at the first query") << 1;
        QTest::newRow("at the last query") << 2;
    }
    void handlerStopsTheReport()
    {
        QFETCH(int, stopAt);
        const ReportModel m = definition({QStringLiteral("SELECT 1 AS A"), QStringLiteral("SELECT 2 AS B")}, {QStringLiteral("P_X")});
        int calls = 0;
        const auto data = ReportRunner(m, module.get()).run([&](TParams &, bool &proceed) {
            if (calls++ == stopAt)
                proceed = false;
        });
        QVERIFY(!data.has_value());
        QCOMPARE(calls, stopAt + 1);
    }

    void failingQueryRaisesOnceAndNothingIsWritten()
    {
        const ReportModel m = definition({QStringLiteral("SELECT NMEMPRESA FROM EMPRESA"), QStringLiteral("SELECT X FROM NAO_EXISTE"),
                                          QStringLiteral("SELECT 3 AS C")});
        const QString pdf = dir.filePath(QStringLiteral("falha.pdf"));
        int calls = 0;
        int raised = 0;
        try {
            const auto data = ReportRunner(m, module.get()).run([&](TParams &, bool &) { ++calls; });
            const ReportLayout layout(m, *data);
            WriteReportPdf(layout, pdf);
        } catch (const EDatabaseError &e) {
            ++raised;
            QVERIFY2(e.Message().contains(QLatin1String("q2")) && e.EngineMessage().contains(QLatin1String("NAO_EXISTE")),
                     qPrintable(e.Message()));
        }
        QCOMPARE(raised, 1);
        QCOMPARE(calls, 2); // the third query was never asked for
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void statementsThatWriteAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("byTheRunner"); // else by the read-only connection
        QTest::newRow("delete") << "DELETE FROM EMPRESA" << true;
        QTest::newRow("update after a comment") << "/* limpa */ UPDATE EMPRESA SET NMEMPRESA = NULL" << true;
        QTest::newRow("insert") << "INSERT INTO EMPRESA VALUES ('99', 'x', 'y')" << true;
        QTest::newRow("pragma") << "PRAGMA query_only = 0" << true;
        QTest::newRow("vacuum into a file") << "VACUUM INTO '%1'" << true;
        QTest::newRow("delete behind WITH") << "WITH t AS (SELECT 1) DELETE FROM EMPRESA" << false;
        QTest::newRow("insert behind WITH") << "WITH t AS (SELECT 1) INSERT INTO EMPRESA SELECT '98', 'a', 'b'" << false;
        QTest::newRow("second statement") << "SELECT 1 AS A; DELETE FROM EMPRESA" << false;
    }
    void statementsThatWriteAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(bool, byTheRunner);
        const QString copy = dir.filePath(QStringLiteral("copia.db"));
        statement.replace(QLatin1String("%1"), copy);
        const QStringList before = companies(fixtureFile);
        QCOMPARE(before.size(), 2);
        QCOMPARE(NotAQuery(statement).isEmpty(), !byTheRunner);
        bool called = false;
        try {
            ReportRunner(definition({QStringLiteral("SELECT 1 AS A"), statement}), module.get()).run([&](TParams &, bool &) { called = true; });
            QFAIL("the statement ran");
        } catch (const EReportDefinitionError &e) {
            QVERIFY2(byTheRunner, qPrintable(e.Message()));
            QVERIFY(!called); // refused before anything ran
        } catch (const EDatabaseError &e) {
            QVERIFY2(!byTheRunner, qPrintable(e.Message()));
        }
        QCOMPARE(companies(fixtureFile), before);
        QVERIFY(!QFileInfo::exists(copy));
    }

    void existParam_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("held") << "P_EMPRESA" << true;
        QTest::newRow("without case") << "p_dtabertura" << true;
        QTest::newRow("not held") << "P_IMPOSTO" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("255 characters") << QStringLiteral("P_%1").arg(QString(253, QLatin1Char('X'))) << true;
        QTest::newRow("256 characters") << QStringLiteral("P_%1").arg(QString(254, QLatin1Char('X'))) << false;
    }
    void existParam()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        TParams params;
        for (const QString &held : {QStringLiteral("P_EMPRESA"), QStringLiteral("P_DTABERTURA"),
                                    QStringLiteral("P_%1").arg(QString(253, QLatin1Char('X'))),
                                    QStringLiteral("P_%1").arg(QString(254, QLatin1Char('X')))})
            params.CreateParam(ftUnknown, held, ptUnknown);
        QCOMPARE(ExistParam(params, name), exists);
    }

    void shippedTermsOnTheDemoDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("placeAndDate");
        QTest::addColumn<QString>("state");     // the registrations the screen gives (of the company):
        QTest::addColumn<QString>("municipal"); // the tax empties the one it does not use
        const QDir folder(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004"));
        const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 4);
        for (const QString &name : files) {
            const bool inventory = name.contains(QLatin1String("inventario"));
            const bool municipal = name.contains(QLatin1String("servicos"));
            QTest::newRow(qPrintable(name)) << folder.filePath(name)
                                            << (name.contains(QLatin1String("encerramento")) ? "São Paulo, 31 de dezembro de 2026."
                                                                                              : "São Paulo, 2 de março de 2026.")
                                            << (municipal ? QString() : QStringLiteral("110042490114"))
                                            << (municipal || inventory ? QStringLiteral("31452789") : QString());
        }
    }
    void shippedTermsOnTheDemoDatabase()
    {
        QFETCH(QString, file);
        QFETCH(QString, placeAndDate);
        QFETCH(QString, state);
        QFETCH(QString, municipal);
        TDatabaseTarget demo;
        demo.database = dir.filePath(QStringLiteral("demo.db"));
        if (!QFileInfo::exists(demo.database))
            CreateDatabase(demo, true);
        module->Connect(demo);
        const ReportModel model = ReportXml::read(file);
        // As the screen gives them: each name the list holds.
        const auto data = ReportRunner(model, module.get()).run([&](TParams &params, bool &) {
            const std::pair<const char *, QVariant> values[] = {
                {"P_EMPRESA", QStringLiteral("01")},         {"P_IMPOSTO", state.isEmpty() ? QStringLiteral("02") : QStringLiteral("01")},
                {"P_INSCRICAO", state},                      {"P_INSCRICAOM", municipal},
                {"P_NRORDEM", QStringLiteral("7")},          {"P_PAGINICIAL", QStringLiteral("00001")},
                {"P_PAGFINAL", QStringLiteral("00251")},
                {"P_DTABERTURA", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                {"P_DTENCERRA", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
            };
            for (const auto &[name, value] : values)
                if (ExistParam(params, QString::fromLatin1(name)))
                    params.ParamByName(QString::fromLatin1(name))->SetValue(value);
        });
        QVERIFY(data.has_value());
        const ReportLayout layout(model, *data);
        QCOMPARE(layout.pageCount(), 1);
        const QString pdf = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        ReportPdfOptions archive;
        archive.archive = true;
        WriteReportPdf(layout, pdf, archive);
        QString error;
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, &error)
                                 .simplified();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &phrase : {model.bands.first().kind == ReportBandKind::Title ? std::get<ReportTextItem>(model.bands.first().items.first()).text : QString(),
                                      QStringLiteral("Comercial Paulista de Alimentos Ltda"), QStringLiteral("47.382.156/0001-48"),
                                      QStringLiteral("Rua Vergueiro, 1421, sala 52"), QStringLiteral("Município: São Paulo Estado: São Paulo"),
                                      QStringLiteral("251 (duzentas e cinquenta e uma) folhas"), placeAndDate, state, municipal})
            QVERIFY2(text.contains(phrase), qPrintable(phrase + QStringLiteral(" in: ") + text));
    }
};

QTEST_MAIN(ReportRunnerTest)
#include "tst_report_runner.moc"
