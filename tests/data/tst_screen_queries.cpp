// The screen's six queries and four data sources, as its definition holds
// them, run on the demo data of each engine: the all-rows marker in both
// forms, checks and lists in turn, the existence filter and the Oracle
// statement, sorting, and values that are only data.

#include "EngineSupport.h"
#include "TestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/data/Query.h>

// Loads the form's package once against a connected module, then drives the form's own query
// objects for the rest of the run. Q finds a query by property name, use closes it, sets its
// parameters and opens it again, and column reads one field from each row for comparison. The
// form, its queries and the module's connection are shared between tests, so a query keeps the
// state of its last use and order matters: the check for closed queries is declared first, and
// init resets the engine setting. The data functions supply the codes and the rows expected from
// the demo data.
class ScreenQueriesTest : public QObject
{
    Q_OBJECT
    testdb::Database database;
    // Declared here but released after host in cleanupTestCase, because the form's queries point
    // at this module's connection objects.
    std::unique_ptr<TdtmDBGeral> module;
    std::unique_ptr<HostFixture> host;
    // Borrowed, not owned: it is read from the package's instance variable in initTestCase and
    // must not be used once host is reset.
    TfrmDadosGerRel *form = nullptr;

    TADOIBQuery *Q(const char *name) const
    {
        // A missing property and one of another type both convert to a null pointer. Aborting here
        // names the query, where a caller would otherwise dereference null.
        auto *q = form->property(name).value<TADOIBQuery *>();
        if (!q)
            qFatal("no query %s", name);
        return q;
    }

    // Every use: close, set every parameter (a text or cleared), open.
    static void use(TADOIBQuery *q, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        q->Close();
        // A null value clears the parameter, while a text such as "T" or a code is set as a
        // string. A parameter left out of the list is not touched here, so callers name both the
        // code and the flag to leave nothing over from the previous use.
        for (const auto &[name, value] : values)
            if (value.isNull())
                q->ParamByName(QString::fromLatin1(name))->Clear();
            else
                q->ParamByName(QString::fromLatin1(name))->SetAsString(value.toString());
        q->Open();
    }

    // Returns the values in the order the query delivers them, without sorting, so comparing with
    // a list checks the ORDER as well as the rows. The one field object is read anew at each row,
    // and the walk leaves the query past its last row.
    static QStringList column(TADOIBQuery *q, const char *field)
    {
        QStringList values;
        TField *f = q->FieldByName(QString::fromLatin1(field));
        for (q->Query()->First(); !q->Query()->Eof(); q->Query()->Next())
            values.append(f->AsString());
        return values;
    }

    // A default QVariant is null, which makes use() take the Clear branch.
    const QVariant null;

private slots:
    void initTestCase()
    {
        // The database must exist before the module connects, and the module is connected before
        // the package creates the form, whose queries are then expected to be bound to it.
        QVERIFY2(database.Make(), qPrintable(database.error));
        module = std::make_unique<TdtmDBGeral>();
        try {
            module->Connect(database.target);
        } catch (const Exception &e) {
            QFAIL(qPrintable(e.Message()));
        }
        host = std::make_unique<HostFixture>();
        host->loader.Open(QStringLiteral("Pkg_Lvr00400"));
        // The symbol is the package's pointer variable, so Resolve gives the address of a pointer.
        // Both levels are checked before use: the symbol must be found and the form must have been
        // created.
        auto **instance = static_cast<TfrmDadosGerRel **>(
            host->loader.Resolve(QStringLiteral("Pkg_Lvr00400"), "frmTermoAbertEncerramento"));
        QVERIFY(instance && *instance);
        form = *instance;
        // Problems reported as messages to the presenter do not throw, so any message recorded
        // while the form loads fails the setup and is printed.
        QVERIFY2(host->presenter->messages.isEmpty(), qPrintable(host->presenter->Texts().join('\n')));
    }
    void cleanupTestCase()
    {
        host.reset();
        module.reset();
    }
    // Runs before each test and each data row. A failed comparison returns at once, so without
    // this a failure in existenceFilterAndOracle could leave the Oracle statement selected for the
    // tests after it.
    void init() { module->Connection()->SetDbms(QSqlDriver::UnknownDbms); }

    // Has to stay the first test: Qt Test runs the slots in declaration order, and use() leaves
    // its query open, so the Active check would fail after any other test.
    void closedAtCreationAndBoundToTheModule()
    {
        for (const char *name : {"qryImposto", "qryEmpresa", "qryInscrEstad", "qryInscrMunicip", "qryVdInscr", "qryVdInscrM"}) {
            TADOIBQuery *q = Q(name);
            QVERIFY2(!q->Active(), name);
            QCOMPARE(q->ADOConnection(), module->adcGeral);
            QCOMPARE(q->DataBase(), module->dtbGeral);
            QCOMPARE(q->Transaction(), module->ibtGeral);
            QCOMPARE(q->ActiveConnection(), module->Connection());
        }
        const std::pair<const char *, const char *> sources[] = {{"dtsImposto", "qryImposto"},
                                                                 {"dtsEmpresa", "qryEmpresa"},
                                                                 {"dtsInscricao", "qryInscrEstad"},
                                                                 {"dtsInscMunicip", "qryInscrMunicip"}};
        for (const auto &[source, query] : sources)
            QCOMPARE(form->property(source).value<TDataSource *>()->DataSet(), Q(query)->Query());
        QCOMPARE(Q("qryInscrEstad")->Params().Count(), 2); // P_INSCESTA at two places is one parameter
        QCOMPARE(Q("qryVdInscrM")->Query()->FieldCount(), 0);
    }

    void checkAfterListAndListAfterCheck_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("codeParam");
        QTest::addColumn<QString>("flagParam");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("all");
        // Code 07 is absent because the existence filter drops it; in the company list below, 09
        // is absent because no such company is found.
        QTest::newRow("tax") << "qryImposto" << "P_IMPOSTONFE" << "P_TIMPOSTONFE" << "CDIMPOSTONFE" << "03"
                             << QStringList{"01", "02", "03", "04", "05", "06", "08"};
        QTest::newRow("company") << "qryEmpresa" << "P_EMPRESA" << "P_TEMPRESA" << "CDEMPRESA" << "10"
                                 << QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "10"};
    }
    // Two rounds cover both transitions. For the tax query, "T" with a cleared code gives seven
    // rows, then code 03 with a cleared flag gives one; the second round asks for the list again
    // right after that check, so a leftover 03 or "T" would show.
    void checkAfterListAndListAfterCheck()
    {
        QFETCH(QString, query);
        QFETCH(QString, codeParam);
        QFETCH(QString, flagParam);
        QFETCH(QString, codeField);
        QFETCH(QString, code);
        QFETCH(QStringList, all);
        TADOIBQuery *q = Q(query.toLatin1().constData());
        // These byte arrays must outlive the calls below, since use() and column() receive bare
        // pointers into them.
        const QByteArray c = codeParam.toLatin1(), f = flagParam.toLatin1(), field = codeField.toLatin1();
        for (int round = 0; round < 2; ++round) {
            use(q, {{c.constData(), null}, {f.constData(), QStringLiteral("T")}});
            QCOMPARE(column(q, field.constData()), all);
            use(q, {{c.constData(), code}, {f.constData(), null}});
            QCOMPARE(column(q, field.constData()), QStringList{code});
        }
        // a cleared code with a cleared flag matches no row
        use(q, {{c.constData(), null}, {f.constData(), null}});
        QVERIFY(q->IsEmpty());
    }

    // The last two rows keep a blank and a null apart: a stored space must come back as " "
    // untrimmed, and a null reads as the empty text.
    void taxCheckReadsItsRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("indicator");
        QTest::newRow("state") << "01" << "ICMS" << "E";
        QTest::newRow("municipal") << "02" << "ISS" << "M";
        QTest::newRow("another letter") << "03" << "IPI" << "F";
        QTest::newRow("blank") << "04" << "PIS" << " ";
        QTest::newRow("null") << "05" << "COFINS" << "";
    }
    void taxCheckReadsItsRow()
    {
        QFETCH(QString, code);
        QFETCH(QString, abbreviation);
        QFETCH(QString, indicator);
        TADOIBQuery *q = Q("qryImposto");
        use(q, {{"P_IMPOSTONFE", code}, {"P_TIMPOSTONFE", null}});
        QVERIFY(!q->IsEmpty());
        // Reads through the form's own field object, not FieldByName, so this also shows that the
        // field follows the row the query has just opened on.
        QCOMPARE(form->property("qryImpostoSGIMPOSTONFE").value<TADOIBStringField *>()->AsString(), abbreviation);
        QCOMPARE(form->property("qryImpostoIDORGARRECADNFE").value<TADOIBStringField *>()->AsString(), indicator);
    }

    // 07 is in IMPOSTONFE and no row of IMPOSTO refers to it.
    void existenceFilterAndOracle()
    {
        TADOIBQuery *q = Q("qryImposto");
        use(q, {{"P_IMPOSTONFE", QStringLiteral("07")}, {"P_TIMPOSTONFE", null}});
        QVERIFY(q->IsEmpty());
        // Changes which statement the query picks, not the database: the same demo data is then
        // read without the EXISTS filter, so 07 appears and the full list grows from seven codes
        // to eight.
        module->Connection()->SetDbms(QSqlDriver::Oracle);
        QVERIFY(!q->EffectiveStatement().contains(QLatin1String("EXISTS")));
        use(q, {{"P_IMPOSTONFE", QStringLiteral("07")}, {"P_TIMPOSTONFE", null}});
        QCOMPARE(column(q, "CDIMPOSTONFE"), QStringList{"07"});
        QCOMPARE(form->property("qryImpostoSGIMPOSTONFE").value<TADOIBStringField *>()->AsString(), QStringLiteral("ICMS-DIFAL"));
        use(q, {{"P_IMPOSTONFE", null}, {"P_TIMPOSTONFE", QStringLiteral("T")}});
        QCOMPARE(column(q, "CDIMPOSTONFE"), (QStringList{"01", "02", "03", "04", "05", "06", "07", "08"}));
        module->Connection()->SetDbms(QSqlDriver::UnknownDbms);
        use(q, {{"P_IMPOSTONFE", null}, {"P_TIMPOSTONFE", QStringLiteral("T")}});
        QVERIFY(!column(q, "CDIMPOSTONFE").contains(QStringLiteral("07")));
    }

    void registrationListsHoldTheCompanysRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QStringList>("expected");
        // The order is that of texts: "062." comes before "0627" because a full stop sorts before
        // a digit, and in the municipal row 345812 comes last although it is the smallest number.
        QTest::newRow("state, several, as texts sort") << "qryInscrEstad" << "P_INSCESTA" << "CDINSCESTA" << "02"
                                                       << QStringList{"062.307.904/0081", "0627731560172", "3134582910045"};
        QTest::newRow("state, one") << "qryInscrEstad" << "P_INSCESTA" << "CDINSCESTA" << "03" << QStringList{"0960412385"};
        QTest::newRow("state, none") << "qryInscrEstad" << "P_INSCESTA" << "CDINSCESTA" << "07" << QStringList{};
        QTest::newRow("state, empty company field") << "qryInscrEstad" << "P_INSCESTA" << "CDINSCESTA" << "  " << QStringList{};
        QTest::newRow("municipal, several, as texts sort") << "qryInscrMunicip" << "P_INSCMUNI" << "CDINSCMUNI" << "08"
                                                           << QStringList{"2014578963", "2014579021", "345812"};
        QTest::newRow("municipal, none") << "qryInscrMunicip" << "P_INSCMUNI" << "CDINSCMUNI" << "03" << QStringList{};
    }
    void registrationListsHoldTheCompanysRows()
    {
        QFETCH(QString, query);
        QFETCH(QString, param);
        QFETCH(QString, field);
        QFETCH(QString, company);
        QFETCH(QStringList, expected);
        TADOIBQuery *q = Q(query.toLatin1().constData());
        const QByteArray p = param.toLatin1(), f = field.toLatin1();
        // Here one parameter serves both purposes: "T" in the place of a registration number asks
        // for all of the company's rows, with no separate flag as in the tax and company queries.
        use(q, {{"P_EMPRESA", company}, {p.constData(), QStringLiteral("T")}});
        QCOMPARE(column(q, f.constData()), expected);
        // Walks the open query a second time to check the owner of each row; with an empty
        // expected list the loop has nothing to check.
        for (const QString &holder : column(q, "CDEMPRESA"))
            QCOMPARE(holder, company);
    }

    void registrationChecks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<bool>("found");
        QTest::newRow("state, its own") << "qryVdInscr" << "P_INSCESTA" << "01" << QVariant("114287653110") << true;
        QTest::newRow("state, another company's") << "qryVdInscr" << "P_INSCESTA" << "01" << QVariant("0960412385") << false;
        // Unlike in the list queries, "T" is no marker here: it is compared as a number and
        // matches nothing. The numbers of other companies do exist, 0960412385 under 03 and 345812
        // under 08, so those rows prove that the company is part of the condition.
        QTest::newRow("state, the flag is no number") << "qryVdInscr" << "P_INSCESTA" << "01" << QVariant("T") << false;
        QTest::newRow("state, quote trick") << "qryVdInscr" << "P_INSCESTA" << "01" << QVariant("' OR '1'='1") << false;
        QTest::newRow("state, cleared") << "qryVdInscr" << "P_INSCESTA" << "01" << QVariant() << false;
        QTest::newRow("municipal, its own") << "qryVdInscrM" << "P_INSCMUNI" << "05" << QVariant("1.245.367-0") << true;
        QTest::newRow("municipal, another company's") << "qryVdInscrM" << "P_INSCMUNI" << "04" << QVariant("345812") << false;
        QTest::newRow("municipal, quote trick") << "qryVdInscrM" << "P_INSCMUNI" << "08" << QVariant("' OR '1'='1") << false;
    }
    void registrationChecks()
    {
        QFETCH(QString, query);
        QFETCH(QString, param);
        QFETCH(QString, company);
        QFETCH(QVariant, number);
        QFETCH(bool, found);
        TADOIBQuery *q = Q(query.toLatin1().constData());
        const QByteArray p = param.toLatin1();
        use(q, {{"P_EMPRESA", company}, {p.constData(), number}});
        QCOMPARE(!q->IsEmpty(), found);
    }

    void companyCheckReadsTheName()
    {
        TADOIBQuery *q = Q("qryEmpresa");
        use(q, {{"P_EMPRESA", QStringLiteral("06")}, {"P_TEMPRESA", null}});
        QCOMPARE(form->property("qryEmpresaNMEMPRESA").value<TADOIBStringField *>()->AsString(),
                 QStringLiteral("Têxtil Serra Azul Ltda"));
        // An unknown code must leave the query empty, even though the use before it found a row.
        use(q, {{"P_EMPRESA", QStringLiteral("09")}, {"P_TEMPRESA", null}});
        QVERIFY(q->IsEmpty());
    }
};

QTEST_MAIN(ScreenQueriesTest)
#include "tst_screen_queries.moc"
