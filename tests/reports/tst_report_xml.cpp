// Report definitions read and written: every fault of a file named by file,
// line and column and never a crash; every definition shipped read, written
// and read again to the same model; writes that fail leave the former file
// as it was.

#include "ReportTestSupport.h"

#include <lvr/reports/ReportXml.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace lvr;
using namespace reporttest;

namespace {

// Uses every element and attribute of the format.
const char *const everything = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report code="LVR004" title="Termo de Abertura (Registro de Saídas)" format="1">
  <page size="Letter" orientation="landscape" unit="mm" margin-left="12.5" margin-top="10" margin-right="15" margin-bottom="8"/>
  <parameter name="P_NRORDEM"/>
  <parameter name="P_DTABERTURA"/>
  <query name="empresa">
    SELECT NMEMPRESA, NMCIDADE
      FROM EMPRESA
     WHERE CDEMPRESA = :P_EMPRESA -- a marker in a comment :P_NAO
  </query>
  <query name="livros">SELECT NRLIVRO FROM LIVRO WHERE CDEMPRESA = :P_EMPRESA</query>
  <band kind="pageHeader" height="15">
    <image x="0" y="0" width="30" height="12" file="logo/empresa.png"/>
    <text x="35" y="2" width="100" height="6" font-family="DejaVu Serif" font-size="9" italic="true">{empresa.NMEMPRESA}</text>
  </band>
  <band kind="title" height="20">
    <rect x="0" y="0" width="200" height="18" line-width="0.5" fill="#e0e0e0"/>
    <rect x="1" y="1" width="10" height="10" line-width="0"/>
    <text x="0" y="4" width="200" height="10" font-size="16" bold="true" align="center">TERMO DE ABERTURA Nº {P_NRORDEM}</text>
  </band>
  <band kind="detail" height="8" query="livros">
    <text x="0" y="0" width="200" height="8" align="justify" word-wrap="false">Livro {livros.NRLIVRO} &amp; {{chave}} &lt;fim&gt;</text>
  </band>
  <band kind="summary" height="30">
    <text x="0" y="0" width="200" height="20" align="right">{empresa.NMCIDADE}, {data_extenso(P_DTABERTURA)}</text>
    <line x1="100" y1="25" x2="200" y2="25" width="0.25"/>
  </band>
  <band kind="pageFooter" height="6">
    <text x="0" y="0" width="200" height="6" font-size="8" align="center">Página {pagina()} de {paginas()}</text>
  </band>
</report>
)xml";

// The folder macro must expand to a string literal, because it is joined to "/LVR004" at compile
// time. Several slots take real definitions from here as test input or as the former content of a
// file.
QString shippedFolder() { return QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004"); }

} // namespace

// Every slot works in one temporary folder that lasts for the whole run, so files written by one
// slot are still there for the next. Names used more than once are therefore either given the same
// content (tudo.xml) or written afresh for each row (defeito.xml, copia.xml, termo_gravado.xml).
// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
class ReportXmlTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Only builds the name inside the shared folder; the file need not exist, which
    // missingAndHugeFiles relies on.
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    // When initTestCase fails, Qt Test runs none of the other slots, so they can use the folder
    // without checking it again.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Checks values picked from the model against the literal definition, by position. Bands,
    // items and queries keep document order, so adding an element in the middle of the definition
    // moves the indices here, in equalityTellsEveryChange and in writesOnlyWhatReadsBack.
    void readsEveryElement()
    {
        const QString file = path(QStringLiteral("tudo.xml"));
        QVERIFY(writeFile(file, everything));
        const ReportModel m = ReportXml::read(file);
        QCOMPARE(m.title, QStringLiteral("Termo de Abertura (Registro de Saídas)"));
        QCOMPARE(m.page.size, QPageSize::Letter);
        QCOMPARE(m.page.orientation, QPageLayout::Landscape);
        QCOMPARE(m.page.marginLeft, 12.5);
        QCOMPARE(m.parameters, (QStringList{"P_NRORDEM", "P_DTABERTURA"}));
        // Declared parameters come first, then markers found in the SQL. P_EMPRESA stands in both
        // queries but is listed once, and P_NAO is left out because it stands behind "--" in an
        // SQL comment, although the comment itself stays in the statement.
        QCOMPARE(m.parameterNames(), (QStringList{"P_NRORDEM", "P_DTABERTURA", "P_EMPRESA"}));
        QCOMPARE(m.queries.size(), 2);
        // The statement in the file is surrounded by line breaks and indentation. These two checks
        // show that the outer white space is dropped, while the SQL comment at the end is kept.
        QVERIFY(m.queries.at(0).sql.startsWith(QLatin1String("SELECT NMEMPRESA")));
        QVERIFY(m.queries.at(0).sql.endsWith(QLatin1String(":P_NAO")));
        // The count is checked before the bands are indexed, so a band that got lost fails here
        // and not as an access out of range below.
        QCOMPARE(m.bands.size(), 5);
        QCOMPARE(m.bands.at(0).kind, ReportBandKind::PageHeader);
        QCOMPARE(m.bands.at(2).query, QStringLiteral("livros"));
        // std::get throws if the item is of another kind, so each of these lines also checks that
        // the element became the right type.
        const auto &image = std::get<ReportImageItem>(m.bands.at(0).items.at(0));
        QCOMPARE(image.file, QStringLiteral("logo/empresa.png"));
        const auto &header = std::get<ReportTextItem>(m.bands.at(0).items.at(1));
        QCOMPARE(header.fontFamily, QStringLiteral("DejaVu Serif"));
        // The element gives italic but says nothing of bold, so this covers a value read and a
        // default together.
        QVERIFY(header.italic && !header.bold);
        QCOMPARE(header.origin.where.line, 14);
        const auto &fill = std::get<ReportRectItem>(m.bands.at(1).items.at(0));
        QCOMPARE(fill.fill, QColor(0xe0, 0xe0, 0xe0));
        // The second rectangle has no fill attribute. An invalid QColor stands for that, and it
        // must stay distinct from any real colour, white included.
        QCOMPARE(std::get<ReportRectItem>(m.bands.at(1).items.at(1)).fill.isValid(), false);
        const auto &detail = std::get<ReportTextItem>(m.bands.at(2).items.at(0));
        QCOMPARE(detail.align, ReportAlign::Justify);
        QVERIFY(!detail.wordWrap);
        // The XML escapes are decoded here, but the placeholder and the doubled braces are kept as
        // written: the model holds the template, not its expansion.
        QCOMPARE(detail.text, QStringLiteral("Livro {livros.NRLIVRO} & {{chave}} <fim>"));
        QCOMPARE(std::get<ReportLineItem>(m.bands.at(3).items.at(1)).width, 0.25);
        QCOMPARE(m.folder(), QFileInfo(file).absolutePath());
    }

    // Each row is a whole file with one fault, the line it must be reported on and a part of the
    // reason. The reasons are matched against the Portuguese text of the messages, so rewording a
    // message means changing its row.
    void faults_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report code=\"LVR004\" title=\"T\">\n";
        const QByteArray page = "  <page size=\"A4\" margin-left=\"20\"/>\n";
        const QByteArray query = "  <query name=\"q\">SELECT 1 AS X WHERE 1 = :P_A</query>\n";
        // The reason goes through fromUtf8 because the messages have accented letters, and because
        // a row's value must have exactly the type its column was declared with.
        auto row = [&](const char *name, const QByteArray &xml, int line, const char *reason) {
            QTest::newRow(name) << xml << line << QString::fromUtf8(reason);
        };
        row("not XML", "isto não é XML\n", 1, "XML inválido");
        row("empty file", "\n  \n", 1, "o arquivo está vazio");
        row("comment only", "<?xml version=\"1.0\"?>\n<!-- nada -->\n", 3, "XML inválido");
        row("wrong root", "<?xml version=\"1.0\"?>\n<relatorio code=\"A\" title=\"T\"/>\n", 2, "raiz deve ser <report>");
        row("no title", "<?xml version=\"1.0\"?>\n<report code=\"LVR004\"/>\n", 2, "precisa do atributo 'title'");
        row("blank title", "<?xml version=\"1.0\"?>\n<report code=\"LVR004\" title=\"  \"/>\n", 2, "precisa do atributo 'title'");
        row("no code", "<?xml version=\"1.0\"?>\n<report title=\"T\"/>\n", 2, "precisa do atributo 'code'");
        row("later format", "<?xml version=\"1.0\"?>\n<report code=\"A\" title=\"T\" format=\"2\"/>\n", 2, "formato de definição \"2\"");
        row("unknown element", head + page + "  <banda kind=\"title\" height=\"10\"/>\n</report>\n", 4, "elemento desconhecido <banda>");
        row("unknown item", head + "  <band kind=\"title\" height=\"10\">\n    <circle x=\"1\"/>\n  </band>\n</report>\n", 4,
            "elemento desconhecido <circle>");
        row("unknown attribute", head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\" colour=\"red\">a</text>\n  </band>\n</report>\n",
            4, "atributo desconhecido 'colour' em <text>");
        row("unknown page attribute", head + "  <page size=\"A4\" margem=\"3\"/>\n</report>\n", 3, "atributo desconhecido 'margem'");
        row("number that is none", head + "  <band kind=\"title\" height=\"alto\"/>\n</report>\n", 3, "'height' de <band> não é um número: \"alto\"");
        // The number format is that of the file, with a decimal point, even though the reports are
        // in Portuguese.
        row("decimal comma", head + page + "  <band kind=\"title\" height=\"12,5\"/>\n</report>\n", 4, "não é um número: \"12,5\"");
        // Qt's conversion from text to double accepts "inf", so a successful conversion is not
        // enough for a number to be valid.
        row("infinite number", head + "  <band kind=\"title\" height=\"inf\"/>\n</report>\n", 3, "não é um número");
        row("negative width", head + "  <band kind=\"title\" height=\"10\">\n    <rect x=\"0\" y=\"0\" width=\"-5\" height=\"5\"/>\n  </band>\n</report>\n",
            4, "'width' de <rect> fora do intervalo");
        row("zero band height", head + "  <band kind=\"title\" height=\"0\"/>\n</report>\n", 3, "'height' de <band> fora do intervalo");
        row("missing coordinate", head + "  <band kind=\"title\" height=\"10\">\n    <line x1=\"0\" y1=\"0\" x2=\"5\"/>\n  </band>\n</report>\n",
            4, "<line> precisa do atributo 'y2'");
        row("unknown band kind", head + "  <band kind=\"header\" height=\"10\"/>\n</report>\n", 3, "tipo de faixa desconhecido \"header\"");
        row("detail without query", head + "  <band kind=\"detail\" height=\"10\"/>\n</report>\n", 3, "precisa do atributo 'query'");
        // The file does have a query, q, so the fault is the name that matches none and not a lack
        // of queries.
        row("detail of an unknown query", head + query + "  <band kind=\"detail\" height=\"10\" query=\"livros\"/>\n</report>\n", 4,
            "consulta 'livros', que não existe");
        row("query on a title band", head + query + "  <band kind=\"title\" height=\"10\" query=\"q\"/>\n</report>\n", 4, "só a faixa detail");
        row("bad boolean", head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\" bold=\"yes\">a</text>\n  </band>\n</report>\n",
            4, "'bold' de <text> deve ser true ou false");
        row("unknown alignment", head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\" align=\"middle\">a</text>\n  </band>\n</report>\n",
            4, "alinhamento desconhecido \"middle\"");
        row("unknown page size", head + "  <page size=\"A3\"/>\n</report>\n", 3, "tamanho de página desconhecido \"A3\"");
        row("unknown unit", head + "  <page size=\"A4\" unit=\"cm\"/>\n</report>\n", 3, "unidade desconhecida \"cm\"");
        // An A5 page is 148 mm wide in portrait, and the margins take 80 + 80 = 160 mm. Each
        // margin would fit alone; only their sum is at fault.
        row("margins wider than the page", head + "  <page size=\"A5\" margin-left=\"80\" margin-right=\"80\"/>\n</report>\n", 3,
            "as margens não deixam espaço");
        row("two pages", head + page + page + "</report>\n", 4, "<page> repetido");
        row("bad colour", head + "  <band kind=\"title\" height=\"10\">\n    <rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"cinza\"/>\n  </band>\n</report>\n",
            4, "cor inválida \"cinza\"");
        row("image without file", head + "  <band kind=\"title\" height=\"10\">\n    <image x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>\n  </band>\n</report>\n",
            4, "<image> precisa do atributo 'file'");
        row("query without SQL", head + "  <query name=\"q\">  </query>\n</report>\n", 3, "não tem comando SQL");
        // Query names are compared without regard to case: Q repeats q. The message gives the name
        // as the second element spells it, and the next row asks the same of parameters.
        row("query repeated", head + query + "  <query name=\"Q\">SELECT 2</query>\n</report>\n", 4, "consulta 'Q' repetida");
        row("parameter repeated", head + "  <parameter name=\"P_A\"/>\n  <parameter name=\"p_a\"/>\n</report>\n", 4, "parâmetro 'p_a' repetido");
        row("element inside a text", head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">a <b>b</b></text>\n  </band>\n</report>\n",
            4, "elemento desconhecido <b> dentro de um texto");
        row("element inside a line", head + "  <band kind=\"title\" height=\"10\">\n    <line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\">\n      <text/>\n    </line>\n  </band>\n</report>\n",
            5, "elemento desconhecido <text> dentro de <line>");
        row("text outside an item", head + "  <band kind=\"title\" height=\"10\">solto</band>\n</report>\n", 3, "texto fora de lugar: \"solto\"");
        row("element after the root", head + "</report>\n<report code=\"A\" title=\"B\"/>\n", 4, "XML inválido");
        row("unclosed element", head + "  <band kind=\"title\" height=\"10\">\n</report>\n", 4, "XML inválido");
        // The tab is a character reference because a parser turns a literal tab in an attribute
        // into a space; only the reference brings a real control character into the title.
        row("a title with a control character", "<?xml version=\"1.0\"?>\n<report code=\"A\" title=\"Termo&#9;novo\"/>\n", 2,
            "caracteres de controle");
        row("DTD with entities", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n<report code=\"A\" title=\"&b;\"/>\n",
            2, "declarações DTD não são aceitas");
        // From here on the XML is well formed and the fault lies inside a placeholder. Such faults
        // show while the definition is read, not when a report is made, and are placed on the line
        // of the text element.
        row("placeholder that cannot be read",
            head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">{folhas(P_A}</text>\n  </band>\n</report>\n",
            4, "falta ')'");
        row("unknown function",
            head + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">{total(P_A)}</text>\n  </band>\n</report>\n",
            4, "função desconhecida 'total'");
        row("parameter neither declared nor a marker",
            head + query + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">{P_A} {P_B}</text>\n  </band>\n</report>\n",
            5, "'P_B' não é parâmetro do relatório");
        row("column of an unknown query",
            head + query + "  <band kind=\"title\" height=\"10\">\n    <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">{livro.X}</text>\n  </band>\n</report>\n",
            5, "não há consulta 'livro'");
    }
    void faults()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("defeito.xml"));
        QVERIFY(writeFile(file, xml));
        try {
            ReportXml::read(file);
            QFAIL("read without a fault");
        } catch (const EReportDefinitionError &e) {
            // The file name is escaped since its dot, and whatever the temporary path holds, would
            // act as pattern characters. Any column from 1 up is accepted here;
            // faultsPointAtTheTag checks an exact one.
            const QRegularExpression place(QStringLiteral("^%1:%2:[1-9][0-9]*: ").arg(QRegularExpression::escape(file)).arg(line));
            QVERIFY2(place.match(e.Message()).hasMatch(), qPrintable(e.Message()));
            QVERIFY2(e.Reason().contains(reason), qPrintable(e.Message()));
            // The line is checked twice, in the message a user sees and in the structured place
            // that code can use, so the two cannot drift apart.
            QCOMPARE(e.Where().line, line);
        }
    }

    // The column is where the element's tag opens, as an editor counts it.
    void faultsPointAtTheTag()
    {
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<report code=\"A\" title=\"T\">\n"
                               "  <band kind=\"title\" height=\"10\">\n"
                               "    <line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\"/><rect x=\"0\" y=\"0\" width=\"1\" height=\"z\"/>\n"
                               "  </band>\n</report>\n";
        try {
            ReportXml::parse(xml, QStringLiteral("coluna.xml"));
            QFAIL("read without a fault");
        } catch (const EReportDefinitionError &e) {
            QCOMPARE(e.Where().line, 4);
            // Four spaces and the 35 characters of the line element fill columns 1 to 39, so <rect
            // opens at column 40. Two elements share the line so that a column taken from the
            // start of the line, or from the bad attribute, would fail.
            QCOMPARE(e.Where().column, 40);
            QVERIFY2(e.Message().startsWith(QLatin1String("coluna.xml:4:40: 'height' de <rect>")), qPrintable(e.Message()));
        }
    }

    // These faults concern the file as a whole, so the message is the file name followed directly
    // by ": " and the reason, with no line or column.
    void missingAndHugeFiles()
    {
        const QString missing = path(QStringLiteral("nao_existe.xml"));
        QVERIFY_THROWS_EXCEPTION(EReportDefinitionError, ReportXml::read(missing));
        const QString huge = path(QStringLiteral("enorme.xml"));
        QByteArray xml = "<?xml version=\"1.0\"?>\n<report code=\"A\" title=\"T\">\n<!-- ";
        // The comment's filling alone is as long as the limit, so the markup around it takes the
        // file over. The content is well formed, which leaves the size as the only reason to
        // refuse it.
        xml += QByteArray(ReportXml::maxFileSize, 'x');
        xml += " -->\n</report>\n";
        QVERIFY(writeFile(huge, xml));
        try {
            ReportXml::read(huge);
            QFAIL("a huge file was read");
        } catch (const EReportDefinitionError &e) {
            QVERIFY2(e.Message().startsWith(huge + QStringLiteral(": ")) && e.Reason().contains(QLatin1String("grande demais")),
                     qPrintable(e.Message()));
        }
    }

    // Every prefix of a real definition is either that definition or a fault
    // of the definition: never a crash, never another exception.
    void truncatedFilesAreFaults()
    {
        const QByteArray whole = readFile(QDir(shippedFolder()).filePath(QStringLiteral("termo_encerramento.xml")));
        QVERIFY(!whole.isEmpty());
        // Trailing white space is cut off first. Otherwise a prefix lacking only the last line
        // break would be a complete definition and would rightly be read.
        const QByteArray end = whole.trimmed();
        int faults = 0;
        // Steps of 5 bytes keep the run short while cutting inside tags, attributes and text, and
        // possibly inside a UTF-8 sequence. The first prefix, n = 0, is empty input and must be a
        // fault as well.
        for (qsizetype n = 0; n < end.size(); n += 5) {
            try {
                ReportXml::parse(whole.left(n), QStringLiteral("corte.xml"));
                QFAIL(qPrintable(QStringLiteral("a prefix of %1 bytes was read").arg(n)));
            } catch (const EReportDefinitionError &e) {
                QVERIFY(e.Message().startsWith(QLatin1String("corte.xml")));
                ++faults;
            }
        }
        // Guards against a loop that proves little: more than 100 faults at steps of 5 needs a
        // definition of more than 500 bytes.
        QVERIFY(faults > 100);
        ReportXml::parse(end, QStringLiteral("inteiro.xml"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList shipped = QDir(shippedFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // Without this, a wrong or empty folder would give no rows for the shipped definitions and
        // the test would pass unnoticed.
        QVERIFY(shipped.size() >= 4);
        for (const QString &name : shipped)
            QTest::newRow(qPrintable(name)) << QDir(shippedFolder()).filePath(name);
        // Written here again, so that this test does not depend on readsEveryElement having run
        // before it.
        QVERIFY(writeFile(path(QStringLiteral("tudo.xml")), everything));
        QTest::newRow("every element") << path(QStringLiteral("tudo.xml"));
    }
    void roundTrip()
    {
        QFETCH(QString, file);
        const ReportModel first = ReportXml::read(file);
        const QString copy = path(QStringLiteral("copia.xml"));
        ReportXml::write(first, copy);
        const ReportModel second = ReportXml::read(copy);
        // Reading and writing could share an error that cancels out here; readsEveryElement covers
        // that by comparing with literal values.
        QVERIFY(second == first);
        // Written again, the file is the same: nothing drifts.
        QCOMPARE(ReportXml::toXml(second), readFile(copy));
    }

    // The equality the round trip relies on sees every part of a definition.
    void equalityTellsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        // The position of a name is the number of its case in equalityTellsEveryChange. Keep both
        // in the same order: a name without a case leaves the model unchanged and fails, but a
        // case without a name is never run.
        const char *const names[] = {"title", "page margin", "orientation", "declared parameter", "statement",
                                     "band kind", "band height", "band query", "text", "text alignment",
                                     "font", "word wrap", "line width", "rectangle fill", "image file"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void equalityTellsEveryChange()
    {
        QFETCH(int, change);
        const ReportModel original = ReportXml::parse(everything, QStringLiteral("tudo.xml"));
        ReportModel m = original;
        // Returns a reference into m, so the cases change the copy in place; original stays as
        // parsed for the comparison.
        auto text = [&](int band, int item) -> ReportTextItem & { return std::get<ReportTextItem>(m.bands[band].items[item]); };
        // Each case changes a single value to one that differs from the definition, such as the
        // band height from 8 to 9 or the line width from 0.25 to 0.3. The result need not be a
        // valid definition: removing P_DTABERTURA leaves a text that still uses it, which equality
        // does not look at.
        switch (change) {
        case 0: m.title += QLatin1Char('.'); break;
        case 1: m.page.marginTop += 0.5; break;
        case 2: m.page.orientation = QPageLayout::Portrait; break;
        case 3: m.parameters.removeLast(); break;
        case 4: m.queries[1].sql += QLatin1Char(' '); break;
        case 5: m.bands[3].kind = ReportBandKind::Title; break;
        case 6: m.bands[2].height = 9; break;
        case 7: m.bands[2].query = QStringLiteral("empresa"); break;
        case 8: text(1, 2).text.chop(1); break;
        case 9: text(1, 2).align = ReportAlign::Left; break;
        case 10: text(0, 1).fontFamily.clear(); break;
        case 11: text(2, 0).wordWrap = true; break;
        case 12: std::get<ReportLineItem>(m.bands[3].items[1]).width = 0.3; break;
        case 13: std::get<ReportRectItem>(m.bands[1].items[0]).fill = QColor(Qt::white); break;
        case 14: std::get<ReportImageItem>(m.bands[0].items[0]).file = QStringLiteral("logo.png"); break;
        }
        QVERIFY(!(m == original));
        // The place in a file is not part of a definition.
        ReportModel moved = original;
        moved.origin.where.line += 1;
        std::get<ReportTextItem>(moved.bands[1].items[2]).origin.where = {};
        QVERIFY(moved == original);
    }

    // What is written reads back as the model it came from, or nothing is
    // written: the former file stays byte for byte, with the reason told.
    void writesOnlyWhatReadsBack_data()
    {
        QTest::addColumn<QString>("where");   // the part of the definition
        QTest::addColumn<QString>("added");   // added at its end
        QTest::addColumn<QString>("refusal"); // a part of the reason; empty: written and read back the same
        // Makes a string of a single UTF-16 unit, which allows half a surrogate pair: something a
        // QString can hold but UTF-8 cannot encode.
        const auto u = [](char16_t c) { return QString(QChar(c)); };
        const QString control = QStringLiteral("o título tem um caractere de controle");
        QTest::newRow("half a surrogate pair in a text") << "text" << u(0xd800) + QStringLiteral("fim") << "U+D800";
        QTest::newRow("a low surrogate alone in a query") << "sql" << u(0xdc01) << "U+DC01";
        QTest::newRow("half a surrogate pair in the title") << "title" << u(0xdbff) << "U+DBFF";
        QTest::newRow("a control character in the title") << "title" << u(0x01) << control;
        // Line breaks and tabs are refused in the title, though further down the same characters
        // are accepted in a text, where they are ordinary content.
        QTest::newRow("a line break in the title") << "title" << "\n" << control;
        QTest::newRow("a tab in the title") << "title" << "\tx" << control;
        QTest::newRow("a control character in a text") << "text" << u(0x07) << "U+0007";
        QTest::newRow("not a character in a text") << "text" << u(0xffff) << "U+FFFF";
        QTest::newRow("escape in a font name") << "font" << u(0x1b) << "U+001B";
        // read from a file of 1.1 MB, escaped on writing to more than 4 MB
        QTest::newRow("over the size a reader takes") << "text" << QString(1100000, QLatin1Char('>'))
                                                      << "um arquivo de definição tem no máximo";
        QTest::newRow("a placeholder of nothing") << "text" << "{P_NADA}" << "P_NADA";
        // An XML parser turns a literal CR LF or a lone CR into LF. These three rows pass only if
        // the CR is written in a form that survives this, such as a character reference.
        QTest::newRow("CR LF in a text") << "text" << "\r\nlinha" << "";
        QTest::newRow("a lone CR in a query") << "sql" << "\r-- fim" << "";
        QTest::newRow("CR LF all through a query") << "sql crlf" << "" << "";
        QTest::newRow("tab and line feed in a text") << "text" << "\t\n" << "";
        // This character is a full surrogate pair, D83D DCD6, so the check for lone halves must
        // look at the neighbour and not refuse every surrogate unit.
        QTest::newRow("a character beyond 16 bits") << "text" << QString::fromUcs4(U"\U0001F4D6") << "";
        // Each ">" is written as four bytes, so the text takes 4,000,000 bytes and still fits,
        // while the 1,100,000 of the row above take 4,400,000. The limit applies to the escaped
        // size, not to the length in the model.
        QTest::newRow("the largest that reads") << "text" << QString(1000000, QLatin1Char('>')) << "";
    }
    void writesOnlyWhatReadsBack()
    {
        QFETCH(QString, where);
        QFETCH(QString, added);
        QFETCH(QString, refusal);
        ReportModel m = ReportXml::parse(everything, QStringLiteral("tudo.xml"));
        auto &text = std::get<ReportTextItem>(m.bands[1].items[2]);
        // An unknown name in the where column would change nothing here, so a new kind of row
        // needs its branch.
        if (where == QLatin1String("text"))
            text.text += added;
        else if (where == QLatin1String("sql"))
            m.queries[0].sql += added;
        else if (where == QLatin1String("sql crlf"))
            m.queries[0].sql.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        else if (where == QLatin1String("title"))
            m.title += added;
        else if (where == QLatin1String("font"))
            text.fontFamily += added;
        const QString file = path(QStringLiteral("termo_gravado.xml"));
        const QByteArray former = readFile(QDir(shippedFolder()).filePath(QStringLiteral("termo_abertura.xml")));
        // A real definition is put in place for every row, so that a refused write has something
        // to destroy and an accepted one something to replace.
        QVERIFY(writeFile(file, former));
        if (refusal.isEmpty()) {
            ReportXml::write(m, file);
            QVERIFY(ReportXml::read(file) == m);
            return;
        }
        try {
            ReportXml::write(m, file);
            QFAIL("written");
        } catch (const EReportDefinitionError &e) {
            // The message is cut to 300 characters in the output because the model's text can be
            // over a million characters long.
            QVERIFY2(e.Message().contains(refusal), qPrintable(e.Message().left(300)));
            // named by where the part was read, or by the file
            QVERIFY2(e.Message().startsWith(QLatin1String("tudo.xml")) || e.Message().startsWith(file), qPrintable(e.Message().left(300)));
        }
        QCOMPARE(readFile(file), former);
        // No half-written or temporary file may stay beside the target. The filter is needed
        // because the folder also holds files of other slots.
        QCOMPARE(entries(dir.path()).filter(QStringLiteral("termo_gravado")), QStringList{QStringLiteral("termo_gravado.xml")});
    }

    void failedWritesLeaveTheFormerFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder that cannot be written") << QStringLiteral("folder");
        QTest::newRow("disk full in the middle") << QStringLiteral("size");
    }
    void failedWritesLeaveTheFormerFile()
    {
        QFETCH(QString, fault);
        // A folder of its own, so that the full listing can be compared before and after, and so
        // that blocking it does not touch the shared one.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("termo.xml"));
        const QByteArray former = readFile(QDir(shippedFolder()).filePath(QStringLiteral("termo_abertura.xml")));
        QVERIFY(writeFile(file, former));
        ReportModel changed = ReportXml::parse(everything, QStringLiteral("tudo.xml"));
        const QStringList before = entries(folder.path());
        try {
            // Each fault is a local object that is destroyed while the exception unwinds, so it is
            // over before the handler and the checks below run. The holds() checks stop the test
            // where the fault could not be set up, as the write would then succeed for the wrong
            // reason.
            if (fault == QLatin1String("folder")) {
                const UnwritableFolder locked(folder.path());
                QVERIFY2(locked.holds(), "the folder could still be written");
                ReportXml::write(changed, file);
            } else {
                // The definition is well over 512 bytes, so the write starts and breaks off part
                // way, unlike the locked folder.
                const FileSizeLimit limit(512);
                QVERIFY(limit.holds());
                ReportXml::write(changed, file);
            }
            QFAIL("the write did not fail");
        } catch (const Exception &e) {
            // Catches the general Exception, since the failure comes from the system and not from
            // the definition. What is asked is that the message names the file.
            QVERIFY2(e.Message().contains(file), qPrintable(e.Message()));
        }
        QCOMPARE(readFile(file), former);
        QCOMPARE(entries(folder.path()), before);
        // And with the fault gone the same write goes through.
        ReportXml::write(changed, file);
        QVERIFY(ReportXml::read(file) == changed);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display; QColor and QPageSize
// are plain values that work without a GUI application. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ReportXmlTest)
#include "tst_report_xml.moc"
