// The shipped terms, each printed with the values a screen would give it,
// read back from the PDF and compared with the text kept for it in golden/:
// the wording, the accents, the number of sheets in words, the registration
// of the right kind, the NIRE, the book's model, the signers and the dates.
// Most on the demo database; some on a database made without the demo data,
// which has the states all the same. And every shipped term has a case, so a
// new one needs a case and a text.
//
// The text is compared word by word, line by line, each line's place on the
// page within a tolerance (a row, a few columns): how pdftotext spaces a
// line is not what the term says.
//
// When a term changes on purpose: run this test, look at the new PDF and
// text it leaves in <build>/tests/reports/golden-actual/, and copy the text
// over tests/reports/golden/<case>.txt.

#include "ReportTestSupport.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportList.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

using namespace lvr;
using namespace reporttest;

namespace {

// A term and what the screen gives it: a company of the database and
// registrations it holds (blank where the screen empties the field).
struct Term
{
    const char *name; // of the case, and of its golden text
    const char *file; // of the definition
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
    bool demo = true; // the demo database, or one made without the demo data
};

#define TERM(file, ...) {file, file, __VA_ARGS__}
const Term terms[] = {
    TERM("termo_abertura", "Termo de Abertura", "01", "01", "110042490114", "", "03", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento", "Termo de Encerramento", "05", "02", "", "1.245.367-0", "01", "00001", "00251", {2025, 7, 1}, {2026, 6, 30}),
    TERM("termo_abertura_inventario", "Termo de Abertura (Registro de Inventário)", "08", "", "104578932", "2014578963", "02", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_inventario", "Termo de Encerramento (Registro de Inventário)", "08", "", "104578932", "2014578963", "02", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_entradas", "Termo de Abertura (Registro de Entradas)", "01", "01", "114287653110", "", "07", "00001", "00251", {2026, 3, 2}, {2026, 12, 31}),
    TERM("termo_encerramento_entradas", "Termo de Encerramento (Registro de Entradas)", "01", "01", "114287653110", "", "07", "00001", "00251", {2026, 3, 2}, {2026, 12, 31}),
    TERM("termo_abertura_saidas", "Termo de Abertura (Registro de Saídas)", "02", "01", "3134582910045", "", "12", "00101", "01100", {2025, 1, 2}, {2025, 12, 31}),
    TERM("termo_encerramento_saidas", "Termo de Encerramento (Registro de Saídas)", "02", "01", "3134582910045", "", "12", "00101", "01100", {2025, 1, 2}, {2025, 12, 31}),
    TERM("termo_abertura_apuracao_icms", "Termo de Abertura (Registro de Apuração do ICMS)", "03", "01", "0960412385", "", "04", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_apuracao_icms", "Termo de Encerramento (Registro de Apuração do ICMS)", "03", "01", "0960412385", "", "04", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_apuracao_ipi", "Termo de Abertura (Registro de Apuração do IPI)", "02", "01", "062.307.904/0081", "", "01", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_apuracao_ipi", "Termo de Encerramento (Registro de Apuração do IPI)", "02", "01", "062.307.904/0081", "", "01", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_producao_estoque", "Termo de Abertura (Registro de Controle da Produção e do Estoque)", "06", "01", "254789632", "", "05", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_producao_estoque", "Termo de Encerramento (Registro de Controle da Produção e do Estoque)", "06", "01", "254789632", "", "05", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_utilizacao_documentos", "Termo de Abertura (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)", "10", "01", "0741235600152", "", "09", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_utilizacao_documentos", "Termo de Encerramento (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)", "10", "01", "0741235600152", "", "09", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_servicos_prestados", "Termo de Abertura (Registro de Serviços Prestados)", "04", "02", "", "0112457893", "06", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_servicos_prestados", "Termo de Encerramento (Registro de Serviços Prestados)", "04", "02", "", "0112457893", "06", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_abertura_servicos_tomados", "Termo de Abertura (Registro de Serviços Tomados)", "08", "08", "", "345812", "11", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    TERM("termo_encerramento_servicos_tomados", "Termo de Encerramento (Registro de Serviços Tomados)", "08", "08", "", "345812", "11", "00001", "00251", {2026, 1, 1}, {2026, 12, 31}),
    // a book of one sheet
    {"termo_abertura_uma_folha", "termo_abertura", "Termo de Abertura", "01", "01", "110042490114", "", "03", "00001", "00001", {2026, 1, 1}, {2026, 12, 31}},
    {"termo_encerramento_entradas_uma_folha", "termo_encerramento_entradas", "Termo de Encerramento (Registro de Entradas)", "02", "01", "3134582910045", "", "02", "00007", "00007", {2026, 1, 1}, {2026, 1, 31}},
    // a tax of neither kind, for a company with no registration, NIRE or signer
    {"termo_abertura_ipi_sem_nire_nem_signatarios", "termo_abertura", "Termo de Abertura", "07", "03", "", "", "01", "00001", "00100", {2026, 1, 1}, {2026, 12, 31}},
    // a database made without the demo data: the company of the test's own
    {"termo_abertura_entradas_sem_dados_de_demonstracao", "termo_abertura_entradas", "Termo de Abertura (Registro de Entradas)", "01", "01", "9012345678", "", "01", "00001", "00050", {2026, 2, 1}, {2026, 12, 31}, false},
};
#undef TERM

// A company of the test's own in a database made without the demo data: its
// state's name comes from the reference data every database gets.
const char *const ownCompany[] = {
    "INSERT INTO IMPOSTONFE (CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE) VALUES ('01', 'ICMS', 'E')",
    "INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA, NRCNPJ, DSENDERECO, NMBAIRRO, NMCIDADE, SGUF, NRCEP, IDCONTRIBIPI) "
    "VALUES ('01', 'Indústria Araucária de Móveis Ltda', '76.543.210/0001-98', 'Rua XV de Novembro, 1000', 'Centro', "
    "'Curitiba', 'PR', '80020-310', 'S')",
    "INSERT INTO INSCRESTAD (CDEMPRESA, CDINSCESTA) VALUES ('01', '9012345678')",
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

// A line of the page as pdftotext lays it out: its row, the column of its
// first character and its words.
struct TextLine
{
    int row;
    int column;
    QString words;
};
QList<TextLine> textLines(const QString &text)
{
    QList<TextLine> lines;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int row = 0; row < rows.size(); ++row) {
        const QString &line = rows.at(row);
        const QString words = line.simplified();
        if (words.isEmpty())
            continue;
        int column = 0;
        while (line.at(column).isSpace())
            ++column;
        lines.append({row, column, words});
    }
    return lines;
}

// What differs between the expected and the printed page, beyond how
// pdftotext spaces a line: a word, a line, or a line's place by more than a
// row or `columns` columns. Empty when they agree.
QStringList differences(const QString &expected, const QString &actual, int columns = 3)
{
    const QList<TextLine> e = textLines(expected);
    const QList<TextLine> a = textLines(actual);
    QStringList faults;
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i) {
        if (i >= e.size() || i >= a.size()) {
            faults.append(QStringLiteral("line %1: %2 \"%3\"")
                              .arg(i + 1)
                              .arg(i >= e.size() ? QStringLiteral("more") : QStringLiteral("missing"),
                                   (i >= e.size() ? a : e).at(i).words));
            continue;
        }
        if (e.at(i).words != a.at(i).words)
            faults.append(QStringLiteral("line %1: \"%2\" printed as \"%3\"").arg(i + 1).arg(e.at(i).words, a.at(i).words));
        else if (qAbs(e.at(i).row - a.at(i).row) > 1 || qAbs(e.at(i).column - a.at(i).column) > columns)
            faults.append(QStringLiteral("line %1: \"%2\" at row %3, column %4 instead of row %5, column %6")
                              .arg(i + 1)
                              .arg(e.at(i).words)
                              .arg(a.at(i).row + 1)
                              .arg(a.at(i).column + 1)
                              .arg(e.at(i).row + 1)
                              .arg(e.at(i).column + 1));
    }
    return faults;
}

// A unified diff of the two files when diff is there, to read beside the
// differences.
QString diff(const QString &expectedFile, const QString &actualFile)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("diff"));
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, {QStringLiteral("-u"), expectedFile, actualFile});
    return p.waitForFinished(10000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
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
    std::unique_ptr<TdtmDBGeral> module; // the demo database
    std::unique_ptr<TdtmDBGeral> plain;  // one made without the demo data

    TdtmDBGeral *database(const Term &term) const { return term.demo ? module.get() : plain.get(); }

    // The term printed to a PDF and read back as text.
    QString print(const Term &term, const QString &pdf)
    {
        const ReportModel model = ReportXml::read(QDir(shippedFolder()).filePath(QString::fromLatin1(term.file) + QStringLiteral(".xml")));
        if (model.title != QString::fromUtf8(term.title))
            return QStringLiteral("(the definition's title is %1)").arg(model.title);
        const auto data = ReportRunner(model, database(term)).run([&](TParams &params, bool &) { give(term, params); });
        if (!data)
            return QStringLiteral("(stopped)");
        const ReportLayout layout(model, *data);
        if (layout.pageCount() != 1)
            return QStringLiteral("(%1 pages)").arg(layout.pageCount());
        WriteReportPdf(layout, pdf);
        QString error;
        const QString text = poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")},
                                     &error);
        return error.isEmpty() ? tidy(text) : error;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        TDatabaseTarget demo;
        demo.database = dir.filePath(QStringLiteral("demo.db"));
        CreateDatabase(demo, true);
        module = std::make_unique<TdtmDBGeral>();
        module->Connect(demo);

        TDatabaseTarget empty;
        empty.database = dir.filePath(QStringLiteral("sem_demonstracao.db"));
        CreateDatabase(empty, false);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("own-company"));
            db.setDatabaseName(empty.database);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0); // no demo data
            for (const char *statement : ownCompany)
                QVERIFY2(q.exec(QString::fromUtf8(statement)), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("own-company"));
        plain = std::make_unique<TdtmDBGeral>();
        plain->Connect(empty);
        QVERIFY(QDir().mkpath(actualFolder()));
    }
    void cleanupTestCase()
    {
        module.reset();
        plain.reset();
    }

    // A definition, a case or a golden text alone is a fault.
    void everyTermHasItsCaseAndText()
    {
        QStringList files, titles, names;
        for (const Term &term : terms) {
            files.append(QString::fromLatin1(term.file));
            titles.append(QString::fromUtf8(term.title));
            names.append(QString::fromLatin1(term.name));
        }
        QStringList problems;
        QStringList listed;
        for (const TReportInfo &info : ListReports(QStringLiteral(LVR_SOURCE_REPORT_DIR), QStringLiteral("LVR004"), &problems)) {
            listed.append(info.title);
            QCOMPARE(QFileInfo(info.file).completeBaseName(),
                     files.value(titles.indexOf(info.title), QStringLiteral("(no case for this title)")));
        }
        QCOMPARE(problems, QStringList{});
        files.removeDuplicates();
        titles.removeDuplicates();
        QCOMPARE(sorted(listed), sorted(titles));
        QStringList shipped = QDir(shippedFolder()).entryList({QStringLiteral("*")}, QDir::Files);
        QStringList golden = QDir(goldenFolder()).entryList({QStringLiteral("*")}, QDir::Files);
        for (QString &name : shipped)
            name = name.endsWith(QLatin1String(".xml")) ? name.chopped(4) : name;
        for (QString &name : golden)
            name = name.endsWith(QLatin1String(".txt")) ? name.chopped(4) : name;
        QCOMPARE(sorted(shipped), sorted(files));
        QCOMPARE(sorted(golden), sorted(names));
    }

    void termMatchesItsGoldenText_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(terms)); ++i)
            QTest::newRow(terms[i].name) << i;
    }
    void termMatchesItsGoldenText()
    {
        QFETCH(int, index);
        const Term &term = terms[index];
        const QString name = QString::fromLatin1(term.name);
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        const QString actual = print(term, pdf);

        const QString goldenFile = QDir(goldenFolder()).filePath(name + QStringLiteral(".txt"));
        const QString expected = QString::fromUtf8(readFile(goldenFile));
        const QString actualFile = QDir(actualFolder()).filePath(name + QStringLiteral(".txt"));
        const QString actualPdf = QDir(actualFolder()).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(actualFile);
        QFile::remove(actualPdf);
        const QStringList faults = differences(expected, actual);
        if (faults.isEmpty())
            return;
        QVERIFY(writeFile(actualFile, actual.toUtf8()));
        QFile::copy(pdf, actualPdf);
        QFAIL(qPrintable(QStringLiteral("%1 differs from %2 (the text printed is in %3):\n%4\n%5")
                             .arg(name, goldenFile, actualFile, faults.join(QLatin1Char('\n')), diff(goldenFile, actualFile))));
    }

    // The comparison holds a word and a line's place, not pdftotext's spacing.
    void comparisonSeesWordsAndPlaces_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("faults");
        QTest::newRow("the same") << "   Folha nº 1\n\nNome:      Empresa\n" << 0;
        QTest::newRow("spaced otherwise") << "  Folha nº 1\n\nNome:   Empresa\n" << 0;
        QTest::newRow("a column or two further") << "     Folha nº 1\n\nNome:      Empresa\n" << 0;
        QTest::newRow("a row lower") << "   Folha nº 1\n\n\nNome:      Empresa\n" << 0;
        QTest::newRow("moved across the page") << "                    Folha nº 1\n\nNome:      Empresa\n" << 1;
        QTest::newRow("two rows lower") << "   Folha nº 1\n\n\n\nNome:      Empresa\n" << 1;
        QTest::newRow("a word changed") << "   Folha nº 2\n\nNome:      Empresa\n" << 1;
        QTest::newRow("a line missing") << "   Folha nº 1\n" << 1;
        QTest::newRow("a label left empty") << "   Folha nº 1\n\nNome:      Empresa\nEstado:\n" << 1;
    }
    void comparisonSeesWordsAndPlaces()
    {
        QFETCH(QString, printed);
        QFETCH(int, faults);
        QCOMPARE(differences(QStringLiteral("   Folha nº 1\n\nNome:      Empresa\n"), printed).size(), faults);
    }

    // A state the UF table lacks prints its abbreviation, not nothing.
    void stateWithoutItsNamePrintsTheAbbreviation()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unknown-state"));
            db.setDatabaseName(dir.filePath(QStringLiteral("sem_demonstracao.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA, NMCIDADE, SGUF) VALUES ('02', 'Outra', 'Lugar', 'XX')")),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("unknown-state"));
        Term term = terms[std::size(terms) - 1];
        term.company = "02";
        const QString text = print(term, dir.filePath(QStringLiteral("estado.pdf")));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\nEstado: +XX\\n"))), qPrintable(text));
    }
};

QTEST_MAIN(ReportTermsTest)
#include "tst_report_terms.moc"
