// The query component on a small SQLite fixture: markers found in the
// statement, parameters from the definition, fields of the current row,
// the Oracle statement, and the faults that name the query.

#include "TestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/core/FormReader.h>
#include <lvr/data/Query.h>

#include <QSqlQuery>
#include <QTemporaryDir>

// Exercises a query component against a temporary SQLite file holding three taxes. The suite setup
// writes the file and connects one data module, and the database tests share that connection, so
// its database identity is reset before each test. Tests either read a form from a textual
// definition or build a bare query, then set parameters, open it and compare the rows, fields or
// error text. Two table-driven tests work on statement text alone, without running it: one finds
// parameter markers, the other detects a second statement.
class QueriesForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TADOIBQuery *qryImposto MEMBER qryImposto)
    Q_PROPERTY(TDataSource *dtsImposto MEMBER dtsImposto)
    Q_PROPERTY(TADOIBStringField *qryImpostoSGIMPOSTONFE MEMBER qryImpostoSGIMPOSTONFE)
public:
    // Filled by the form reader through the property of the same name, so the member, the property
    // and the object in the definition must keep one spelling.
    TADOIBQuery *qryImposto = nullptr;
    TDataSource *dtsImposto = nullptr;
    // Only this field has a member; the tests reach the other two by name through the query.
    TADOIBStringField *qryImpostoSGIMPOSTONFE = nullptr;
};

namespace {
// Small on purpose: three taxes, one of them without a row of IMPOSTO.
const char *const fixture = R"(
CREATE TABLE IMPOSTONFE (CDIMPOSTONFE VARCHAR(2) NOT NULL PRIMARY KEY, SGIMPOSTONFE VARCHAR(10), IDORGARRECADNFE VARCHAR(1));
CREATE TABLE IMPOSTO (CDIMPOSTO VARCHAR(3) NOT NULL PRIMARY KEY, CDIMPOSTONFE VARCHAR(2));
INSERT INTO IMPOSTONFE VALUES ('10', 'ISS', 'M');
INSERT INTO IMPOSTONFE VALUES ('02', 'ICMS', 'E');
INSERT INTO IMPOSTONFE VALUES ('07', 'DIFAL', 'E');
INSERT INTO IMPOSTO VALUES ('001', '02');
INSERT INTO IMPOSTO VALUES ('002', '10');
)";

// The two statements differ on purpose: SQL has an EXISTS on IMPOSTO and SQL_ORACLE does not.
// Listing everything therefore gives 02 and 10 from the first but 02, 07 and 10 from the second,
// which shows which one ran. The tests also depend on details here, such as the blank last line of
// SQL and the exact texts that faultsOfTheDefinition replaces.
const char *const definition = R"(object frmConsultas: QueriesForm
  object qryImposto: TADOIBQuery
    ADOConnection = dtmDBGeral.adcGeral
    DataBase = dtmDBGeral.dtbGeral
    Transaction = dtmDBGeral.ibtGeral
    ADOLockType = ltReadOnly
    ADOCursorLocation = clUseClient
    ADOExecuteOptions = []
    ADOMaxRecords = 0
    Active = False
    DataSource = dtsImposto
    SQL.Strings = (
      'SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE'
      'FROM IMPOSTONFE I'
      'WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = ''T'')'
      'AND EXISTS (SELECT CDIMPOSTO'
      '            FROM IMPOSTO IM'
      '            WHERE IM.CDIMPOSTONFE = I.CDIMPOSTONFE)'
      'ORDER BY CDIMPOSTONFE'
      ' ')
    SQL_ORACLE.Strings = (
      'SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE'
      'FROM IMPOSTONFE'
      'WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = ''T'')'
      'ORDER BY CDIMPOSTONFE')
    ParamData = <
      item
        DataType = ftString
        Name = 'P_IMPOSTONFE'
        ParamType = ptUnknown
        Size = 2
      end
      item
        DataType = ftString
        Name = 'P_TIMPOSTONFE'
        ParamType = ptUnknown
        Size = 1
      end>
    object qryImpostoCDIMPOSTONFE: TADOIBStringField
      DisplayLabel = 'C'#243'digo'
      FieldName = 'CDIMPOSTONFE'
      Required = True
      Size = 2
    end
    object qryImpostoSGIMPOSTONFE: TADOIBStringField
      DisplayLabel = 'Sigla'
      FieldName = 'SGIMPOSTONFE'
      Size = 10
    end
    object qryImpostoIDORGARRECADNFE: TADOIBStringField
      FieldName = 'IDORGARRECADNFE'
      Visible = False
      Size = 1
    end
  end
  object dtsImposto: TDataSource
    DataSet = qryImposto.Query
  end
end
)";
} // namespace

// The connection is opened once for the whole suite, while each test makes its own form or query.
// A test may change the identity of the connection, but must leave the fixture rows alone because
// later tests count them.
class QueryComponentTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TApplication> app;
    // Declared before the module so that it is destroyed after it: the directory deletes the
    // database file when it goes.
    QTemporaryDir dir;
    std::unique_ptr<TdtmDBGeral> module;

    // The definition refers to dtmDBGeral, so the module has to exist before this is called.
    // Callers keep the returned form while they use the query, data source or field pointers taken
    // from it.
    std::unique_ptr<QueriesForm> readForm(const QString &text = QString::fromUtf8(definition))
    {
        auto form = std::make_unique<QueriesForm>();
        lvr::ReadFormDefinitionText(form.get(), text, QStringLiteral("consultas.dfm"));
        return form;
    }

    // Walks the whole result and leaves the cursor at the end, with the last row still current.
    // The field is looked up once, before the loop, because it follows the cursor.
    static QStringList codes(TADOIBQuery *q)
    {
        QStringList values;
        TField *code = q->FieldByName(QStringLiteral("CDIMPOSTONFE"));
        for (q->Query()->First(); !q->Query()->Eof(); q->Query()->Next())
            values.append(code->AsString());
        return values;
    }

    // Selects one code. With P_TIMPOSTONFE null, the comparison with 'T' is not true for any row,
    // so only the code decides: "10" gives the row 10 if the rest of the statement lets it
    // through.
    static void check(TADOIBQuery *q, const QString &code)
    {
        // The query may still be open from an earlier call; closing it first lets Open run with
        // the new values.
        q->Close();
        q->ParamByName(QStringLiteral("P_IMPOSTONFE"))->SetAsString(code);
        q->ParamByName(QStringLiteral("P_TIMPOSTONFE"))->Clear();
        q->Open();
    }
    // The reverse of check: 'T' = 'T' holds for every row, so the null code no longer matters and
    // the OR lets all rows through.
    static void list(TADOIBQuery *q)
    {
        q->Close();
        q->ParamByName(QStringLiteral("P_IMPOSTONFE"))->Clear();
        q->ParamByName(QStringLiteral("P_TIMPOSTONFE"))->SetAsString(QStringLiteral("T"));
        q->Open();
    }

private slots:
    void initTestCase()
    {
        app = std::make_unique<TApplication>();
        const QString path = dir.filePath(QStringLiteral("fixture.db"));
        {
            // The inner block ends the life of this handle before removeDatabase is called; Qt
            // warns about a connection still in use if a copy remains.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            lvr::RunScript(db, QString::fromUtf8(fixture), QStringLiteral("fixture"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        module = std::make_unique<TdtmDBGeral>();
        // Connects only after the fixture has been written and its own connection closed, so the
        // module opens a complete file.
        module->Connect(TDatabaseTarget::Parse(path));
    }
    void cleanupTestCase()
    {
        // Released in the reverse order of creation, so the application object outlives the
        // module.
        module.reset();
        app.reset();
    }
    // Qt Test calls this before every test function and every data row. It undoes an Oracle
    // identity left by an earlier test, even one that stopped halfway.
    void init() { module->adcGeral->SetDbms(QSqlDriver::UnknownDbms); }

    // Each row gives a statement, the marker names expected in order of appearance, and the text
    // with each marker turned into a question mark.
    void markersFoundInTheStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("positional");
        // A repeated name is listed once per place, since each question mark needs its own value:
        // two places give P, P.
        QTest::newRow("two places, one name") << "A = :P OR :P = 'T'" << QStringList{"P", "P"} << "A = ? OR ? = 'T'";
        QTest::newRow("inside a literal") << "A = ':X' AND B = :Y" << QStringList{"Y"} << "A = ':X' AND B = ?";
        QTest::newRow("doubled quote in a literal") << "A = 'it''s :X' AND :Y" << QStringList{"Y"}
                                                    << "A = 'it''s :X' AND ?";
        QTest::newRow("quoted name") << "SELECT \":X\" FROM T WHERE C=:Z" << QStringList{"Z"}
                                     << "SELECT \":X\" FROM T WHERE C=?";
        QTest::newRow("line comment") << "A = 1 -- :X\nAND B = :Y" << QStringList{"Y"} << "A = 1 -- :X\nAND B = ?";
        QTest::newRow("block comment") << "A /* :X\n:W */ = :Y" << QStringList{"Y"} << "A /* :X\n:W */ = ?";
        // The double colon is PostgreSQL's cast, so TEXT must not become a parameter.
        QTest::newRow("cast is no marker") << "A::TEXT = :B" << QStringList{"B"} << "A::TEXT = ?";
        QTest::newRow("digits and underscores") << "(:P_1)=(:_Q2)" << QStringList{"P_1", "_Q2"} << "(?)=(?)";
        // A marker name cannot begin with a digit, which keeps array slices such as [1:2] intact.
        QTest::newRow("colon then digit") << "ARR[1:2] = :V" << QStringList{"V"} << "ARR[1:2] = ?";
        // A literal that is never closed runs to the end of the text, so :Y lies inside it.
        QTest::newRow("unclosed literal") << "A = 'x :Y" << QStringList{} << "A = 'x :Y";
        QTest::newRow("none") << "SELECT 1" << QStringList{} << "SELECT 1";
        // PostgreSQL's own quotes and comments
        QTest::newRow("dollar quote") << "SELECT $$ :X $$ = :Y" << QStringList{"Y"} << "SELECT $$ :X $$ = ?";
        // Only the same tag closes a dollar quote: the $$ inside $f$ is plain content, and :W
        // stays hidden.
        QTest::newRow("tagged dollar quote") << "SELECT $f$ :X $$ :W $f$, :Y" << QStringList{"Y"}
                                             << "SELECT $f$ :X $$ :W $f$, ?";
        // In an E string the backslash escapes the quote, so the literal goes on past it and
        // covers :X.
        QTest::newRow("escape string") << "A = E'it\\'s :X' AND B = :Y" << QStringList{"Y"}
                                       << "A = E'it\\'s :X' AND B = ?";
        QTest::newRow("escape string, lower case") << "A = e'\\' :X' OR :Y" << QStringList{"Y"}
                                                   << "A = e'\\' :X' OR ?";
        // Without the E prefix a backslash is an ordinary character: the literal ends at the next
        // quote and :Y is a real marker.
        QTest::newRow("backslash in a plain literal") << "A = '\\' AND B = :Y" << QStringList{"Y"}
                                                      << "A = '\\' AND B = ?";
        // Comments nest in PostgreSQL. The first closing mark ends only the inner comment, so :W
        // is still commented out.
        QTest::newRow("nested comment") << "A /* x /* :X */ :W */ = :Y" << QStringList{"Y"}
                                        << "A /* x /* :X */ :W */ = ?";
        // A dollar sign may be part of a name: it opens no quote in RDB$DATABASE, and the marker
        // is Q$R, not Q.
        QTest::newRow("dollar inside a name") << "SELECT 1 FROM RDB$DATABASE WHERE :P = 1 AND X$ = :Q$R"
                                              << QStringList{"P", "Q$R"}
                                              << "SELECT 1 FROM RDB$DATABASE WHERE ? = 1 AND X$ = ?";
        QTest::newRow("positional parameter") << "SELECT $1, :A" << QStringList{"A"} << "SELECT $1, ?";
        QTest::newRow("name ending in E") << "SELECT NOME'x', :A" << QStringList{"A"} << "SELECT NOME'x', ?";
    }

    // The answer is true as soon as one plausible reading of the text finds a second statement.
    // Databases differ on dollar quotes, backslashes and nested comments, so a separator hidden
    // from one may be seen by another.
    void statementsInAText_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("several");
        QTest::newRow("one") << "SELECT 1" << false;
        QTest::newRow("one, ended") << "SELECT 1;" << false;
        // After the final semicolon only blanks and comments follow, so this is still one
        // statement.
        QTest::newRow("one, ended, then a comment") << "SELECT 1; -- fim\n  /* fim */ " << false;
        QTest::newRow("two") << "SELECT 1; SELECT 2" << true;
        // A second semicolon counts even with nothing before it.
        QTest::newRow("an empty second") << "SELECT 1;;" << true;
        QTest::newRow("semicolon in a literal") << "SELECT ';' || 'x'" << false;
        QTest::newRow("semicolon in a quoted name") << "SELECT 1 AS \";\"" << false;
        QTest::newRow("semicolon in a comment") << "SELECT 1 /* ; */ -- ;\n" << false;
        // PostgreSQL sees one literal here, but a reading without dollar quotes sees a bare
        // semicolon, and that is enough.
        QTest::newRow("semicolon in a dollar quote, a separator to the others") << "SELECT $$;$$" << true;
        QTest::newRow("semicolon after an escaped quote, a separator to the others") << "SELECT E'\\';'" << true;
        // Without nesting, the comment ends at the first closing mark and the semicolon after it
        // separates two statements.
        QTest::newRow("hidden by a nested comment") << "SELECT 1 /* /* */ ; SELECT 2 */" << true;
        // The opposite case: without nesting, the lone quote opens a literal that swallows the
        // DELETE. Only the nesting reading ends the comment at the second mark and meets the
        // semicolon.
        QTest::newRow("hidden by a quote in a comment") << "SELECT 1 /* /* */ ' */; DELETE FROM T; SELECT 'x'"
                                                        << true;
        // PostgreSQL's identifiers hold every byte >= 0x80 and '$': none of
        // these begins a dollar quote there.
        QTest::newRow("a euro sign before a dollar sign")
            << "SELECT 1 AS €$a$, $b$'$b$; COMMIT; BEGIN READ WRITE; UPDATE EMPRESA SET NMEMPRESA = 'x'; COMMIT; -- $a$ '"
            << true;
        // Each hides the rest from a reading without dollar quotes behind a quote.
        const QString rest = QStringLiteral(", $b$'$b$; DELETE FROM T; -- $a$ '");
        // The no-break space belongs to the name, so $a$ continues it and opens no quote. Taking
        // it for a quote would hide everything up to the last $a$, including the DELETE.
        QTest::newRow("a no-break space before a dollar sign") << QStringLiteral("SELECT 1 AS x\u00A0$a$") + rest << true;
        QTest::newRow("a letter after digits") << QStringLiteral("SELECT 1a$a$") + rest << true;
        QTest::newRow("a letter after a positional parameter") << QStringLiteral("SELECT $1a$a$") + rest << true;
        // The counterpart of the rows above: after a blank, $a$ does open a quote, which runs to
        // the closing $a$. Without dollar quotes the text between the two single quotes is a
        // literal. Both readings hide the semicolons.
        QTest::newRow("a dollar quote after a blank") << QStringLiteral("SELECT 1 AS x $a$") + rest << false;
        // PostgreSQL ends a line comment at a carriage return too.
        QTest::newRow("a line comment ended by a carriage return") << "SELECT 1 -- x\r; DELETE FROM T" << true;
        // A server with standard_conforming_strings off reads backslashes in
        // every literal.
        QTest::newRow("a backslash before a quote, as such a server reads it") << "SELECT 'x\\''; DELETE FROM T; --'"
                                                                              << true;
        QTest::newRow("a dollar quote in a name is no quote") << "SELECT RDB$DATABASE$X FROM T" << false;
    }
    void statementsInAText()
    {
        QFETCH(QString, statement);
        QFETCH(bool, several);
        QCOMPARE(lvr::SeveralStatements(statement), several);
    }

    // The query component runs one statement per execution.
    void secondStatementRefused()
    {
        TADOIBQuery q;
        q.setObjectName(QStringLiteral("qryDois"));
        q.SetADOConnection(module->adcGeral);
        // The lines form one text, so the semicolon ending the first makes the second line another
        // statement.
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE;"), QStringLiteral("SELECT 2")});
        try {
            q.Open();
            QFAIL("two statements ran");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("qryDois")) && e.Message().contains(QLatin1String("mais de um")),
                     qPrintable(e.Message()));
        }
        // One semicolon is inside a literal and the other ends the text, so this is accepted and
        // returns all three rows.
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE WHERE SGIMPOSTONFE <> ';';")});
        q.Open();
        QCOMPARE(q.Query()->RecordCount(), 3);
        // A client library ends a text at a NUL: the rest would not be what runs.
        q.Close();
        // Cut at the NUL, the statement would return three rows; with its condition it would
        // return none. Open must refuse it instead of running either.
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE") + QChar(0) + QStringLiteral(" WHERE 1 = 0")});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
    }
    void markersFoundInTheStatement()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, names);
        QFETCH(QString, positional);
        const lvr::TStatementMarkers markers = lvr::ParseStatementMarkers(statement);
        QCOMPARE(markers.names, names);
        QCOMPARE(markers.Positional(), positional);
        // -1 stands for no second statement; every row of the table holds a single one.
        QCOMPARE(markers.secondStatement, -1);
    }

    void definitionSetsUpTheQuery()
    {
        auto form = readForm();
        TADOIBQuery *q = form->qryImposto;
        QVERIFY(!q->Active());
        // The count includes the last line, a single blank, which must survive reading unchanged.
        QCOMPARE(q->SQL().size(), 8);
        QCOMPARE(q->SQL().last(), QStringLiteral(" "));
        QCOMPARE(q->SQL().at(2), QStringLiteral("WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = 'T')"));
        QCOMPARE(q->Params().Count(), 2);
        // The lookup ignores case: the definition spells this name in capitals.
        QCOMPARE(q->ParamByName(QStringLiteral("p_impostonfe"))->Size(), 2);
        QCOMPARE(q->ParamByName(QStringLiteral("P_TIMPOSTONFE"))->DataType(), ftString);
        QCOMPARE(q->ADOConnection(), module->adcGeral);
        QCOMPARE(q->DataBase(), module->dtbGeral);
        QCOMPARE(q->ActiveConnection(), module->adcGeral);
        QCOMPARE(form->dtsImposto->DataSet(), q->Query());
        // These fields come from the definition, so they exist while the query is still closed.
        QCOMPARE(q->Query()->Fields().size(), 3);
        TField *indicator = q->Query()->FieldByName(QStringLiteral("IDORGARRECADNFE"));
        QVERIFY(!indicator->Visible());
        // This field has no DisplayLabel in the definition, so its label falls back to the field
        // name.
        QCOMPARE(indicator->DisplayLabel(), QStringLiteral("IDORGARRECADNFE"));
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->DisplayLabel(), QStringLiteral("Sigla"));
        QCOMPARE(q->FieldByName(QStringLiteral("CDIMPOSTONFE"))->DisplayLabel(), QStringLiteral("Código"));
        QVERIFY(q->FieldByName(QStringLiteral("CDIMPOSTONFE"))->Required());
    }

    void checkAfterListAndListAfterCheck()
    {
        auto form = readForm();
        TADOIBQuery *q = form->qryImposto;
        list(q);
        // 07 is absent because no row of IMPOSTO refers to it.
        QCOMPARE(codes(q), (QStringList{"02", "10"}));
        check(q, QStringLiteral("10"));
        QCOMPARE(codes(q), QStringList{"10"});
        // codes has run past the end by now, yet the field still shows the last row read.
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QStringLiteral("ISS"));
        list(q);
        QCOMPARE(codes(q), (QStringList{"02", "10"}));
        check(q, QStringLiteral("07")); // held in IMPOSTONFE only
        QVERIFY(q->IsEmpty());
        // An empty result gives an empty text, not the value left from the previous opening.
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QString());
    }

    void fieldsShowTheCurrentRow()
    {
        auto form = readForm();
        TADOIBQuery *q = form->qryImposto;
        list(q);
        TDataSet *rows = form->dtsImposto->DataSet();
        QCOMPARE(rows->RecordCount(), 2);
        QCOMPARE(rows->RecNo(), 1);
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QStringLiteral("ICMS"));
        rows->Next();
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QStringLiteral("ISS"));
        rows->Next();
        QVERIFY(rows->Eof());
        // Moving past the last row sets Eof but keeps that row current.
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QStringLiteral("ISS"));
        rows->SetRecNo(1);
        // Value counts rows and columns from zero, unlike RecNo: (1, 1) is the second row's
        // SGIMPOSTONFE. Reading it does not move the cursor, so the field below still shows the
        // first row.
        QCOMPARE(rows->Value(1, 1).toString(), QStringLiteral("ISS"));
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QStringLiteral("ICMS"));
        q->Close();
        QVERIFY(!rows->Active());
        QCOMPARE(form->qryImpostoSGIMPOSTONFE->AsString(), QString());
    }

    // There is no Oracle server here: the connection presents that identity.
    void oracleStatementOnAnOracleDatabase()
    {
        auto form = readForm();
        TADOIBQuery *q = form->qryImposto;
        QVERIFY(q->EffectiveStatement().contains(QLatin1String("EXISTS")));
        // Only the reported identity changes; the rows still come from SQLite, so the Oracle
        // statement must be one that SQLite can run too.
        module->adcGeral->SetDbms(QSqlDriver::Oracle);
        QVERIFY(!q->EffectiveStatement().contains(QLatin1String("EXISTS")));
        QVERIFY(q->EffectiveStatement().startsWith(QLatin1String("SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE\nFROM IMPOSTONFE\n")));
        list(q);
        // 07 appears now because this statement has no EXISTS.
        QCOMPARE(codes(q), (QStringList{"02", "07", "10"}));
        check(q, QStringLiteral("07"));
        QCOMPARE(codes(q), QStringList{"07"});
        // The choice of statement follows the connection at each opening: the same query goes back
        // to SQL, and 07 is filtered out again.
        module->adcGeral->SetDbms(QSqlDriver::UnknownDbms);
        check(q, QStringLiteral("07"));
        QVERIFY(q->IsEmpty());
    }

    void oracleWithoutItsOwnStatementRunsSql()
    {
        TADOIBQuery q;
        q.setObjectName(QStringLiteral("qrySemOracle"));
        q.SetADOConnection(module->adcGeral);
        // With no Oracle statement set, SQL is the fallback under the Oracle identity. The test
        // leaves that identity in place, and init resets it.
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE ORDER BY CDIMPOSTONFE")});
        module->adcGeral->SetDbms(QSqlDriver::Oracle);
        q.Open();
        QCOMPARE(codes(&q), (QStringList{"02", "07", "10"}));
    }

    void unknownNamesAreNamed_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("parameter") << "parameter";
        QTest::newRow("field of the result") << "field";
    }
    void unknownNamesAreNamed()
    {
        QFETCH(QString, what);
        TADOIBQuery q;
        q.setObjectName(QStringLiteral("qryTeste"));
        q.SetADOConnection(module->adcGeral);
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE WHERE CDIMPOSTONFE = :P_CODIGO")});
        auto *field = new TADOIBStringField(&q);
        field->SetFieldName(QStringLiteral("NMCOLUNA"));
        // No form reader is involved here, so the test calls Loaded itself once the field has its
        // name.
        q.Loaded();
        try {
            if (what == QLatin1String("parameter")) {
                // The lookup itself raises the error, without the query being opened.
                q.ParamByName(QStringLiteral("P_OUTRO"));
            } else {
                q.ParamByName(QStringLiteral("P_CODIGO"))->SetAsString(QStringLiteral("02"));
                // The statement is valid, but its result has no column NMCOLUNA for the field, so
                // the fault shows only on opening.
                q.Open();
            }
            QFAIL("no error");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("qryTeste")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(what == QLatin1String("parameter") ? QLatin1String("P_OUTRO")
                                                                             : QLatin1String("NMCOLUNA")),
                     qPrintable(e.Message()));
        }
        // Neither failure may leave the query open.
        QVERIFY(!q.Active());
    }

    void refusedStatementRaisesTheEnginesMessage()
    {
        TADOIBQuery q;
        q.setObjectName(QStringLiteral("qryTeste"));
        q.SetADOConnection(module->adcGeral);
        q.SetSQL({QStringLiteral("SELECT X FROM TABELA_QUE_NAO_HA")});
        try {
            q.Open();
            QFAIL("no error");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("qryTeste")), qPrintable(e.Message()));
            // The engine's own text is kept apart from the message that names the query, so it can
            // be checked on its own.
            QVERIFY2(e.EngineMessage().contains(QLatin1String("TABELA_QUE_NAO_HA")), qPrintable(e.EngineMessage()));
        }
        // the connection still serves others
        TADOIBQuery other;
        other.SetADOConnection(module->adcGeral);
        other.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE")});
        other.Open();
        QCOMPARE(other.Query()->RecordCount(), 3);
    }

    void withoutPersistentFieldsTheColumnsAreFields()
    {
        TADOIBQuery q;
        q.SetADOConnection(module->adcGeral);
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE, SGIMPOSTONFE FROM IMPOSTONFE ORDER BY 1")});
        // Without persistent fields the list is empty until Open creates one field per column, and
        // Close removes them again.
        QCOMPARE(q.Query()->FieldCount(), 0);
        q.Open();
        QCOMPARE(q.Query()->FieldCount(), 2);
        QCOMPARE(q.FieldByName(QStringLiteral("sgimpostonfe"))->AsString(), QStringLiteral("ICMS"));
        q.Close();
        QCOMPARE(q.Query()->FieldCount(), 0);
    }

    void maxRecordsLimitsTheRows()
    {
        TADOIBQuery q;
        q.SetADOConnection(module->adcGeral);
        q.SetSQL({QStringLiteral("SELECT CDIMPOSTONFE FROM IMPOSTONFE ORDER BY 1")});
        q.SetADOMaxRecords(2);
        q.Open();
        QCOMPARE(q.Query()->RecordCount(), 2);
        q.Close();
        // Zero means no limit, so all three rows return.
        q.SetADOMaxRecords(0);
        q.Open();
        QCOMPARE(q.Query()->RecordCount(), 3);
    }

    void faultsOfTheDefinition_data()
    {
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown data type") << "DataType = ftString" << "DataType = ftNada" << "ftNada";
        QTest::newRow("asynchronous execution") << "ADOExecuteOptions = []" << "ADOExecuteOptions = [eoAsyncFetch]"
                                               << "eoAsyncFetch";
        QTest::newRow("unknown lock type") << "ltReadOnly" << "ltNada" << "ltNada";
    }
    void faultsOfTheDefinition()
    {
        QFETCH(QString, replace);
        QFETCH(QString, with);
        QFETCH(QString, message);
        QString text = QString::fromUtf8(definition);
        // Only the first occurrence is replaced: ftString appears in both parameters, and just
        // P_IMPOSTONFE gets the unknown type. The text sought must be present in the definition,
        // or indexOf gives -1.
        text.replace(text.indexOf(replace), replace.size(), with);
        try {
            readForm(text);
            QFAIL("the definition was read");
        } catch (const EFormDefinitionError &e) {
            // The error has to quote the offending word and carry a line number in the definition.
            QVERIFY2(e.Message().contains(message) && e.Line() > 0, qPrintable(e.Message()));
        }
    }

    void parameterValues()
    {
        TParam p(QStringLiteral("P"));
        QVERIFY(p.IsNull());
        // Even a null QString counts as a value here: the parameter becomes an empty text, not
        // null. Clear, or an invalid QVariant as below, makes it null.
        p.SetAsString(QString());
        QVERIFY(!p.IsNull());
        QCOMPARE(p.AsString(), QString());
        p.Clear();
        QVERIFY(p.IsNull());
        p.SetValue(QVariant(QDate(2024, 2, 29)));
        // A plain date is held as a date and time at the start of that day, so 29 February 2024
        // reads back as its first moment.
        QCOMPARE(p.DataType(), ftDateTime);
        QCOMPARE(p.AsDateTime(), QDate(2024, 2, 29).startOfDay());
        p.SetValue(QVariant());
        QVERIFY(p.IsNull());
    }
};

// The moc include that follows is needed because classes with Q_OBJECT are declared in this source
// file rather than in a header.
QTEST_MAIN(QueryComponentTest)
#include "tst_query_component.moc"
