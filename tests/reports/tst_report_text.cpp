// The texts of a report: numbers and dates in Portuguese words whatever the
// system's locale, placeholders filled from parameters, rows and functions,
// and the faults of a placeholder, each naming where the text stands.

#include <lvr/reports/ReportText.h>

#include <QTest>

using namespace lvr;

namespace {

// Checks the report text code without a database or a PDF: plain calls for numbers and dates in
// words, then placeholder texts expanded against a small hand-built ReportData. Each _data
// function lists rows and Qt Test runs the function of the same name once per row. Expansion takes
// its values from sampleData() and its band and page from a ReportScope, so a row's expected text
// can be worked out from those two. The faults use the same data and expect an exception that
// starts with this location, written as "termo.xml:7:3: ".
const ReportLocation where{QStringLiteral("termo.xml"), 7, 3};

// Built anew for each row that needs it, so no row can see what another changed. The values are
// picked so that a wrong choice shows: a NULL and a blank parameter, sheet numbers with leading
// zeros, a query with two different rows and one with none.
ReportData sampleData()
{
    ReportData data;
    // Serves three ways: its accent shows that the text survives expansion, and being neither a
    // number nor a date it triggers the conversion faults.
    data.setParameter(QStringLiteral("P_TEXTO"), QStringLiteral("Olá"));
    // An invalid QVariant stands for NULL: the name is known, so a placeholder prints nothing
    // instead of failing as an unknown parameter.
    data.setParameter(QStringLiteral("P_NULO"), QVariant());
    data.setParameter(QStringLiteral("P_BRANCO"), QStringLiteral("   "));
    // The first of a month, so the two ways of writing a date differ: the format dd gives "01",
    // data_extenso gives "1º". The time is there for the HH:mm row.
    data.setParameter(QStringLiteral("P_DATA"), QDateTime(QDate(2026, 3, 1), QTime(10, 30)));
    // With P_FIM this makes an interval that counts both ends: 251 - 1 + 1 = 251 sheets.
    data.setParameter(QStringLiteral("P_INI"), QStringLiteral("00001"));
    data.setParameter(QStringLiteral("P_FIM"), QStringLiteral("00251"));
    // Two rows with different cities, so that taking the first row (São Paulo) can be told from
    // taking the band's current row (Ipatinga).
    data.setTable(QStringLiteral("empresa"), {{QStringLiteral("NMCIDADE"), QStringLiteral("CDEMPRESA")},
                                             {{QStringLiteral("São Paulo"), QStringLiteral("01")},
                                              {QStringLiteral("Ipatinga"), QStringLiteral("02")}}});
    // The column exists but there are no rows, which must print as empty and not be taken for an
    // unknown column.
    data.setTable(QStringLiteral("vazia"), {{QStringLiteral("X")}, {}});
    // SQLite gives a DATE column as its ISO text.
    data.setTable(QStringLiteral("datas"), {{QStringLiteral("DT")}, {{QStringLiteral("2026-01-15")}}});
    return data;
}

} // namespace

class ReportTextTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Month and weekday names must not follow the system's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The words are feminine because they count folhas: uma, duas, duzentas. One thousand is
    // "mil", without "uma". "e" joins the thousands to a remainder below one hundred or an exact
    // hundred (1001 "mil e uma", 1200 "mil e duzentas"), but not to others (1234 "mil duzentas e
    // trinta e quatro").
    void numberInWords_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("words");
        const std::pair<qint64, const char *> cases[] = {
            {0, "zero"}, {1, "uma"}, {2, "duas"}, {10, "dez"}, {11, "onze"}, {14, "quatorze"},
            {16, "dezesseis"}, {20, "vinte"}, {21, "vinte e uma"}, {100, "cem"}, {101, "cento e uma"},
            {110, "cento e dez"}, {200, "duzentas"}, {251, "duzentas e cinquenta e uma"},
            {999, "novecentas e noventa e nove"}, {1000, "mil"}, {1001, "mil e uma"}, {1100, "mil e cem"},
            {1200, "mil e duzentas"}, {1234, "mil duzentas e trinta e quatro"}, {2000, "duas mil"},
            {2022, "duas mil e vinte e duas"}, {10000, "dez mil"}, {21000, "vinte e uma mil"},
            {100000, "cem mil"}, {101001, "cento e uma mil e uma"},
            {999999, "novecentas e noventa e nove mil novecentas e noventa e nove"},
        };
        // The number itself names the row, so a failure points straight at the value.
        for (const auto &[n, words] : cases)
            QTest::addRow("%lld", n) << n << QString::fromUtf8(words);
    }
    void numberInWords()
    {
        QFETCH(qint64, number);
        QFETCH(QString, words);
        QCOMPARE(NumberInWords(number), words);
    }

    void numberOutOfRange()
    {
        // The nearest values outside each end of the accepted range, 0 to 999999; both ends
        // themselves are among the cases above.
        for (qint64 n : {qint64(-1), qint64(1000000)})
            QVERIFY_THROWS_EXCEPTION(EConvertError, NumberInWords(n));
    }

    // The first day of the month takes the ordinal "1º"; the other days are plain numbers without
    // a leading zero, as in "2 de dezembro".
    void dateInWords_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("words");
        QTest::newRow("first of january") << QDate(2026, 1, 1) << QStringLiteral("1º de janeiro de 2026");
        QTest::newRow("march") << QDate(2026, 3, 15) << QStringLiteral("15 de março de 2026");
        QTest::newRow("second") << QDate(2025, 12, 2) << QStringLiteral("2 de dezembro de 2025");
        QTest::newRow("february 29") << QDate(2024, 2, 29) << QStringLiteral("29 de fevereiro de 2024");
        QTest::newRow("first of august") << QDate(2027, 8, 1) << QStringLiteral("1º de agosto de 2027");
    }
    void dateInWords()
    {
        QFETCH(QDate, date);
        QFETCH(QString, words);
        QCOMPARE(DateInWords(date), words);
    }

    void monthNamesAreBrazilian()
    {
        const QStringList months = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                    "agosto", "setembro", "outubro", "novembro", "dezembro"};
        // Day 10 keeps the ordinal of the first day out of the way, so only the month's name
        // varies.
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(DateInWords(QDate(2026, m, 10)), QStringLiteral("10 de %1 de 2026").arg(months.at(m - 1)));
        // Without this the loop could pass merely because the default locale was Portuguese; it
        // also shows that DateInWords leaves the default alone.
        QCOMPARE(QLocale().monthName(3), QStringLiteral("März")); // the default stays German
    }

    // What a well-formed text expands to. Square brackets around a placeholder make an empty
    // result visible: "[]" means it printed nothing, while the text around it stayed.
    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail"); // "query:row" of the band, or empty
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *text, const char *detail, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(detail) << QString::fromUtf8(expected);
        };
        row("plain text", "Contém este livro", "", "Contém este livro");
        row("parameter", "[{P_TEXTO}]", "", "[Olá]");
        row("parameter without case", "{p_texto}", "", "Olá");
        row("NULL parameter", "[{P_NULO}]", "", "[]");
        row("date parameter", "{P_DATA}", "", "01/03/2026");
        row("date format in Portuguese", "{P_DATA:dd 'de' MMMM 'de' yyyy}", "", "01 de março de 2026");
        row("weekday in Portuguese", "{P_DATA:dddd}", "", "domingo");
        // The first colon ends the name and the rest is the format, so a colon within the format
        // is kept: "HH:mm" gives 10:30.
        row("format with a colon", "{P_DATA:HH:mm}", "", "10:30");
        row("NULL date formatted", "[{P_NULO:dd/MM/yyyy}]", "", "[]");
        row("first row outside its detail band", "{empresa.NMCIDADE}", "", "São Paulo");
        row("current row in its detail band", "{empresa.NMCIDADE}", "empresa:1", "Ipatinga");
        // The band's row number belongs to its own query, datas; a column of empresa there still
        // comes from the first row of empresa.
        row("first row in another query's band", "{empresa.NMCIDADE}", "datas:0", "São Paulo");
        row("column without case", "{EMPRESA.nmcidade}", "", "São Paulo");
        row("query without rows", "[{vazia.X}]", "", "[]");
        row("ISO date column formatted", "{datas.DT:dd/MM/yy}", "", "15/01/26");
        row("sheets of an interval", "{folhas(P_INI, P_FIM)}", "", "251");
        row("sheets in words", "{extenso(folhas(P_INI, P_FIM))}", "", "duzentas e cinquenta e uma");
        row("number without zeros", "{numero(P_FIM)}", "", "251");
        row("number of a literal", "{numero('007')}", "", "7");
        row("integer literal in words", "{extenso(1001)}", "", "mil e uma");
        row("date in words", "{data_extenso(P_DATA)}", "", "1º de março de 2026");
        row("column date in words", "{data_extenso(datas.DT)}", "", "15 de janeiro de 2026");
        row("upper case", "{maiusculas(empresa.NMCIDADE)}", "", "SÃO PAULO");
        row("upper case of a call", "{maiusculas(data_extenso(P_DATA))}", "", "1º DE MARÇO DE 2026");
        row("page and count", "Página {pagina()} de {paginas()}", "", "Página 3 de 7");
        // Doubled braces print one brace. In "{{{P_TEXTO}}}" the first two give "{", the third
        // opens the placeholder, the next "}" closes it and the last two give "}".
        row("braces", "{{literal}} e {{{P_TEXTO}}}", "", "{literal} e {Olá}");
        // Inside quotes a closing brace does not end the placeholder, and a quote written twice
        // stands for one.
        row("quoted text", "{'chave } e '' aspa'}", "", "chave } e ' aspa");
        // Blank counts as no value, not as a bad number, so a field left empty on the screen gives
        // an empty place instead of a fault. The result is empty even though the other argument
        // has a value.
        row("blank argument", "[{folhas(P_BRANCO, P_FIM)}]", "", "[]");
        row("NULL argument", "[{extenso(P_NULO)}]", "", "[]");
        row("spaces inside", "{ extenso( numero( P_FIM ) ) }", "", "duzentas e cinquenta e uma");
        row("one sheet", "{folhas(P_INI, P_INI)} {plural(folhas(P_INI, P_INI), 'folha', 'folhas')}", "", "1 folha");
        row("many sheets", "{plural(folhas(P_INI, P_FIM), 'folha', 'folhas')}", "", "folhas");
        // Zero takes the plural; the singular is for exactly one.
        row("no sheet", "{plural(0, 'folha', 'folhas')}", "", "folhas");
        row("one as a digit text", "{plural(numero('00001'), 'numerada', 'numeradas')}", "", "numerada");
        row("plural of nothing", "[{plural(P_NULO, 'folha', 'folhas')}]", "", "[]");
    }
    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(QString, expected);
        const ReportData data = sampleData();
        // Starts outside any detail band (no query, row -1), on page 3 of 7, which is what
        // pagina() and paginas() print.
        ReportScope scope{&data, {}, -1, 3, 7};
        if (!detail.isEmpty()) {
            // "empresa:1" becomes query "empresa" and row 1. Rows count from zero, so this is the
            // second one, Ipatinga.
            scope.detailQuery = detail.section(QLatin1Char(':'), 0, 0);
            scope.detailRow = detail.section(QLatin1Char(':'), 1).toInt();
        }
        QCOMPARE(ReportText(text, where).expand(scope), expected);
    }

    // Each row gives a faulty text and a part of the reason expected, enough to tell its fault
    // from the others. Some are faults of writing, such as a missing brace; others depend on the
    // sample values.
    void faults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        auto row = [](const char *name, const char *text, const char *reason) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(reason);
        };
        row("unknown parameter", "{P_DESCONHECIDO}", "'P_DESCONHECIDO' não é parâmetro");
        row("unknown column", "{empresa.NAOEXISTE}", "não tem a coluna 'NAOEXISTE'");
        row("unknown query", "{outra.COL}", "não há consulta 'outra'");
        row("unknown function", "{desconhecida(1)}", "função desconhecida 'desconhecida'");
        row("too few arguments", "{folhas(P_INI)}", "folhas recebe 2 argumento(s), não 1");
        row("too many arguments", "{pagina(1)}", "pagina recebe 0 argumento(s), não 1");
        row("unclosed", "texto {P_TEXTO", "'{' sem '}'");
        row("lone closing brace", "texto } solto", "'}' sem '{'");
        row("empty", "{}", "marcador vazio");
        row("unclosed call", "{folhas(P_INI, P_FIM}", "falta ')'");
        // The open quote swallows the closing parenthesis and the brace, so the fault reported is
        // the missing "}" and not a missing ")".
        row("unclosed quote", "{maiusculas('abc)}", "'{' sem '}'");
        row("trailing words", "{P_TEXTO P_DATA}", "'P_DATA' inesperado");
        row("column without name", "{empresa.}", "falta o nome da coluna");
        row("format after a call", "{extenso(1):x}", "um formato só se aplica");
        // The same limit NumberInWords has, but here it must arrive as an EReportDefinitionError
        // carrying the place of the text, not as a bare EConvertError.
        row("number out of range", "{extenso(1000000)}", "fora do intervalo de 0 a 999.999");
        row("sheets reversed", "{folhas(P_FIM, P_INI)}", "a folha final 1 vem antes da inicial 251");
        // Both ends fit in a qint64, but the count, last - first + 1, would be one past its
        // maximum. The next row goes further: the number itself does not fit.
        row("sheets past any count", "{folhas(0, 9223372036854775807)}", "folhas demais");
        row("a sheet past any number", "{folhas(1, 9223372036854775808)}", "número inválido");
        row("sheet that is no number", "{numero(P_TEXTO)}", "'Olá' não é um número de folha");
        row("date in words of a text", "{data_extenso(P_TEXTO)}", "'Olá' não é uma data");
        row("date format of a text", "{P_TEXTO:dd/MM}", "'Olá' não é uma data");
        row("plural of a text", "{plural(P_TEXTO, 'a', 'b')}", "'Olá' não é um número de folha");
        row("plural without its words", "{plural(1, 'folha')}", "plural recebe 3 argumento(s), não 2");
    }
    void faults()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const ReportData data = sampleData();
        const ReportScope scope{&data, {}, -1, 1, 1};
        // Construction and expansion are both inside the try, so the test holds whether a fault is
        // found on reading the text or on filling it.
        try {
            ReportText(text, where).expand(scope);
            QFAIL("no fault raised");
        } catch (const EReportDefinitionError &e) {
            QVERIFY2(e.Message().startsWith(QLatin1String("termo.xml:7:3: ")), qPrintable(e.Message()));
            QVERIFY2(e.Reason().contains(reason), qPrintable(e.Message()));
        }
    }

    // Before the queries run, a definition is checked against the names it
    // declares; the columns are known only after.
    void checkBeforeTheQueries()
    {
        const QStringList parameters = {QStringLiteral("P_INI"), QStringLiteral("P_FIM")};
        const QStringList queries = {QStringLiteral("empresa")};
        // Must pass without an exception: p_ini matches P_INI whatever its case, and the column
        // QUALQUER is let through because only the query's name can be checked yet.
        ReportText(QStringLiteral("{folhas(p_ini, P_FIM)} {empresa.QUALQUER} {pagina()}"), where).check(parameters, queries);
        // The unknown parameter is an argument of a call, so the check has to look inside calls
        // too.
        QVERIFY_THROWS_EXCEPTION(EReportDefinitionError,
                                 ReportText(QStringLiteral("{extenso(P_OUTRO)}"), where).check(parameters, queries));
        QVERIFY_THROWS_EXCEPTION(EReportDefinitionError,
                                 ReportText(QStringLiteral("{livro.NRORDEM}"), where).check(parameters, queries));
    }

    // A query renamed: the columns taken from it, wherever a placeholder
    // names them, and nothing else (the same words in plain text, in quotes,
    // after a brace written twice, another query).
    void queryRenamed_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("column") << "Nome: {empresa.NMEMPRESA}." << "Nome: {firma.NMEMPRESA}.";
        // The old name is matched whatever its case; the new one is written exactly as given.
        QTest::newRow("case of the name") << "{EMPRESA.NMEMPRESA} {Empresa.X}" << "{firma.NMEMPRESA} {firma.X}";
        QTest::newRow("with a format") << "{empresa.DTABERTURA:dd/MM}" << "{firma.DTABERTURA:dd/MM}";
        QTest::newRow("in a call") << "{maiusculas(empresa.NMCIDADE)} {folhas(empresa.A, empresa.B)}"
                                   << "{maiusculas(firma.NMCIDADE)} {folhas(firma.A, firma.B)}";
        QTest::newRow("spaces inside") << "{ empresa.X }" << "{ firma.X }";
        QTest::newRow("plain text and quotes stay") << "empresa.X {{empresa.X}} {maiusculas('empresa.X')}"
                                                    << "empresa.X {{empresa.X}} {maiusculas('empresa.X')}";
        // The name must match whole and be followed by a column: "empresas" merely begins with it,
        // and "{empresa}" alone names a parameter.
        QTest::newRow("another query, a parameter") << "{empresas.X} {empresa} {P_EMPRESA}" << "{empresas.X} {empresa} {P_EMPRESA}";
        // An unclosed placeholder comes back unchanged instead of raising a fault.
        QTest::newRow("a text that cannot be read") << "{empresa.X" << "{empresa.X";
        QTest::newRow("non-ASCII around") << "Razão {empresa.NM} ção" << "Razão {firma.NM} ção";
    }
    void queryRenamed()
    {
        QFETCH(QString, source);
        QFETCH(QString, renamed);
        QCOMPARE(ReportText::renamedQuery(source, QStringLiteral("empresa"), QStringLiteral("firma")), renamed);
    }

    // A place in a text, moved out of the placeholder it falls inside.
    void outsidePlaceholders()
    {
        // Positions count from zero: the first placeholder spans 6 to 16, the doubled braces 21 to
        // 25, and the last placeholder runs from 27 to the end of the text.
        const QString text = QStringLiteral("Livro {P_NRORDEM} de {{x}} {maiusculas('a}b')}");
        QCOMPARE(ReportText::outsidePlaceholders(text, 0), 0);
        QCOMPARE(ReportText::outsidePlaceholders(text, 6), 6);   // before the brace
        QCOMPARE(ReportText::outsidePlaceholders(text, 7), 17);  // inside: after its brace
        QCOMPARE(ReportText::outsidePlaceholders(text, 17), 17); // after it
        QCOMPARE(ReportText::outsidePlaceholders(text, 23), 23); // in a brace written twice
        // Position 32 is within "maiusculas". Stopping at the first "}", the quoted one at 41,
        // would give 42, still inside the placeholder.
        QCOMPARE(ReportText::outsidePlaceholders(text, 32), text.size()); // a quoted brace is inside
        // With no closing brace there is no end to move to, so the position stays as it was.
        QCOMPARE(ReportText::outsidePlaceholders(QStringLiteral("{nada"), 2), 2);
    }
};

// Runs without a GUI application, since expanding texts needs no window or font.
QTEST_GUILESS_MAIN(ReportTextTest)
#include "tst_report_text.moc"
