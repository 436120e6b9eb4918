// The shipped terms, each printed on the demo database with the values a
// screen would give it, read back from the PDF and compared with the text
// kept for it in golden/: the wording, the accents, the number of sheets in
// words, the registration of the right kind and the dates. And the folder
// holds exactly the terms listed here, so a new one needs a case and a text.
//
// When a term changes on purpose: run this test, look at the new PDF and
// text it leaves in <build>/tests/reports/golden-actual/, and copy the text
// over tests/reports/golden/<definition>.txt.

#include "ReportTestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>

#include <QTemporaryDir>

#include <map>

using namespace lvr;
using namespace reporttest;

namespace {

// A term and what the screen gives it: a company of the demo data and
// registrations it holds (blank where the screen empties the field).
struct Term
{
    const char *file;
    const char *title;
    const char *company;
    const char *tax;
    const char *state;
    const char *municipal;
    const char *order;
    const char *firstSheet;
    const char *lastSheet;
    QDate opening;
    QDate closing;
};

const Term terms[] = {
    {"termo_abertura", "Termo de Abertura", "01", "01", "110042490114", "", "03", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento", "Termo de Encerramento", "05", "02", "", "1.245.367-0", "01", "00001", "00251", {2025, 7, 1}, {2026, 6, 30}},
    {"termo_abertura_inventario", "Termo de Abertura (Registro de Inventário)", "08", "", "104578932", "2014578963", "02", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_inventario", "Termo de Encerramento (Registro de Inventário)", "08", "", "104578932", "2014578963", "02", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_entradas", "Termo de Abertura (Registro de Entradas)", "01", "01", "114287653110", "", "07", "00001", "00251", {2026, 3, 2}, {2026, 12, 31}},
    {"termo_encerramento_entradas", "Termo de Encerramento (Registro de Entradas)", "01", "01", "114287653110", "", "07", "00001", "00251", {2026, 3, 2}, {2026, 12, 31}},
    {"termo_abertura_saidas", "Termo de Abertura (Registro de Saídas)", "01", "01", "110042490114", "", "12", "00101", "01100", {2025, 1, 2}, {2025, 12, 31}},
    {"termo_encerramento_saidas", "Termo de Encerramento (Registro de Saídas)", "01", "01", "110042490114", "", "12", "00101", "01100", {2025, 1, 2}, {2025, 12, 31}},
    {"termo_abertura_apuracao_icms", "Termo de Abertura (Registro de Apuração do ICMS)", "03", "01", "0960412385", "", "04", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_apuracao_icms", "Termo de Encerramento (Registro de Apuração do ICMS)", "03", "01", "0960412385", "", "04", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_apuracao_ipi", "Termo de Abertura (Registro de Apuração do IPI)", "02", "01", "062.307.904/0081", "", "01", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_apuracao_ipi", "Termo de Encerramento (Registro de Apuração do IPI)", "02", "01", "062.307.904/0081", "", "01", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_producao_estoque", "Termo de Abertura (Registro de Controle da Produção e do Estoque)", "06", "01", "254789632", "", "05", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_producao_estoque", "Termo de Encerramento (Registro de Controle da Produção e do Estoque)", "06", "01", "254789632", "", "05", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_utilizacao_documentos", "Termo de Abertura (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)", "10", "01", "0741235600152", "", "09", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_utilizacao_documentos", "Termo de Encerramento (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)", "10", "01", "0741235600152", "", "09", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_servicos_prestados", "Termo de Abertura (Registro de Serviços Prestados)", "04", "02", "", "0112457893", "06", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_servicos_prestados", "Termo de Encerramento (Registro de Serviços Prestados)", "04", "02", "", "0112457893", "06", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_abertura_servicos_tomados", "Termo de Abertura (Registro de Serviços Tomados)", "08", "08", "", "345812", "11", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_servicos_tomados", "Termo de Encerramento (Registro de Serviços Tomados)", "08", "08", "", "345812", "11", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}},
};

QString shippedFolder() { return QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004"); }
QString goldenFolder() { return QStringLiteral(LVR_GOLDEN_DIR); }
QString actualFolder() { return QStringLiteral(LVR_GOLDEN_ACTUAL_DIR); }

// The screen's nine parameters, each set when the list holds it.
void give(const Term &term, TParams &params)
{
    const auto day = [](const QDate &d) { return QDateTime(d, QTime(0, 0)); };
    const std::pair<const char *, QVariant> values[] = {
        {"P_EMPRESA", QString::fromUtf8(term.company)},     {"P_IMPOSTO", QString::fromUtf8(term.tax)},
        {"P_INSCRICAO", QString::fromUtf8(term.state)},     {"P_INSCRICAOM", QString::fromUtf8(term.municipal)},
        {"P_NRORDEM", QString::fromUtf8(term.order)},       {"P_PAGINICIAL", QString::fromUtf8(term.firstSheet)},
        {"P_PAGFINAL", QString::fromUtf8(term.lastSheet)},  {"P_DTABERTURA", day(term.opening)},
        {"P_DTENCERRA", day(term.closing)},
    };
    for (const auto &[name, value] : values)
        if (ExistParam(params, QString::fromLatin1(name)))
            params.ParamByName(QString::fromLatin1(name))->SetValue(value);
}

// pdftotext's layout, without the blanks that end its lines and the page's
// closing form feed, which editors and the eye do not keep apart.
QString tidy(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A unified diff of the two files when diff is there, else the first line
// that differs.
QString difference(const QString &expectedFile, const QString &actualFile, const QString &expected, const QString &actual)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("diff"));
    if (!program.isEmpty()) {
        QProcess p;
        p.start(program, {QStringLiteral("-u"), expectedFile, actualFile});
        if (p.waitForFinished(10000))
            return QString::fromUtf8(p.readAllStandardOutput());
    }
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i)
        if (e.value(i) != a.value(i))
            return QStringLiteral("line %1\n-%2\n+%3").arg(i + 1).arg(e.value(i), a.value(i));
    return {};
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class ReportTermsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TdtmDBGeral> module;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        TDatabaseTarget demo;
        demo.database = dir.filePath(QStringLiteral("demo.db"));
        CreateDatabase(demo, true);
        module = std::make_unique<TdtmDBGeral>();
        module->Connect(demo);
        QVERIFY(QDir().mkpath(actualFolder()));
    }
    void cleanupTestCase() { module.reset(); }

    // A definition, a case or a golden text alone is a fault.
    void everyTermHasItsCaseAndText()
    {
        QStringList files, titles;
        for (const Term &term : terms) {
            files.append(QString::fromLatin1(term.file));
            titles.append(QString::fromUtf8(term.title));
        }
        QStringList problems;
        QStringList listed;
        for (const TReportInfo &info : ListReports(QStringLiteral(LVR_SOURCE_REPORT_DIR), QStringLiteral("LVR004"), &problems)) {
            listed.append(info.title);
            QCOMPARE(QFileInfo(info.file).completeBaseName(),
                     files.value(titles.indexOf(info.title), QStringLiteral("(no case for this title)")));
        }
        QCOMPARE(problems, QStringList{});
        QCOMPARE(sorted(listed), sorted(titles));
        QStringList shipped = QDir(shippedFolder()).entryList({QStringLiteral("*")}, QDir::Files);
        QStringList golden = QDir(goldenFolder()).entryList({QStringLiteral("*")}, QDir::Files);
        for (QString &name : shipped)
            name = name.endsWith(QLatin1String(".xml")) ? name.chopped(4) : name;
        for (QString &name : golden)
            name = name.endsWith(QLatin1String(".txt")) ? name.chopped(4) : name;
        QCOMPARE(sorted(shipped), sorted(files));
        QCOMPARE(sorted(golden), sorted(files));
    }

    void termMatchesItsGoldenText_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(terms)); ++i)
            QTest::newRow(terms[i].file) << i;
    }
    void termMatchesItsGoldenText()
    {
        QFETCH(int, index);
        const Term &term = terms[index];
        const QString name = QString::fromLatin1(term.file);
        const ReportModel model = ReportXml::read(QDir(shippedFolder()).filePath(name + QStringLiteral(".xml")));
        QCOMPARE(model.title, QString::fromUtf8(term.title));
        const auto data = ReportRunner(model, module.get()).run([&](TParams &params, bool &) { give(term, params); });
        QVERIFY(data.has_value());
        const ReportLayout layout(model, *data);
        QCOMPARE(layout.pageCount(), 1);

        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        WriteReportPdf(layout, pdf);
        QString error;
        const QString actual = tidy(poppler(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                             QStringLiteral("-")},
                                            &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QString goldenFile = QDir(goldenFolder()).filePath(name + QStringLiteral(".txt"));
        const QString expected = QString::fromUtf8(readFile(goldenFile));
        const QString actualFile = QDir(actualFolder()).filePath(name + QStringLiteral(".txt"));
        const QString actualPdf = QDir(actualFolder()).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(actualFile);
        QFile::remove(actualPdf);
        if (actual == expected)
            return;
        QVERIFY(writeFile(actualFile, actual.toUtf8()));
        QFile::copy(pdf, actualPdf);
        QFAIL(qPrintable(QStringLiteral("%1 differs from %2 (the text printed is in %3):\n%4")
                             .arg(name, goldenFile, actualFile, difference(goldenFile, actualFile, expected, actual))));
    }
};

QTEST_MAIN(ReportTermsTest)
#include "tst_report_terms.moc"
