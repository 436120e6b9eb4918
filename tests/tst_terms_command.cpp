// "lvr --terms" as its users run it: the program itself, on a small SQLite
// database and report definitions of the test's own, with lists of good
// and bad rows. What each row says, the files made (and only those), the
// exit status, an interrupted run, and the command line without a display.

#include "BatchProgress.h"
#include "ScreenFixture.h"
#include "TestDefinitions.h"
#include "TermScreen.h"
#include "TermsCommand.h"

#include "reports/ReportTestSupport.h"
#include "signing/SigningTestSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

#include <lvr/signing/PdfVerification.h>

#include <csignal>
#include <unistd.h>
#include <sys/resource.h>

namespace {
// A row names its report by this title, not by a file name. In these tests the general term takes
// a tax and the registration that belongs to it, while the inventory term has no tax and needs
// both registrations.
const QString general = QStringLiteral("Termo de Teste");
const QString inventory = QStringLiteral("Termo de Abertura (Registro de Inventário)");

// Eleven columns. The last is not one the screen knows, so a run on a list with this header begins
// with a warning. Two tests change a copy of it: one swaps the separator, the other turns the last
// column into assinar_representante.
const QByteArray header("Relatório;Imposto;Empresa;Inscrição Estadual;Inscrição Municipal;Número de Ordem;"
                        "Data Abertura;Data Encerramento;Página Inicial;Página Final;Observação\n");

// One row of the list: report;tax;company;IE;IM;order;opening;closing;first;last;note
QByteArray Row(const QString &report, const QString &tax, const QString &company, const QString &ie, const QString &im,
               const QString &order = QStringLiteral("3"), const QString &opening = QStringLiteral("01/01/2026"),
               const QString &closing = QStringLiteral("31/12/2026"), const QString &first = QStringLiteral("1"),
               const QString &last = QStringLiteral("250"))
{
    // The values are joined without quotes, so none may contain a semicolon or a quote. The note
    // is always empty, so a row ends in ";\n", and aCertificatePerRow() puts a certificate in by
    // replacing just that.
    return QStringList{report, tax, company, ie, im, order, opening, closing, first, last, QString()}.join(QLatin1Char(';')).toUtf8()
        + '\n';
}

// What one finished run left behind, with both streams read to their end and taken as UTF-8.
struct Run
{
    // Stays -1 for a run that crashed or had to be killed, so it can't be taken for one of the
    // program's own statuses 0, 1 and 2.
    int status = -1;
    QString out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// The test itself may run under a display or with a platform plugin chosen. Without these three
// variables the program can find neither, so each run here also shows that it needs none.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Checks both ends of the file and its structure. A file cut short lacks the closing %%EOF, and
// pdfinfo reports an error if it can't read what lies between. The trim allows a line end after
// the marker.
bool IsCompletePdf(const QString &file)
{
    const QByteArray bytes = reporttest::readFile(file);
    QString error;
    reporttest::poppler(QStringLiteral("pdfinfo"), {file}, &error);
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && error.isEmpty();
}
} // namespace

// The database and the report definitions are made once in initTestCase() and shared by the runs.
// All tests write under the same temporary folder, so each uses an output name of its own, and a
// new test has to do the same.
class TermsCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    // Both paths are empty until initTestCase() has run, and common() passes them on.
    QString database;
    QString reports;

    QString path(const QString &name) const { return work.filePath(name); }

    void writeList(const QString &name, const QByteArray &bytes) { QVERIFY(reporttest::writeFile(path(name), bytes)); }

    // Appended to the runs that make terms, so that the program reads this test's database and
    // reports rather than any the machine may have.
    QStringList common() const { return {QStringLiteral("--database"), database, QStringLiteral("--reports"), reports}; }

    // Runs the program to its end and returns its status and both outputs. The order is fixed:
    // prepare sees the process before it starts, the input is written once it has started, and the
    // outputs are read only after it has finished.
    Run lvr(const QStringList &args, const std::function<void(QProcess &)> &prepare = {}, const QByteArray &input = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(WithoutDisplay());
        p.setWorkingDirectory(work.path());
        // Called before start() because a child process modifier has an effect only if it is set
        // by then.
        if (prepare)
            prepare(p);
        p.start(qEnvironmentVariable("LVR_PROGRAM"), args);
        if (!input.isEmpty()) {
            p.waitForStarted();
            p.write(input);
        }
        // Done without input too: a program that reads standard input then meets its end instead
        // of waiting for more.
        p.closeWriteChannel();
        Run run;
        // Two minutes at most. A run that hangs is killed and comes back with status -1, so the
        // test fails instead of hanging with it.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // Starts the program as a run that goes on while the test watches it,
    // its messages to be read as they come.
    void startLvr(QProcess &p, const QStringList &args) const
    {
        p.setProcessEnvironment(WithoutDisplay());
        p.setWorkingDirectory(work.path());
        // canReadLine(), readLine() and waitForReadyRead() work on the chosen channel, here the
        // messages. Standard output is kept apart and can still be read whole at the end.
        p.setReadChannel(QProcess::StandardError);
        p.start(qEnvironmentVariable("LVR_PROGRAM"), args);
    }

    QStringList pdfs(const QString &folder) const { return reporttest::entries(folder); }

    // If pdftotext fails, its error is returned in place of the text. The caller's check then
    // fails and prints that error.
    QString text(const QString &pdf) const
    {
        QString error;
        const QString t = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
        return error.isEmpty() ? t : error;
    }

private Q_SLOTS:
    // Everything the runs share is made here. If one of these checks fails, QTest skips the tests,
    // which could not work without the program, the database or the reports.
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QVERIFY2(QFileInfo(qEnvironmentVariable("LVR_PROGRAM")).isExecutable(), "LVR_PROGRAM names the built program");
        database = path(QStringLiteral("fixture.db"));
        {
            // The connection lives in a block of its own because removeDatabase() must come after
            // the last QSqlDatabase and QSqlQuery using it are gone. Otherwise Qt warns that the
            // connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("terms-setup"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            // One exec() runs one statement on SQLite, so the script is cut at each semicolon. The
            // script must therefore not have a semicolon inside a text or a comment.
            for (const QString &statement : QString::fromUtf8(screenFixtureScript).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (statement.trimmed().isEmpty())
                    continue;
                QSqlQuery q(db);
                QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("terms-setup"));
        reports = path(QStringLiteral("reports"));
        // The program is given the folder above, and the definitions lie in a subfolder LVR004.
        // The title inside each definition is what a row refers to, so the file names are free.
        QVERIFY(QDir().mkpath(reports + QStringLiteral("/LVR004")));
        QVERIFY(reporttest::writeFile(reports + QStringLiteral("/LVR004/teste.xml"), TestTermDefinition(general)));
        QVERIFY(reporttest::writeFile(reports + QStringLiteral("/LVR004/inventario.xml"), TestTermDefinition(inventory)));
    }

    // One row for every check that can fail, with the message the screen
    // shows for it, beside the rows that are made.
    void eachRowAsTheScreenSeesIt()
    {
        // A row as it stands in the list, beside the start of what the program must say about it.
        struct Case
        {
            QByteArray row;
            QString said; // "feito", or the message
        };
        const QString g = general, inv = inventory;
        // Most of the bad rows differ from a good one in a single value, so the message shows
        // which check fired. The 17 digits are one more than the field holds, and 5000 pass the
        // general limit first. The row with U+0000 gives its length, 66 bytes, because the
        // constructor would otherwise stop at the zero, and its literal is split so that the next
        // digit is not read as part of the escape.
        const QList<Case> cases{
            {Row(g, "1", "1", "110042490114", ""), "feito"},
            {Row(g, "2", "01", "", "3550308", "4", "2026-01-01"), "feito"},
            {Row(inv, "", "1", "110042490114", "1234", "5"), "feito"},
            // a quoted field with the separator inside, in a column the screen does not read
            {QByteArray("\"") + g.toUtf8() + "\";\"1\";\"1\";\"110042490115\";;\"6\";\"1/1/2026\";31/12/2026;1;250;\"matriz; filial \"\"A\"\"\"\n",
             "feito"},
            {Row(g, "", "1", "", ""), "Imposto deve ser informado"},
            {Row(g, "99", "1", "", ""), "Imposto não cadastrado"},
            {Row(g, "1", "", "", ""), "Empresa deve ser informada"},
            {Row(g, "1", "99", "", ""), "Empresa não cadastrada"},
            {Row(g, "1", "1", "", ""), "Inscrição estadual deve ser informada."},
            {Row(g, "1", "1", "999", ""), "Inscrição estadual não cadastrada."},
            {Row(g, "2", "1", "", ""), "Inscrição municipal deve ser informada."},
            {Row(g, "2", "1", "", "777"), "Inscrição municipal não cadastrada."},
            {Row(inv, "", "1", "110042490114", ""), "Inscrição municipal deve ser informada."},
            {Row(g, "1", "1", "110042490114", "", ""), "Número de ordem deve ser informado"},
            {Row(g, "1", "1", "110042490114", "", "3", ""), "Data abertura deve ser informada"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", ""), "Data encerramento deve ser informada"},
            {Row(g, "1", "1", "110042490114", "", "3", "31/02/2026"), "'31/02/2026' não é uma data válida."},
            {Row(g, "1", "1", "110042490114", "", "3", "jan/2026"),
             "o valor \"jan/2026\" da coluna data_abertura não é uma data em dd/mm/aaaa"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/26"),
             "o valor \"31/12/26\" da coluna data_encerramento não é uma data em dd/mm/aaaa"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/2025"),
             "Data abertura deve ser menor ou igual a data encerramento"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/2026", ""), "Página inicial deve ser informada"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/2026", "1", ""), "Página final deve ser informada"},
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/2026", "10", "9"),
             "Página inicial deve ser menor ou igual a página final"},
            {Row("Termo que não há", "1", "1", "110042490114", ""), "relatório desconhecido: \"Termo que não há\""},
            {Row(g, "1", "123", "110042490114", ""), "o valor \"123\" da coluna empresa não cabe no campo Empresa"},
            {QByteArray("Termo de Teste;1;1\n"), "a linha tem 3 campo(s) e o cabeçalho, 11"},
            // what a field refuses is said, never typed past or dropped unseen
            {Row(g, "1", "1", "110042490114", "", "3", "01/01/2026", "31/12/2026", "-1", "-250"),
             "o valor \"-1\" da coluna pagina_inicial não cabe no campo Página inicial"},
            {Row(g, "1", "1", QString(5000, QLatin1Char('9')), ""), "o campo 4 passa de 1.000 caracteres"},
            {Row(g, "1", "1", QString(17, QLatin1Char('9')), ""),
             "o valor \"99999999999999999\" da coluna inscricao_estadual não cabe no campo Inscrição Estadual: tem 17 "
             "caracteres, e o campo, 16"},
            {QByteArray("Termo de Teste;1;0\x00" "1;110042490114;;3;01/01/2026;31/12/2026;1;250;\n", 66),
             "a coluna empresa tem um caractere de controle (U+0000)"},
            // the next good row is not held back by the bad ones
            {Row(g.toUpper(), "01", "02", "220000000001", "", "7"), "feito"},
        };
        // The three bytes are the UTF-8 byte order mark, which spreadsheets often write. The first
        // column must be recognised in spite of it.
        QByteArray list = QByteArray("\xEF\xBB\xBF") + header;
        for (const Case &c : cases)
            list += c.row;
        writeList(QStringLiteral("lista.csv"), list);
        const QString out = path(QStringLiteral("termos"));

        const Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("lista.csv"), QStringLiteral("--output-dir"), out} + common());
        // Status 1 means that the run went through but not each row was made. Status 2 is kept for
        // a command line or list that can't be used at all.
        QCOMPARE(run.status, 1);
        QStringList lines = run.errLines();
        // a column the screen has no field for is said once, and left out
        QCOMPARE(lines.takeFirst(), QStringLiteral("lvr: aviso: lista.csv: coluna desconhecida, deixada de lado: \"Observação\""));
        // One message for each row, in the order of the list. With the warning taken off the
        // front, the message at index i belongs to the case at index i.
        QCOMPARE(lines.size(), cases.size());
        int made = 0;
        for (int i = 0; i < cases.size(); ++i) {
            // the header is line 1, so a row is at its index + 2
            const QString start = QStringLiteral("lvr: [%1/%2] linha %3: %4").arg(i + 1).arg(cases.size()).arg(i + 2).arg(cases.at(i).said);
            // Only the beginning is compared, since "feito" is followed by the path of the file
            // made.
            QVERIFY2(lines.at(i).startsWith(start), qPrintable(lines.at(i) + QStringLiteral("\n  expected: ") + start));
            // a message quotes a value by its first few dozen characters
            QVERIFY2(lines.at(i).size() < 400, qPrintable(lines.at(i).left(400)));
            // The comparison adds 1 or 0. Of the 31 cases here 5 are made, which leaves 26 with an
            // error for the summary.
            made += cases.at(i).said == QLatin1String("feito");
        }
        QVERIFY2(run.out.startsWith(QStringLiteral("Termos: %1 feito(s), %2 com erro, de %3; PDFs em ").arg(made).arg(cases.size() - made).arg(cases.size())),
                 qPrintable(run.out));
        QStringList bad;
        for (int i = 0; i < cases.size(); ++i)
            if (cases.at(i).said != QLatin1String("feito"))
                bad.append(QString::number(i + 2));
        QVERIFY2(run.out.contains(QStringLiteral("\nCom erro: linha(s) %1.\n").arg(bad.join(QStringLiteral(", ")))), qPrintable(run.out));

        // a file for each good row, named from company, book and report; nothing else
        const QStringList expected{
            QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490114_livro_03_termo_de_teste.pdf"),
            QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490115_livro_06_termo_de_teste.pdf"),
            QStringLiteral("01_comercio_alfa_ltda_ie_110042490114_im_1234_livro_05_termo_de_abertura_registro_de_inventario.pdf"),
            QStringLiteral("01_comercio_alfa_ltda_iss_im_3550308_livro_04_termo_de_teste.pdf"),
            QStringLiteral("02_beta_servicos_s_a_icms_ie_220000000001_livro_07_termo_de_teste.pdf"),
        };
        // The names are in alphabetical order, not in that of the list: the ISS term is the second
        // row and the fourth file. Comparing the whole folder also shows that no failed row left a
        // file.
        QCOMPARE(pdfs(out), expected);
        for (const QString &name : expected)
            QVERIFY2(IsCompletePdf(QDir(out).filePath(name)), qPrintable(name));
        // The row gives 3, 1 and 250. The term shows the order in two digits and the pages in
        // five, as the screen fills them up.
        const QString first = text(QDir(out).filePath(expected.at(0)));
        QVERIFY2(first.contains(QStringLiteral("Empresa 01 Comércio Alfa Ltda")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Imposto 01 IE 110042490114 IM")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Ordem 03 folhas 00001 a 00250")), qPrintable(first));
        const QString iss = text(QDir(out).filePath(expected.at(3)));
        // This row wrote its opening date as 2026-01-01, so the list takes that form as well, and
        // the term still shows it as dd/mm/yyyy.
        QVERIFY2(iss.contains(QStringLiteral("De 01/01/2026 a 31/12/2026")), qPrintable(iss));
        // Nothing may stand between IE and IM: this term has no state registration, though the row
        // before it in the list had one.
        QVERIFY2(iss.contains(QRegularExpression(QStringLiteral("Imposto 02 IE +IM 3550308"))), qPrintable(iss));
        const QString inv5 = text(QDir(out).filePath(expected.at(2)));
        QVERIFY2(inv5.contains(inventory) && inv5.contains(QStringLiteral("IE 110042490114 IM 1234")), qPrintable(inv5));
    }

    // A row refused before a key reached the screen (an unknown title)
    // leaves the screen to the next row as the term before left it.
    void aRowRefusedBeforeTheScreen()
    {
        const QByteArray unknown = Row(QStringLiteral("Termo que não há"), "1", "1", "110042490114", "");
        // The made terms need different fields: both registrations, then only the municipal one,
        // then only the state one. Refused rows stand between them, one and then two in a row, so
        // a value that stays behind in the screen would turn up in the next term.
        writeList(QStringLiteral("antes.csv"), header + Row(inventory, "", "1", "110042490114", "1234", "5") + unknown
                                                   + Row(general, "2", "01", "", "3550308", "4") + unknown + unknown
                                                   + Row(general, "1", "1", "110042490114", ""));
        const QString out = path(QStringLiteral("antes"));
        const Run run = lvr(QStringList{"--terms", "antes.csv", "--output-dir", out} + common());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.out.startsWith(QStringLiteral("Termos: 3 feito(s), 3 com erro, de 6;")), qPrintable(run.out));
        const QStringList expected{
            QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490114_livro_03_termo_de_teste.pdf"),
            QStringLiteral("01_comercio_alfa_ltda_ie_110042490114_im_1234_livro_05_termo_de_abertura_registro_de_inventario.pdf"),
            QStringLiteral("01_comercio_alfa_ltda_iss_im_3550308_livro_04_termo_de_teste.pdf"),
        };
        QCOMPARE(pdfs(out), expected);
        // The term before this one filled in both registrations, so a state registration left over
        // from it would show here.
        const QString iss = text(QDir(out).filePath(expected.at(2)));
        QVERIFY2(iss.contains(QRegularExpression(QStringLiteral("Imposto 02 IE +IM 3550308"))), qPrintable(iss));
        // The whitespace right after IM shows that the municipal registration of the ISS term
        // before it is gone.
        const QString icms = text(QDir(out).filePath(expected.at(0)));
        QVERIFY2(icms.contains(QRegularExpression(QStringLiteral("Imposto 01 IE 110042490114 IM\\s"))), qPrintable(icms));
    }

    // All good rows: status 0; one PDF holds a page for each; the same list
    // to a folder twice replaces the files it made before.
    void allGoodOnePdfAndARunAgain()
    {
        QByteArray list = header;
        for (int order = 1; order <= 4; ++order)
            list += Row(general, "1", "1", "110042490114", "", QString::number(order));
        // The fifth term is of the other report and another company, so the single PDF mixes both
        // definitions.
        list += Row(inventory, "", "2", "220000000001", "999", "9");
        writeList(QStringLiteral("boa.csv"), list);

        const QString one = path(QStringLiteral("todos.pdf"));
        Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("boa.csv"), QStringLiteral("--output-pdf"), one} + common());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Termos: 5 feito(s), 0 com erro, de 5; num só PDF: ")), qPrintable(run.out));
        QVERIFY(IsCompletePdf(one));
        QString error;
        const QString info = reporttest::poppler(QStringLiteral("pdfinfo"), {one}, &error);
        // Five terms of one page each. The line end in the pattern keeps 5 from matching the
        // beginning of a longer number.
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+5\\n")).match(info).hasMatch(), qPrintable(info + error));
        const QString all = text(one);
        for (int order = 1; order <= 4; ++order)
            QVERIFY2(all.contains(QStringLiteral("Ordem 0%1 folhas").arg(order)), qPrintable(all));

        const QString folder = path(QStringLiteral("de_novo"));
        // File names are made unique within one run, not against what is in the folder. The second
        // run therefore writes the same five names again, and a count of ten would mean that it
        // numbered around the old files.
        for (int time = 0; time < 2; ++time) {
            run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("boa.csv"), QStringLiteral("--output-dir"), folder} + common());
            QCOMPARE(run.status, 0);
            QCOMPARE(pdfs(folder).size(), 5);
        }
    }

    // One term from the command line alone, with no display at all.
    void oneTermFromOptions()
    {
        const QString file = path(QStringLiteral("um/termo.pdf"));
        // The folder has to be there first: a PDF into a missing folder is a usage error, as one
        // of the command line cases below shows.
        QDir().mkpath(path(QStringLiteral("um")));
        // With --terms and no list, the options take the place of the one row. There is no
        // --imposto, since the inventory term has no tax. The two dates are equal and so are the
        // two pages, which is allowed: the first may not be greater than the last.
        const QStringList term{QStringLiteral("--terms"),        QStringLiteral("--relatorio"),     inventory,
                               QStringLiteral("--empresa"),      QStringLiteral("2"),              QStringLiteral("--inscricao-estadual"),
                               QStringLiteral("220000000001"),   QStringLiteral("--inscricao-municipal"), QStringLiteral("999"),
                               QStringLiteral("--numero-ordem"), QStringLiteral("1"),              QStringLiteral("--data-abertura"),
                               QStringLiteral("02/01/2026"),     QStringLiteral("--data-encerramento"), QStringLiteral("02/01/2026"),
                               QStringLiteral("--pagina-inicial"), QStringLiteral("7"),            QStringLiteral("--pagina-final"),
                               QStringLiteral("7"),              QStringLiteral("--output-pdf"),   file};
        Run run = lvr(term + common());
        QCOMPARE(run.status, 0);
        // A term from options has no line in a list, so the message calls it "termo" where a row
        // would have its line number.
        QVERIFY2(run.err.startsWith(QStringLiteral("lvr: [1/1] termo: feito")), qPrintable(run.err));
        const QString t = text(file);
        QVERIFY2(t.contains(QStringLiteral("Empresa 02 Beta Serviços S.A.")) && t.contains(QStringLiteral("Ordem 01 folhas 00007 a 00007")), qPrintable(t));

        QStringList wrong = term;
        // Replaces the word after the option's name, that is its value. The registration 1 does
        // not exist for this company.
        wrong[wrong.indexOf(QStringLiteral("--inscricao-municipal")) + 1] = QStringLiteral("1");
        // The file of the first run has to go, or the check below could not tell that the failed
        // run wrote none.
        QFile::remove(file);
        run = lvr(wrong + common());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("lvr: [1/1] termo: Inscrição municipal não cadastrada.")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(reporttest::entries(path(QStringLiteral("um"))), QStringList());
    }

    // "-": the list comes on standard input, as from another program.
    void listFromStandardInput()
    {
        // The second row has an unknown company, so the run also shows that an error in a streamed
        // list is reported by its line as usual.
        const QString out = path(QStringLiteral("entrada"));
        const Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("-"), QStringLiteral("--output-dir"), out} + common(), {},
                            header + Row(general, "1", "1", "110042490114", "", "8") + Row(general, "1", "77", "", ""));
        QCOMPARE(run.status, 1);
        // read as it comes, its length not known
        QVERIFY2(run.err.contains(QStringLiteral("[2] linha 3: Empresa não cadastrada")), qPrintable(run.err));
        // The good row is made and the bad one leaves nothing in the folder.
        QCOMPARE(reporttest::entries(out), QStringList{QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490114_livro_08_termo_de_teste.pdf")});
    }

    // A PDF that cannot be written whole fails its row; no part of it stays.
    void aWriteThatFailsLeavesNothing()
    {
        // Both rows are good, so any failure below comes from the writing alone.
        writeList(QStringLiteral("duas.csv"), header + Row(general, "1", "1", "110042490114", "") + Row(general, "1", "1", "110042490114", "", "4"));
        const QString out = path(QStringLiteral("cheia"));
        const Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("duas.csv"), QStringLiteral("--output-dir"), out} + common(),
                            [](QProcess &p) {
                                // The modifier runs in the child between fork and exec, so the
                                // limit binds the program and not the test. By default SIGXFSZ
                                // would end the process at the limit. The ignored signal stays
                                // ignored through exec, and the write fails with an error the
                                // program can report.
                                p.setChildProcessModifier([] {
                                    // as on a full disk: no file grows past 4 KB
                                    std::signal(SIGXFSZ, SIG_IGN);
                                    // Soft and hard limit alike, in bytes, so the program can't
                                    // raise it again.
                                    rlimit limit{4096, 4096};
                                    ::setrlimit(RLIMIT_FSIZE, &limit);
                                });
                            });
        QCOMPARE(run.status, 1);
        QStringList lines = run.errLines();
        // The warning about the unknown column comes first. It is taken off so that one line for
        // each row is left.
        QVERIFY(lines.takeFirst().startsWith(QStringLiteral("lvr: aviso:")));
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(line.contains(QStringLiteral("Não foi possível gravar o PDF")), qPrintable(line));
        // Neither a PDF nor a part of one may be in the folder after both writes failed.
        QCOMPARE(reporttest::entries(out), QStringList());

        // all in one PDF: the book is lost whole, and no part of it stays
        QDir().mkpath(path(QStringLiteral("cheia_um")));
        // In a folder of its own, so that the listing at the end shows whatever this run left
        // behind.
        const QString one = path(QStringLiteral("cheia_um/todos.pdf"));
        const Run book = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("duas.csv"), QStringLiteral("--output-pdf"), one} + common(),
                             [](QProcess &p) {
                                 // The same limit again, now met by the one file that collects all
                                 // the terms.
                                 p.setChildProcessModifier([] {
                                     std::signal(SIGXFSZ, SIG_IGN);
                                     rlimit limit{4096, 4096};
                                     ::setrlimit(RLIMIT_FSIZE, &limit);
                                 });
                             });
        QCOMPARE(book.status, 1);
        QVERIFY2(book.err.contains(QStringLiteral("Não foi possível gravar o PDF %1").arg(one)), qPrintable(book.err));
        QVERIFY2(book.out.contains(QStringLiteral("nenhum PDF gravado")), qPrintable(book.out));
        // the terms told as pages of it count as not made
        QVERIFY2(book.out.startsWith(QStringLiteral("Termos: 0 feito(s), 2 com erro, de 2;")), qPrintable(book.out));
        QVERIFY2(book.out.contains(QStringLiteral("Com erro: linha(s) 2, 3.")), qPrintable(book.out));
        QCOMPARE(reporttest::entries(path(QStringLiteral("cheia_um"))), QStringList());
    }

    // Ctrl+C or SIGTERM: the run stops after the term in hand; every file
    // there is complete and was reported made.
    void interruptedLeavesOnlyCompleteFiles_data()
    {
        // The signal number is carried as an int. Folder and single PDF are separate cases because
        // what a stopped run leaves differs: whole files in one, a file with fewer pages in the
        // other.
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("onePdf");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("Ctrl+C") << int(SIGINT) << false;
        QTest::newRow("SIGTERM, all in one PDF") << int(SIGTERM) << true;
    }

    void interruptedLeavesOnlyCompleteFiles()
    {
        QFETCH(int, signal);
        QFETCH(bool, onePdf);
        // Long enough that the run is still going when the signal comes. The checks against total
        // below fail if it was not.
        const int total = 1000;
        QByteArray list = header;
        // The order number runs from 1 to 99 and then starts again with the next first page: row
        // 98 is order 99 from page 1, row 99 is order 1 from page 2. File names carry the order
        // but not the page, so names come up again and have to be made unique.
        for (int i = 0; i < total; ++i)
            list += Row(general, "1", "1", "110042490114", "", QString::number(i % 99 + 1), "01/01/2026", "31/12/2026",
                        QString::number(i / 99 + 1), "500");
        writeList(QStringLiteral("longa.csv"), list);
        // Each data row gets its own folder, for example parada_15_0 for SIGTERM with one file per
        // term, so the listings don't mix.
        const QString out = path(QStringLiteral("parada_%1_%2").arg(signal).arg(onePdf));
        QDir().mkpath(out);
        const QString book = QDir(out).filePath(QStringLiteral("todos.pdf"));

        QProcess p;
        startLvr(p, QStringList{QStringLiteral("--terms"), QStringLiteral("longa.csv"),
                                onePdf ? QStringLiteral("--output-pdf") : QStringLiteral("--output-dir"), onePdf ? book : out}
                        + common());
        QVERIFY(p.waitForStarted());
        // Collects each message of the run, before and after the signal, since the files are
        // compared with it at the end.
        QStringList said;
        // once the first term is reported made, the signal comes
        while (said.isEmpty() || !said.last().contains(QStringLiteral(": feito: "))) {
            // A whole line may already be in the buffer, and waiting for new data would then miss
            // it, so the buffer is asked first.
            if (!p.canReadLine() && !p.waitForReadyRead(60000))
                QFAIL("the run said nothing");
            while (p.canReadLine())
                said.append(QString::fromUtf8(p.readLine()).trimmed());
        }
        // Sends the very signal under test. QProcess::terminate() could only send SIGTERM.
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(120000));
        // A normal exit shows that the program caught the signal and ended by itself; dying from
        // it would be a CrashExit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Terms made between the last line read and the stop are still in the stream. Without them
        // the list of reported files would come out too short.
        said += QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString summary = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(summary.contains(QStringLiteral("Interrompido (%1)").arg(signal == SIGINT ? QStringLiteral("Ctrl+C") : QStringLiteral("SIGTERM"))),
                 qPrintable(summary));

        if (onePdf) {
            // the terms made before the stop, each a page of the one file
            const int made = int(said.filter(QStringLiteral(": feito: ")).size());
            QCOMPARE(reporttest::entries(out), QStringList{QStringLiteral("todos.pdf")});
            QVERIFY(IsCompletePdf(book));
            QString error;
            const QString info = reporttest::poppler(QStringLiteral("pdfinfo"), {book}, &error);
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(made))), qPrintable(info + error));
            // With all terms made the signal would have come too late, and the test would have
            // proved nothing.
            QVERIFY2(made < total, "the run was not interrupted");
            return;
        }
        QStringList reported;
        for (const QString &line : std::as_const(said)) {
            const qsizetype at = line.indexOf(QStringLiteral(": feito: "));
            // The marker ": feito: " is 9 characters long, so the path begins 9 after the place
            // where it was found.
            if (at >= 0)
                reported.append(QFileInfo(line.mid(at + 9)).fileName());
        }
        // The messages come in the order of the run and the folder listing in that of the names,
        // so the list is sorted before the two are compared.
        reported.sort();
        const QStringList files = reporttest::entries(out);
        // Equality works both ways: no file that was not reported, and no reported file that is
        // missing.
        QCOMPARE(files, reported);
        QVERIFY2(files.size() < total, "the run was not interrupted");
        // The rows never begun are counted apart in the summary: with 40 files of the 1000 rows it
        // must say 960.
        QVERIFY(summary.contains(QStringLiteral("%1 termo(s) não processado(s)").arg(total - files.size())));
        for (const QString &name : files)
            QVERIFY2(IsCompletePdf(QDir(out).filePath(name)), qPrintable(name));
    }

    // Killed outright in the middle of a run: whatever stands under a term's
    // name is a whole PDF (a chunk's files take their names only once all
    // of them are written and synced); what was being written stays under a
    // hidden temporary name.
    void killedLeavesOnlyWholeFiles()
    {
        QByteArray list = header;
        // The same numbering as in the test above, so file names repeat after 99 rows here as
        // well.
        for (int i = 0; i < 400; ++i)
            list += Row(general, "1", "1", "110042490114", "", QString::number(i % 99 + 1), "01/01/2026", "31/12/2026",
                        QString::number(i / 99 + 1), "500");
        writeList(QStringLiteral("morta.csv"), list);
        const QString out = path(QStringLiteral("morta"));
        QProcess p;
        startLvr(p, QStringList{QStringLiteral("--terms"), QStringLiteral("morta.csv"), QStringLiteral("--output-dir"), out} + common());
        QVERIFY(p.waitForStarted());
        // A minute at most. If too few files have come by then, the count after the kill fails the
        // test.
        QDeadlineTimer deadline(60000);
        // Looks every 5 ms, so the kill falls into the middle of the work: at least 30 files are
        // there and most of the list is usually still to come.
        while (QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files).size() < 30 && !deadline.hasExpired()
               && p.state() == QProcess::Running)
            QTest::qWait(5);
        QVERIFY2(p.state() == QProcess::Running, "the run ended before it was killed");
        // On Unix this is SIGKILL, which can't be caught, so the program has no chance to tidy up.
        p.kill();
        QVERIFY(p.waitForFinished(30000));
        // Without QDir::Hidden the listing leaves out names that begin with a dot, so the
        // unfinished temporary files are not counted as terms.
        const QStringList named = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // Fewer than 400 shows that the kill really cut the run short.
        QVERIFY(named.size() >= 30 && named.size() < 400);
        for (const QString &name : named)
            QVERIFY2(IsCompletePdf(QDir(out).filePath(name)), qPrintable(name));
    }

    // A signal ends the run within moments whatever it is doing: here a
    // term whose query never ends, behind one that was made.
    void aSignalEndsAnyWork()
    {
        // A reports folder of its own, so that the endless definition is not among those the other
        // tests use.
        const QString folder = path(QStringLiteral("reports_sem_fim"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/LVR004")));
        QVERIFY(reporttest::writeFile(folder + QStringLiteral("/LVR004/teste.xml"), TestTermDefinition(general)));
        const QString endless = QStringLiteral("Termo sem Fim");
        // The recursive part has no end condition, so the COUNT over it never gives a result and
        // the query runs until something stops it.
        QVERIFY(reporttest::writeFile(folder + QStringLiteral("/LVR004/sem_fim.xml"),
                                      TestTermDefinition(endless, QStringLiteral(
                                          "WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                          "SELECT NMEMPRESA FROM EMPRESA, (SELECT COUNT(*) AS N FROM c) "
                                          "WHERE CDEMPRESA = :P_EMPRESA"))));
        writeList(QStringLiteral("sem_fim.csv"), header + Row(general, "1", "1", "110042490114", "")
                                                     + Row(endless, "1", "1", "110042490114", "", "4"));
        const QString out = path(QStringLiteral("sem_fim"));
        QProcess p;
        startLvr(p, QStringList{QStringLiteral("--terms"), QStringLiteral("sem_fim.csv"), QStringLiteral("--output-dir"), out,
                                QStringLiteral("--database"), database, QStringLiteral("--reports"), folder});
        QVERIFY(p.waitForStarted());
        // once the first term's file is there, the second term's query runs
        QDeadlineTimer deadline(60000);
        // Also ends when the program does or after a minute, and the check below then prints what
        // the program said.
        while (reporttest::entries(out).isEmpty() && !deadline.hasExpired() && p.state() == QProcess::Running)
            QTest::qWait(20);
        // Gives the second term half a second to get into its query, so that the signal meets the
        // program at work in the database.
        QTest::qWait(500);
        QVERIFY2(p.state() == QProcess::Running && p.processId() > 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QElapsedTimer clock;
        clock.start();
        // Sent while the program is held up inside one query, so a check made only between two
        // terms would not be enough to pass.
        QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        // a second is the goal; far less than the query's own limit (20 s) is the test
        const bool ended = p.waitForFinished(10000);
        // A program that ignored the signal is killed before the check fails, so it does not
        // outlive the test.
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(ended, "the run went on after SIGTERM");
        qInfo("ended %lld ms after SIGTERM", clock.elapsed());
        // A caught signal gives a normal exit with status 1, as in the interrupted runs above.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString summary = QString::fromUtf8(p.readAllStandardOutput());
        // The term whose query was cut off counts as not processed, not as failed.
        QVERIFY2(summary.contains(QStringLiteral("Interrompido (SIGTERM): 1 termo(s) não processado(s)")), qPrintable(summary));
        // The finished term stays, and the one cut off leaves no file.
        QCOMPARE(reporttest::entries(out).size(), 1);
    }

    // The list comes as a stream: a term is made while the rest of the list
    // is still to come, so a list of any length takes the memory of one row.
    void aListReadAsItComes()
    {
        const QString out = path(QStringLiteral("aos_poucos"));
        QProcess p;
        startLvr(p, QStringList{QStringLiteral("--terms"), QStringLiteral("-"), QStringLiteral("--output-dir"), out} + common());
        QVERIFY(p.waitForStarted());
        // The header and one row go in and the channel stays open, so the program can't know
        // whether more is to come.
        p.write(header + Row(general, "1", "1", "110042490114", "", "11"));
        QDeadlineTimer deadline(60000);
        // The file has to appear while the input is still open. A program that read to the end of
        // the list first would wait here until the deadline.
        while (reporttest::entries(out).isEmpty() && !deadline.hasExpired())
            QTest::qWait(20);
        QVERIFY2(!reporttest::entries(out).isEmpty(), "no term was made before the list ended");
        // Only now the second row, then the end of the input, which lets the run finish.
        p.write(Row(general, "1", "1", "110042490114", "", "12"));
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(reporttest::entries(out).size(), 2);
    }

    // Another user's symbolic link at a term's file name, in a shared
    // folder, is replaced: the file it names stays as it was.
    void aLinkAtAnOutputNameIsReplaced()
    {
        const QString out = path(QStringLiteral("partilhada"));
        QVERIFY(QDir().mkpath(out));
        // Qt's permission flags take one hexadecimal digit each for owner, user, group and others,
        // so 0x7777 gives all rights to everybody. It is not an octal mode.
        QVERIFY(QFile::setPermissions(out, QFileDevice::Permissions(0x7777)));
        const QString victim = path(QStringLiteral("alheio.txt"));
        QVERIFY(reporttest::writeFile(victim, "de outro"));
        // Exactly the name the term of order 21 will get, so the program finds the link where it
        // wants to write.
        const QString name = QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490114_livro_21_termo_de_teste.pdf");
        QVERIFY(QFile::link(victim, QDir(out).filePath(name)));
        writeList(QStringLiteral("link.csv"), header + Row(general, "1", "1", "110042490114", "", "21"));
        const Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("link.csv"), QStringLiteral("--output-dir"), out} + common());
        QCOMPARE(run.status, 0);
        // Writing through the link would have put the PDF in here.
        QCOMPARE(reporttest::readFile(victim), QByteArray("de outro"));
        const QFileInfo made(QDir(out).filePath(name));
        // The name now stands for a file of its own, not for the link.
        QVERIFY(!made.isSymLink());
        QVERIFY(IsCompletePdf(made.filePath()));
        QCOMPARE(reporttest::entries(out), QStringList{name});
    }

    // The number counts up until a name is free, whoever took it. The third stem "a_2" finds its
    // name used by the second "a" and becomes a_2_2, and the third "a" passes over a_2 to a_3.
    void fileNamesAreUnique()
    {
        TermFileNames names;
        QStringList given;
        for (const char *stem : {"a", "a", "a_2", "b", "a", "a_2"})
            given.append(names.Unique(QString::fromLatin1(stem)));
        QCOMPARE(given, (QStringList{"a.pdf", "a_2.pdf", "a_2_2.pdf", "b.pdf", "a_3.pdf", "a_2_3.pdf"}));
    }

    // What needs no display: help, version, usage errors (status 2).
    void commandLineWithoutDisplay_data()
    {
        // The text is looked for in both outputs together, so a case does not say on which stream
        // it comes.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // a part of its output

        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--terms";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--output-dir <pasta>";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "lvr ";
        QTest::newRow("--help tells every option") << QStringList{"--help"} << 0 << "--no-demo-data";
        QTest::newRow("--no-demo-data without --create-database") << QStringList{"--no-demo-data"} << 2
                                                                  << "só vale com --create-database";
        QTest::newRow("help after other options") << QStringList{"--terms", "x.csv", "--help"} << 0 << "--pagina-final";
        QTest::newRow("an unknown option") << QStringList{"--desconhecida"} << 2 << "desconhecida";
        QTest::newRow("no output") << QStringList{"--terms", "lista.csv"} << 2 << "precisa de uma saída";
        QTest::newRow("two outputs") << QStringList{"--terms", "lista.csv", "--output-dir", "a", "--output-pdf", "b.pdf"} << 2
                                     << "e só uma";
        QTest::newRow("two lists") << QStringList{"--terms", "a.csv", "b.csv", "--output-dir", "a"} << 2 << "uma lista só";
        // The list is missing, so the run stops with status 2 and the folder given with
        // --output-dir is not made either.
        QTest::newRow("a list that is not there") << QStringList{"--terms", "nao-ha.csv", "--output-dir", "a"} << 2
                                                  << "não foi possível ler a lista nao-ha.csv";
        QTest::newRow("a column missing") << QStringList{"--terms", "faltando.csv", "--output-dir", "a"} << 2
                                          << "faltam colunas na lista: pagina_final";
        // With the semicolons turned into bars the header is a single long name, so no column is
        // found.
        QTest::newRow("a wrong separator") << QStringList{"--terms", "separador.csv", "--output-dir", "a"} << 2
                                           << "faltam colunas na lista";
        QTest::newRow("no list, options missing") << QStringList{"--terms", "--empresa", "1", "--output-dir", "a"} << 2
                                                  << "sem lista, o termo precisa das opções --relatorio";
        // The list itself is good, so the printer alone is what gets refused.
        QTest::newRow("an unknown printer") << QStringList{"--terms", "lista.csv", "--printer", "Nenhuma-Impressora"} << 2
                                            << "impressora desconhecida: \"Nenhuma-Impressora\"";
        QTest::newRow("a PDF into a folder that is not there")
            << QStringList{"--terms", "lista.csv", "--output-pdf", "nao/ha/t.pdf"} << 2 << "não se pode gravar o PDF";
        QTest::newRow("a column option without --terms") << QStringList{"--empresa", "01"} << 2 << "só vale com --terms";
        QTest::newRow("--terms with --open") << QStringList{"--terms", "--open", "Pkg_Lvr00400"} << 2 << "tire --open";
        // With no arguments the program wants to open its window. That is no usage error, so the
        // status is 1, and the message points to --terms.
        QTest::newRow("the window, with no display: told, not aborted") << QStringList() << 1 << "sem janela: --terms";
        // A signed term has to be a file of its own, so signing and a single PDF for all exclude
        // each other.
        QTest::newRow("signed terms into one PDF")
            << QStringList{"--terms", "lista.csv", "--output-pdf", "b.pdf", "--assinar-representante", "a.p12"} << 2 << "um PDF por termo";
        QTest::newRow("a password file that is not there")
            << QStringList{"--terms", "lista.csv", "--output-dir", "a", "--assinar-contador", "a.p12", "--senha-arquivo", "nao-ha.txt"}
            << 2 << "não foi possível ler o arquivo de senhas nao-ha.txt";
        QTest::newRow("a token module that is not there")
            << QStringList{"--terms", "lista.csv", "--output-dir", "a", "--assinar-contador", "pkcs11:token=T", "--modulo-pkcs11", "/nao/ha.so"}
            << 2 << "O módulo PKCS#11 /nao/ha.so não foi encontrado.";
        QTest::newRow("--senha-arquivo without --terms") << QStringList{"--senha-arquivo", "s.txt"} << 2 << "só vale com --terms";
        QTest::newRow("--raizes without --verificar") << QStringList{"--raizes", "r"} << 2 << "só vale com --verificar";
        QTest::newRow("--verificar a file that is not there") << QStringList{"--verificar", "nao-ha.pdf"} << 2 << "não foi possível ler nao-ha.pdf";
        QTest::newRow("--verificar with --terms") << QStringList{"--verificar", "x.pdf", "--terms"} << 2 << "verifica um PDF só";
    }

    // Runs one command line and compares the status and a part of what was said. Some cases are
    // refused before the fixture's database is ever needed, but it is passed all the same.
    void commandLineWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        writeList(QStringLiteral("lista.csv"), header + Row(general, "1", "1", "110042490114", ""));
        // The names are written without accents and with underscores, and pagina_final is left
        // out, which is the column the message must name.
        writeList(QStringLiteral("faltando.csv"), "relatorio;empresa;numero_ordem;data_abertura;data_encerramento;pagina_inicial\n");
        writeList(QStringLiteral("separador.csv"), QByteArray(header).replace(';', '|'));
        // Taken after the lists are written, so that these don't count as something the run made.
        const QStringList before = reporttest::entries(work.path());
        const Run run = lvr(args + common());
        QCOMPARE(run.status, status);
        QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
        if (status == 2) // nothing made, not even an output folder
            QCOMPARE(reporttest::entries(work.path()), before);
    }

    // A package whose entry for the terms is not the one this program reads
    // is refused before a row is typed, saying why; nothing is made.
    void aPackageOfAnotherEntry_data()
    {
        // Each case names a folder holding a package of the same file name with one thing wrong,
        // and a part of the message that must tell what it is.
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("said");
        QTest::newRow("no entry") << "without_entry" << "O pacote Pkg_Lvr00400 não exporta a entrada LvrTermsEntry";
        // The numbers come from the constant the program is built with, so the case still fits
        // when that version is raised. The package is expected to be one ahead.
        QTest::newRow("another version") << "other_version"
                                         << QStringLiteral("na versão %1, e este programa lê a versão %2")
                                                .arg(lvr::TermsEntryVersion + 1)
                                                .arg(lvr::TermsEntryVersion);
        QTest::newRow("a table with a hole") << "incomplete" << "deu uma entrada dos termos incompleta";
        QTest::newRow("no form") << "no_form" << "não abriu a tela dos termos";
        QTest::newRow("a field the form lacks") << "no_field" << "não deu o 1.º campo da entrada dos termos";
    }

    void aPackageOfAnotherEntry()
    {
        QFETCH(QString, package);
        QFETCH(QString, said);
        writeList(QStringLiteral("lista.csv"), header + Row(general, "1", "1", "110042490114", ""));
        // LVR_FAULTY_PACKAGES comes from the environment. The check below it fails early with the
        // path if the packages are not there.
        const QString packages = qEnvironmentVariable("LVR_FAULTY_PACKAGES") + QLatin1Char('/') + package;
        QVERIFY2(QFileInfo::exists(packages + QStringLiteral("/Pkg_Lvr00400.so")), qPrintable(packages));
        const QString out = path(QStringLiteral("pacote-") + package);
        const Run run = lvr(QStringList{"--terms", "lista.csv", "--output-dir", out, "--packages", packages} + common());
        // The command line is right, so this is status 1 and not a usage error.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QCOMPARE(pdfs(out), QStringList());
    }

    // Terms signed by the representative and the accountant with A1 files,
    // their passwords from a file; the signatures checked by the program's
    // own verifier, with no display, against the test root or none.
    void signedTermsAndTheirVerification()
    {
        using namespace signingtest;
        // The two lines name their certificates in different ways, by file name alone and by full
        // path, and end in CRLF and LF. Both forms have to be understood.
        const QString passwords = path(QStringLiteral("senhas.txt"));
        QVERIFY(reporttest::writeFile(passwords, QStringLiteral("representante.p12=%1\r\n%2=%3\n")
                                                     .arg(passwordOf(QStringLiteral("representante")), certificate(QStringLiteral("contador.p12")),
                                                          passwordOf(QStringLiteral("contador")))
                                                     .toUtf8()));
        QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString out = path(QStringLiteral("assinados"));
        // The signing options come after --output-dir and its folder. The unsigned run further
        // down relies on that order when it cuts the list there.
        const QStringList term{QStringLiteral("--terms"), QStringLiteral("--relatorio"), general, QStringLiteral("--imposto"), QStringLiteral("1"),
                               QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--inscricao-estadual"), QStringLiteral("110042490114"),
                               QStringLiteral("--numero-ordem"), QStringLiteral("3"), QStringLiteral("--data-abertura"), QStringLiteral("01/01/2026"),
                               QStringLiteral("--data-encerramento"), QStringLiteral("31/12/2026"), QStringLiteral("--pagina-inicial"), QStringLiteral("1"),
                               QStringLiteral("--pagina-final"), QStringLiteral("250"), QStringLiteral("--output-dir"), out,
                               QStringLiteral("--assinar-representante"), certificate(QStringLiteral("representante.p12")),
                               QStringLiteral("--assinar-contador"), certificate(QStringLiteral("contador.p12")),
                               QStringLiteral("--senha-arquivo"), passwords};
        const ::Run made = lvr(term + common());
        QVERIFY2(made.status == 0, qPrintable(made.out + made.err));
        const QStringList files = pdfs(out);
        QCOMPARE(files.size(), 1);
        const QString pdf = QDir(out).filePath(files.first());
        const QString t = text(pdf);
        // The visible mark on the page shows the CPF with its first and last digits masked.
        QVERIFY2(t.contains(QStringLiteral("Assinado digitalmente por MARIA DA SILVA em")) && t.contains(QStringLiteral("CPF ***.456.789-**"))
                     && t.contains(QStringLiteral("Assinado digitalmente por JOÃO CONTÁBIL SOUZA em")),
                 qPrintable(t));

        // A folder with the test's root certificate, which the verifier is told to trust through
        // --raizes.
        const QString roots = path(QStringLiteral("raizes"));
        QDir().mkpath(roots);
        QVERIFY(QFile::copy(certificate(QStringLiteral("raiz.pem")), QDir(roots).filePath(QStringLiteral("raiz.pem"))));
        ::Run verified = lvr({QStringLiteral("--verificar"), pdf, QStringLiteral("--raizes"), roots});
        QVERIFY2(verified.status == 0, qPrintable(verified.out + verified.err));
        // The output is split so that whole lines are compared: a "sim" with something unexpected
        // after it would not pass. The first signature still counts as unaltered, since what was
        // added after it is another signature.
        for (const QString &line : {QStringLiteral("Assinatura 1 (campo \"Representante\")"), QStringLiteral("  Signatário: MARIA DA SILVA"),
                                    QStringLiteral("  CPF: ***.456.789-**"), QStringLiteral("Assinatura 2 (campo \"Contador\")"),
                                    QStringLiteral("  Signatário: JOÃO CONTÁBIL SOUZA"), QStringLiteral("  CPF: ***.654.321-**"),
                                    QStringLiteral("  Tipo: ETSI.CAdES.detached"),
                                    QStringLiteral("  Documento inalterado desde a assinatura: sim (depois dela vêm só outras assinaturas)"),
                                    QStringLiteral("  Cadeia até uma raiz confiável: sim"), QStringLiteral("Todas as assinaturas são válidas.")})
            QVERIFY2(verified.out.split(QLatin1Char('\n')).contains(line), qPrintable(line + QStringLiteral("\n") + verified.out));
        QVERIFY2(verified.out.contains(QStringLiteral("  Assinado em: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))), qPrintable(verified.out));

        // Without --raizes the same signatures lead to no trusted root. Both then count as not
        // valid and the status is 1, though the document is unchanged.
        verified = lvr({QStringLiteral("--verificar"), pdf});
        QCOMPARE(verified.status, 1);
        QCOMPARE(verified.out.count(QStringLiteral("  Cadeia até uma raiz confiável: não")), 2);
        QVERIFY(verified.out.contains(QStringLiteral("2 de 2 assinatura(s) não são válidas.")));

        // one byte changed in what the signatures cover
        QByteArray bytes = reporttest::readFile(pdf);
        // One byte is replaced by another, so "/Title" becomes "/Xitle" and all offsets in the
        // file stay right. The signatures can still be found and read, and only their digests no
        // longer fit. Both cover this byte, so both must report it.
        bytes[bytes.indexOf("/Title") + 1] = 'X';
        QVERIFY(reporttest::writeFile(path(QStringLiteral("mudado.pdf")), bytes));
        verified = lvr({QStringLiteral("--verificar"), path(QStringLiteral("mudado.pdf")), QStringLiteral("--raizes"), roots});
        QCOMPARE(verified.status, 1);
        QCOMPARE(verified.out.count(QStringLiteral("  Documento inalterado desde a assinatura: não")), 2);

        // a PDF with no signature is not a signed one
        const QString plain = path(QStringLiteral("sem_assinaturas"));
        // Keeps the options up to and including --output-dir and adds a new folder. The
        // certificates and the password file fall away, and the result is the same term unsigned.
        QCOMPARE(lvr(term.mid(0, term.indexOf(QStringLiteral("--output-dir")) + 1) + QStringList{plain} + common()).status, 0);
        verified = lvr({QStringLiteral("--verificar"), QDir(plain).filePath(pdfs(plain).value(0))});
        // A document without signatures must not pass for a valid one merely because no signature
        // in it failed.
        QCOMPARE(verified.status, 1);
        QVERIFY2(verified.out.contains(QStringLiteral("o documento não tem assinaturas")), qPrintable(verified.out));

        // the passwords appear nowhere
        for (const QString &said : {made.out, made.err})
            QVERIFY(!said.contains(passwordOf(QStringLiteral("representante"))) && !said.contains(passwordOf(QStringLiteral("contador"))));
    }

    // A certificate that cannot sign: its message, and no file at all.
    void refusedCertificatesLeaveNothing_data()
    {
        // The %1 in a message stands for the certificate's full path. Messages about an expired or
        // unsuitable certificate name its holder instead and have no %1.
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "representante.p12" << "senha errada" << "A senha do certificado %1 está errada.";
        QTest::newRow("expired") << "vencido.p12" << "senha vencido" << "O certificado de ANA VENCIDA venceu em 01/01/2021: não pode mais assinar.";
        QTest::newRow("not yet valid") << "futuro.p12" << "senha futuro"
                                       << "O certificado de RUI FUTURO só vale a partir de 01/01/2099: ainda não pode assinar.";
        QTest::newRow("no digital signature")
            << "sem_assinatura.p12" << "senha sem_assinatura"
            << "O certificado de LIA CIFRA não serve para assinar: o uso da sua chave não inclui a assinatura digital.";
        // The last cases never get as far as the password, so it is a mere "x".
        QTest::newRow("random bytes") << "nao_certificado.p12" << "x" << "O arquivo %1 não é um certificado A1 (PKCS#12, .pfx ou .p12).";
        QTest::newRow("a text") << "texto.p12" << "x" << "O arquivo %1 não é um certificado A1 (PKCS#12, .pfx ou .p12).";
        QTest::newRow("a certificate without its key, in PEM") << "raiz.pem" << "x" << "O arquivo %1 não é um certificado A1 (PKCS#12, .pfx ou .p12).";
        QTest::newRow("not there") << "nao_ha.p12" << "x" << "O arquivo do certificado %1 não foi encontrado.";
    }

    void refusedCertificatesLeaveNothing()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, password);
        QFETCH(QString, message);
        const QString file = signingtest::certificate(certificate);
        const QString passwords = path(QStringLiteral("senha.txt"));
        // A password alone on its line, with no certificate name before it, unlike the
        // name=password lines of the signed run above.
        QVERIFY(reporttest::writeFile(passwords, password.toUtf8() + '\n'));
        QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeList(QStringLiteral("um.csv"), header + Row(general, "1", "1", "110042490114", ""));
        const QString out = path(QStringLiteral("recusado"));
        const ::Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("um.csv"), QStringLiteral("--output-dir"), out,
                                          QStringLiteral("--assinar-representante"), file, QStringLiteral("--senha-arquivo"), passwords}
                              + common());
        QCOMPARE(run.status, 1);
        // The warning about the unknown column comes before it, so the last line is compared, and
        // it has to match in full.
        QCOMPARE(run.errLines().last(), QStringLiteral("lvr: ") + message.arg(file));
        // The password must not be repeated in the messages. The single "x" is left out because it
        // also occurs in ordinary text such as ".pfx".
        QVERIFY(!run.err.contains(password) || password == QLatin1String("x"));
        // Not even the output folder is made. The data rows share its name, so one that did make
        // it would also fail those after it.
        QVERIFY(!QFileInfo::exists(out));
    }

    // A certificate per company in the list's columns: a row whose
    // certificate cannot sign fails alone; without a terminal or a password
    // file, nobody is asked.
    void aCertificatePerRow()
    {
        using namespace signingtest;
        const QString passwords = path(QStringLiteral("senhas-linhas.txt"));
        QVERIFY(reporttest::writeFile(passwords, QStringLiteral("representante.p12=%1\nvencido.p12=%2\n")
                                                     .arg(passwordOf(QStringLiteral("representante")), passwordOf(QStringLiteral("vencido")))
                                                     .toUtf8()));
        // Works on a copy of the header. The column the screen does not know becomes the one that
        // names a certificate for each row.
        QByteArray list = QByteArray(header).replace("Observação", "assinar_representante");
        // The empty note at the end of a row is the only place with ";\n", so the replacement puts
        // the certificate's path into the last column.
        list += Row(general, "1", "1", "110042490114", "").replace(";\n", ";" + certificate(QStringLiteral("representante.p12")).toUtf8() + "\n");
        list += Row(general, "1", "1", "110042490114", "", "4").replace(";\n", ";" + certificate(QStringLiteral("vencido.p12")).toUtf8() + "\n");
        // No certificate in this row, so its term is made without a signature.
        list += Row(general, "1", "1", "110042490114", "", "5");
        writeList(QStringLiteral("porlinha.csv"), list);
        const QString out = path(QStringLiteral("porlinha"));
        ::Run run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("porlinha.csv"), QStringLiteral("--output-dir"), out,
                                    QStringLiteral("--senha-arquivo"), passwords}
                        + common());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("linha 3: O certificado de ANA VENCIDA venceu em 01/01/2021")), qPrintable(run.err));
        // The signed term and the one that asks for no signature. The row with the expired
        // certificate leaves no file.
        QCOMPARE(pdfs(out).size(), 2);
        // The first file by name is livro_03, the term of the first row, so its one signature must
        // be the representative's. No roots are passed, since only the signer is looked at.
        const QList<lvr::PdfSignatureCheck> checks
            = lvr::VerifyPdfSignatures(reporttest::readFile(QDir(out).filePath(pdfs(out).first())), {});
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks.first().signer.name, QStringLiteral("MARIA DA SILVA"));

        // no password file, and no terminal to ask on: told, nothing signed
        run = lvr(QStringList{QStringLiteral("--terms"), QStringLiteral("porlinha.csv"), QStringLiteral("--output-dir"), path(QStringLiteral("sem_senha"))}
                      + common(),
                  [](QProcess &p) { p.setChildProcessModifier([] { ::setsid(); }); });
        // The setsid() above puts the child in a session with no controlling terminal. Even when
        // the tests are started from a terminal, the program can't open it to ask.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("não há terminal para pedir a senha de ")), qPrintable(run.err));
        QCOMPARE(pdfs(path(QStringLiteral("sem_senha"))).size(), 1); // the row that signs nothing
    }

    // On a terminal the password is asked with its echo off, and typed once.
    void passwordAskedOnTheTerminal()
    {
        using namespace signingtest;
        // script(1) runs a command on a pseudo-terminal, which a plain QProcess does not offer.
        // Without it the test is skipped, not failed.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("no script(1) for a terminal (bsdutils)");
        const QString out = path(QStringLiteral("terminal"));
        QStringList command{qEnvironmentVariable("LVR_PROGRAM"), QStringLiteral("--terms"), QStringLiteral("--relatorio"), general,
                            QStringLiteral("--imposto"), QStringLiteral("1"), QStringLiteral("--empresa"), QStringLiteral("1"),
                            QStringLiteral("--inscricao-estadual"), QStringLiteral("110042490114"), QStringLiteral("--numero-ordem"),
                            QStringLiteral("3"), QStringLiteral("--data-abertura"), QStringLiteral("01/01/2026"),
                            QStringLiteral("--data-encerramento"), QStringLiteral("31/12/2026"), QStringLiteral("--pagina-inicial"),
                            QStringLiteral("1"), QStringLiteral("--pagina-final"), QStringLiteral("250"), QStringLiteral("--output-dir"), out,
                            QStringLiteral("--assinar-representante"), certificate(QStringLiteral("representante.p12"))};
        command += common();
        // script hands the command to a shell as one string, so each word goes in single quotes. A
        // quote inside a word closes them, is added escaped and opens them again: it's becomes
        // 'it'\''s'.
        for (QString &word : command)
            word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
        QProcess terminal;
        terminal.setProcessEnvironment(WithoutDisplay());
        // -q leaves out script's own messages, -e passes on the exit status of the command, which
        // is checked below, and -c takes the command. The typescript goes to /dev/null because the
        // output is read from the pipe.
        terminal.start(script, {QStringLiteral("-qec"), command.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
        QByteArray seen;
        QDeadlineTimer deadline(60000);
        while (!seen.contains("Senha do certificado representante.p12:") && !deadline.hasExpired() && terminal.waitForReadyRead(1000))
            seen += terminal.readAllStandardOutput();
        QVERIFY2(seen.contains("Senha do certificado representante.p12:"), seen.constData());
        // Written only once the prompt has been seen, when the program is waiting for it.
        terminal.write((passwordOf(QStringLiteral("representante")) + QLatin1Char('\n')).toUtf8());
        QVERIFY(terminal.waitForFinished(60000));
        seen += terminal.readAllStandardOutput();
        QCOMPARE(terminal.exitCode(), 0);
        // With the echo on, the terminal would have copied the typed password into this output.
        QVERIFY2(!seen.contains(passwordOf(QStringLiteral("representante")).toUtf8()), seen.constData());
        QCOMPARE(pdfs(out).size(), 1);
    }

    void fileNamesAreSafe_data()
    {
        QTest::addColumn<QStringList>("term"); // report, company, name, tax, tax name, IE, IM, order
        QTest::addColumn<QString>("stem");
        // Accents are dropped, and dots and slashes turn into underscores: "110.042.490/114"
        // becomes 110_042_490_114.
        QTest::newRow("a tax and its state registration")
            << QStringList{"Termo de Abertura", "01", "Comércio Alfa Ltda", "01", "ICMS", "110.042.490/114", "", "03"}
            << "01_comercio_alfa_ltda_icms_ie_110_042_490_114_livro_03_termo_de_abertura";
        // An empty part is left out together with its label, so no tax name appears between the
        // company and the registrations.
        QTest::newRow("no tax, both registrations")
            << QStringList{"Termo de Encerramento (Registro de Inventário)", "10", "Gama Indústria", "", "", "1", "2", "12"}
            << "10_gama_industria_ie_1_im_2_livro_12_termo_de_encerramento_registro_de_inventario";
        // Runs of other characters shrink to one underscore and vanish at the ends:
        // "../../etc/passwd" gives etc_passwd and "0/" gives 0. The order ".." leaves nothing, so
        // "livro" goes as well, and no path separator can reach the name.
        QTest::newRow("separators, dots and a path in the texts")
            << QStringList{"../../etc/passwd", "0/", "A\\B: C*?", "", "", "", "", ".."}
            << "0_a_b_c_etc_passwd";
        QTest::newRow("nothing to name it by") << QStringList{"", "", "", "", "", "", "", ""} << "termo";
        // Of the 60 letters of the company's name 30 are kept. The other parts stay whole.
        QTest::newRow("a long name is cut")
            << QStringList{"Termo", "01", QString(60, QLatin1Char('x')), "", "", "", "", "1"}
            << "01_" + QString(30, QLatin1Char('x')) + "_livro_1_termo";
    }

    void fileNamesAreSafe()
    {
        QFETCH(QStringList, term);
        QFETCH(QString, stem);
        // The values are taken by position, so the order in the data rows must be that of the
        // members of TermIdentity.
        TermIdentity t{term.at(0), term.at(1), term.at(2), term.at(3), term.at(4), term.at(5), term.at(6), term.at(7)};
        QCOMPARE(TermFileStem(t), stem);
    }

    void progressBar_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("line");
        QTest::newRow("at the start") << 0 << 200 << 0.0 << 79
                                      << "  0/200 [----------------------------------------]   0%  calculando...";
        // 50 terms in 4 s are 12.5 a second, and the 150 left take 12 s. The words need 43
        // columns, so the bar gets 36 of the 79, with a quarter of it, 9, filled.
        QTest::newRow("a quarter") << 50 << 200 << 4.0 << 79
                                   << " 50/200 [#########---------------------------]  25%  12,5 termos/s  faltam 0:12";
        // 57 in 2 s are 28.5 a second. The 99943 left take about 3506.8 s, rounded to 3507, which
        // is 58:27. The count is padded to the width of the total, so the line does not shift as
        // it grows.
        QTest::newRow("fast, over an hour left") << 57 << 100000 << 2.0 << 79
                                                 << "    57/100000 [-----------------------------]   0%  28,5 termos/s  faltam 58:27";
        // At the end the time left gives way to the time taken.
        QTest::newRow("done") << 200 << 200 << 8.0 << 79
                              << "200/200 [########################################] 100%  25,0 termos/s  em 0:08";
        // With 30 columns there is no room for a bar. The words are kept and cut off at the width,
        // so the line can't wrap.
        QTest::newRow("a narrow terminal keeps the words") << 50 << 200 << 4.0 << 30 << " 50/200  25%  12,5 termos/s  f";
    }

    void progressBar()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(double, seconds);
        QFETCH(int, width);
        QFETCH(QString, line);
        const QString bar = BatchProgress::BarLine(done, total, seconds, width);
        QCOMPARE(bar, line);
        QVERIFY(bar.size() <= width);
        // 3723 s are 1 hour, 2 minutes and 3 seconds. From an hour on the minutes have two digits
        // as well.
        QCOMPARE(BatchProgress::Duration(3723), QStringLiteral("1:02:03"));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TermsCommandTest)
#include "tst_terms_command.moc"
