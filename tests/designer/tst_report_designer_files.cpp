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
#include <lvr/reports/designer/ReportRecovery.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

using namespace lvr;

namespace {

// The text poppler reads from a PDF of `layout`.
QString pdfText(const ReportLayout &layout, const QString &pdf)
{
    // The layout goes through the real PDF writer first, so what comes back is what a reader of
    // the printed page would see and not the text of the definition.
    WriteReportPdf(layout, pdf);
    QString error;
    // The option -layout keeps the words in their places on the page, and the last "-" makes
    // pdftotext write to its standard output instead of a file.
    const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
    // A failure only warns here and whatever text there is goes back, so a caller that compares
    // two results must first check that one of them holds something.
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// Prints every print preview that opens into `pdf`, then closes it.
struct PreviewToPdf
{
    // A preview dialog runs its own event loop, and the test's trigger() does not return until the
    // dialog is closed. The timer ticks inside that loop and does the work from there, so this
    // object must exist before the preview is asked for.
    explicit PreviewToPdf(const QString &pdf)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, pdf] {
            // No modal window, or one of another kind, gives null: the tick does nothing and the
            // next one, 10 ms later, looks again.
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Counted so that the test can tell one preview from none or from a second one.
            ++shown;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            // The widget's print() goes straight to the printer set up above, without asking for a
            // printer or a file name.
            dialog->findChild<QPrintPreviewWidget *>()->print();
            // Ends the dialog's loop, which lets the trigger() that opened it return to the test.
            dialog->reject();
        });
        timer.start();
    }
    QTimer timer;
    int shown = 0;
};

} // namespace

// Each test works on a fresh fixture that init() makes and cleanup() destroys; the presenter of
// that fixture takes queued answers (confirmations, answers, texts) and records the questions and
// messages the tests then check. Answers have to be queued before the key or action that asks for
// them, since the question is answered while that call runs.
class DesignerFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<designertest::DesignerFixture> f;
    // Lives as long as the test object, not one test, so files made in it by one data row are
    // still there for the next.
    QTemporaryDir scratch;

    // The key goes to the view and not to the box last typed in, so that Ctrl+Z undoes a step of
    // the definition and not letters in a text box.
    void key(ReportDesignerWindow *d, int k, Qt::KeyboardModifiers mods = {})
    {
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key(k), mods);
    }
    // The heading changed as the user does it: clicked, then its text typed.
    void changeHeading(ReportDesignerWindow *d, const QString &typed)
    {
        // The pair is band and item: {0, 0} is the first item of the first band, the same one
        // heading() reads.
        d->scene()->selectRefs({{0, 0}});
        auto *text = d->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        text->setFocus();
        // Ctrl+End puts the cursor after the present text, so `typed` is added to it: " NOVO"
        // makes "TERMO DE TESTE NOVO". That is why the callers begin with a space.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(text, typed);
    }
    // Needs a first band whose first item is a text; with an item of another kind std::get throws.
    QString heading(const ReportModel &m) const { return std::get<ReportTextItem>(m.bands[0].items[0]).text; }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so no row sees
    // the designers or answers of another.
    void init()
    {
        // A child run of recoveryChild works on its parent's folders.
        f = std::make_unique<designertest::DesignerFixture>(qEnvironmentVariable("LVR_CHILD_REPORTS"),
                                                            qEnvironmentVariable("LVR_CHILD_USER"));
        f->fillFields();
    }
    // Runs after a failed test too, so its fixture is gone before the next init().
    void cleanup() { f.reset(); }

    void reportEditOpensTheChosenTermOnceAndBringsItForward()
    {
        // A second definition beside the fixture's own; the list is refreshed afterwards because
        // it has to hold the new title before that can be chosen.
        QVERIFY(reporttest::writeFile(QDir(f->folder).filePath(QStringLiteral("outro.xml")), designertest::definition(QStringLiteral("Outro Termo"))));
        f->s.form->RefreshReportList();
        f->choose(designertest::title);
        ReportDesignerWindow *first = f->edit();
        QVERIFY(first);
        QVERIFY2(first->windowTitle().startsWith(designertest::title), qPrintable(first->windowTitle()));
        // The designer is the widget inside an MDI subwindow, so the title is checked on its
        // parent as well.
        QVERIFY(first->parentWidget()->windowTitle().startsWith(designertest::title));
        QCOMPARE(first->document()->model(), ReportXml::read(f->file));

        f->choose(QStringLiteral("Outro Termo"));
        ReportDesignerWindow *second = f->edit();
        QVERIFY(second && second != first);
        f->choose(designertest::title);
        QCOMPARE(f->edit(), first); // brought forward, not opened again
        // Three calls of edit() for two titles leave two designers.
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
        // A placeholder is offered with its braces, so P_EMPRESA is looked for as "{P_EMPRESA}".
        for (const QString &name : nine)
            QVERIFY2(offered.contains(QLatin1Char('{') + name + QLatin1Char('}')), qPrintable(name));
        // Calls without arguments are given whole and the others only up to the parenthesis, as
        // what follows it is not fixed here. The brace in front matters: "{data_extenso(" does not
        // pass for "{extenso(".
        for (const char *call : {"pagina()", "paginas()", "data_extenso(", "extenso(", "folhas(", "numero(", "maiusculas("})
            QVERIFY2(std::any_of(offered.cbegin(), offered.cend(), [&](const QString &p) { return p.startsWith(QLatin1Char('{') + QLatin1String(call)); }), call);
        QVERIFY(offered.contains(QStringLiteral("{empresa.NMEMPRESA}")));
        // the values the screen gives now
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{P_EMPRESA}"))->text(1), QStringLiteral("\"01\""));
        // Column 1 holds the present value: a text is shown in quotes, as "01" above, and a date
        // without them.
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{P_DTENCERRA}"))->text(1), QStringLiteral("31/12/2026"));
        QCOMPARE(d->fieldList()->itemFor(QStringLiteral("{empresa.NMEMPRESA}"))->text(1), QStringLiteral("\"Comércio Alfa Ltda\""));
    }

    void everyShippedTermIsSavedAsItWasRead_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList shipped = QDir(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004")).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // An empty or misplaced folder has to fail here, or the test would have no rows and prove
        // nothing.
        QVERIFY(!shipped.isEmpty());
        for (const QString &name : shipped)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyShippedTermIsSavedAsItWasRead()
    {
        QFETCH(QString, name);
        const QString shipped = QDir(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004")).filePath(name);
        const QString copy = QDir(f->folder).filePath(name);
        // QFile::copy does not overwrite: it returns false if the name is already taken, and the
        // row fails.
        QVERIFY(QFile::copy(shipped, copy));
        QFile::remove(f->file);
        TDatabaseTarget demo;
        demo.database = scratch.filePath(QStringLiteral("demo.db"));
        // The first row creates the database in `scratch`; the later rows find it there and only
        // connect to it.
        if (!QFileInfo::exists(demo.database))
            CreateDatabase(demo, true);
        f->s.module.Connect(demo);
        f->s.form->RefreshReportList();
        const ReportModel read = ReportXml::read(shipped);
        // The screen's list goes by title and not by file name, so the title is taken from the
        // definition itself.
        f->choose(read.title);

        ReportDesignerWindow *d = f->edit();
        QVERIFY(d);
        // Nothing was edited: the save has to write back exactly what was read.
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->messages.size(), 0);
        const ReportModel saved = ReportXml::read(copy);
        QVERIFY(saved == read);
        // Both are prepared by the same component with the same screen values and database, so a
        // difference in the result can only come from the saved definition.
        const std::optional<ReportLayout> before = f->s.form->rpddPadrao->Prepare(shipped);
        const std::optional<ReportLayout> after = f->s.form->rpddPadrao->Prepare(copy);
        QVERIFY(before && after);
        const QString text = pdfText(*before, scratch.filePath(QStringLiteral("antes.pdf")));
        // Without this check, two empty texts from a failing pdftotext would compare as equal
        // below.
        QVERIFY(text.contains(QStringLiteral("TERMO")));
        QCOMPARE(pdfText(*after, scratch.filePath(QStringLiteral("depois.pdf"))), text);
    }

    void savedEditsAreReadBackAndTheTitleShowsInTheList()
    {
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" DO LIVRO"));
        // The title box is in this dock, which has to be showing before the box can take the focus
        // and the keys.
        designertest::showDock(d, "pageDock");
        auto *title = d->findChild<QLineEdit *>(QStringLiteral("title"));
        title->setFocus();
        // Selects the whole title, so the typed one replaces it instead of being added to it.
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(title, QStringLiteral("Termo Revisto"));
        QVERIFY(d->isWindowModified());
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QVERIFY(!d->isWindowModified());
        const ReportModel back = ReportXml::read(f->file);
        // The file holds the whole document as edited, the heading and the title alike.
        QVERIFY(back == d->document()->model());
        QCOMPARE(heading(back), QStringLiteral("TERMO DE TESTE DO LIVRO"));
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("Termo Revisto")));
        QVERIFY(f->s.form->cbbReportNames->Items().contains(QStringLiteral("Termo Revisto")));
        // The file was rewritten under its own name, so the new title takes the place of the old
        // one in the list and does not stand beside it.
        QVERIFY(!f->s.form->cbbReportNames->Items().contains(designertest::title));
        QCOMPARE(f->s.form->cbbReportNames->Text(), QStringLiteral("Termo Revisto"));
        // the same designer for the new title
        QCOMPARE(f->edit(), d);
    }

    // A definition of the shared folder is never written: saved, it becomes
    // the user's version, which the designer then goes on editing.
    void savingASharedDefinitionMakesTheUsersVersion()
    {
        // This folder is under the shared reports; f->folder is the user's own, where the new
        // version is expected.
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
        // The same edit is saved twice. Refused, it stays unsaved and the window modified; agreed
        // to, it is saved and the mark goes. The shared file keeps its bytes both times, and the
        // second save asks again in spite of the refusal.
        for (bool agree : {false, true}) {
            f->s.presenter->confirmations.append(agree);
            key(d, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(f->s.presenter->questions.last().contains(QStringLiteral("distribuído com o programa")));
            QCOMPARE(reporttest::readFile(shared), former);
            QCOMPARE(d->isWindowModified(), !agree);
        }
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        // The name comes from the title and not from the shared file: "Termo Compartilhado" gives
        // termo_compartilhado.xml, though the original is compartilhado.xml.
        const QString mine = QDir(f->folder).filePath(QStringLiteral("termo_compartilhado.xml"));
        QCOMPARE(d->document()->file(), mine);
        QCOMPARE(heading(ReportXml::read(mine)), QStringLiteral("TERMO DE TESTE MEU"));
        // Two files now carry this title, the shared one and the user's, yet the list shows it
        // once.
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
        // The heading will name a placeholder that does not exist; the message has to name it too,
        // so the user can find it.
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
            // Optional, so that only the "folder" row locks anything. The block ends the lock
            // right after the save, before the folder is read again and the fixture removed.
            std::optional<reporttest::UnwritableFolder> locked;
            if (fault == QLatin1String("folder")) {
                locked.emplace(f->folder);
                // If the folder could still be written to, the save would succeed and the row
                // would test nothing.
                QVERIFY(locked->holds());
            }
            key(d, Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(f->s.presenter->messages.size(), 1);
        const QString shown = f->s.presenter->messages.first().text;
        QVERIFY2(shown.contains(message) && shown.contains(QStringLiteral("não foi salvo")), qPrintable(shown));
        QCOMPARE(reporttest::readFile(f->file), former);
        // A save given up halfway must not leave a partial or temporary file beside the
        // definition.
        QCOMPARE(reporttest::entries(f->folder), QStringList{QStringLiteral("teste.xml")});
        // The edits are still in the designer and still count as unsaved, so the user can try
        // again.
        QVERIFY(d->isWindowModified());
    }

    void closingWithUnsavedChangesAsks_data()
    {
        // The answer travels as an int and is turned back into the presenter's type when it is
        // queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        // Only "save" writes the file and only "cancel" leaves the designer open; "discard" closes
        // it with the file as it was.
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
        // A QPointer turns null when the designer is destroyed, which is how the checks below tell
        // closed from open.
        QPointer<ReportDesignerWindow> d = f->edit();
        // unchanged: closes without a question
        d->actions()->close->trigger();
        // The closed designer is deleted later and not at once; without this the pointer would
        // still be set.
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
        // Compares the bytes, so a write that was not asked for is caught as well as one that is
        // missing.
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
        // The answer to the question for a title that saveAs will ask.
        f->s.presenter->texts.append(QStringLiteral("Termo: Cópia/1"));
        d->actions()->saveAs->trigger();
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QCOMPARE(f->s.presenter->questions.size(), 1); // the title asked, with the current one offered
        // The presenter records the question and the text it offered with a bar between them, so
        // the end of the entry is the offered title.
        QVERIFY(f->s.presenter->questions.first().endsWith(QLatin1Char('|') + designertest::title));
        QCOMPARE(reporttest::readFile(f->file), former);
        // The file name is made from the title: small letters, no accent, and an underscore for
        // what does not fit. "Termo: Cópia/1" becomes termo_copia_1.xml, with the colon and the
        // space after it giving one underscore.
        const QString added = QDir(f->folder).filePath(QStringLiteral("termo_copia_1.xml"));
        // From here on the designer edits the new file; the one it was opened from is no longer
        // its own.
        QCOMPARE(d->document()->file(), added);
        QCOMPARE(ReportXml::read(added), d->document()->model());
        QCOMPARE(d->document()->model().title, QStringLiteral("Termo: Cópia/1"));
        QVERIFY(!d->isWindowModified());
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("Termo: Cópia/1")));
        QCOMPARE(f->s.form->cbbReportNames->Text(), QStringLiteral("Termo: Cópia/1"));

        // an existing title is replaced only when the user agrees
        f->s.presenter->texts.append(designertest::title);
        // The first title still belongs to the file left behind by the save as, so using it again
        // has to ask. Refused, neither the file nor the designer's own file changes.
        f->s.presenter->confirmations.append(false);
        d->actions()->saveAs->trigger();
        QVERIFY(f->s.presenter->questions.last().contains(QStringLiteral("Já existe")));
        QCOMPARE(reporttest::readFile(f->file), former);
        QCOMPARE(d->document()->file(), added);
    }

    // While changes are unsaved a copy is kept in the user's folder, written
    // a few seconds after the edits began, whole; saving, undoing back to
    // the file or throwing the changes away removes it.
    void theRecoveryCopyFollowsTheUnsavedChanges()
    {
        const int delay = ReportRecovery::delay();
        ReportRecovery::setDelay(400);
        // The delay is shared by all designers, and a failing check returns from the test early;
        // the guard puts the former value back in either case.
        const auto restore = qScopeGuard([&] { ReportRecovery::setDelay(delay); });
        ReportDesignerWindow *d = f->edit();
        const QString copy = ReportRecovery::copyOf(f->file);
        QVERIFY(copy.startsWith(QDir(f->s.userReports.path()).absolutePath() + QLatin1Char('/')));
        // Started before the first edit, so the time measured is never less than the real wait for
        // the copy.
        QElapsedTimer clock;
        clock.start();
        changeHeading(d, QStringLiteral(" NOVO"));
        // A second change of another kind, moving the selected heading; the copy has to hold it
        // along with the typed text.
        key(d, Qt::Key_Right);
        QVERIFY(!QFileInfo::exists(copy)); // not at every key
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 5000);
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(ReportRecovery::kept(f->file)->model, d->document()->model());
        QCOMPARE(reporttest::entries(f->folder), QStringList{QStringLiteral("teste.xml")}); // nothing beside the definition

        key(d, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY2(d->statusBar()->currentMessage().contains(QStringLiteral("salvo")), qPrintable(d->statusBar()->currentMessage()));

        changeHeading(d, QStringLiteral(" OUTRO"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 5000);
        key(d, Qt::Key_Z, Qt::ControlModifier); // the letters typed are one step
        QVERIFY(!d->isWindowModified());
        QVERIFY(!QFileInfo::exists(copy)); // undone back to the file

        changeHeading(d, QStringLiteral(" DESCARTADO"));
        // Writes the copy without waiting for the delay, so that there is one to be removed when
        // the changes are thrown away.
        d->recovery()->writeNow();
        QVERIFY(QFileInfo::exists(copy));
        f->s.presenter->answers.append(TPresenter::Answer::No);
        d->actions()->close->trigger();
        HostFixture::FlushDeletes();
        QVERIFY(f->designers().isEmpty());
        QVERIFY(!QFileInfo::exists(copy)); // thrown away: not offered again
        QCOMPARE(f->s.presenter->messages.size(), 0);

        // two definitions of one name in two folders keep two copies
        QVERIFY(ReportRecovery::copyOf(QStringLiteral("/a/teste.xml")) != ReportRecovery::copyOf(QStringLiteral("/b/teste.xml")));
        // The path is put in its plain form first: the folder with "./teste.xml" leads to the same
        // copy as with "teste.xml".
        QCOMPARE(ReportRecovery::copyOf(f->file), ReportRecovery::copyOf(QDir(f->folder).filePath(QStringLiteral("./teste.xml"))));
    }

    // A copy that cannot be read is said to be so, left where it was, and
    // the definition opens as its file has it.
    void aRecoveryCopyThatCannotBeReadIsLeftAlone()
    {
        const QString copy = ReportRecovery::copyOf(f->file);
        // The folder of the copies need not exist before a first copy is written.
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        // Well-formed XML whose height is a word and not a number, so it is the reading of the
        // definition that fails and not the XML parser.
        QVERIFY(reporttest::writeFile(copy, "<report code=\"LVR004\" title=\"x\"><band kind=\"title\" height=\"oito\"/></report>"));
        ReportDesignerWindow *d = f->edit();
        QVERIFY(d);
        QCOMPARE(f->s.presenter->messages.size(), 1);
        QVERIFY2(f->s.presenter->messages.first().text.contains(QStringLiteral("não pôde ser lida")), qPrintable(f->s.presenter->messages.first().text));
        // With nothing readable to give back, the user is told but not asked.
        QCOMPARE(f->s.presenter->questions.size(), 0);
        QCOMPARE(d->document()->model(), ReportXml::read(f->file));
        QVERIFY(QFileInfo::exists(copy));
    }

    // The program killed while a definition had unsaved changes: opened
    // again, the definition offers them back, as one step not yet saved.
    void theWorkIsOfferedBackAfterTheProgramWasKilled()
    {
        // The variable marks the child, which must not start a child of its own.
        if (qEnvironmentVariableIsSet("LVR_CHILD_REPORTS"))
            QSKIP("the child run");
        // Folders of this test and not of a fixture, so they outlast both the killed program and
        // the change of fixture below.
        QTemporaryDir run;
        const QString reports = run.filePath(QStringLiteral("reports")), user = run.filePath(QStringLiteral("user"));
        QVERIFY(QDir().mkpath(reports) && QDir().mkpath(user));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LVR_CHILD_REPORTS"), reports);
        env.insert(QStringLiteral("LVR_CHILD_USER"), user);
        child.setProcessEnvironment(env);
        // The child's errors go to this program's own error output, while its standard output
        // stays apart to be searched for "ready".
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A function name as argument makes Qt Test run only that one, with init() before it,
        // which takes the folders from the environment.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-silent"), QStringLiteral("recoveryChild")});
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        // Stops at "ready", at the child's end or after 60 s. The output is gathered because it
        // may come in pieces, with the word split between two reads.
        while (!said.contains("ready") && child.state() != QProcess::NotRunning && clock.elapsed() < 60000)
            if (child.waitForReadyRead(1000))
                said += child.readAllStandardOutput();
        QVERIFY2(said.contains("ready"), said.constData());
        const QString file = QDir(user).filePath(QStringLiteral("LVR004/teste.xml"));
        // Read while the child still has its edits unsaved, so these are the bytes from before
        // them; the offer below must leave them alone.
        const QByteArray saved = reporttest::readFile(file);
        child.kill(); // SIGKILL: nothing of the program runs after it
        QVERIFY(child.waitForFinished(10000));
        // A child that ended by itself would have exited normally, and the test would not have
        // shown what a kill leaves behind.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // the program again, on the same folders
        f.reset();
        f = std::make_unique<designertest::DesignerFixture>(reports, user);
        f->fillFields();
        QVERIFY(QFileInfo::exists(ReportRecovery::copyOf(file)));
        // Agrees to take the unsaved work back; queued before edit(), which asks while it opens
        // the definition.
        f->s.presenter->confirmations.append(true);
        ReportDesignerWindow *d = f->edit();
        QCOMPARE(f->s.presenter->questions.size(), 1);
        QVERIFY2(f->s.presenter->questions.first().contains(designertest::title)
                     && f->s.presenter->questions.first().contains(QStringLiteral("não foram salvas")),
                 qPrintable(f->s.presenter->questions.first()));
        QCOMPARE(heading(d->document()->model()), QStringLiteral("TERMO DE TESTE RECUPERADO"));
        QCOMPARE(std::get<ReportTextItem>(d->document()->model().bands[1].items[0]).x, 11.0); // moved by the arrow
        QVERIFY(d->isWindowModified());
        QCOMPARE(reporttest::readFile(file), saved);
        // The child made several changes, the typed letters and the arrow, but they come back as
        // one step: a single undo gives the definition as the file has it.
        key(d, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d->document()->model(), ReportXml::read(file));
        // Redo brings the recovered work back, and saving it writes the file and removes the copy.
        key(d, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        key(d, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(heading(ReportXml::read(file)), QStringLiteral("TERMO DE TESTE RECUPERADO"));
        QVERIFY(!QFileInfo::exists(ReportRecovery::copyOf(file)));
        QCOMPARE(f->s.presenter->messages.size(), 0);
    }

    // The program the test above kills: it edits, waits for its copy, and
    // says so.
    void recoveryChild()
    {
        // In an ordinary run nobody would end the loop at the bottom, so the test is skipped
        // there.
        if (!qEnvironmentVariableIsSet("LVR_CHILD_REPORTS"))
            QSKIP("run by theWorkIsOfferedBackAfterTheProgramWasKilled");
        ReportRecovery::setDelay(300);
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" RECUPERADO"));
        d->scene()->selectRefs({{1, 0}});
        key(d, Qt::Key_Right);
        // "ready" is said only once the copy is on the disk; a kill before that would leave
        // nothing to offer back.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ReportRecovery::copyOf(f->file)), 10000);
        std::printf("ready\n");
        // Output to a pipe is held in a buffer; without the flush the parent would not see the
        // word and would give up after its 60 s.
        std::fflush(stdout);
        // Keeps the program alive, with its events running, until it is killed. It must not
        // return, as cleanup() would then close the designer in an orderly way.
        for (;;)
            QTest::qWait(100);
    }

    void previewShowsThePageWithTheScreensValues()
    {
        ReportDesignerWindow *d = f->edit();
        changeHeading(d, QStringLiteral(" EM PREVIA"));
        const QString pdf = scratch.filePath(QStringLiteral("previa.pdf"));
        // Made before the trigger, which does not return until the preview has been closed.
        PreviewToPdf printer(pdf);
        d->actions()->preview->trigger();
        QCOMPARE(printer.shown, 1);
        QCOMPARE(f->s.presenter->Texts(), QStringList());
        QString error;
        const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The heading was typed and not saved, so finding it in the PDF shows that the preview
        // prints the document and not the file.
        QVERIFY2(text.contains(QStringLiteral("TERMO DE TESTE EM PREVIA")), qPrintable(text));
        // The name is a value and not part of the definition, so the placeholders were filled in
        // for the preview.
        QVERIFY2(text.contains(QStringLiteral("Empresa Comércio Alfa Ltda")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Livro 03")), qPrintable(text));
        QVERIFY(d->isWindowModified()); // previewed, not saved
    }
};

// Makes the QApplication that the widgets need and passes the command line to Qt Test, which is
// how the child comes to run recoveryChild alone.
QTEST_MAIN(DesignerFilesTest)
#include "tst_report_designer_files.moc"
