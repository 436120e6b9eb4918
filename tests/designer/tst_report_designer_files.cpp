// The designer's definitions and the screen around it: opened by report
// edit and brought forward, the field list from the screen's values, every
// shipped term saved unchanged as it was read, saves that fail, the
// unsaved-changes question, save as by the screen's rules, and the preview
// of what is on the page with the screen's values.

#include "DesignerFixture.h"

#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportDesignerActions.h>
#include <lvr/reports/designer/ReportFieldList.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

using namespace lvr;

namespace {

// The text poppler reads from a PDF of `layout`.
QString pdfText(const ReportLayout &layout, const QString &pdf)
{
    WriteReportPdf(layout, pdf);
    QString error;
    const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// Prints every print preview that opens into `pdf`, then closes it.
struct PreviewToPdf
{
    explicit PreviewToPdf(const QString &pdf)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, pdf] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->findChild<QPrintPreviewWidget *>()->print();
            dialog->reject();
        });
        timer.start();
    }
    QTimer timer;
    int shown = 0;
};

} // namespace

class DesignerFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<designertest::DesignerFixture> f;
    QTemporaryDir scratch;

    void key(ReportDesignerWindow *d, int k, Qt::KeyboardModifiers mods = {})
    {
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key(k), mods);
    }
    // The heading changed as the user does it: clicked, then its text typed.
    void changeHeading(ReportDesignerWindow *d, const QString &typed)
    {
        d->scene()->selectRefs({{0, 0}});
        auto *text = d->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(text, typed);
    }
    QString heading(const ReportModel &m) const { return std::get<ReportTextItem>(m.bands[0].items[0]).text; }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<designertest::DesignerFixture>();
        f->fillFields();
    }
    void cleanup() { f.reset(); }

    void reportEditOpensTheChosenTermOnceAndBringsItForward()
    {
        QVERIFY(reporttest::writeFile(QDir(f->folder).filePath(QStringLiteral("outro.xml")), designertest::definition(QStringLiteral("Outro Termo"))));
        f->s.form->RefreshReportList();
        f->choose(designertest::title);
        ReportDesignerWindow *first = f->edit();
        QVERIFY(first);
        QVERIFY2(first->windowTitle().startsWith(designertest::title), qPrintable(first->windowTitle()));
        QVERIFY(first->parentWidget()->windowTitle().startsWith(designertest::title));
        QCOMPARE(first->document()->model(), ReportXml::read(f->file));

        f->choose(QStringLiteral("Outro Termo"));
        ReportDesignerWindow *second = f->edit();
        QVERIFY(second && second != first);
        f->choose(designertest::title);
        QCOMPARE(f->edit(), first); // brought forward, not opened again
        QCOMPARE(f->designers().size(), 2);
        QCOMPARE(f->s.window.MdiArea()->activeSubWindow()->widget(), first);
        QCOMPARE(f->s.presenter->messages.size(), 0);
    }

    void theFieldListHoldsTheScreensParametersTheFunctionsAndTheColumns()
    {
        ReportDesignerWindow *d = f->edit();
        const QStringList offered = d->fieldList()->placeholders();
        const QStringList nine{QStringLiteral("P_EMPRESA"),   QStringLiteral("P_IMPOSTO"),   QStringLiteral("P_INSCRICAO"),
                               QStringLiteral("P_INSCRICAOM"), QStringLiteral("P_NRORDEM"),   QStringLiteral("P_PAGINICIAL"),
                               QStringLiteral("P_PAGFINAL"),  QStringLiteral("P_DTABERTURA"), QStringLiteral("P_DTENCERRA")};
        for (const QString &name : nine)
            QVERIFY2(offered.contains(QLatin1Char('{') + name + QLatin1Char('}')), qPrintable(name));
        for (const char *call : {"pagina()", "paginas()", "data_extenso(", "extenso(", "folhas(", "numero(", "maiusculas("})
            QVERIFY2(std::any_of(offered.cbegin(), offered.cend(), [&](const QString &p) { return p.startsWith(QLatin1Char('{') + QLatin1String(call)); }), call);
        QVERIFY(offered.contains(QStringLiteral("{empresa.NMEMPRESA}")));
        // the values the screen gives now
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{P_EMPRESA}"))->text(1), QStringLiteral("\"01\""));
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{P_DTENCERRA}"))->text(1), QStringLiteral("31/12/2026"));
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{empresa.NMEMPRESA}"))->text(1), QStringLiteral("\"Comércio Alfa Ltda\""));
    }

    void everyShippedTermIsSavedAsItWasRead_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList shipped = QDir(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004")).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        QVERIFY(!shipped.isEmpty());
        for (const QString &name : shipped)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyShippedTermIsSavedAsItWasRead()
    {
        QFETCH(QString, name);
        const QString shipped = QDir(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004")).filePath(name);
        const QString copy = QDir(f->folder).filePath(name);
        QVERIFY(QFile::copy(shipped, copy));
        QFile::remove(f->file);
        TDatabaseTarget demo;
        demo.database = scratch.filePath(QStringLiteral("demo.db"));
        if (!QFileInfo::exists(demo.database))
            CreateDatabase(demo, true);
        f->s.module.Connect(demo);
        f->s.form->RefreshReportList();
        const ReportModel read = ReportXml::read(shipped);
        f->choose(read.title);

        ReportDesignerWindow *d = f->edit();
        QVERIFY(d);
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->messages.size(), 0);
        const ReportModel saved = ReportXml::read(copy);
        QVERIFY(saved == read);
        const std::optional<ReportLayout> before = f->s.form->rpddPadrao->Prepare(shipped);
        const std::optional<ReportLayout> after = f->s.form->rpddPadrao->Prepare(copy);
        QVERIFY(before && after);
        const QString text = pdfText(*before, scratch.filePath(QStringLiteral("antes.pdf")));
        QVERIFY(text.contains(QStringLiteral("TERMO")));
        QCOMPARE(pdfText(*after, scratch.filePath(QStringLiteral("depois.pdf"))), text);
    }

    void savedEditsAreReadBackAndTheTitleShowsInTheList()
    {
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" DO LIVRO"));
        auto *title = d->findChild<QLineEdit *>(QStringLiteral("title"));
        title->setFocus();
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(title, QStringLiteral("Termo Revisto"));
        QVERIFY(d->isWindowModified());
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QVERIFY(!d->isWindowModified());
        const ReportModel back = ReportXml::read(f->file);
        QVERIFY(back == d->document()->model());
        QCOMPARE(heading(back), QStringLiteral("TERMO DE TESTE DO LIVRO"));
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("Termo Revisto")));
        QVERIFY(f->s.form->cbbReportNames->Items().contains(QStringLiteral("Termo Revisto")));
        QVERIFY(!f->s.form->cbbReportNames->Items().contains(designertest::title));
        QCOMPARE(f->s.form->cbbReportNames->Text(), QStringLiteral("Termo Revisto"));
        // the same designer for the new title
        QCOMPARE(f->edit(), d);
    }

    // A definition of the shared folder is never written: saved, it becomes
    // the user's version, which the designer then goes on editing.
    void savingASharedDefinitionMakesTheUsersVersion()
    {
        const QString sharedFolder = QDir(f->reports.path()).filePath(QStringLiteral("LVR004"));
        QVERIFY(QDir().mkpath(sharedFolder));
        const QString shared = QDir(sharedFolder).filePath(QStringLiteral("compartilhado.xml"));
        QVERIFY(reporttest::writeFile(shared, designertest::definition(QStringLiteral("Termo Compartilhado"))));
        const QByteArray former = reporttest::readFile(shared);
        f->s.form->RefreshReportList();
        f->choose(QStringLiteral("Termo Compartilhado"));
        ReportDesignerWindow *d = f->edit();
        QVERIFY(d);
        changeHeading(d, QStringLiteral(" MEU"));
        for (bool agree : {false, true}) {
            f->s.presenter->confirmations.append(agree);
            key(d, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(f->s.presenter->questions.last().contains(QStringLiteral("distribuído com o programa")));
            QCOMPARE(reporttest::readFile(shared), former);
            QCOMPARE(d->isWindowModified(), !agree);
        }
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        const QString mine = QDir(f->folder).filePath(QStringLiteral("termo_compartilhado.xml"));
        QCOMPARE(d->document()->file(), mine);
        QCOMPARE(heading(ReportXml::read(mine)), QStringLiteral("TERMO DE TESTE MEU"));
        QCOMPARE(f->s.form->cbbReportNames->Items().count(QStringLiteral("Termo Compartilhado")), 1);
        // saved again: the user's version, without a question
        changeHeading(d, QStringLiteral(" DE NOVO"));
        const qsizetype asked = f->s.presenter->questions.size();
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->questions.size(), asked);
        QCOMPARE(heading(ReportXml::read(mine)), QStringLiteral("TERMO DE TESTE MEU DE NOVO"));
        QCOMPARE(reporttest::readFile(shared), former);
    }

    void failedSavesKeepTheFormerFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // a part of the one message
        QTest::newRow("folder that cannot be written") << "folder" << "o arquivo anterior continua como estava";
        QTest::newRow("a placeholder of nothing") << "placeholder" << "P_NADA";
    }
    void failedSavesKeepTheFormerFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const QByteArray former = reporttest::readFile(f->file);
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, fault == QLatin1String("placeholder") ? QStringLiteral(" {P_NADA}") : QStringLiteral(" NOVO"));
        {
            std::optional<reporttest::UnwritableFolder> locked;
            if (fault == QLatin1String("folder")) {
                locked.emplace(f->folder);
                QVERIFY(locked->holds());
            }
            key(d, Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(f->s.presenter->messages.size(), 1);
        const QString shown = f->s.presenter->messages.first().text;
        QVERIFY2(shown.contains(message) && shown.contains(QStringLiteral("não foi salvo")), qPrintable(shown));
        QCOMPARE(reporttest::readFile(f->file), former);
        QCOMPARE(reporttest::entries(f->folder), QStringList{QStringLiteral("teste.xml")});
        QVERIFY(d->isWindowModified());
    }

    void closingWithUnsavedChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("save") << int(TPresenter::Answer::Yes) << true << true;
        QTest::newRow("discard") << int(TPresenter::Answer::No) << true << false;
        QTest::newRow("cancel") << int(TPresenter::Answer::Cancel) << false << false;
    }
    void closingWithUnsavedChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        const QByteArray former = reporttest::readFile(f->file);
        QPointer<ReportDesignerWindow> d = f->edit();
        // unchanged: closes without a question
        d->actions()->close->trigger();
        HostFixture::FlushDeletes();
        QVERIFY(!d);
        QCOMPARE(f->s.presenter->questions.size(), 0);

        d = f->edit();
        changeHeading(d, QStringLiteral(" NOVO"));
        f->s.presenter->answers.append(TPresenter::Answer(answer));
        d->actions()->close->trigger();
        HostFixture::FlushDeletes();
        QCOMPARE(f->s.presenter->questions.size(), 1);
        QVERIFY(f->s.presenter->questions.first().contains(designertest::title));
        QCOMPARE(d.isNull(), closed);
        QCOMPARE(reporttest::readFile(f->file) != former, written);
        if (written)
            QCOMPARE(heading(ReportXml::read(f->file)), QStringLiteral("TERMO DE TESTE NOVO"));
        if (!closed)
            QVERIFY(d->isWindowModified());
    }

    void saveAsFollowsTheScreensRules()
    {
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" COPIADO"));
        const QByteArray former = reporttest::readFile(f->file);
        f->s.presenter->texts.append(QStringLiteral("Termo: Cópia/1"));
        d->actions()->saveAs->trigger();
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QCOMPARE(f->s.presenter->questions.size(), 1); // the title asked, with the current one offered
        QVERIFY(f->s.presenter->questions.first().endsWith(QLatin1Char('|') + designertest::title));
        QCOMPARE(reporttest::readFile(f->file), former);
        const QString added = QDir(f->folder).filePath(QStringLiteral("termo_copia_1.xml"));
        QCOMPARE(d->document()->file(), added);
        QCOMPARE(ReportXml::read(added), d->document()->model());
        QCOMPARE(d->document()->model().title, QStringLiteral("Termo: Cópia/1"));
        QVERIFY(!d->isWindowModified());
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("Termo: Cópia/1")));
        QCOMPARE(f->s.form->cbbReportNames->Text(), QStringLiteral("Termo: Cópia/1"));

        // an existing title is replaced only when the user agrees
        f->s.presenter->texts.append(designertest::title);
        f->s.presenter->confirmations.append(false);
        d->actions()->saveAs->trigger();
        QVERIFY(f->s.presenter->questions.last().contains(QStringLiteral("Já existe")));
        QCOMPARE(reporttest::readFile(f->file), former);
        QCOMPARE(d->document()->file(), added);
    }

    void previewShowsThePageWithTheScreensValues()
    {
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" EM PREVIA"));
        const QString pdf = scratch.filePath(QStringLiteral("previa.pdf"));
        PreviewToPdf printer(pdf);
        d->actions()->preview->trigger();
        QCOMPARE(printer.shown, 1);
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QString error;
        const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(text.contains(QStringLiteral("TERMO DE TESTE EM PREVIA")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Empresa Comércio Alfa Ltda")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Livro 03")), qPrintable(text));
        QVERIFY(d->isWindowModified()); // previewed, not saved
    }
};

QTEST_MAIN(DesignerFilesTest)
#include "tst_report_designer_files.moc"
