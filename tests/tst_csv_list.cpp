// Reading the list of terms: the CSV as Brazilian spreadsheets export it
// (byte order marks, encodings, separators, quotes, line breaks) and the
// columns it must have, with the line of every row and of every fault.

#include "CsvReader.h"
#include "TermList.h"

#include <QTest>

namespace {
// Runs raw bytes through ReadCsv, which splits them into records with line numbers, and through
// ReadTermList, which gives rows whose values are asked for by column. The functions ending in
// _data fill tables of inputs and expected texts, and the function of the same name without the
// ending runs once for each entry. Results are flattened to short strings, so a failed comparison
// shows line, content and error together. The other tests build their own input and cover exact
// values, columns given apart from the list and a term made with no list at all. The tests share
// no state but two constants.
const QByteArray bom("\xEF\xBB\xBF");
const QByteArray header("relatorio;imposto;empresa;inscricao_estadual;inscricao_municipal;numero_ordem;"
                        "data_abertura;data_encerramento;pagina_inicial;pagina_final\n");

// The records as "line: field|field|..." or "line! error".
QStringList Describe(const QList<CsvRecord> &records)
{
    // A record with an error is shown by the error alone, whatever fields it holds, so the
    // expected texts say nothing about the fields of a failed record. The line number goes in
    // first and the free text last, so a percent sign in a field is not taken for a placeholder.
    QStringList out;
    for (const CsvRecord &r : records)
        out.append(r.error.isEmpty() ? QStringLiteral("%1: %2").arg(r.line).arg(r.fields.join(QLatin1Char('|')))
                                     : QStringLiteral("%1! %2").arg(r.line).arg(r.error));
    return out;
}
} // namespace

class CsvListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this table by the _data ending and calls it before the test of the same name.
    // The column names given here must equal the variable names in the QFETCH lines there, and the
    // values must be streamed in the same order and with the same types.
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QStringList>("records");

        QTest::newRow("semicolons, no BOM") << QByteArray("a;b\n1;2\n") << ";" << "UTF-8" << false
                                            << QStringList{"1: a|b", "2: 1|2"};
        QTest::newRow("commas") << QByteArray("a,b\n1,2\n") << "," << "UTF-8" << false << QStringList{"1: a|b", "2: 1|2"};
        QTest::newRow("tabs") << QByteArray("a\tb\n1\t2") << "\t" << "UTF-8" << false << QStringList{"1: a|b", "2: 1|2"};
        QTest::newRow("a BOM is not part of the first name")
            << (bom + "relatório;empresa\r\nTermo;01\r\n") << ";" << "UTF-8" << true
            << QStringList{"1: relatório|empresa", "2: Termo|01"};
        // The text is seven UTF-16 units, hence 14 bytes, and fromRawData needs the length because
        // the bytes contain zeros. The mark FF FE announces little-endian, while a u"" literal has
        // the byte order of the machine, so this entry fits little-endian hosts.
        QTest::newRow("UTF-16 with its BOM")
            << (QByteArray("\xFF\xFE") + QByteArray::fromRawData(reinterpret_cast<const char *>(u"a;é\n1;2"), 14))
            << ";" << "UTF-16" << true << QStringList{"1: a|é", "2: 1|2"};
        QTest::newRow("Latin-1 when the bytes are no UTF-8")
            << QByteArray("relat\xF3rio;empresa\nTermo;Com\xE9rcio\n") << ";" << "Latin-1" << false
            << QStringList{"1: relatório|empresa", "2: Termo|Comércio"};
        // The header has two semicolons and no comma, so the semicolon is chosen for the whole
        // text. The commas in "x, y" and in the decimal 2,5 then stay part of their fields.
        QTest::newRow("the separator of the header wins over commas in the rows")
            << QByteArray("a;b;c\n\"x, y\";2,5;3\n") << ";" << "UTF-8" << false << QStringList{"1: a|b|c", "2: x, y|2,5|3"};
        // One semicolon against one comma: the semicolon wins, and b,c remains a single field.
        QTest::newRow("a tie of separators: semicolon")
            << QByteArray("a;b,c\n") << ";" << "UTF-8" << false << QStringList{"1: a|b,c"};
        // Outside the quotes there are two commas and no semicolon. If the two quoted semicolons
        // were counted, it would be a tie, which goes to the semicolon, and the record would split
        // wrongly.
        QTest::newRow("separators in quotes are not counted")
            << QByteArray("\"a;b;c\",d,e\n") << "," << "UTF-8" << false << QStringList{"1: a;b;c|d|e"};
        QTest::newRow("quoted: separator, doubled quotes, line break")
            << QByteArray("a;b\n\"1;2\";\"diz \"\"oi\"\"\"\n\"linha\r\nquebrada\";x\nfim;y\n") << ";" << "UTF-8" << false
            << QStringList{"1: a|b", "2: 1;2|diz \"oi\"", "3: linha\nquebrada|x", "5: fim|y"};
        // Two separators make three fields even when nothing stands between them, and a quoted
        // empty field reads the same as a bare one. Such a record is still delivered here, unlike
        // a blank line.
        QTest::newRow("empty fields and quoted empty fields")
            << QByteArray("a;b;c\n;\"\";\n") << ";" << "UTF-8" << false << QStringList{"1: a|b|c", "2: ||"};
        QTest::newRow("blank lines are left out, their lines counted")
            << QByteArray("a;b\n\n1;2\r\n\r\n\n3;4") << ";" << "UTF-8" << false << QStringList{"1: a|b", "3: 1|2", "6: 3|4"};
        QTest::newRow("old Mac line ends") << QByteArray("a;b\r1;2\r") << ";" << "UTF-8" << false
                                           << QStringList{"1: a|b", "2: 1|2"};
        QTest::newRow("a quote inside an unquoted field is kept")
            << QByteArray("a;b\n5\" pol;x\n") << ";" << "UTF-8" << false << QStringList{"1: a|b", "2: 5\" pol|x"};
        QTest::newRow("blanks after a closing quote")
            << QByteArray("a;b\n\"1\"  ;2\n") << ";" << "UTF-8" << false << QStringList{"1: a|b", "2: 1|2"};
        QTest::newRow("text after a closing quote: that record only")
            << QByteArray("a;b\n\"1\"x;2\n3;4\n") << ";" << "UTF-8" << false
            << QStringList{"1: a|b", "2! há texto depois das aspas que fecham um campo", "3: 3|4"};
        QTest::newRow("a quote never closed ends the list")
            << QByteArray("a;b\n1;2\n\"3;4\n5;6\n") << ";" << "UTF-8" << false
            << QStringList{"1: a|b", "2: 1|2", "3! as aspas abertas na linha 3 não foram fechadas"};
        // With no header to count separators in and no bytes to judge, the result falls back to
        // semicolon and UTF-8, with no records and no error on them.
        QTest::newRow("empty") << QByteArray() << ";" << "UTF-8" << false << QStringList();
        // A field longer than any of the screen is not kept: its record
        // fails, quoting its start only, and the next reads on.
        QTest::newRow("a field past the longest")
            << (QByteArray("a;b\n") + QByteArray(5000, 'x') + ";2\n3;4\n") << ";" << "UTF-8" << false
            << QStringList{"1: a|b",
                           "2! o campo 1 passa de 1.000 caracteres, mais do que qualquer campo da tela: \"" + QString(30, QLatin1Char('x')) + "…\"",
                           "3: 3|4"};
    }

    // The separator, encoding and mark are compared before the records, so a wrong guess is
    // reported as such and not as a puzzling difference in the fields. The fetched bom is a bool
    // that hides the byte array of the same name in this scope.
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, encoding);
        QFETCH(bool, bom);
        QFETCH(QStringList, records);
        const CsvDocument csv = ReadCsv(bytes);
        QCOMPARE(QString(csv.separator), separator);
        QCOMPARE(csv.encoding, encoding);
        QCOMPARE(csv.byteOrderMark, bom);
        QCOMPARE(Describe(csv.records), records);
    }

    // The header names the columns in any spelling; rows keep their lines.
    void columnsByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("column"); // its canonical name, or none
        // The middle entries show what the comparison of names ignores: accents, capitals, outer
        // blanks, and the choice between blank, hyphen and underscore. A "de" between the words
        // does not matter either, since data-de-encerramento finds data_encerramento.
        QTest::newRow("canonical") << "inscricao_estadual" << "inscricao_estadual";
        QTest::newRow("accents, capitals, blanks") << "  Inscrição Estadual " << "inscricao_estadual";
        QTest::newRow("hyphens") << "data-de-encerramento" << "data_encerramento";
        QTest::newRow("short form") << "IE" << "inscricao_estadual";
        QTest::newRow("title for the report") << "Título" << "relatorio";
        // The abbreviation with the ordinal sign is not accepted, while the word written out in
        // the next entry is. A person who types the short form gets no column for it.
        QTest::newRow("order") << "Nº de ordem" << "";
        QTest::newRow("número de ordem") << "Número de Ordem" << "numero_ordem";
        QTest::newRow("unknown") << "observação" << "";
        // Two columns begin with this word, the state and the municipal one, so a bare prefix must
        // find neither.
        QTest::newRow("a near miss") << "inscricao" << "";
    }

    void columnsByTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, column);
        // A name that matches nothing gives a null pointer, which is turned into an empty string
        // to compare with the empty expected name.
        const TermColumnInfo *found = FindTermColumn(name);
        QCOMPARE(found ? found->name : QString(), column);
    }

    void rowsOfAList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");         // of the list as a whole
        QTest::addColumn<QStringList>("rows");      // "line: empresa/numero_ordem" or "line! error"
        QTest::addColumn<QStringList>("warnings");

        // QByteArray(header) makes a copy because replace changes the array it is called on and
        // header is const. The mark and CRLF together must not disturb the first column name or
        // the last value.
        QTest::newRow("all ten columns, BOM and CRLF")
            << (bom + QByteArray(header).replace("\n", "\r\n") + "Termo de Abertura;1;01;110;;3;01/01/2026;31/12/2026;1;250\r\n")
            << "" << QStringList{"2: 01/3"} << QStringList();
        // Values are found through the header and not by position: empresa is second here and
        // numero_ordem fifth. The unknown column costs a warning, and its x is dropped without
        // shifting its neighbours. The three columns absent here, imposto and the two
        // inscriptions, are optional.
        QTest::newRow("columns in another order, spelled as a person would")
            << QByteArray("Página Final,Empresa,Relatório,Nº,Número de Ordem,Data Abertura,Data Encerramento,Página Inicial\n"
                          "250,07,Termo,x,12,01/01/2026,31/12/2026,1\n")
            << "" << QStringList{"2: 07/12"} << QStringList{"coluna desconhecida, deixada de lado: \"Nº\""};
        QTest::newRow("a row with fewer fields, one with more, one quoted with the separator")
            << (header + "T;1;01;;;3;01/01/2026;31/12/2026;1\n"
                         "T;1;02;;;3;01/01/2026;31/12/2026;1;250;extra\n"
                         "\"T; o outro\";1;\"03\";;;4;01/01/2026;31/12/2026;1;250\n"
                         "T;1;04;;;5;01/01/2026;31/12/2026;1;250;;\n")
            << "" << QStringList{"2! a linha tem 9 campo(s) e o cabeçalho, 10", "3! a linha tem 11 campo(s) e o cabeçalho, 10", "4: 03/4", "5: 04/5"}
            << QStringList();
        QTest::newRow("rows of empty fields are left out")
            << (header + ";;;;;;;;;\nT;1;01;;;3;01/01/2026;31/12/2026;1;250\n;;;;;;;;;\n")
            << "" << QStringList{"3: 01/3"} << QStringList();
        QTest::newRow("a missing column") << QByteArray("relatorio;empresa;numero_ordem;data_abertura;data_encerramento;pagina_inicial\n")
                                          << "faltam colunas na lista: pagina_final (o cabeçalho tem 6 coluna(s) separadas por \";\")"
                                          << QStringList() << QStringList();
        // The bar is not among the separators recognised, so the header is one long unknown name.
        // The result has both the error, which lists the seven required columns in their fixed
        // order, and the warning that shows the name as it was read.
        QTest::newRow("a wrong separator: one column only")
            << QByteArray("relatorio|empresa|numero_ordem|data_abertura|data_encerramento|pagina_inicial|pagina_final\nT|01|3|x|y|1|2\n")
            << "faltam colunas na lista: relatorio, empresa, numero_ordem, data_abertura, data_encerramento, pagina_inicial, "
               "pagina_final (o cabeçalho tem 1 coluna(s) separadas por \";\")"
            << QStringList() << QStringList{"coluna desconhecida, deixada de lado: \"relatorio|empresa|numero_ordem|data_abertura|data_encerramento|pagina_inicial|pagina_final\""};
        // Both spellings lead to the same column. The repetition is reported ahead of the required
        // columns that are missing here too.
        QTest::newRow("a column twice") << QByteArray("empresa;Empresa\n") << "linha 1: a coluna empresa aparece duas vezes"
                                        << QStringList() << QStringList();
        // Blank lines give no records, so there is nothing to take as a header. A header without
        // rows, in the entry after this, is no error.
        QTest::newRow("no header") << QByteArray("\n\n") << "a lista está vazia: falta a linha de cabeçalho com os nomes das colunas"
                                   << QStringList() << QStringList();
        QTest::newRow("a header only: no rows") << header << "" << QStringList() << QStringList();
        QTest::newRow("the encoding guessed is told")
            << (header + "Termo de Encerramento (Registro de Invent\xE1rio);;01;;;3;01/01/2026;31/12/2026;1;250\n")
            << "" << QStringList{"2: 01/3"}
            << QStringList{"a linha 2 não está em UTF-8: ela e as outras assim são lidas como Latin-1"};
        // Each line in its own encoding: one Latin-1 byte does not change how
        // the good UTF-8 rows read.
        QTest::newRow("one Latin-1 line among UTF-8 ones")
            << (header + "Termo de Abertura (Registro de Inventário);;01;;;3;01/01/2026;31/12/2026;1;250\n"
                         "Termo de Encerramento (Registro de Invent\xE1rio);;02;;;4;01/01/2026;31/12/2026;1;250\n"
                         "Termo de Abertura (Registro de Inventário);;03;;;5;01/01/2026;31/12/2026;1;250\n")
            << "" << QStringList{"2: 01/3", "3: 02/4", "4: 03/5"}
            << QStringList{"a linha 3 não está em UTF-8: ela e as outras assim são lidas como Latin-1"};
        // No key types a NUL or another control character, and a NUL would
        // end the value where a C string is read.
        QTest::newRow("a NUL in a field") << (header + QByteArray("T;1;0\x00" "1;;;3;01/01/2026;31/12/2026;1;250\nT;1;02;;;4;01/01/2026;31/12/2026;1;250\n", 79))
                                          << "" << QStringList{"2! a coluna empresa tem um caractere de controle (U+0000) na posição 2", "3: 02/4"}
                                          << QStringList();
        QTest::newRow("a line break in a quoted field")
            << (header + "T;1;\"0\n1\";;;3;01/01/2026;31/12/2026;1;250\nT;1;02;;;4;01/01/2026;31/12/2026;1;250\n")
            << "" << QStringList{"2! a coluna empresa tem um caractere de controle (U+000a) na posição 2", "4: 02/4"}
            << QStringList();
    }

    void rowsOfAList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, warnings);
        // No columns are given apart from the list, so whatever the rows hold comes from the
        // bytes. Error and warnings are compared before the rows, as they explain why rows may be
        // missing.
        const TermList list = ReadTermList(bytes);
        QCOMPARE(list.error, error);
        QCOMPARE(list.warnings, warnings);
        // no row reads as another encoding ("InventÃ¡rio")
        for (const TermRow &r : list.rows)
            QVERIFY2(!r.Value(TermColumn::Relatorio).contains(QChar(0xC3)), qPrintable(r.Value(TermColumn::Relatorio)));
        QStringList got;
        for (const TermRow &r : list.rows)
            got.append(r.error.isEmpty() ? QStringLiteral("%1: %2/%3").arg(r.line).arg(r.Value(TermColumn::Empresa), r.Value(TermColumn::NumeroOrdem))
                                         : QStringLiteral("%1! %2").arg(r.line).arg(r.error));
        QCOMPARE(got, rows);
    }

    void valuesKeepTheirText()
    {
        // Outer blanks are cut, so a lone blank becomes empty and " 1 " becomes 1. Nothing else is
        // converted: the zeros of 0023581 and 00001 stay, and the date 2026-01-02 is not rewritten
        // in the style of its neighbour.
        const TermList list = ReadTermList(header + "\"Termo de Abertura (Registro de Inventário)\"; ; 1 ;\"062.307.904/0081\";0023581;"
                                                    "\"03\";2026-01-02;\"31/12/2026\";00001;\"250\"\n");
        QCOMPARE(list.error, QString());
        QCOMPARE(list.rows.size(), 1);
        const TermRow &row = list.rows.first();
        // Indexed below by the number of the column, so these texts must stand in the order of the
        // TermColumn enumerators. For a number past the tenth, value() gives an empty string,
        // which is then what the row must return for a column the list does not have.
        const QStringList expected{"Termo de Abertura (Registro de Inventário)", "", "1", "062.307.904/0081", "0023581",
                                   "03", "2026-01-02", "31/12/2026", "00001", "250"};
        for (const TermColumnInfo &c : TermColumns())
            QCOMPARE(row.Value(c.column), expected.value(int(c.column))); // the signers' columns are not in it
    }

    // Columns given on the command line fill every row, or make one term alone.
    void columnsFromTheCommandLine()
    {
        // These two are required columns that the list below leaves out. Given apart, they count
        // as present and reach both rows, while pagina_final still comes from the list and differs
        // from row to row.
        const QHash<TermColumn, QString> dates{{TermColumn::DataAbertura, QStringLiteral("01/01/2026")},
                                               {TermColumn::DataEncerramento, QStringLiteral("31/12/2026")}};
        const QByteArray list("relatorio;imposto;empresa;numero_ordem;pagina_inicial;pagina_final\nT;1;01;3;1;250\nT;1;02;4;1;99\n");
        TermList read = ReadTermList(list, dates);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.rows.size(), 2);
        for (const TermRow &row : read.rows) {
            QCOMPARE(row.Value(TermColumn::DataAbertura), QStringLiteral("01/01/2026"));
            QCOMPARE(row.Value(TermColumn::DataEncerramento), QStringLiteral("31/12/2026"));
        }
        QCOMPARE(read.rows.at(1).Value(TermColumn::PaginaFinal), QStringLiteral("99"));

        // the list without the dates lacks them
        QVERIFY(ReadTermList(list).error.contains(QStringLiteral("data_abertura, data_encerramento")));
        // a column both in the list and on the command line is ambiguous
        read = ReadTermList(list, {{TermColumn::Empresa, QStringLiteral("05")}});
        QCOMPARE(read.error, QStringLiteral("a coluna empresa está na lista e também foi dada como opção --empresa"));

        // Starts with the two dates and adds report and company, which leaves three of the seven
        // required columns open. The error names them as options, with hyphens in place of
        // underscores.
        QHash<TermColumn, QString> one = dates;
        one.insert(TermColumn::Relatorio, QStringLiteral("T"));
        one.insert(TermColumn::Empresa, QStringLiteral("01"));
        QCOMPARE(TermFromValues(one).error,
                 QStringLiteral("sem lista, o termo precisa das opções --numero-ordem, --pagina-inicial, --pagina-final"));
        one.insert(TermColumn::NumeroOrdem, QStringLiteral("3"));
        one.insert(TermColumn::PaginaInicial, QStringLiteral("1"));
        one.insert(TermColumn::PaginaFinal, QStringLiteral(" 9 "));
        // With the seven required values present there is one row. Its line is 0 because it comes
        // from no list, its values are trimmed as those of a list are, and imposto, which was not
        // given, reads as empty without an error.
        const TermList single = TermFromValues(one);
        QCOMPARE(single.error, QString());
        QCOMPARE(single.rows.size(), 1);
        QCOMPARE(single.rows.first().line, 0);
        QCOMPARE(single.rows.first().Value(TermColumn::PaginaFinal), QStringLiteral("9"));
        QCOMPARE(single.rows.first().Value(TermColumn::Imposto), QString());
    }
};

// Runs with a core application and no display, as nothing here opens a window. The moc output is
// included because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(CsvListTest)
#include "tst_csv_list.moc"
