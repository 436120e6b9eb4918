// Reports each to a PDF of its own, painted a chunk at a time by one writer
// and split: every file whole and valid (qpdf --check) with its own pages,
// paper, text, title, metadata and identifier, PDF/A where asked (its fonts
// embedded, its XMP and output intent); a file that cannot be written leaves
// the others as they are and nothing of itself; the queue the bulk terms
// go through writes every report handed to it, a lone one too.

#include "ReportTestSupport.h"

#include <lvr/reports/ReportPdfFiles.h>
#include <lvr/reports/ReportXml.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace lvr;
using namespace reporttest;

namespace {

// A term of `rows` lines on `paper`, its footer numbering its own pages.
ReportLayout Term(const QString &title, const QString &text, const QString &paper, int rows)
{
    const QString xml = QStringLiteral(R"xml(<report code="T" title="%1">
  <page size="%3" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <query name="itens">SELECT N FROM ITENS</query>
  <band kind="title" height="30"><text x="0" y="0" width="120" height="10" bold="true">%2</text></band>
  <band kind="detail" query="itens" height="40"><text x="0" y="0" width="120" height="8">Linha {itens.N} de %2</text></band>
  <band kind="pageFooter" height="10"><text x="0" y="0" width="120" height="8">Folha {pagina()} de {paginas()}</text></band>
</report>)xml")
                            .arg(title.toHtmlEscaped(), text.toHtmlEscaped(), paper);
    ReportData data;
    ReportData::Table table{{QStringLiteral("N")}, {}};
    for (int i = 1; i <= rows; ++i)
        table.rows.append(QVariantList{i});
    data.setTable(QStringLiteral("itens"), table);
    return ReportLayout(ReportXml::parse(xml.toUtf8(), QStringLiteral("termo.xml")), data);
}

struct Expected
{
    QString name, title, text, paper;
    int pages;
};

QString Info(const QString &pdf) { return poppler(QStringLiteral("pdfinfo"), {pdf}); }

// qpdf's own check of the file's structure and streams.
QString QpdfCheck(const QString &pdf)
{
    QString error;
    const QString out = poppler(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &error);
    return error.isEmpty() ? QString() : error + out;
}

QString TrailerId(const QByteArray &pdf)
{
    return QRegularExpression(QStringLiteral("/ID \\[\\s*<([0-9a-fA-F]+)>")).match(QString::fromLatin1(pdf)).captured(1);
}

} // namespace

class ReportPdfFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachReportItsOwnFile_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::newRow("PDF") << false;
        QTest::newRow("PDF/A-1b") << true;
    }
    void eachReportItsOwnFile()
    {
        QFETCH(bool, archive);
        QTemporaryDir dir;
        const QList<Expected> expected{
            {QStringLiteral("abertura.pdf"), QStringLiteral("Termo de Abertura"), QStringLiteral("Empresa Alfa, ação"), QStringLiteral("A4"), 1},
            {QStringLiteral("encerramento.pdf"), QStringLiteral("Termo de Encerramento"), QStringLiteral("Empresa Beta"), QStringLiteral("A5"), 3},
            {QStringLiteral("gama.pdf"), QStringLiteral("Livro 7 <Gaúcha> & \"filial\""), QStringLiteral("Empresa Gama"), QStringLiteral("A4"), 1},
        };
        const std::vector<ReportLayout> layouts{Term(expected[0].title, expected[0].text, expected[0].paper, 1),
                                                Term(expected[1].title, expected[1].text, expected[1].paper, 10),
                                                Term(QStringLiteral("Termo"), expected[2].text, expected[2].paper, 2)};
        QList<std::pair<const ReportLayout *, ReportPdfFile>> reports;
        for (size_t i = 0; i < layouts.size(); ++i) {
            ReportPdfFile file;
            file.file = dir.filePath(expected[qsizetype(i)].name);
            file.options.archive = archive;
            reports.append({&layouts[i], file});
        }
        // the third's title is the options', not its definition's
        reports[2].second.options.title = expected[2].title;
        QCOMPARE(WriteReportPdfFiles(reports), QStringList(3));
        QCOMPARE(entries(dir.path()), (QStringList{expected[0].name, expected[1].name, expected[2].name}));

        QSet<QString> ids;
        for (const Expected &e : expected) {
            const QString pdf = dir.filePath(e.name);
            const QByteArray bytes = readFile(pdf);
            QVERIFY2(bytes.startsWith("%PDF-1.4") && bytes.trimmed().endsWith("%%EOF"), qPrintable(e.name));
            const QString problem = QpdfCheck(pdf);
            QVERIFY2(problem.isEmpty(), qPrintable(e.name + QStringLiteral(": ") + problem));
            const QString info = Info(pdf);
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(e.pages))), qPrintable(info));
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+%1\\n").arg(QRegularExpression::escape(e.title)))), qPrintable(info));
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+LVR - Livros Fiscais"))), qPrintable(info));
            QVERIFY2(info.contains(QStringLiteral("(%1)").arg(e.paper)), qPrintable(info));
            // its own pages, and none of another's
            const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            for (const Expected &other : expected)
                QCOMPARE(text.contains(other.text), other.name == e.name);
            QVERIFY2(text.contains(QStringLiteral("Folha %1 de %1").arg(e.pages)), qPrintable(text));
            // every font embedded, with its Unicode map
            const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
            QVERIFY2(fonts.size() >= 2, qPrintable(fonts.join(QLatin1Char('\n')))); // bold and regular
            const QRegularExpression columns(QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
            for (const QString &row : fonts) {
                const auto m = columns.match(row);
                QVERIFY2(m.hasMatch() && m.captured(1) == QLatin1String("yes") && m.captured(3) == QLatin1String("yes"), qPrintable(row));
            }
            // PDF/A: its own XMP, saying what its information says, and the output intent
            const QString meta = poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
            QCOMPARE(meta.contains(QStringLiteral("pdfaid:part=\"1\"")), archive);
            QCOMPARE(bytes.contains("/GTS_PDFA1") && bytes.contains("/DestOutputProfile"), archive);
            if (archive) {
                QVERIFY2(meta.contains(QStringLiteral("pdfaid:conformance=\"B\"")), qPrintable(meta));
                QVERIFY2(meta.contains(QStringLiteral("<rdf:li xml:lang=\"x-default\">%1</rdf:li>").arg(e.title.toHtmlEscaped())), qPrintable(meta));
            }
            ids.insert(TrailerId(bytes));
        }
        QCOMPARE(ids.size(), 3);
        QVERIFY(!ids.contains(QString()));
    }

    // The reports whose files can be written are; one that cannot fails
    // alone, and leaves nothing at its name.
    void aFileThatCannotBeWrittenFailsAlone()
    {
        QTemporaryDir dir;
        const ReportLayout a = Term(QStringLiteral("A"), QStringLiteral("Primeiro"), QStringLiteral("A4"), 1);
        const ReportLayout b = Term(QStringLiteral("B"), QStringLiteral("Segundo"), QStringLiteral("A4"), 1);
        const QString missing = dir.filePath(QStringLiteral("nao_ha/b.pdf"));
        const QStringList errors = WriteReportPdfFiles({{&a, {dir.filePath(QStringLiteral("a.pdf")), {}, {}, {}}},
                                                        {&b, {missing, {}, {}, {}}},
                                                        {&a, {dir.filePath(QStringLiteral("c.pdf")), {}, {}, {}}}});
        QCOMPARE(errors.size(), 3);
        QVERIFY2(errors.at(0).isEmpty() && errors.at(2).isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY2(errors.at(1).startsWith(QStringLiteral("Não foi possível gravar o PDF %1: ").arg(missing)), qPrintable(errors.at(1)));
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("c.pdf")}));
        for (const char *name : {"a.pdf", "c.pdf"})
            QVERIFY(QpdfCheck(dir.filePath(QString::fromLatin1(name))).isEmpty());
    }

    // A chunk whose writing stops in the middle (as on a full disk): no
    // file of it appears, a former file at a name stays as it was, and no
    // temporary file is left.
    void aChunkStoppedMidwayLeavesNoPartialFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("disk full in the middle") << QStringLiteral("size");
        QTest::newRow("folder that cannot be written") << QStringLiteral("folder");
    }
    void aChunkStoppedMidwayLeavesNoPartialFile()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const ReportLayout small = Term(QStringLiteral("A"), QStringLiteral("Antes"), QStringLiteral("A4"), 1);
        const QString former = dir.filePath(QStringLiteral("b.pdf"));
        QCOMPARE(WriteReportPdfFiles({{&small, {former, {}, {}, {}}}}), QStringList(1));
        const QByteArray before = readFile(former);
        const QStringList listed = entries(dir.path());
        const ReportLayout a = Term(QStringLiteral("A"), QStringLiteral("Um"), QStringLiteral("A4"), 2);
        const ReportLayout b = Term(QStringLiteral("B"), QStringLiteral("Dois"), QStringLiteral("A5"), 9);
        QList<std::pair<const ReportLayout *, ReportPdfFile>> chunk{{&a, {dir.filePath(QStringLiteral("a.pdf")), {}, {}, {}}},
                                                                    {&b, {former, {}, {}, {}}},
                                                                    {&a, {dir.filePath(QStringLiteral("c.pdf")), {}, {}, {}}}};
        for (auto &report : chunk)
            report.second.options.archive = true;
        QStringList errors;
        if (fault == QLatin1String("size")) {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.holds());
            errors = WriteReportPdfFiles(chunk);
        } else {
            const UnwritableFolder locked(dir.path());
            QVERIFY2(locked.holds(), "the folder could still be written");
            errors = WriteReportPdfFiles(chunk);
        }
        QCOMPARE(errors.size(), 3);
        for (qsizetype i = 0; i < errors.size(); ++i)
            QVERIFY2(errors.at(i).startsWith(QStringLiteral("Não foi possível gravar o PDF %1").arg(chunk.at(i).second.file)), qPrintable(errors.at(i)));
        QCOMPARE(entries(dir.path()), listed);
        QCOMPARE(readFile(former), before);
    }

    // The queue of the bulk terms: every report handed over is written,
    // each to its own file, whether the queue is finished or just dropped;
    // one alone is written without waiting for a chunk to fill.
    void theQueueWritesEveryReport()
    {
        QTemporaryDir dir;
        std::vector<ReportLayout> layouts;
        for (int i = 0; i < 11; ++i)
            layouts.push_back(Term(QStringLiteral("Termo %1").arg(i), QStringLiteral("Empresa %1").arg(i), QStringLiteral("A4"), 1 + i % 3));
        std::vector<std::shared_future<QString>> written;
        {
            ReportPdfQueue queue(2, 4);
            QVERIFY(queue.capacity() >= 4);
            const std::shared_future<QString> alone = queue.add(layouts.front(), {dir.filePath(QStringLiteral("t0.pdf")), {}, {}, {}});
            QVERIFY2(alone.wait_for(std::chrono::seconds(30)) == std::future_status::ready, "a lone report waited for its chunk");
            QCOMPARE(alone.get(), QString());
            for (size_t i = 1; i < layouts.size(); ++i)
                written.push_back(queue.add(layouts.at(i), {dir.filePath(QStringLiteral("t%1.pdf").arg(i)), {}, {}, {}}));
            if (layouts.size() > 5)
                queue.finish();
            for (size_t i = 0; i < 3; ++i)
                written.push_back(queue.add(layouts.at(i), {dir.filePath(QStringLiteral("mais%1.pdf").arg(i)), {}, {}, {}}));
        } // dropped: what it holds is written first
        for (const auto &w : written) {
            QVERIFY(w.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
            QCOMPARE(w.get(), QString());
        }
        QCOMPARE(entries(dir.path()).size(), int(layouts.size()) + 3);
        for (size_t i = 0; i < layouts.size(); ++i) {
            const QString pdf = dir.filePath(QStringLiteral("t%1.pdf").arg(i));
            QVERIFY(QpdfCheck(pdf).isEmpty());
            QVERIFY2(Info(pdf).contains(QRegularExpression(QStringLiteral("Title:\\s+Termo %1\\n").arg(i))), qPrintable(Info(pdf)));
            QVERIFY(poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Empresa %1\n").arg(i)));
        }
    }
};

QTEST_MAIN(ReportPdfFilesTest)
#include "tst_report_pdf_files.moc"
