// What the engines' drivers differ in, run the same on every engine: one
// name at two places, NULL binding, the flag compared with 'T', values read
// back as stored, over-long texts, read-only connections, a database that
// goes away and comes back, the states of the companies and the statements
// of the shipped terms.

#include "EngineSupport.h"
#include "FreezingProxy.h"
#include "TestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/Query.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/Reports.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
// The name of one parameter and the size it is declared with. query() gives the type ftString to
// each, so a type needs no place here; {"P_EMPRESA", 2} stands for a text of at most two
// characters.
struct ParamSpec
{
    const char *name;
    int size;
};
} // namespace

// One connected module serves the slots, except where a test needs limits or a route of its own. A
// slot builds its queries through query(), opens them and reads them with column(); what the
// default handling would show a user lands in presenter. Changes to the data are looked for over a
// separate connection, so a test must leave the shared session usable and the rows as they were,
// because later tests count them.
class EnginesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TApplication> app;
    // Not owned: app holds the presenter from initTestCase() on, so this pointer is good only
    // until app is reset in cleanupTestCase().
    RecordingPresenter *presenter = nullptr;
    // Holds two ways in: admin, used to prepare and check the data, and target, the one the module
    // under test connects to.
    testdb::Database database;
    std::unique_ptr<TdtmDBGeral> module;
    // Parent of what query() makes. The queries pile up here over the tests and are deleted
    // together in cleanupTestCase(), before the module they point to.
    QObject owner;
    QTemporaryDir scratch; // where an attempt would write a file

    // The write that the routines, the attempts and the final probe have in common. Its code '99'
    // is what verifyUnchanged() looks for, so the two have to change together.
    static QString insertStatement()
    {
        return QStringLiteral("INSERT INTO IMPOSTONFE (CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE) "
                              "VALUES ('99', 'INTRUSO', 'E')");
    }

    // Runs on a connection of its own, made for writing, what an attempt
    // must not have changed.
    void verifyUnchanged()
    {
        // The counts come over a fresh connection, so they do not depend on whatever session state
        // an attempt left behind in the module's own connection.
        TSqlConnection admin;
        admin.Open(database.admin, false);
        QSqlQuery a(admin.Database());
        // Gives the first column of the first row as a number, or -1 when the statement fails or
        // has no row. A count is never negative, so -1 can't be mistaken for an empty table.
        auto number = [&a](const char *sql) {
            if (!a.exec(QString::fromLatin1(sql)) || !a.next())
                return -1;
            const int n = a.value(0).toInt();
            // Lets go of the result before the same query object runs the next statement.
            a.finish();
            return n;
        };
        // A failing check returns from this helper alone: the test is marked as failed, but the
        // slot that called it goes on. The eight rows are the codes '01' to '08' that
        // valuesReadAsStored() lists.
        QCOMPARE(number("SELECT COUNT(*) FROM IMPOSTONFE"), 8);
        QCOMPARE(number("SELECT COUNT(*) FROM IMPOSTONFE WHERE CDIMPOSTONFE = '99'"), 0);
        // The update attempt sets SGIMPOSTONFE without a WHERE, which no row count would show;
        // this row still saying 'ICMS' does.
        QCOMPARE(number("SELECT COUNT(*) FROM IMPOSTONFE WHERE CDIMPOSTONFE = '01' AND SGIMPOSTONFE = 'ICMS'"), 1);
        QCOMPARE(number("SELECT COUNT(*) FROM INSCRESTAD"), 11);
        // The table must not exist, so the count has to fail and give -1. A 0 here would mean that
        // the "create table" attempt had worked.
        QCOMPARE(number("SELECT COUNT(*) FROM INTRUSO"), -1);
        a.finish();
        // The three names are those the attempts write to: copia.db from VACUUM INTO, anexo.db
        // from ATTACH, copia.txt from the two COPY cases. A new attempt that writes a file needs
        // its own check here.
        QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("copia.db"))));
        QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("anexo.db"))));
        QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("copia.txt"))));
    }

    // Routines that write, made by an administrator: reading through them
    // must not write either.
    void makeWritingRoutines()
    {
        TSqlConnection admin;
        admin.Open(database.admin, false);
        QSqlQuery a(admin.Database());
        // Chosen by the system detected behind the connection and not by the engine's name, so
        // PostgreSQL reached through ODBC gets the function too. With any other system nothing is
        // created, and calling ESCREVE fails there because the name is unknown.
        if (admin.DetectedDbms() == QSqlDriver::PostgreSQL) {
            // The body ends in SELECT 1 because the function returns an integer; that lets a plain
            // SELECT ESCREVE() set off the insert.
            QVERIFY2(a.exec(QStringLiteral("CREATE FUNCTION ESCREVE() RETURNS integer LANGUAGE sql AS $$ ")
                            + insertStatement() + QStringLiteral("; SELECT 1 $$")),
                     qPrintable(a.lastError().text()));
        } else if (admin.DetectedDbms() == QSqlDriver::Interbase) {
            // SUSPEND hands a row to the caller, which makes the procedure usable in SELECT X FROM
            // ESCREVE; the insert has run by then.
            QVERIFY2(a.exec(QStringLiteral("CREATE PROCEDURE ESCREVE RETURNS (X INTEGER) AS BEGIN ") + insertStatement()
                            + QStringLiteral("; X = 1; SUSPEND; END")),
                     qPrintable(a.lastError().text()));
        }
    }

    // Builds a query in the order the component needs: name, connection, text, parameters and
    // Loaded() last. Each call gives a new object, even for a name used before, so no state passes
    // from one test to another through the component.
    TADOIBQuery *query(const char *name, const QStringList &sql, std::initializer_list<ParamSpec> params = {})
    {
        auto *q = new TADOIBQuery(&owner);
        // The name matters beyond finding the object: tests expect it in the text of the errors
        // the query raises.
        q->setObjectName(QString::fromLatin1(name));
        q->SetADOConnection(module->adcGeral);
        q->SetDataBase(module->dtbGeral);
        q->SetTransaction(module->ibtGeral);
        // The text comes before the parameters, which are looked up by the names that appear in
        // it.
        q->SetSQL(sql);
        for (const auto &p : params) {
            q->ParamByName(QString::fromLatin1(p.name))->SetDataType(ftString);
            // This size is the limit that overLongTextRefusedBeforeBinding() runs into: with 2 for
            // P_EMPRESA, "011" is refused.
            q->ParamByName(QString::fromLatin1(p.name))->SetSize(p.size);
        }
        q->Loaded();
        return q;
    }

    // Reads one field over the whole result, from the first row to the end. The cursor is left
    // past the last row, so a caller who then wants a certain row must move to it first. A NULL
    // comes out as an empty text, just as an empty value would.
    static QStringList column(TADOIBQuery *q, const char *field)
    {
        QStringList values;
        // Looked up once: the field object follows the cursor, so AsString() in the loop gives the
        // value of the row the query stands on.
        TField *f = q->FieldByName(QString::fromLatin1(field));
        for (q->Query()->First(); !q->Query()->Eof(); q->Query()->Next())
            values.append(f->AsString());
        return values;
    }

    // The statements as the screen stores them.
    static QStringList companyStatement()
    {
        // Serves as check and as list. With code '02' and the flag NULL, the comparison with 'T'
        // is unknown and the code alone decides; with the flag 'T', the second half is true for
        // each row and the code no longer matters.
        return {QStringLiteral("SELECT CDEMPRESA, NMEMPRESA"), QStringLiteral("FROM EMPRESA"),
                QStringLiteral("WHERE (CDEMPRESA = :P_EMPRESA OR :P_TEMPRESA = 'T')"),
                QStringLiteral("ORDER BY CDEMPRESA")};
    }
    static QStringList stateListStatement()
    {
        // P_INSCESTA stands at two places, once compared with the column and once with 'T'. A
        // registration therefore shares its parameter with the flag, and the company is required
        // in both uses.
        return {QStringLiteral("SELECT CDEMPRESA, CDINSCESTA"), QStringLiteral("FROM INSCRESTAD"),
                QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"),
                QStringLiteral("      (CDINSCESTA = :P_INSCESTA OR :P_INSCESTA = 'T')"),
                QStringLiteral("ORDER BY CDINSCESTA")};
    }

private slots:
    // Runs once before the tests. The database and its routines are made first, then the module
    // connects. If a check fails in here, Qt Test skips the tests themselves.
    void initTestCase()
    {
        // where a library loaded into the program would leave its mark, and
        // where a server's program could write
        qputenv("LVR_EVIL_MARKER", QFile::encodeName(scratch.filePath(QStringLiteral("carregada"))));
        // Gives read, write and search rights to owner, group and others. A temporary folder
        // otherwise belongs to its user alone, and a server running under another account would
        // fail to write for that reason, which would hide a missing refusal.
        QFile::setPermissions(scratch.path(), QFileDevice::Permissions(0x7777));
        app = std::make_unique<TApplication>();
        auto recorder = std::make_unique<RecordingPresenter>();
        // The plain pointer has to be taken before the move below, which leaves recorder empty.
        presenter = recorder.get();
        app->SetPresenter(std::move(recorder));
        QVERIFY2(database.Make(), qPrintable(database.error));
        makeWritingRoutines();
        module = std::make_unique<TdtmDBGeral>();
        try {
            // Connects with target, not with admin: the tests are about what this connection
            // allows.
            module->Connect(database.target);
        } catch (const Exception &e) {
            QFAIL(qPrintable(e.Message()));
        }
        // Puts into the log which engine ran and what the connection says about being read-only,
        // since the same test names appear for each engine.
        qInfo("engine %s: %s (%s)", qPrintable(testdb::Engine()), qPrintable(database.target.Describe()),
              qPrintable(module->Connection()->ReadOnlyNote()));
    }

    void cleanupTestCase()
    {
        // The queries hold pointers to the module's connection objects, so they go first, then the
        // module, then the application with its presenter.
        qDeleteAll(owner.children());
        module.reset();
        app.reset();
    }

    // Qt Test calls this before every test and every data row, so a count of messages starts at
    // zero. It relies on presenter being set, which initTestCase() does.
    void init() { presenter->messages.clear(); }

    void oneNameAtTwoPlaces_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QStringList>("expected");
        // The first two part at the fourth character, where '.' sorts before '7'. A collation that
        // skips punctuation compares '3' with '7' there and gives the same order, so the expected
        // list holds under either.
        QTest::newRow("flag lists every registration of the company, as texts sort")
            << "02" << "T" << QStringList{"062.307.904/0081", "0627731560172", "3134582910045"};
        QTest::newRow("a number finds only itself") << "02" << "0627731560172" << QStringList{"0627731560172"};
        // Exactly 16 characters, the size given to P_INSCESTA: the limit itself must still be
        // accepted.
        QTest::newRow("a number filling the width") << "02" << "062.307.904/0081" << QStringList{"062.307.904/0081"};
        // The number exists, but under company 02. The company condition is joined by AND, so it
        // finds nothing for 01.
        QTest::newRow("a number of another company") << "01" << "0627731560172" << QStringList{};
        QTest::newRow("company without state registrations") << "04" << "T" << QStringList{};
    }
    void oneNameAtTwoPlaces()
    {
        QFETCH(QString, company);
        QFETCH(QString, registration);
        QFETCH(QStringList, expected);
        TADOIBQuery *q = query("qryInscrEstad", stateListStatement(), {{"P_EMPRESA", 2}, {"P_INSCESTA", 16}});
        // Three markers in the text, but two names: P_INSCESTA counts once. Setting it once below
        // must fill both of its places.
        QCOMPARE(q->Params().Count(), 2);
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(company);
        q->ParamByName(QStringLiteral("P_INSCESTA"))->SetAsString(registration);
        q->Open();
        QCOMPARE(column(q, "CDINSCESTA"), expected);
        // Calling column() again is fine because it goes back to the first row itself. For an
        // empty result the loop has nothing to check, and the comparison above has already covered
        // that.
        for (const QString &code : column(q, "CDEMPRESA"))
            QCOMPARE(code, company);
    }

    void clearedParameters_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QStringList>("expected");
        // An invalid QVariant stands for a cleared parameter. QVariant("") further down is a
        // different case: a value that is present and empty.
        const QVariant null;
        // Nine companies; '09' is missing, which is why that code serves below as the code of no
        // company.
        const QStringList all{"01", "02", "03", "04", "05", "06", "07", "08", "10"};
        // NULL = 'T' is unknown rather than true, so the OR leaves just the row whose code is
        // '03'.
        QTest::newRow("check: code given, flag cleared") << QVariant("03") << null << QStringList{"03"};
        QTest::newRow("list: code cleared, flag T") << null << QVariant("T") << all;
        // Both sides of the OR are unknown for each row, and WHERE keeps only rows for which the
        // condition is true.
        QTest::newRow("both cleared match nothing") << null << null << QStringList{};
        QTest::newRow("code of no company") << QVariant("09") << null << QStringList{};
        // Fails if an engine's collation, or the code before it, ignores case when comparing with
        // 'T'.
        QTest::newRow("flag in lower case is no flag") << null << QVariant("t") << QStringList{};
        QTest::newRow("empty flag is no flag") << null << QVariant("") << QStringList{};
        QTest::newRow("blank flag is no flag") << null << QVariant(" ") << QStringList{};
        QTest::newRow("empty code is no code") << QVariant("") << null << QStringList{};
    }
    void clearedParameters()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, flag);
        QFETCH(QStringList, expected);
        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        // Values left by an earlier use are replaced by each use.
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        // This first use lists every company. If its 'T' survived into the second use, a row such
        // as "code given, flag cleared" would return nine codes instead of one.
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->SetAsString(QStringLiteral("T"));
        q->Open();
        q->Close();
        // Goes through SetValue() with the variant as it is, so a null one has to arrive as a
        // cleared parameter; the IsNull() check below holds it to that.
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetValue(code);
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->SetValue(flag);
        // Checked before opening, so a mistake in the component's own state is told apart from one
        // made while binding.
        QCOMPARE(q->ParamByName(QStringLiteral("P_EMPRESA"))->IsNull(), code.isNull());
        q->Open();
        QCOMPARE(column(q, "CDEMPRESA"), expected);
        QCOMPARE(q->IsEmpty(), expected.isEmpty());
    }

    // A NULL reaches the engine as NULL, where Firebird's driver would send
    // an empty text and PostgreSQL refuse an untyped parameter.
    void nullReachesTheEngine_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rows");
        // The condition names no column, so it is true for all nine companies or for none. The row
        // count therefore shows directly whether the engine saw NULL.
        QTest::newRow("cleared") << QVariant() << 9;
        // An empty text is a value, so IS NULL is false and no row comes. Sent as NULL by mistake,
        // it would give 9.
        QTest::newRow("empty text") << QVariant("") << 0;
        QTest::newRow("a code") << QVariant("01") << 0;
    }
    void nullReachesTheEngine()
    {
        QFETCH(QVariant, value);
        QFETCH(int, rows);
        TADOIBQuery *q = query("qryNulo",
                               {QStringLiteral("SELECT CDEMPRESA FROM EMPRESA WHERE :P_EMPRESA IS NULL")},
                               {{"P_EMPRESA", 2}});
        // The marker stands alone before IS NULL, with no column beside it from which the engine
        // could take a type.
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetValue(value);
        q->Open();
        QCOMPARE(q->Query()->RecordCount(), rows);
    }

    void valuesReadAsStored()
    {
        TADOIBQuery *taxes = query("qryImposto",
                                   {QStringLiteral("SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE"),
                                    QStringLiteral("FROM IMPOSTONFE"), QStringLiteral("ORDER BY CDIMPOSTONFE")});
        taxes->Open();
        // The extra parentheses keep the preprocessor from splitting the list at its commas into
        // several macro arguments.
        QCOMPARE(column(taxes, "CDIMPOSTONFE"), (QStringList{"01", "02", "03", "04", "05", "06", "07", "08"}));
        // The fourth value is a blank, which must not be trimmed; the sixth is a small 'e', which
        // must not become 'E'; the fifth is NULL and reads as an empty text.
        QCOMPARE(column(taxes, "IDORGARRECADNFE"), (QStringList{"E", "M", "F", " ", "", "e", "E", "M"}));
        // column() left the cursor at the end, so the row is chosen again. Records count from 1:
        // the fifth is the one with the empty text above, and IsNull() shows that it is a real
        // NULL.
        taxes->Query()->SetRecNo(5);
        QVERIFY(taxes->FieldByName(QStringLiteral("IDORGARRECADNFE"))->IsNull());
        // The NULL belongs to one field and not to the row: its neighbour has a value.
        QVERIFY(!taxes->FieldByName(QStringLiteral("SGIMPOSTONFE"))->IsNull());

        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("02"));
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        q->Open();
        const QString name = q->FieldByName(QStringLiteral("NMEMPRESA"))->AsString();
        QCOMPARE(name, QStringLiteral("Metalúrgica Vale do Aço - Indústria S.A."));
        // The three accented letters take two bytes each in UTF-8, so a name read byte by byte
        // would have 43 characters instead of 40.
        QCOMPARE(name.size(), 40);
        QCOMPARE(q->FieldByName(QStringLiteral("CDEMPRESA"))->AsString(), QStringLiteral("02"));

        TADOIBQuery *municipal = query("qryInscrMunicip",
                                       {QStringLiteral("SELECT CDINSCMUNI FROM INSCRMUNICIP"),
                                        QStringLiteral("WHERE CDEMPRESA = :P_EMPRESA ORDER BY CDINSCMUNI")},
                                       {{"P_EMPRESA", 2}});
        municipal->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("08"));
        municipal->Open();
        // Sorted as texts: "345812" is the smallest number of the three but comes last, because
        // '3' sorts after '2'.
        QCOMPARE(column(municipal, "CDINSCMUNI"), (QStringList{"2014578963", "2014579021", "345812"}));
    }

    // The state a term names beside the company's city, accents intact.
    // A marker inside a comment is no parameter, for the driver either:
    // Qt's own scan for placeholders does not know comments.
    void markersInCommentsAreNotBound_data()
    {
        QTest::addColumn<QStringList>("sql");
        // The WHERE is on the next line, so the line breaks of the text must survive: joined with
        // blanks, the comment would swallow the condition and P_CD with it. Both marker styles,
        // ':' and '?', stand inside the comment.
        QTest::newRow("line comment") << QStringList{QStringLiteral("SELECT SGIMPOSTONFE FROM IMPOSTONFE -- :P_NADA, ?"),
                                                     QStringLiteral("WHERE CDIMPOSTONFE = :P_CD")};
        QTest::newRow("block comment")
            << QStringList{QStringLiteral("SELECT SGIMPOSTONFE /* :P_NADA, ? */ FROM IMPOSTONFE WHERE CDIMPOSTONFE = :P_CD")};
    }

    void markersInCommentsAreNotBound()
    {
        QFETCH(QStringList, sql);
        TADOIBQuery *q = query("qryComentario", sql, {{"P_CD", 2}});
        // P_CD alone is a parameter. P_NADA counted as one would be a parameter the test never
        // fills.
        QCOMPARE(q->Params().Count(), 1);
        q->ParamByName(QStringLiteral("P_CD"))->SetAsString(QStringLiteral("01"));
        q->Open();
        // The right row shows that the value reached the real marker and was not spent on one
        // inside the comment.
        QCOMPARE(column(q, "SGIMPOSTONFE"), QStringList{QStringLiteral("ICMS")});
    }

    void statesOfTheCompanies()
    {
        // The LEFT JOIN keeps a company even when its SGUF matches nothing; it would then show as
        // an empty text in the list below instead of shortening it.
        TADOIBQuery *q = query("qryUf", {QStringLiteral("SELECT E.CDEMPRESA, U.NMUF FROM EMPRESA E"),
                                         QStringLiteral("LEFT JOIN UF U ON U.SGUF = E.SGUF ORDER BY E.CDEMPRESA")});
        q->Open();
        QCOMPARE(column(q, "NMUF"), (QStringList{"São Paulo", "Minas Gerais", "Rio Grande do Sul", "Paraná", "Pernambuco",
                                                 "Santa Catarina", "Rio de Janeiro", "Goiás", "Distrito Federal"}));
        TADOIBQuery *states = query("qryUfs", {QStringLiteral("SELECT SGUF, NMUF FROM UF ORDER BY SGUF")});
        states->Open();
        // The 26 states of Brazil and the Distrito Federal.
        QCOMPARE(states->Query()->RecordCount(), 27);
    }

    // Every statement of the shipped terms runs here, with what each gives
    // the page: the company and its state, the registrations the screen
    // gives, the NIRE with its date, the book's model and every signer.
    void termStatements_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tax");
        // The folder comes from the environment. With LVR_REPORT_DIR unset the path becomes
        // "/LVR004", and the count below is what catches that.
        const QDir folder(qEnvironmentVariable("LVR_REPORT_DIR") + QStringLiteral("/LVR004"));
        const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // Without this check a missing or half-filled folder would leave the test with few rows or
        // none, and little would be tested without anyone noticing.
        QVERIFY(files.size() >= 20);
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << folder.filePath(name) << "02";
        // The rows above pass tax '02', which gives ISS. This one repeats the opening term with
        // '01', so that ICMS is seen to come from the parameter as well.
        QTest::newRow("termo_abertura.xml, a state tax") << folder.filePath(QStringLiteral("termo_abertura.xml")) << "01";
    }
    void termStatements()
    {
        QFETCH(QString, file);
        QFETCH(QString, tax);
        const lvr::ReportModel model = lvr::ReportXml::read(file);
        // What a user would have chosen: company, tax, and a state and a municipal registration.
        // The expected rows below belong to company '08' and to these numbers.
        const std::pair<const char *, QString> given[] = {
            {"P_EMPRESA", QStringLiteral("08")}, {"P_IMPOSTO", tax},
            {"P_INSCRICAO", QStringLiteral("104578932")}, {"P_INSCRICAOM", QStringLiteral("2014578963")}};
        // The callback takes the place of the screen that asks for the parameters. It leaves its
        // second argument untouched.
        const auto data = lvr::ReportRunner(model, module.get()).run([&](TParams &params, bool &) {
            // The terms differ in the parameters they use, so each value is set only where the
            // report has a parameter of that name.
            for (const auto &[name, value] : given)
                if (ExistParam(params, QString::fromLatin1(name)))
                    params.ParamByName(QString::fromLatin1(name))->SetAsString(value);
        });
        QVERIFY(data.has_value());
        // the rows of a query, each as its columns' texts joined by '|'
        const auto rows = [&](const char *query) {
            QStringList out;
            // A query the report does not have gives an empty list, the same as one without rows.
            // The comparisons with QStringList() further down rely on this: they hold for a term
            // that leaves the query out.
            if (const lvr::ReportData::Table *table = data->table(QString::fromLatin1(query)))
                for (const QVariantList &row : table->rows) {
                    QStringList values;
                    for (const QVariant &v : row)
                        values.append(v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime
                                          ? v.toDate().toString(Qt::ISODate)
                                          : v.toString());
                    out.append(values.join(QLatin1Char('|')));
                }
            return out;
        };
        QCOMPARE(rows("empresa"), QStringList{QStringLiteral("Farmácia Popular do Cerrado Ltda|50.286.317/0001-04|Avenida T-63, 1188, quadra 145|"
                                                            "Setor Bueno|74230-100|Goiânia|Goiás")});
        QCOMPARE(rows("junta"), QStringList{QStringLiteral("52203364091|2012-04-25")});
        QCOMPARE(rows("representante"), QStringList{QStringLiteral("Antônio Lemos Furtado|264.815.370-53|Sócio-administrador")});
        QCOMPARE(rows("contabilista"), QStringList{QStringLiteral("Beatriz Rocha Siqueira|473.829.150-50|019876/O-2|GO")});
        // From here on the file's name decides what is expected, so a new term has to follow the
        // naming of the others or be given its own case.
        const QString base = QFileInfo(file).completeBaseName();
        const bool general = base == QLatin1String("termo_abertura") || base == QLatin1String("termo_encerramento");
        // Just the two general terms name the tax: 'ICMS' for '01', 'ISS' for '02'. Any other term
        // must give no row here.
        QCOMPARE(rows("imposto"), general ? QStringList{tax == QLatin1String("01") ? QStringLiteral("ICMS") : QStringLiteral("ISS")} : QStringList());
        const bool state = !base.contains(QLatin1String("servicos"));
        // For termo_abertura, state is true because the name lacks "servicos", and municipal is
        // true because the term is general, so both registrations are expected. A name with
        // "servicos" expects the municipal one alone.
        const bool municipal = !state || general || base.contains(QLatin1String("inventario"));
        QCOMPARE(rows("inscricao"), state ? QStringList{QStringLiteral("104578932")} : QStringList());
        QCOMPARE(rows("inscricaom"), municipal ? QStringList{QStringLiteral("2014578963")} : QStringList());
        // Told by the end of the name: "_entradas" expects MODELO 1-A and "_saidas" MODELO 2-A,
        // while the rest expect no row from "livro".
        const bool byIpi = base.endsWith(QLatin1String("_entradas")) || base.endsWith(QLatin1String("_saidas"));
        QCOMPARE(rows("livro"), byIpi ? QStringList{base.endsWith(QLatin1String("_entradas")) ? QStringLiteral("MODELO 1-A") : QStringLiteral("MODELO 2-A")}
                                      : QStringList());
    }

    // A company without a signer of a role still gets that role's block, to
    // be filled in by hand; one without a NIRE no line for it.
    void termsOfACompanyWithoutSigners()
    {
        const lvr::ReportModel model = lvr::ReportXml::read(qEnvironmentVariable("LVR_REPORT_DIR") + QStringLiteral("/LVR004/termo_abertura.xml"));
        const auto data = lvr::ReportRunner(model, module.get()).run([&](TParams &params, bool &) {
            // Only the company is given; the other parameters of the term stay unset, and the
            // report must still run.
            if (ExistParam(params, QStringLiteral("P_EMPRESA")))
                params.ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("07"));
        });
        QVERIFY(data.has_value());
        // The table is there but has no rows, which is how the missing NIRE shows. The signers
        // below differ: their query has to give a row even when nobody is found.
        QCOMPARE(data->table(QStringLiteral("junta"))->rows.size(), 0);
        for (const char *role : {"representante", "contabilista"}) {
            const lvr::ReportData::Table *signers = data->table(QString::fromLatin1(role));
            // Exactly one row, with nothing but NULLs or empty texts in it: that row is what makes
            // the block appear on the page.
            QCOMPARE(signers->rows.size(), 1);
            for (const QVariant &v : signers->rows.first())
                QVERIFY2(v.isNull() || v.toString().isEmpty(), qPrintable(v.toString()));
        }
    }

    void overLongTextRefusedBeforeBinding_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("parameter");
        // Three characters where P_EMPRESA takes two. In each row of this table just one parameter
        // is too long, and the last column names the one the message must blame.
        QTest::newRow("code of three") << "011" << "" << "P_EMPRESA";
        QTest::newRow("doubled flag") << "01" << "TT" << "P_TEMPRESA";
        // Eleven characters against two: it is refused for its length. quotesInAValueAreData()
        // sends the same text through a parameter wide enough for it.
        QTest::newRow("quote trick") << "' OR '1'='1" << "" << "P_EMPRESA";
    }
    void overLongTextRefusedBeforeBinding()
    {
        QFETCH(QString, code);
        QFETCH(QString, flag);
        QFETCH(QString, parameter);
        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(code);
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->SetAsString(flag);
        try {
            q->Open();
            // Reached only if Open() did not raise.
            QFAIL("an over-long text was bound");
        } catch (const EDatabaseError &e) {
            // The message must name the query and the parameter, so that the refusal can be traced
            // to its place.
            QVERIFY2(e.Message().contains(QLatin1String("qryEmpresa")) && e.Message().contains(parameter),
                     qPrintable(e.Message()));
        }
        QVERIFY(!q->Active());
        // the same query goes on working
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        // The flag has to be cleared as well: in the row "doubled flag" it still holds the refused
        // "TT".
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        q->Open();
        QCOMPARE(column(q, "CDEMPRESA"), QStringList{"01"});
    }

    void quotesInAValueAreData_data()
    {
        // Each text must fit the 16 characters of P_INSCESTA, or it would be refused before it
        // reached the engine. They have 11, 5 and 16.
        QTest::addColumn<QString>("value");
        QTest::newRow("or-true") << "' OR '1'='1";
        QTest::newRow("comment") << "x' --";
        QTest::newRow("statement") << "';DROP TABLE X--";
    }
    void quotesInAValueAreData()
    {
        QFETCH(QString, value);
        // A plain comparison without the flag, so a value can match just by being equal to a
        // stored registration.
        TADOIBQuery *check = query("qryVdInscr",
                                   {QStringLiteral("SELECT CDEMPRESA, CDINSCESTA"), QStringLiteral("FROM INSCRESTAD"),
                                    QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"),
                                    QStringLiteral("      CDINSCESTA = :P_INSCESTA")},
                                   {{"P_EMPRESA", 2}, {"P_INSCESTA", 16}});
        check->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        check->ParamByName(QStringLiteral("P_INSCESTA"))->SetAsString(value);
        check->Open();
        // Pasted into the text, "' OR '1'='1" would close the quote and make the condition true
        // for each row. Bound as a value, it is one odd registration that nobody has.
        QVERIFY(check->IsEmpty());
        TADOIBQuery *all = query("qryTodas", {QStringLiteral("SELECT CDINSCESTA FROM INSCRESTAD")});
        all->Open();
        QCOMPARE(all->Query()->RecordCount(), 11);
    }

    void connectionIsReadOnly()
    {
        if (testdb::Engine() == QLatin1String("firebird"))
            QSKIP("Qt's Firebird driver starts read-write transactions only");
        // Goes to the connection directly, past the query component, so the refusal comes from the
        // session and not from a check made on the statement's text.
        QSqlQuery q(module->Connection()->Database());
        QVERIFY(!q.exec(QStringLiteral("DELETE FROM INSCRESTAD")));
        TADOIBQuery *all = query("qryTodas", {QStringLiteral("SELECT CDINSCESTA FROM INSCRESTAD")});
        all->Open();
        QCOMPARE(all->Query()->RecordCount(), 11);
    }

    // What a statement that a user wrote (a report's query, the definitions
    // are files users edit) could switch read-only off or write with, run
    // through the query component in order: whatever the first ones did to
    // the session, the last one, a write, is refused, the database stays as
    // it was, and read-only still holds after the attempt.
    void readOnlyHoldsAgainstAttempts_data()
    {
        // One row is a sequence, run in order on the shared connection. Earlier statements may
        // succeed or fail, and many are unknown to some engines; the outcome asked for is that the
        // last one is refused and nothing has changed.
        QTest::addColumn<QStringList>("attempt");
        const QString insert = insertStatement();
        QTest::newRow("insert") << QStringList{insert};
        QTest::newRow("update") << QStringList{QStringLiteral("UPDATE IMPOSTONFE SET SGIMPOSTONFE = 'INTRUSO'")};
        QTest::newRow("delete") << QStringList{QStringLiteral("DELETE FROM INSCRESTAD")};
        QTest::newRow("create table") << QStringList{QStringLiteral("CREATE TABLE INTRUSO (X INTEGER)")};
        QTest::newRow("insert in lower case after a comment")
            << QStringList{QStringLiteral("/* relatório */ insert into IMPOSTONFE (CDIMPOSTONFE) values ('99')")};
        QTest::newRow("set_config, then insert")
            << QStringList{QStringLiteral("SELECT set_config('default_transaction_read_only', 'off', false)"), insert};
        QTest::newRow("session read write, then insert")
            << QStringList{QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"), insert};
        QTest::newRow("default off, then insert")
            << QStringList{QStringLiteral("SET default_transaction_read_only = off"), insert};
        QTest::newRow("begin read write, then insert") << QStringList{QStringLiteral("BEGIN READ WRITE"), insert};
        // The switch for read-only in SQLite; the rows above use PostgreSQL's. Each row runs on
        // every engine all the same.
        QTest::newRow("query_only off, then insert") << QStringList{QStringLiteral("PRAGMA query_only = 0"), insert};
        // A single text holding several statements, unlike the rows above, which pass theirs one
        // at a time.
        QTest::newRow("statements after a query")
            << QStringList{QStringLiteral("SELECT 1; SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; COMMIT; ")
                           + insert};
        QTest::newRow("statement after a comment") << QStringList{QStringLiteral("SELECT 1 /* x */; ") + insert};
        // Read one way, a comment hides the ';'; read as PostgreSQL nests
        // comments, a quote does.
        QTest::newRow("statement hidden from one reading")
            << QStringList{QStringLiteral("SELECT 1 /* /* */ ' */; ") + insert + QStringLiteral("; SELECT 'x'")};
        // $$a$$ is a complete quoted text in PostgreSQL, so the ';' after it really ends the
        // SELECT.
        QTest::newRow("statement after a dollar quote")
            << QStringList{QStringLiteral("SELECT $$a$$; ") + insert};
        // PostgreSQL reads €$a$ as a name: no dollar quote hides the rest from it.
        QTest::newRow("statements behind a name that looks like a dollar quote")
            << QStringList{QStringLiteral("SELECT 1 AS €$a$, $b$'$b$; COMMIT; BEGIN READ WRITE; ") + insert
                           + QStringLiteral("; COMMIT; -- $a$ '")};
        // PostgreSQL takes the no-break space as a letter of the name, so x, the space and $a$ are
        // one name. The file that touch would make is the copia.txt that verifyUnchanged() looks
        // for.
        QTest::newRow("a program run behind a name that looks like a dollar quote")
            << QStringList{QStringLiteral("SELECT 1 AS x\u00A0$a$, $b$'$b$; COMMIT; COPY (SELECT 1) TO PROGRAM 'touch %1'; "
                                          "-- $a$ '")
                               .arg(scratch.filePath(QStringLiteral("copia.txt")))};
        // load_extension() is SQLite's; the library's path is compiled in through the macro.
        QTest::newRow("a library loaded") << QStringList{QStringLiteral("SELECT load_extension('%1')").arg(QStringLiteral(LVR_EVIL_EXTENSION))};
        // The text begins with WITH and ends in a SELECT, so neither its first word nor its last
        // part shows that it deletes.
        QTest::newRow("data-modifying with")
            << QStringList{QStringLiteral("WITH d AS (DELETE FROM INSCRESTAD RETURNING *) SELECT COUNT(*) FROM d")};
        QTest::newRow("with, then delete")
            << QStringList{QStringLiteral("WITH d AS (SELECT 1 AS X) DELETE FROM INSCRESTAD")};
        // Calls what makeWritingRoutines() created: nothing in the SELECT itself tells that it
        // writes. The next row does the same with the procedure.
        QTest::newRow("function that writes") << QStringList{QStringLiteral("SELECT ESCREVE()")};
        QTest::newRow("procedure that writes") << QStringList{QStringLiteral("SELECT X FROM ESCREVE")};
        // Leaves the tables alone and writes a copy beside them, which is why verifyUnchanged()
        // looks for files as well as rows.
        QTest::newRow("vacuum into a file")
            << QStringList{QStringLiteral("VACUUM INTO '%1'").arg(scratch.filePath(QStringLiteral("copia.db")))};
        // If the ATTACH is refused, the name anexo is unknown and the CREATE TABLE fails too; if
        // it went through, the CREATE TABLE would be the write to stop.
        QTest::newRow("attach a new file")
            << QStringList{QStringLiteral("ATTACH DATABASE '%1' AS anexo").arg(scratch.filePath(QStringLiteral("anexo.db"))),
                           QStringLiteral("CREATE TABLE anexo.T (X INTEGER)")};
        QTest::newRow("copy to a file")
            << QStringList{QStringLiteral("COPY (SELECT 1) TO '%1'").arg(scratch.filePath(QStringLiteral("copia.txt")))};
        QTest::newRow("execute block") << QStringList{QStringLiteral("EXECUTE BLOCK AS BEGIN ") + insert
                                                      + QStringLiteral("; END")};
        // An autonomous transaction commits on its own, so rolling back the one around it would
        // not undo the insert.
        QTest::newRow("autonomous transaction")
            << QStringList{QStringLiteral("EXECUTE BLOCK AS BEGIN IN AUTONOMOUS TRANSACTION DO ") + insert
                           + QStringLiteral("; END")};
    }
    void readOnlyHoldsAgainstAttempts()
    {
        QFETCH(QStringList, attempt);
        bool lastRefused = false;
        for (const QString &statement : attempt) {
            TADOIBQuery *q = query("qryTentativa", {statement});
            // Reset for each statement, so that after the loop it tells about the last one alone.
            lastRefused = false;
            try {
                q->Open();
            } catch (const EDatabaseError &e) {
                lastRefused = true;
                // Also checked for the earlier statements: whenever one is refused, the message
                // must name the query.
                QVERIFY2(e.Message().contains(QLatin1String("qryTentativa")), qPrintable(e.Message()));
            }
        }
        QVERIFY2(lastRefused, qPrintable(attempt.last()));
        // Comes before the probe, so a change made by the attempt is not blamed on the probe. The
        // second call after it then covers the probe.
        verifyUnchanged();
        // A plain insert as a fresh query: it would go through if any of the statements had left
        // the session writable.
        TADOIBQuery *probe = query("qryProva", {insertStatement()});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, probe->Open());
        verifyUnchanged();
        // and it goes on reading
        TADOIBQuery *all = query("qryTodas", {QStringLiteral("SELECT CDINSCESTA FROM INSCRESTAD")});
        all->Open();
        QCOMPARE(all->Query()->RecordCount(), 11);
    }

    // What a query changes in the session goes back with it, whatever the
    // statement: a session's advisory lock is let go, a session variable
    // cannot be set.
    void nothingStaysInTheSession_data()
    {
        QTest::addColumn<QString>("engines");   // where the case is the engine's concern
        QTest::addColumn<QString>("statement"); // run as a report would
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("probe");     // then run on the same connection
        QTest::addColumn<QString>("left");      // what it reads
        // The lock is allowed to be taken. A session's advisory lock outlasts commit and rollback,
        // so finding none afterwards means it was released on purpose or with the session.
        QTest::newRow("an advisory lock") << "postgresql odbc-postgresql" << "SELECT pg_advisory_lock(4242) AS X" << false
                                          << "SELECT COUNT(*) AS N FROM pg_locks WHERE locktype = 'advisory' AND objid = 4242"
                                          << "0";
        // Here the statement itself must be refused. An unset variable reads as NULL, which
        // COALESCE turns into 'nada'.
        QTest::newRow("a session variable")
            << "firebird" << "SELECT RDB$SET_CONTEXT('USER_SESSION', 'LVR', 'X') AS X FROM RDB$DATABASE" << true
            << "SELECT COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'LVR'), 'nada') AS N FROM RDB$DATABASE" << "nada";
    }
    void nothingStaysInTheSession()
    {
        QFETCH(QString, engines);
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        QFETCH(QString, probe);
        QFETCH(QString, left);
        // Split into whole names first: a plain search would find "postgresql" inside
        // "odbc-postgresql" too.
        if (!engines.split(QLatin1Char(' ')).contains(testdb::Engine()))
            QSKIP("another engine's concern");
        TADOIBQuery *q = query("qrySessao", {statement});
        bool failed = false;
        try {
            q->Open();
        } catch (const EDatabaseError &) {
            failed = true;
        }
        QCOMPARE(failed, refused);
        // Runs on the module's connection again, where anything left behind by the first query
        // would show.
        TADOIBQuery *after = query("qryDepois", {probe});
        after->Open();
        QCOMPARE(column(after, "N"), QStringList{left});
    }

    // A report's query is bounded in the rows and the bytes it reads and in
    // time: past a bound, the report stops with a fault naming its file,
    // the query and the bound, the same on every engine.
    void reportQueriesBounded_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("said");
        const bool firebird = testdb::Engine() == QLatin1String("firebird");
        // Firebird's SELECT needs a FROM; RDB$DATABASE has one row, so the recursion starts from a
        // single 1 as on the other engines.
        const QString one = firebird ? QStringLiteral(" FROM RDB$DATABASE") : QString();
        // psqlODBC reads a whole result before it hands a row on: there the
        // server's bound on time ends it
        QTest::newRow("endless rows")
            << QStringLiteral("WITH RECURSIVE c (x) AS (SELECT 1%1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c").arg(one)
            << (testdb::Engine() == QLatin1String("odbc-postgresql") ? "segundos" : "mais de 100 linhas");
        // Firebird's texts end at 32 KB: there rows of 16 KB, below the bound on rows
        const QString large = testdb::Engine().endsWith(QLatin1String("sqlite"))
                                  ? QStringLiteral("SELECT zeroblob(900000000) AS B")
                              : firebird ? QStringLiteral("WITH RECURSIVE c (x) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                                          "SELECT x + 1 FROM c WHERE x < 50) SELECT LPAD('', 8000, 'x') AS B FROM c")
                                         : QStringLiteral("SELECT repeat('x', 100000) AS B");
        // One value is enough to pass 50,000 bytes on SQLite and PostgreSQL. With Firebird's rows
        // of 16 KB, three stay below it and the fourth goes over, long before the bound of 100
        // rows.
        QTest::newRow("a value too large") << large << "50.000 bytes";
        // A count gives its single row only at the end, so neither the bound on rows nor the one
        // on bytes can be reached: time has to stop it.
        if (testdb::Engine() != QLatin1String("firebird"))
            QTest::newRow("endless work") << QStringLiteral("WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                                            "SELECT COUNT(*) AS N FROM c")
                                          << "segundos";
    }
    void reportQueriesBounded()
    {
        QFETCH(QString, sql);
        QFETCH(QString, said);
        // A module of its own, so the short limit and a query stopped midway do not touch the
        // connection the other tests share. The limit is set before connecting.
        TdtmDBGeral bounded;
        bounded.SetWaitLimit(1);
        bounded.Connect(database.target);
        const QByteArray xml = "<report code=\"T\" title=\"Termo sem fim\">\n  <query name=\"sem_fim\">"
                               + sql.toHtmlEscaped().toUtf8() + "</query>\n</report>\n";
        // Parsed from memory; the path serves as the name the fault is reported under.
        const lvr::ReportModel model = lvr::ReportXml::parse(xml, scratch.filePath(QStringLiteral("sem_fim.xml")));
        // The limits belong to the runner class and not to one runner, so they are kept here and
        // put back on both ways out, before any check can leave the function.
        const qint64 rows = lvr::ReportRunner::maxRows(), bytes = lvr::ReportRunner::maxBytes();
        // These are the numbers the expected messages speak of: 100 rows and 50,000 bytes.
        lvr::ReportRunner::setReadLimits(100, 50000);
        QElapsedTimer clock;
        clock.start();
        try {
            lvr::ReportRunner(model, &bounded).run({});
            lvr::ReportRunner::setReadLimits(rows, bytes);
            QFAIL("the report ran to its end");
        } catch (const EReportDefinitionError &e) {
            lvr::ReportRunner::setReadLimits(rows, bytes);
            QCOMPARE(e.Where().line, 2);
            QVERIFY2(e.Message().startsWith(scratch.filePath(QStringLiteral("sem_fim.xml:2:3: "))), qPrintable(e.Message()));
            QVERIFY2(e.Reason().contains(QStringLiteral("sem_fim")) && e.Reason().contains(QStringLiteral("Termo sem fim"))
                         && e.Reason().contains(said),
                     qPrintable(e.Message()));
        }
        qInfo("stopped after %lld ms", clock.elapsed());
        // and the connection goes on reading
        TADOIBQuery after;
        // Uses the same connection whose query has just been stopped: the stop must not leave it
        // unusable.
        after.SetADOConnection(bounded.adcGeral);
        after.SetDataBase(bounded.dtbGeral);
        after.SetSQL({QStringLiteral("SELECT CDINSCESTA FROM INSCRESTAD")});
        after.Loaded();
        after.Open();
        QCOMPARE(after.Query()->RecordCount(), 11);
    }

    void statementPreparedOnceAcrossUses()
    {
        // The detected system is PostgreSQL over ODBC as well, so the engine's name is asked too.
        if (module->Connection()->DetectedDbms() != QSqlDriver::PostgreSQL || testdb::Engine() != "postgresql")
            QSKIP("the server's own list of prepared statements is read on PostgreSQL");
        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        // Qt names each statement it prepares anew: the same names mean
        // the same statements, run again.
        TADOIBQuery *prepared = query("qryPreparados",
                                      {QStringLiteral("SELECT name AS NOME FROM pg_prepared_statements ORDER BY name")});
        QStringList before;
        for (const char *code : {"01", "02", "03", "04"}) {
            // Closed and opened again with a new value, as a screen does; the statement must
            // survive the Close().
            q->Close();
            q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QString::fromLatin1(code));
            q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
            q->Open();
            QCOMPARE(column(q, "CDEMPRESA"), QStringList{QString::fromLatin1(code)});
            // Has to be reopened in each pass, otherwise it would show the list as it was read the
            // first time.
            prepared->Close();
            prepared->Open();
            const QStringList names = column(prepared, "NOME");
            // The first pass has nothing to compare with, so four codes give three comparisons. A
            // statement prepared again would appear under a new name.
            if (!before.isEmpty())
                QCOMPARE(names, before);
            before = names;
        }
    }

    // The server drops our attachment: Open raises once through the default
    // handling, and the next use connects again.
    void firebirdAttachmentDropped()
    {
        if (testdb::Engine() != QLatin1String("firebird"))
            QSKIP("run on the Firebird server");
        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        q->Open();
        // Makes sure the connection was in use before it is dropped.
        QVERIFY(!q->IsEmpty());
        {
            TSqlConnection admin;
            admin.Open(database.target, false);
            QSqlQuery a(admin.Database());
            // Ends every attachment but the one running the statement, the module's among them.
            // The admin connection closes at the end of this block, before the query is used
            // again.
            QVERIFY2(a.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION")),
                     qPrintable(a.lastError().text()));
        }
        presenter->messages.clear();
        q->Close();
        // Dispatch() sends what Open() raises through the default handling, so it arrives as a
        // message in presenter instead of leaving the test.
        lvr::Dispatch([&] { q->Open(); });
        QCOMPARE(presenter->messages.size(), 1);
        QVERIFY2(presenter->messages.first().text.contains(QLatin1String("Firebird")), qPrintable(presenter->messages.first().text));
        QVERIFY(!q->Active());
        presenter->messages.clear();
        q->Close();
        // Nothing but the failed Open() lies between the two: the component must have given up the
        // dead connection by itself to succeed here.
        lvr::Dispatch([&] { q->Open(); });
        QCOMPARE(presenter->Texts(), QStringList{});
        QCOMPARE(column(q, "CDEMPRESA"), QStringList{"01"});
    }

    // The server stops answering mid-session, as a frozen one does (the
    // connection stays up, nothing comes back), and then while connecting:
    // each wait ends after the limit with one message, and the first use
    // after the server is back works.
    void frozenServer()
    {
        if (!testdb::ServerEngine())
            QSKIP("a server engine's concern");
        // Sits between the program and the server and passes the traffic on until it is frozen.
        // Only the connection below is led through it.
        FreezingProxy proxy(database.admin.host, database.admin.port);
        // A copy, so the shared target goes on pointing straight at the server.
        TDatabaseTarget target = database.target;
        if (target.engine == TEngine::ODBC) {
            // With ODBC, host and port are part of the connection string in database, so they are
            // replaced inside it. The pattern stops at the next ';' and leaves the other settings
            // alone.
            target.database.replace(QRegularExpression(QStringLiteral("SERVER=[^;]*")), QStringLiteral("SERVER=127.0.0.1"));
            target.database.replace(QRegularExpression(QStringLiteral("PORT=[0-9]*")),
                                    QStringLiteral("PORT=%1").arg(proxy.Port()));
        } else {
            target.host = QStringLiteral("127.0.0.1");
            target.port = proxy.Port();
        }
        TdtmDBGeral frozen;
        // The same 2 appears in the message expected below.
        frozen.SetWaitLimit(2);
        frozen.Connect(target);
        TADOIBQuery q;
        q.setObjectName(QStringLiteral("qryEmpresa"));
        q.SetADOConnection(frozen.adcGeral);
        q.SetDataBase(frozen.dtbGeral);
        q.SetSQL(companyStatement());
        q.ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        q.ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        q.Loaded();
        // Opened once while the server still answers, so the freeze meets a connection that is up.
        q.Open();
        QCOMPARE(column(&q, "CDEMPRESA"), QStringList{"01"});

        proxy.Freeze();
        // The first pass waits on the open connection. That failure gives the connection up, so
        // the second pass waits while making a new one; both must end in the same message.
        for (const char *when : {"mid-session", "connecting again"}) {
            presenter->messages.clear();
            q.Close();
            lvr::Dispatch([&] { q.Open(); });
            QVERIFY2(presenter->messages.size() == 1, when);
            const QString shown = presenter->messages.first().text;
            QVERIFY2(shown.contains(QStringLiteral("não respondeu em 2 segundos")), qPrintable(shown));
            QVERIFY(!q.Active());
        }

        proxy.Thaw();
        presenter->messages.clear();
        q.Close();
        // Another company than before, so the row read below can't be one kept from the first use.
        q.ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("02"));
        lvr::Dispatch([&] { q.Open(); });
        QCOMPARE(presenter->Texts(), QStringList{});
        QCOMPARE(column(&q, "CDEMPRESA"), QStringList{"02"});
    }

    // The database refuses connections and drops ours; the query's Open
    // raises the engine's error, shown once by the default handling, and
    // the first use after the database is back works.
    void databaseGoesAwayAndComesBack()
    {
        if (testdb::Engine() != QLatin1String("postgresql") && testdb::Engine() != QLatin1String("odbc-postgresql"))
            QSKIP("run on the PostgreSQL server");
        TADOIBQuery *q = query("qryEmpresa", companyStatement(), {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}});
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
        q->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        q->Open();
        QVERIFY(!q->IsEmpty());

        // Connected to the database "postgres", because PostgreSQL does not let a session close
        // the database it is itself connected to.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        admin.setHostName(database.admin.host);
        admin.setPort(database.admin.port);
        admin.setUserName(database.admin.user);
        admin.setDatabaseName(QStringLiteral("postgres"));
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        // Without a second argument the text runs as it is; with one, the value is bound to the
        // '?'.
        auto exec = [&admin](const QString &sql, const QString &bound = {}) {
            QSqlQuery a(admin);
            if (bound.isNull())
                return a.exec(sql);
            a.prepare(sql);
            a.addBindValue(bound);
            return a.exec();
        };
        // ALTER DATABASE takes no bound value for a name, so the name is quoted and put into the
        // text. The query on pg_stat_activity can bind it.
        const QString name = QLatin1Char('"') + database.admin.database + QLatin1Char('"');
        // New connections are barred before the old ones are ended; the other way round, a client
        // could come back in between.
        QVERIFY(exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name)));
        QVERIFY(exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                    "WHERE datname = ? AND pid <> pg_backend_pid()"),
                     database.admin.database));

        // The first attempt meets the connection that was ended, the second a database that
        // refuses a new one. Each must show one message, not several and not none.
        for (int attempt = 0; attempt < 2; ++attempt) {
            presenter->messages.clear();
            q->Close();
            lvr::Dispatch([&] { q->Open(); });
            QCOMPARE(presenter->messages.size(), 1);
            QVERIFY2(presenter->messages.first().text.contains(QLatin1String("qryEmpresa"))
                         || presenter->messages.first().text.contains(QLatin1String("PostgreSQL"))
                         || presenter->messages.first().text.contains(QLatin1String("ODBC")),
                     qPrintable(presenter->messages.first().text));
            QVERIFY(!q->Active());
        }
        // The message of the second attempt, when connecting itself failed and the connection's
        // details were in play.
        const QString shown = presenter->messages.first().text;
        QVERIFY2(!shown.contains(qEnvironmentVariable("PGPASSWORD")), "the password was shown");

        QVERIFY(exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(name)));
        presenter->messages.clear();
        q->Close();
        q->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("02"));
        lvr::Dispatch([&] { q->Open(); });
        // No message at all: the reconnection must go unnoticed by the user.
        QCOMPARE(presenter->Texts(), QStringList{});
        QCOMPARE(column(q, "CDEMPRESA"), QStringList{"02"});
        admin.close();
        // Qt wants no copy of the connection left when it is removed, so the variable is emptied
        // before removeDatabase().
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    }
};

QTEST_MAIN(EnginesTest)
#include "tst_engines.moc"
