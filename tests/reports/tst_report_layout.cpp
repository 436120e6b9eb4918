// Reports laid out on pages and painted: bands broken onto pages with their
// page numbers, texts wrapped and aligned (justified too), lines, boxes and
// images where the definition puts them at any resolution, and PDFs whose
// fonts are embedded and whose text comes out with its accents.

#include "ReportTestSupport.h"

#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportXml.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace lvr;
using namespace reporttest;

namespace {

// A5 (148 x 210 mm), 10 mm margins: 190 mm, less a 20 mm page header and a
// 10 mm footer, leaves 160 mm for the title, the rows and the summary.
const char *const paged = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report code="T" title="Paginação" format="1">
  <page size="A5" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <query name="itens">SELECT N FROM ITENS</query>
  <band kind="pageHeader" height="20"><text x="0" y="0" width="128" height="8">Cabeçalho</text></band>
  <band kind="title" height="40"><text x="0" y="0" width="128" height="8">Título</text></band>
  <band kind="detail" query="itens" height="40"><text x="0" y="0" width="128" height="8">Linha {itens.N}</text></band>
  <band kind="summary" height="40"><text x="0" y="0" width="128" height="8">Resumo</text></band>
  <band kind="pageFooter" height="10"><text x="0" y="0" width="128" height="8" align="center">Página {pagina()} de {paginas()}</text></band>
</report>
)xml";

// Stands in for the database: one table called itens, with the column N and the numbers 1 to count
// as its rows. With count 0 the table is still set, so a detail band finds its query with no rows
// instead of finding no query at all.
ReportData rows(int count)
{
    ReportData data;
    ReportData::Table table{{QStringLiteral("N")}, {}};
    for (int i = 1; i <= count; ++i)
        table.rows.append(QVariantList{i});
    data.setTable(QStringLiteral("itens"), table);
    return data;
}

// Paints one page on an image of the whole paper, margins included, so that a pixel's position is
// a distance from the corner of the paper. A4 at 96 dpi gives 210 / 25.4 * 96 = 793.7, rounded to
// 794 pixels across.
QImage render(const ReportLayout &layout, int page, int dpi)
{
    const QSizeF mm = layout.pageLayout().fullRect(QPageLayout::Millimeter).size();
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    // The painter learns the resolution of its device from these two values. Left at the image's
    // default, they would disagree with the pixel size computed above, and points and millimetres
    // would come out at another scale. 96 dpi is 3780 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, and the tests take any dark pixel for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(page, painter);
    return image;
}

// Takes millimetres from the corner of the paper, not from the margins, and truncates to the pixel
// that holds the point: 45 mm at 96 dpi is 170.07, so pixel 170. The point must lie on the page.
QColor pixelAt(const QImage &image, double xMm, double yMm, int dpi)
{
    return image.pixelColor(int(xMm / 25.4 * dpi), int(yMm / 25.4 * dpi));
}

// Adds up the differences of the three channels, which leaves room for smoothed edges but not for
// another colour: a grey of 19, 19, 19 still passes for black (57), while red against white
// differs by 510.
bool near(const QColor &a, const QColor &b) { return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60; }

// The lines of ink inside a box: their left and right edges, in pixels.
struct InkLine
{
    int left, right;
};
// Finds lines of text by scanning the box row by row: neighbouring rows with ink belong to one
// line, and a wholly blank row ends it. The box must lie inside the image. Two lines whose letters
// touch would count as one.
QList<InkLine> inkLines(const QImage &image, const QRect &box)
{
    QList<InkLine> lines;
    bool inLine = false;
    for (int y = box.top(); y <= box.bottom() + 1; ++y) {
        // These starting values mean a row without ink: any dark pixel brings right to 0 or more,
        // which is the test made below.
        int left = INT_MAX, right = -1;
        // The loop runs one row past the box, and that row counts as blank without being read, so
        // the image may end where the box does.
        if (y <= box.bottom())
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        if (right >= 0) {
            // The first row with ink opens a line with its own edges. Each later row only widens
            // them, so a line ends up with the leftmost and rightmost ink of all its rows.
            if (!inLine)
                lines.append({left, right});
            lines.last().left = qMin(lines.last().left, left);
            lines.last().right = qMax(lines.last().right, right);
            inLine = true;
        } else {
            inLine = false;
        }
    }
    return lines;
}

// The distance between the largest and the smallest value: 0 when all edges line up. The list must
// not be empty, as the iterators are dereferenced unchecked; the callers first make sure of four
// lines and leave out one.
int spread(const QList<int> &values)
{
    return *std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end());
}

// Long enough to fill at least four lines of 100 mm at 12 points, which the alignment checks need:
// the last line is set aside and the others are compared with each other.
const char *const wording = "contem este livro cento e vinte folhas numeradas tipograficamente do numero um ao numero "
                            "cento e vinte e servira para o lancamento das operacoes proprias do estabelecimento do "
                            "contribuinte abaixo identificado conforme a legislacao em vigor neste estado";

// One row of the pdffonts table for each font. Output with no more than the two heading lines, or
// none at all, gives an empty list.
QStringList pdfFontRows(const QString &pdffonts)
{
    QStringList rows = pdffonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2); // after the header and its dashes
}

} // namespace

// Each test builds a definition as text, parses it, lays it out with data and then looks at the
// result from outside: the page texts, the pixels of a rendered page, or what poppler reads back
// from a PDF. The tests share one temporary folder, where each uses its own file names, so none
// depends on the order in which they run. Only the test of failed writing takes a folder of its
// own.
class ReportLayoutTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // A failure here makes QtTest skip all the tests, which would otherwise write to a folder that
    // does not exist.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void bandsBreakOntoPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pages"); // the bodies of the pages: "|" between pages, row numbers for rows
        // The 160 mm of a page hold four bands of 40 mm. On the first page the title takes one
        // place, leaving three for rows; with no rows the summary follows the title at once.
        QTest::newRow("no rows") << 0 << "Título,Resumo";
        QTest::newRow("first page full") << 3 << "Título,1,2,3|Resumo";
        QTest::newRow("second page full") << 7 << "Título,1,2,3|4,5,6,7|Resumo";
        // Three, four and three rows leave exactly 40 mm on the third page. A band that fills the
        // room to the last millimetre must still stay on the page, so rounding in the sums must
        // not push it over.
        QTest::newRow("summary fits exactly") << 10 << "Título,1,2,3|4,5,6,7|8,9,10,Resumo";
        QTest::newRow("one more row") << 11 << "Título,1,2,3|4,5,6,7|8,9,10,11|Resumo";
        // An empty text tells the test to work out the pages itself.
        QTest::newRow("many rows") << 40 << "";
    }
    void bandsBreakOntoPages()
    {
        QFETCH(int, count);
        QFETCH(QString, pages);
        const ReportLayout layout(ReportXml::parse(paged, QStringLiteral("paginas.xml")), rows(count));
        // The division rounds the rows left after the first page up to whole pages, and the last
        // term adds a page when those rows fill theirs and the summary has to move on. For 40
        // rows: 1 + 40 / 4 = 11 pages, and as 37 % 4 is 1 the summary fits below row 40.
        if (pages.isEmpty()) {
            // 3 rows on the first page, 4 on each further one, then the summary.
            const int expected = 1 + (count - 3 + 3) / 4 + ((count - 3) % 4 == 0 ? 1 : 0);
            QCOMPARE(layout.pageCount(), expected);
            pages = QStringLiteral("Título,1,2,3");
            // Rows 4, 8, 12 and so on open a page. With 40 rows the last one does, so the text
            // ends in "|40,Resumo".
            for (int n = 4; n <= count; ++n)
                pages += ((n - 4) % 4 == 0 ? QStringLiteral("|") : QStringLiteral(",")) + QString::number(n);
            pages += (count - 3) % 4 == 0 ? QStringLiteral("|Resumo") : QStringLiteral(",Resumo");
        }
        const QStringList bodies = pages.split(QLatin1Char('|'));
        QCOMPARE(layout.pageCount(), bodies.size());
        // The texts of a page are expected in the order header, body, footer, on every page.
        for (int p = 0; p < layout.pageCount(); ++p) {
            QStringList expected{QStringLiteral("Cabeçalho")};
            // A piece that begins with a digit is a row number and becomes the text its detail
            // band prints: "4" turns into "Linha 4". The others are band texts as they stand.
            for (const QString &piece : bodies.at(p).split(QLatin1Char(',')))
                expected.append(piece.at(0).isDigit() ? QStringLiteral("Linha ") + piece : piece);
            // The footer of the first page already holds the total, which is known only once all
            // rows are placed, so it has to be filled in after the breaking.
            expected.append(QStringLiteral("Página %1 de %2").arg(p + 1).arg(bodies.size()));
            QCOMPARE(layout.pageTexts(p), expected);
        }
    }

    void bandsThatCannotFit_data()
    {
        QTest::addColumn<QByteArray>("bands");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        // The page has 210 - 20 = 190 mm, so a band of 190.5 mm fits on no page, not even on an
        // empty one. Moving it to the next page would go on for ever; the fault is put on the
        // band's own line, the sixth.
        QTest::newRow("detail taller than the page")
            << QByteArray("  <band kind=\"title\" height=\"10\"/>\n  <band kind=\"detail\" height=\"190.5\" query=\"itens\"/>\n") << 6
            << QStringLiteral("não cabe nos 190 mm");
        // 100 and 90 mm use up the 190 mm exactly, and no room at all counts as a fault as well.
        // No single band is to blame, so the line is that of the report element, the second.
        QTest::newRow("headers and footers fill the page")
            << QByteArray("  <band kind=\"pageHeader\" height=\"100\"/>\n  <band kind=\"pageFooter\" height=\"90\"/>\n") << 2
            << QStringLiteral("não deixam espaço");
    }
    void bandsThatCannotFit()
    {
        QFETCH(QByteArray, bands);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<report code=\"T\" title=\"T\">\n"
                               "  <page size=\"A5\" margin-top=\"10\" margin-bottom=\"10\"/>\n"
                               "  <query name=\"itens\">SELECT N FROM ITENS</query>\n"
                               + bands + "</report>\n";
        // Both parsing and laying out happen inside the try, and the single row makes sure that
        // the detail band has something to place.
        try {
            ReportLayout(ReportXml::parse(xml, QStringLiteral("alta.xml")), rows(1));
            QFAIL("laid out");
        } catch (const EReportDefinitionError &e) {
            QCOMPARE(e.Where().line, line);
            QVERIFY2(e.Reason().contains(reason), qPrintable(e.Message()));
        }
    }

    void textsWrapAndAlign_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("left") << "left" << true;
        QTest::newRow("right") << "right" << true;
        QTest::newRow("center") << "center" << true;
        QTest::newRow("justify") << "justify" << true;
        QTest::newRow("one line") << "left" << false;
    }
    void textsWrapAndAlign()
    {
        QFETCH(QString, align);
        QFETCH(bool, wrap);
        // The text starts at 10 mm of margin plus 20 mm, so its 100 mm run from 30 to 130 mm
        // across the paper. The checks below use these two edges.
        const QString xml = QStringLiteral(
            "<report code=\"T\" title=\"T\"><page size=\"A4\" margin-left=\"10\" margin-top=\"10\"/>"
            "<band kind=\"title\" height=\"60\"><text x=\"20\" y=\"0\" width=\"100\" height=\"60\" font-size=\"12\" align=\"%1\" word-wrap=\"%2\">%3</text></band>"
            "</report>").arg(align, wrap ? QStringLiteral("true") : QStringLiteral("false"), QLatin1String(wording));
        const ReportLayout layout(ReportXml::parse(xml.toUtf8(), QStringLiteral("texto.xml")), ReportData());
        const int dpi = 150;
        const QImage image = render(layout, 0, dpi);
        const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
        const QRect box(px(25), px(10), px(110), px(60)); // a little wider than the text's 100 mm, from 30 mm
        const QList<InkLine> lines = inkLines(image, box);
        if (!wrap) {
            QCOMPARE(lines.size(), 1);
            // The box ends at 135 mm. A text cut off at its width would stop 5 mm earlier, about
            // 29 pixels at this resolution.
            QVERIFY(lines.first().right >= box.right() - 1); // runs on past its width
            return;
        }
        QVERIFY2(lines.size() >= 4, qPrintable(QString::number(lines.size())));
        // In these lists each entry is one full line, in pixels. Alignment shows in how far the
        // entries of a list differ, not in their values.
        QList<int> lefts, rights, centres;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) { // the last line is shorter
            lefts.append(lines.at(i).left);
            rights.append(lines.at(i).right);
            centres.append((lines.at(i).left + lines.at(i).right) / 2);
            // Whatever the alignment, a wrapped line stays within the width of the text. The 2
            // pixels, about a third of a millimetre, allow for rounding and smoothed edges.
            QVERIFY(lines.at(i).left >= px(30) - 2 && lines.at(i).right <= px(130) + 2);
        }
        // Letters do not begin or end exactly at their edge, so aligned lines may differ by 4
        // pixels, about 0.7 mm here. The free side must differ by more than twice that, or a
        // justified text would pass for a left or right aligned one.
        const int tolerance = 4;
        const int ragged = 2 * tolerance;
        if (align == QLatin1String("left")) {
            QVERIFY(spread(lefts) <= tolerance);
            QVERIFY(spread(rights) > ragged);
        } else if (align == QLatin1String("right")) {
            QVERIFY(spread(rights) <= tolerance);
            QVERIFY(spread(lefts) > ragged);
        } else if (align == QLatin1String("center")) {
            // Equal centres alone would also hold for justified lines, so the left edges must
            // differ too.
            QVERIFY(spread(centres) <= tolerance);
            QVERIFY2(spread(lefts) > ragged, qPrintable(QStringLiteral("%1 %2").arg(spread(lefts)).arg(spread(rights))));
        } else {
            QVERIFY2(spread(lefts) <= tolerance && spread(rights) <= tolerance,
                     qPrintable(QStringLiteral("%1 %2").arg(spread(lefts)).arg(spread(rights))));
            QVERIFY(lines.last().right < rights.first() - ragged); // the last line is not stretched
        }
    }

    // The points of a font are points on paper whatever the device: the
    // same lines, as tall, on a screen and on a printer.
    void textsTakeTheSameRoomAtAnyResolution()
    {
        const QString xml = QStringLiteral(
            "<report code=\"T\" title=\"T\"><page size=\"A4\" margin-left=\"10\" margin-top=\"10\"/>"
            "<band kind=\"title\" height=\"60\"><text x=\"20\" y=\"0\" width=\"100\" height=\"60\" font-size=\"12\">%1</text></band>"
            "</report>").arg(QLatin1String(wording));
        const ReportLayout layout(ReportXml::parse(xml.toUtf8(), QStringLiteral("texto.xml")), ReportData());
        // The first entry of both lists belongs to 96 dpi, the second to 300.
        QList<double> heights;
        QList<qsizetype> counts;
        for (int dpi : {96, 300}) {
            const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
            const QImage image = render(layout, 0, dpi);
            const QList<InkLine> lines = inkLines(image, QRect(px(25), px(10), px(110), px(60)));
            int top = -1, bottom = -1;
            // Going down the page, the first row with ink sets the top and each later one moves
            // the bottom. One dark pixel settles a row, hence the break.
            for (int y = px(10); y < px(70); ++y)
                for (int x = px(25); x < px(135); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        top = top < 0 ? y : top;
                        bottom = y;
                        break;
                    }
            counts.append(lines.size());
            // Pixels are turned back into millimetres so that the two resolutions can be compared:
            // 100 pixels are 26.5 mm at 96 dpi and 8.5 mm at 300.
            heights.append((bottom - top) * 25.4 / dpi);
        }
        // The same number of lines means that the words were broken alike. A width measured in the
        // pixels of each device could move a word to another line.
        QCOMPARE(counts.at(0), counts.at(1));
        // 12 points are 4.2 mm: each line takes about 5 mm.
        QVERIFY2(qAbs(heights.at(0) - heights.at(1)) < 1 && heights.at(1) > 4 * counts.at(1) - 1,
                 qPrintable(QStringLiteral("%1 %2 mm").arg(heights.at(0)).arg(heights.at(1))));
    }

    void shapesAndImagesWhereTheDefinitionPutsThem_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("printer") << 300;
    }
    void shapesAndImagesWhereTheDefinitionPutsThem()
    {
        QFETCH(int, dpi);
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("logo")));
        QImage blue(40, 20, QImage::Format_RGB32); // twice as wide as high
        blue.fill(Qt::blue);
        QVERIFY(blue.save(dir.filePath(QStringLiteral("logo/azul.png"))));
        const QByteArray xml = R"xml(<report code="T" title="T">
  <page size="A4" margin-left="10" margin-top="10"/>
  <band kind="title" height="100">
    <rect x="20" y="20" width="30" height="10" line-width="0" fill="#ff0000"/>
    <rect x="60" y="20" width="30" height="10" line-width="1"/>
    <line x1="0" y1="50" x2="100" y2="50" width="1"/>
    <image x="20" y="60" width="40" height="40" file="logo/azul.png"/>
  </band>
</report>)xml";
        // The definition file is never written: its path only tells in which folder the image's
        // relative name is looked up.
        const ReportLayout layout(ReportXml::parse(xml, dir.filePath(QStringLiteral("formas.xml"))), ReportData());
        const QImage page = render(layout, 0, dpi);
        const QColor white(Qt::white), black(Qt::black), red(Qt::red), blueColour(Qt::blue);
        // Page coordinates: 10 mm of margin on the left and at the top.
        QVERIFY(near(pixelAt(page, 45, 35, dpi), red));
        QVERIFY(near(pixelAt(page, 30.6, 30.4, dpi), red)); // no outline
        // The filled box covers 30 to 60 mm across and 30 to 40 mm down, so this point is 1 mm to
        // its left.
        QVERIFY(near(pixelAt(page, 29, 35, dpi), white));
        QVERIFY(near(pixelAt(page, 85, 35, dpi), white));   // outline only
        // An outline 1 mm wide lies half on each side of the edge at 70 mm, so it reaches 70.5 mm.
        QVERIFY(near(pixelAt(page, 70.2, 35, dpi), black)); // its left edge
        QVERIFY(near(pixelAt(page, 60, 60, dpi), black));   // the line
        // The line is 1 mm wide around 60 mm and ends at 60.5 mm.
        QVERIFY(near(pixelAt(page, 60, 62, dpi), white));
        // The image keeps its proportions: 40 x 20 mm, centred in its 40 mm box.
        QVERIFY(near(pixelAt(page, 50, 90, dpi), blueColour));
        // In a box from 70 to 110 mm down, a picture 20 mm high and centred covers 80 to 100 mm.
        // This point is just inside its upper left corner, and the two below are 2 mm above and 2
        // mm below it.
        QVERIFY(near(pixelAt(page, 32, 81, dpi), blueColour));
        QVERIFY(near(pixelAt(page, 50, 78, dpi), white));
        QVERIFY(near(pixelAt(page, 50, 102, dpi), white));
    }

    // A definition is outside input: its images are regular files of its own
    // folder, links resolved, of bounded size; anything else is a fault of
    // the definition at the image's line and column, said at once.
    void imagesOutsideTheRules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // The definition will be in def, so def is the folder its images may come from, and what
        // lies directly in the temporary folder is outside it. The sub folder has to exist for the
        // path through it to lead anywhere.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("def/sub")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("def/pasta.png")));
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(small.save(dir.filePath(QStringLiteral("fora.png"))));
        // The link itself is inside the folder and its target is a readable image outside, so only
        // resolving the link reveals the fault.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("fora.png")), dir.filePath(QStringLiteral("def/link.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nada.png")), dir.filePath(QStringLiteral("def/quebrado.png"))));
        // Opening a pipe that nobody writes to blocks for ever, so the kind of file has to be
        // found out before it is opened; otherwise this test hangs.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("def/fila.png"))).constData(), 0600), 0);
        // At one bit a pixel this image takes about 3 MB before compression, so its file is small
        // while its 25 million pixels would take 100 MB at 32 bits each. A limit on bytes alone
        // would let it through.
        QImage huge(5000, 5000, QImage::Format_Mono);
        huge.fill(0);
        QVERIFY(huge.save(dir.filePath(QStringLiteral("def/enorme.png"))));
        // resize makes a file of 17825792 bytes without writing them. It is no PNG, so the size
        // has to be noticed before the content is decoded.
        QFile big(dir.filePath(QStringLiteral("def/pesada.png")));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(17 * 1024 * 1024));
        big.close();
        QTest::newRow("missing") << "nao_existe.png" << "não existe";
        QTest::newRow("a folder up") << "../fora.png" << "fora da pasta";
        QTest::newRow("up and back down") << "sub/../../fora.png" << "fora da pasta";
        QTest::newRow("an absolute path") << dir.filePath(QStringLiteral("fora.png")) << "fora da pasta";
        QTest::newRow("a link out of the folder") << "link.png" << "fora da pasta";
        QTest::newRow("a link to nothing") << "quebrado.png" << "link simbólico";
        QTest::newRow("a named pipe") << "fila.png" << "não é um arquivo comum";
        QTest::newRow("a folder") << "pasta.png" << "não é um arquivo comum";
        // This breaks two rules, being outside the folder and no regular file; the expected reason
        // shows that the folder is judged first.
        QTest::newRow("a device") << "/dev/zero" << "fora da pasta";
        QTest::newRow("too many pixels") << "enorme.png" << "5000 x 5000 pixels";
        QTest::newRow("too many bytes") << "pesada.png" << "bytes; o máximo";
    }
    void imagesOutsideTheRules()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QByteArray xml = "<report code=\"T\" title=\"T\">\n  <band kind=\"title\" height=\"50\">\n"
                               "    <image x=\"0\" y=\"0\" width=\"40\" height=\"40\" file=\"" + file.toUtf8() + "\"/>\n  </band>\n</report>\n";
        try {
            ReportLayout(ReportXml::parse(xml, dir.filePath(QStringLiteral("def/imagem.xml"))), ReportData());
            QFAIL("laid out");
        } catch (const EReportDefinitionError &e) {
            QCOMPARE(e.Where().line, 3);
            QCOMPARE(e.Where().column, 5);
            QVERIFY2(e.Reason().contains(reason), qPrintable(e.Message()));
        }
    }

    // One file however it is spelled, inside its folder, reads.
    void imageSpelledAnyWayInsideItsFolder()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("grafias/sub")));
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::green);
        QVERIFY(small.save(dir.filePath(QStringLiteral("grafias/logo.png"))));
        // The link's target is relative and so counts from the folder of the link, which keeps it
        // inside.
        QVERIFY(QFile::link(QStringLiteral("logo.png"), dir.filePath(QStringLiteral("grafias/atalho.png"))));
        QByteArray xml = "<report code=\"T\" title=\"T\">\n  <band kind=\"title\" height=\"50\">\n";
        for (const char *spelling : {"logo.png", "./logo.png", "sub/../logo.png", ".//logo.png", "atalho.png"})
            xml += QByteArray("    <image x=\"0\" y=\"0\" width=\"4\" height=\"4\" file=\"") + spelling + "\"/>\n";
        xml += "  </band>\n</report>\n";
        const ReportLayout layout(ReportXml::parse(xml, dir.filePath(QStringLiteral("grafias/t.xml"))), ReportData());
        // The check that matters is that the constructor came this far: a spelling it refuses
        // would throw.
        QCOMPARE(layout.pageCount(), 1);
    }

    void pdfKeepsTheTextAndItsFonts()
    {
        const QByteArray xml = R"xml(<report code="LVR004" title="Termo de Abertura (Registro de Saídas)">
  <page size="A4" margin-left="25" margin-top="25" margin-right="20" margin-bottom="20"/>
  <parameter name="P_INI"/><parameter name="P_FIM"/><parameter name="P_DATA"/>
  <band kind="title" height="100">
    <text x="0" y="0" width="165" height="10" font-size="16" bold="true" align="center">TERMO DE ABERTURA — REGISTRO DE SAÍDAS Nº 7</text>
    <text x="0" y="20" width="165" height="30" align="justify">Contém este livro {folhas(P_INI, P_FIM)} ({extenso(folhas(P_INI, P_FIM))}) folhas, numeradas do nº {numero(P_INI)} ao nº {numero(P_FIM)}, e servirá para o lançamento das operações próprias do estabelecimento.</text>
    <text x="0" y="60" width="165" height="8" italic="true">Inscrição Estadual: ação, coração, câmbio, pé, avô, güe</text>
    <text x="0" y="70" width="165" height="8" align="right" font-family="DejaVu Serif">São Paulo, {data_extenso(P_DATA)}</text>
  </band>
</report>)xml";
        ReportData data;
        // The numbers come as texts with leading zeros, which the report must print as 1 and 251.
        // Both ends count as sheets, so folhas gives 251 - 1 + 1 = 251, spelled out in the
        // feminine to agree with the word.
        data.setParameter(QStringLiteral("P_INI"), QStringLiteral("00001"));
        data.setParameter(QStringLiteral("P_FIM"), QStringLiteral("00251"));
        data.setParameter(QStringLiteral("P_DATA"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        const ReportLayout layout(ReportXml::parse(xml, QStringLiteral("termo.xml")), data);
        const QString pdf = dir.filePath(QStringLiteral("termo.pdf"));
        WriteReportPdf(layout, pdf);

        QString error;
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The long text wraps in the PDF, so line breaks become single spaces before phrases are
        // looked for.
        const QString flat = text.simplified();
        for (const char *phrase : {"TERMO DE ABERTURA — REGISTRO DE SAÍDAS Nº 7",
                                   "Contém este livro 251 (duzentas e cinquenta e uma) folhas, numeradas do nº 1 ao nº 251",
                                   "lançamento das operações próprias",
                                   "Inscrição Estadual: ação, coração, câmbio, pé, avô, güe",
                                   "São Paulo, 1º de março de 2026"})
            QVERIFY2(flat.contains(QString::fromUtf8(phrase)), qPrintable(QString::fromUtf8(phrase) + QStringLiteral(" in: ") + flat));

        const QStringList fonts = pdfFontRows(poppler(QStringLiteral("pdffonts"), {pdf}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(fonts.size() >= 3, qPrintable(fonts.join(QLatin1Char('\n')))); // bold, italic, serif
        // Matches the end of a row, because font names and types may hold spaces: three yes or no
        // columns (embedded, subset, Unicode map) and the two numbers of the font object. The
        // subset column is not checked.
        const QRegularExpression columns(QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
        for (const QString &row : fonts) {
            const auto m = columns.match(row);
            QVERIFY2(m.hasMatch() && m.captured(1) == QLatin1String("yes") && m.captured(3) == QLatin1String("yes"),
                     qPrintable(row)); // embedded, with its Unicode map
        }

        const QString info = poppler(QStringLiteral("pdfinfo"), {pdf}, &error);
        QVERIFY(info.contains(QStringLiteral("Termo de Abertura (Registro de Saídas)")));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+LVR - Livros Fiscais"))));
        // Without options the file makes no claim to be PDF/A; the archive written next must claim
        // part 1, conformance B.
        QVERIFY(!readFile(pdf).contains("pdfaid:part"));

        const QString archive = dir.filePath(QStringLiteral("arquivo.pdf"));
        ReportPdfOptions options;
        options.archive = true;
        options.title = QStringLiteral("Livro 7");
        WriteReportPdf(layout, archive, options);
        const QByteArray bytes = readFile(archive);
        QVERIFY(bytes.contains("pdfaid:part=\"1\"") && bytes.contains("pdfaid:conformance=\"B\""));
        // A title given in the options takes the place of the definition's title.
        QVERIFY(poppler(QStringLiteral("pdfinfo"), {archive}).contains(QRegularExpression(QStringLiteral("Title:\\s+Livro 7"))));
        QCOMPARE(poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), archive, QStringLiteral("-")}).simplified(), flat);
    }

    // A text laid out once is painted again wherever it repeats, and only
    // there: one that looks like another once its percent signs are read as
    // markers still prints as written.
    void repeatedTextsPrintAsWritten_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The font size is 10, so putting it where %3 stands turns the first text into the second.
        // If the two were taken for one, the wrong text would be painted again.
        QTest::newRow("a marker where the font size would go") << QStringLiteral("Desconto de %3 no total") << QStringLiteral("Desconto de 10 no total");
        QTest::newRow("the font size where a marker would go") << QStringLiteral("Desconto de 10 no total") << QStringLiteral("Desconto de %3 no total");
        QTest::newRow("only a marker") << QStringLiteral("%3") << QStringLiteral("10");
    }
    void repeatedTextsPrintAsWritten()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString item = QStringLiteral("<text x=\"0\" y=\"%1\" width=\"150\" height=\"8\" font-size=\"10\">%2</text>");
        // The order matters here too: arg fills in the position first and the text last, and the
        // pieces are joined with plus. One more arg on the result would replace the %3 that the
        // test is about.
        const QString xml = QStringLiteral("<report code=\"T\" title=\"Textos\"><page size=\"A4\"/><band kind=\"title\" height=\"60\">")
                            + item.arg(0).arg(first) + item.arg(20).arg(second) + item.arg(40).arg(first)
                            + QStringLiteral("</band></report>");
        const ReportLayout layout(ReportXml::parse(xml.toUtf8(), QStringLiteral("textos.xml")), ReportData());
        const QString pdf = dir.filePath(QStringLiteral("textos.pdf"));
        WriteReportPdf(layout, pdf);
        const QStringList lines = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The third text repeats the first after a different one came between. Only three lines
        // are compared, as pdftotext ends a page with a form feed that would count as a further
        // line.
        QCOMPARE(lines.mid(0, 3), (QStringList{first, second, first}));
    }

    // The printer (and the preview, which paints on one) and the PDF writer
    // are one code path: the same words in the same places, whatever the
    // printer's resolution.
    void printerDrawsWhatThePdfHolds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("high resolution") << int(QPrinter::HighResolution);
        QTest::newRow("screen resolution") << int(QPrinter::ScreenResolution);
    }
    void printerDrawsWhatThePdfHolds()
    {
        QFETCH(int, mode);
        const ReportLayout layout(ReportXml::parse(paged, QStringLiteral("paginas.xml")), rows(5));
        const QString written = dir.filePath(QStringLiteral("escrito.pdf"));
        const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
        WriteReportPdf(layout, written);
        QPrinter printer{QPrinter::PrinterMode(mode)};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::Letter)); // the definition's paper wins
        PrintReport(layout, printer);
        struct Word
        {
            QString text;
            QPointF at; // points
        };
        // Reads each word with the upper left corner of its box, in points, in the order pdftotext
        // gives them. Both files are read the same way, so their words can be compared one by one.
        const auto words = [](const QString &pdf) {
            const QString boxes = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
            QList<Word> found;
            const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]+)</word>"));
            for (auto it = word.globalMatch(boxes); it.hasNext();) {
                const auto m = it.next();
                found.append({m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
            }
            return found;
        };
        const QList<Word> expected = words(written);
        const QList<Word> got = words(printed);
        // If poppler failed, both lists would be empty and everything below would agree.
        QVERIFY(expected.size() > 10);
        QCOMPARE(got.size(), expected.size());
        // At 96 dots per inch a glyph's advance is rounded to a dot: a point.
        const double tolerance = mode == QPrinter::HighResolution ? 0.2 : 1.5;
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).text, expected.at(i).text);
            const QPointF d = got.at(i).at - expected.at(i).at;
            QVERIFY2(qAbs(d.x()) <= tolerance && qAbs(d.y()) <= tolerance, qPrintable(got.at(i).text));
        }
        // The printer was set to Letter, so A5 in its output shows that the definition's paper
        // replaced it.
        QVERIFY(poppler(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("(A5)")));
    }

    // Batch work: several terms as pages of one file, each on its own paper,
    // its page numbers its own.
    void severalReportsInOnePdf()
    {
        const QByteArray a4 = "<report code=\"T\" title=\"Primeiro\"><page size=\"A4\"/><band kind=\"title\" height=\"10\">"
                              "<text x=\"10\" y=\"0\" width=\"100\" height=\"8\">A4 {pagina()}/{paginas()}</text></band></report>";
        const ReportLayout first(ReportXml::parse(a4, QStringLiteral("a4.xml")), ReportData());
        // Seven rows take three pages: the title with 1 to 3, then 4 to 7, then the summary alone.
        // With one A4 page before and one after, the file has five.
        const ReportLayout second(ReportXml::parse(paged, QStringLiteral("a5.xml")), rows(7));
        const QString pdf = dir.filePath(QStringLiteral("lote.pdf"));
        // The layouts are passed as pointers, and the first one twice: writing a layout must not
        // use it up.
        WriteReportPdf({&first, &second, &first}, pdf);
        const QString info = poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("5"), pdf});
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Primeiro"))));
        // With a range of pages pdfinfo prints one size line for each page, instead of a single
        // one for the file.
        const QRegularExpression size(QStringLiteral("Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        QList<QSizeF> sizes;
        for (auto it = size.globalMatch(info); it.hasNext();) {
            const auto m = it.next();
            sizes.append(QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble()));
        }
        QCOMPARE(sizes.size(), 5);
        const QSizeF a4pt = QPageSize(QPageSize::A4).size(QPageSize::Point), a5pt = QPageSize(QPageSize::A5).size(QPageSize::Point);
        const QList<QSizeF> expected{a4pt, a5pt, a5pt, a5pt, a4pt};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(qAbs(sizes[i].width() - expected[i].width()) < 1 && qAbs(sizes[i].height() - expected[i].height()) < 1,
                     qPrintable(QString::number(i)));
        // The third page of the file is the second page of its report, and its footer must count
        // within the report: 2 of 3, not 3 of 5.
        const QString page3 = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"), pdf, QStringLiteral("-")});
        QVERIFY2(page3.contains(QStringLiteral("Página 2 de 3")) && page3.contains(QStringLiteral("Linha 4")), qPrintable(page3));
        QVERIFY(poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("5"), pdf, QStringLiteral("-")}).contains(QStringLiteral("A4 1/1")));
    }

    void failedPdfLeavesTheFormerFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder that cannot be written") << QStringLiteral("folder");
        QTest::newRow("disk full in the middle") << QStringLiteral("size");
    }
    void failedPdfLeavesTheFormerFile()
    {
        QFETCH(QString, fault);
        // A folder of its own, so that locking it does not touch the files of other tests and its
        // list of entries holds only what this test wrote.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("termo.pdf"));
        const ReportLayout layout(ReportXml::parse(paged, QStringLiteral("paginas.xml")), rows(12));
        WriteReportPdf(layout, pdf);
        const QByteArray former = readFile(pdf);
        // The former file is already larger than the limit of 4096 bytes set below, so the longer
        // report cannot be finished under it.
        QVERIFY(former.size() > 4096);
        const QStringList before = entries(folder.path());
        // Other content than the former file's, so a replaced or half overwritten file would show
        // in the comparison.
        const ReportLayout other(ReportXml::parse(paged, QStringLiteral("paginas.xml")), rows(30));
        try {
            if (fault == QLatin1String("folder")) {
                // The lock lives only in this block. It is undone even when the writer throws, so
                // the checks after the catch read the folder with its usual permissions.
                const UnwritableFolder locked(folder.path());
                QVERIFY2(locked.holds(), "the folder could still be written");
                WriteReportPdf(other, pdf);
            } else {
                // The limit binds all files of the process, the test's own log included, so it
                // must end with this block.
                const FileSizeLimit limit(4096);
                QVERIFY(limit.holds());
                WriteReportPdf(other, pdf);
            }
            QFAIL("the PDF was written");
        } catch (const Exception &e) {
            // The message has to name the file that could not be written.
            QVERIFY2(e.Message().contains(pdf), qPrintable(e.Message()));
        }
        QCOMPARE(readFile(pdf), former);
        // The list includes hidden entries, so a temporary file left behind by the failed writing
        // would show up here.
        QCOMPARE(entries(folder.path()), before);
    }
};

// The main function made here creates the application object before it runs the tests; Qt needs
// one to load fonts and paint text.
QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
