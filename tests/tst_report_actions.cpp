// The screen's four report actions and its report parameters, through the
// real form: the chain of checks before the base form's action, what the
// base form then does (print and preview dialogs, save as, export as PDF),
// and the parameters the report's queries receive.

#include "PickList.h"
#include "ScreenFixture.h"
#include "TestDefinitions.h"

#include "reports/ReportTestSupport.h"
#include "signing/SigningTestSupport.h"

#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/ReportList.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>
#include <lvr/reports/designer/ReportDocument.h>
#include <lvr/signing/PdfVerification.h>
#include <lvr/signing/SignersDialog.h>

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {
// Under this title the screen asks for the tax and the state registration. init() writes a
// definition with it, and chooseReport() finds it in the list by the same text.
const QString general = QStringLiteral("Termo de Teste");
// Under this title the tax field is disabled and not asked for, while the municipal registration
// is required by the actions that check registrations.
const QString inventory = QStringLiteral("Termo de Abertura (Registro de Inventário)");

// Closes every modal dialog that opens, noting its class; a print dialog can
// be told to print to a file instead.
struct DialogCloser
{
    // A modal dialog blocks the test inside its own event loop, but timers still fire there, so a
    // polling timer can close it. While one of these objects lives it closes any modal QDialog, so
    // a test that must work inside a dialog cannot hold one at the same time.
    DialogCloser()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The tick finds nothing to do while no modal widget is up or the modal widget is no
            // QDialog.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The name comes from the object's real class, such as QPrintPreviewDialog, and the
            // data rows compare it as text.
            seen.append(QString::fromLatin1(dialog->metaObject()->className()));
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            // Without a file name in printTo, a print dialog is rejected like the others.
            if (print && !printTo.isEmpty()) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(printTo);
                // The format and file are set on the dialog's printer before it ends as accepted,
                // since the caller prints as soon as the dialog returns.
                print->done(QDialog::Accepted);
                return;
            }
            dialog->reject();
        });
        timer.start();
    }
    // The connection belongs to this member, so it ends with the struct and the captured pointer
    // cannot outlive it.
    QTimer timer;
    // Class names in the order the dialogs were closed; an empty list shows that no dialog came
    // up.
    QStringList seen;
    // May be set after construction, as long as it is done before the action that opens the print
    // dialog.
    QString printTo;
};
// Answers the signers' dialog as a user does: each certificate typed into
// its field (over what the field held), then "Assinar"; or cancels it.
struct SignersTyper
{
    // Must be constructed before the export starts, because the call that opens the dialog does
    // not return until the dialog is answered. One object answers one dialog, so each export needs
    // a new one.
    explicit SignersTyper(QStringList typed, bool sign = true) : typed(std::move(typed)), sign(sign)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Other modal dialogs are left alone and the timer keeps waiting for this one.
            auto *dialog = qobject_cast<lvr::SignersDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the fields are touched, so a further tick cannot start answering the
            // same dialog again while keys and clicks are being handled.
            timer.stop();
            // Representative first, accountant second: typed and shown follow this order by index.
            const QList<QLineEdit *> edits{dialog->findChild<QLineEdit *>(QStringLiteral("edtCertificadoRepresentante")),
                                           dialog->findChild<QLineEdit *>(QStringLiteral("edtCertificadoContador"))};
            for (int i = 0; i < edits.size(); ++i) {
                // Read before the field is emptied, so this is what the dialog itself offered.
                shown.append(edits.at(i)->text());
                edits.at(i)->setFocus();
                // Select all and Backspace empty the field first, so the typed path replaces a
                // remembered one instead of being added to it.
                edits.at(i)->selectAll();
                QTest::keyClick(edits.at(i), Qt::Key_Backspace);
                // value(i) gives an empty string past the end of the list, so an empty list leaves
                // both fields blank. The member is named through this because the constructor's
                // parameter of the same name has been moved from.
                QTest::keyClicks(edits.at(i), this->typed.value(i));
            }
            QPushButton *button = nullptr;
            // The button is found by its visible text, so a changed label leaves it null and the
            // dialog is cancelled.
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Assinar"))
                    button = b;
            // A missing or disabled button leads to reject(), otherwise the dialog would stay open
            // and the test would hang in its event loop.
            if (this->sign && button && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
            else
                dialog->reject();
        });
        timer.start();
    }
    QTimer timer;
    QStringList typed;
    // False cancels the dialog after the fields have been read and retyped.
    bool sign;
    // Two empty strings mean the dialog opened with blank fields; an empty list means it never
    // opened. The tests rely on this difference.
    QStringList shown; // what the fields held when the dialog opened
};
} // namespace

// Runs each action on a real form over a temporary report folder. init() writes two definitions
// and opens the screen; the helpers choose a report, type into fields and press actions; the tests
// then read what the fixture's presenter recorded. Answers to questions are queued in the
// presenter beforehand (texts, confirmations, files, passwords), and a question with no queued
// answer counts as cancelled. Some tests go through the screen's own handlers with their checks,
// others call the base form's handler directly to test what comes after the checks.
class ReportActionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> s;
    // One temporary folder serves all tests of the run; cleanup() empties the report folder inside
    // it between them.
    QTemporaryDir reports;
    // The shared definitions, in the LVR004 folder under reports. The user's own versions live
    // elsewhere, see own().
    QString folder;

    TMaskEdit *edit(const char *name) const { return s->C<TMaskEdit>(name); }
    TDateEditPlus *date(const char *name) const { return s->C<TDateEditPlus>(name); }

    void chooseReport(const QString &title)
    {
        auto *list = s->form->cbbReportNames;
        // indexOf() gives -1 for a title that is not in the list, and the comparison below then
        // reports it. A failed check here leaves this helper but not the calling test.
        list->SetItemIndex(list->Items().indexOf(title));
        QCOMPARE(list->Text(), title);
        // Setting the index in code is followed by the change event by hand, so that the screen
        // adapts its fields to the chosen report.
        lvr::Dispatch([&] { list->OnChange(list); });
    }

    // Types into a field and leaves it with Tab, as a user does.
    void type(const char *name, const QString &text)
    {
        // The form exposes its controls as properties by name. A date field does not convert to
        // TMaskEdit, so the pointer is null and the date lookup takes over.
        TControl *field = s->form->property(name).value<TMaskEdit *>();
        if (!field)
            field = date(name);
        s->Enter(field, text);
        // Leaving the field matters as much as the text: its exit handling completes the value, as
        // when 3 in the order number becomes 03.
        QTest::keyClick(field->Widget(), Qt::Key_Tab);
    }

    void fillPrintParameters()
    {
        // What is typed differs from what is kept: 3 becomes 03, pages 1 and 250 become 00001 and
        // 00250, and the eight digits of a date become 01/01/2026. Tests that read printed text or
        // parameters expect the completed forms.
        type("medNumOrdem", QStringLiteral("3"));
        type("depAbertura", QStringLiteral("01012026"));
        type("depEncerramento", QStringLiteral("31122026"));
        type("medPagInicial", QStringLiteral("1"));
        type("medPagFinal", QStringLiteral("250"));
    }

    // The general term with every field valid, by the keyboard.
    void fillValidTerm()
    {
        // The report comes first, because the choice decides which of the fields below are
        // enabled.
        chooseReport(general);
        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        fillPrintParameters();
    }

    // Presses a report button with the mouse, or its keys where the focus
    // is ("Ctrl+P"), and tells what the base form's action did: the dialogs
    // it opened and the questions it asked.
    QStringList press(const QString &how, DialogCloser &closer)
    {
        // The prefix picks the route: "sbt" names a button, "mni" a menu item, and anything else
        // is read as a key sequence.
        if (how.startsWith(QLatin1String("sbt"))) {
            QTest::mouseClick(s->C<TSpeedButton>(how.toLatin1().constData()), Qt::LeftButton);
        } else if (how.startsWith(QLatin1String("mni"))) {
            // the menu item, as the user chooses it in the popup
            lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(how)->Action()->trigger(); });
        } else {
            // Keys go to the widget that has the focus, so a shortcut must work from the field the
            // user is in. Without a focus the key could not be sent, and the run stops with the
            // reason.
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                qFatal("no focus for the keys %s", qPrintable(how));
            // PortableText reads names such as Ctrl+Shift+P the same way in any language; the
            // first combination of the sequence is the one pressed.
            const QKeyCombination keys = QKeySequence::fromString(how, QKeySequence::PortableText)[0];
            QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        }
        // Gives queued work and the closer's 10 ms timer time to run before the results are
        // collected.
        QTest::qWait(30);
        // The result always lists dialogs, then questions, then "not available" messages, then
        // editor windows. A caller that expects one entry therefore also proves that nothing else
        // happened.
        QStringList reached = closer.seen;
        // The export question carries a proposed path that varies with the machine, so it is
        // reduced to a fixed phrase; other questions are kept whole.
        for (const QString &question : std::as_const(s->presenter->questions))
            reached.append(question.startsWith(QStringLiteral("Exportar o relatório em PDF|"))
                               ? QStringLiteral("o arquivo perguntado")
                               : question);
        for (const auto &m : std::as_const(s->presenter->messages))
            if (m.text.contains(QStringLiteral("não está disponível")))
                reached.append(QStringLiteral("indisponível"));
        // The report editor opens as a window of the main window's area and not as a modal dialog,
        // so the closer never sees it. Its document's title tells which report was opened.
        for (QMdiSubWindow *sub : s->window.MdiArea()->subWindowList())
            if (auto *designer = qobject_cast<lvr::ReportDesignerWindow *>(sub->widget()))
                reached.append(QStringLiteral("editor: ") + designer->document()->model().title);
        return reached;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(reports.isValid());
        // The folder is named after the report code, as in the definitions' code attribute.
        folder = QDir(reports.path()).filePath(QStringLiteral("LVR004"));
        QDir().mkpath(folder);
        // The definitions must be on disk before Open(), so that the screen finds both titles when
        // it fills its list.
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("teste.xml")), TestTermDefinition(general)));
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("inventario.xml")), TestTermDefinition(inventory)));
        s = std::make_unique<ScreenFixture>();
        // Set before the screen opens, otherwise it would look for its reports elsewhere.
        s->app.SetReportDir(reports.path());
        s->Open();
        QVERIFY(s->form);
    }

    void cleanup()
    {
        if (s->form)
            s->form->Close();
        // The closed form is deleted while the fixture it works with still exists; only then is
        // the fixture itself destroyed.
        ScreenFixture::FlushDeletes();
        s.reset();
        // The folder stays and its files go, including those a failed test left behind, so the
        // next init() starts from its own two definitions.
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(name));
    }

    // The checks each action runs, in order, and whether it reaches the base
    // form; each case by the mouse and by the action's keys, which run the
    // same: the field being edited keeps the focus, as a click on a button
    // that takes no focus leaves it.
    void checksBeforeEachAction_data()
    {
        QTest::addColumn<QString>("how");       // the button or menu item clicked, or the keys
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("typed"); // field=text (then Tab), field:text (the field left being edited), in order
        QTest::addColumn<QString>("message");   // the one message, or none
        QTest::addColumn<QString>("focus");     // where the focus ends after a failure
        QTest::addColumn<QString>("reached");   // what the base form opened or asked

        // The fields each report needs to pass the checks: the tax for the general term, the
        // municipal registration in its place for the inventory.
        const QStringList valid{QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1"),
                                QStringLiteral("edtNrInscricao=110042490114")};
        const QStringList validInventory{QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114"),
                                         QStringLiteral("edtNrInscricaoM=3550308")};
        // A button passed to row() needs an entry here, since its second row is made from the keys
        // found in this table.
        const QHash<QString, QString> keys{{QStringLiteral("sbtPrint"), QStringLiteral("Ctrl+P")},
                                           {QStringLiteral("sbtPreview"), QStringLiteral("Ctrl+Shift+O")},
                                           {QStringLiteral("sbtReportEdit"), QStringLiteral("Ctrl+Shift+E")},
                                           {QStringLiteral("sbtSalvarComo"), QStringLiteral("Ctrl+Shift+S")},
                                           {QStringLiteral("mniExportarPdf"), QStringLiteral("Ctrl+Shift+P")}};
        // Makes two data rows from one case, one with the control's name and one with its keys,
        // both with the same expected outcome.
        auto row = [&](const QString &name, const QString &button, const QString &report, const QStringList &typed,
                       const QString &message, const QString &focus, const QString &reached) {
            for (const QString &how : {button, keys.value(button)})
                QTest::addRow("%s, %s", qPrintable(name), qPrintable(how))
                    << how << report << typed << message << focus << reached;
        };
        // Eight rows: four actions, each by mouse and by keys. Report edit is not among them,
        // because it does not demand a tax.
        for (const char *button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "mniExportarPdf"})
            row("all blank: the tax first", button, general, {}, "Imposto deve ser informado", "medCdImposto", "");
        // The same blank form as above stops one check later, at the company, because this report
        // has its tax field disabled.
        row("inventory, company blank: no tax asked", "sbtPrint", inventory, {}, "Empresa deve ser informada",
            "medCdEmpresa", "");
        // The company and state registration pass, so the missing municipal number is the first
        // thing left to complain about.
        row("inventory, municipal registration blank", "sbtPrint", inventory,
            {QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114")},
            "Inscrição municipal deve ser informada.", "edtNrInscricaoM", "");
        // The tax and the company are valid, which moves the failure to the registration.
        row("state registration blank", "sbtPreview", general,
            {QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1")}, "Inscrição estadual deve ser informada.",
            "edtNrInscricao", "");
        // typed and not left: the action's own checks find it
        row("state registration being typed, not registered", "sbtPrint", general,
            {QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao:999")},
            "Inscrição estadual não cadastrada.", "edtNrInscricao", "");
        // With the fields above it blank as well, the first complaint is the order number: this
        // action skips the missing tax, company and registrations but not the print parameters.
        row("report edit, all blank: the print parameters still", "sbtReportEdit", general, {},
            "Número de ordem deve ser informado", "medNumOrdem", "");
        // A blank tax is accepted by this action, but one that was filled in must exist.
        row("report edit, a tax no tax has", "sbtReportEdit", general, {QStringLiteral("medCdImposto=99")},
            "Imposto não cadastrado", "medCdImposto", "");
        // Neither registration is typed here, yet the editor opens on the chosen report.
        row("report edit ignores the municipal registration", "sbtReportEdit", inventory,
            {QStringLiteral("medCdEmpresa=1"), QStringLiteral("print")}, "", "", "editor: " + inventory);
        row("print, all valid: the print dialog", "sbtPrint", general, valid + QStringList{QStringLiteral("print")}, "", "",
            "QPrintDialog");
        // The page number is still being edited when the action runs, so its check has to accept
        // 300 as typed, without the exit handling that would complete it.
        row("print, the last page being typed: the print dialog", "sbtPrint", general,
            valid + QStringList{QStringLiteral("print"), QStringLiteral("medPagFinal:300")}, "", "", "QPrintDialog");
        row("preview, all valid: the preview", "sbtPreview", general, valid + QStringList{QStringLiteral("print")}, "", "",
            "QPrintPreviewDialog");
        // The recorded question is caption, prompt and proposed title joined by bars. No answer is
        // queued, so the action ends there.
        row("save as, inventory, all valid: the title asked", "sbtSalvarComo", inventory,
            validInventory + QStringList{QStringLiteral("print")}, "", "",
            "Título do relatório|Informe o título do relatório:|" + inventory);
        // The phrase stands for the export question; press() puts it in place of the real text.
        row("export, all valid: the file asked", "mniExportarPdf", general, valid + QStringList{QStringLiteral("print")},
            "", "", "o arquivo perguntado");
    }

    void checksBeforeEachAction()
    {
        QFETCH(QString, how);
        QFETCH(QString, report);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, reached);

        chooseReport(report);
        QWidget *editing = nullptr;
        for (const QString &step : typed) {
            // "print" is no field name but a step that fills the five print parameters.
            if (step == QLatin1String("print")) {
                fillPrintParameters();
                continue;
            }
            const qsizetype equals = step.indexOf(QLatin1Char('=')), colon = step.indexOf(QLatin1Char(':'));
            // The separator that comes first decides. "medCdImposto=1" has no colon, so the field
            // is left with Tab; "edtNrInscricao:999" has no equals sign, so 999 stays in a field
            // still being edited. A colon after an equals sign is part of the text.
            const bool leave = colon < 0 || (equals >= 0 && equals < colon);
            const QChar separator = leave ? QLatin1Char('=') : QLatin1Char(':');
            const QByteArray field = step.section(separator, 0, 0).toLatin1();
            if (leave) {
                // Everything after the first separator is the text, even if the separator occurs
                // in it again.
                type(field.constData(), step.section(separator, 1));
            } else {
                // The field left being edited must be a TMaskEdit, as the cast in edit() has no
                // fallback to date fields.
                s->Enter(edit(field.constData()), step.section(separator, 1));
                editing = edit(field.constData());
            }
        }
        // Taken before the action, to show afterwards that the action did not rewrite the
        // unfinished text.
        const QString editedText = editing ? static_cast<TMaskEdit *>(editing)->Text() : QString();
        // Leaving a field can already complain, for instance about tax 99. Cleared here so that
        // the counts below belong to the action alone.
        s->presenter->messages.clear(); // what leaving the fields said

        // Has to be running before press(), which would otherwise block on the first dialog.
        DialogCloser closer;
        const QStringList what = press(how, closer);
        if (message.isEmpty()) {
            QCOMPARE(s->presenter->messages.size(), 0);
            // Exactly one trace: a second dialog or an extra question fails the case as much as a
            // missing one.
            QCOMPARE(what, QStringList{reached});
        } else {
            // One message and no more, so the chain of checks stopped at its first failure.
            QCOMPARE(s->presenter->Texts(), QStringList{message});
            QVERIFY2(what.isEmpty(), qPrintable(what.join(QLatin1Char(','))));
            // Retried, since the focus may arrive after the message has been shown.
            QTRY_COMPARE(QApplication::focusWidget(), s->form->property(focus.toLatin1().constData()).value<QWidget *>());
        }
        // the field being edited was not left: no exit made its text over
        if (editing)
            QCOMPARE(static_cast<TMaskEdit *>(editing)->Text(), editedText);
    }

    // Each action's keys, told where the user looks: the button's hint, the
    // menu beside the item; and answered by this screen only while its own
    // fields have the keyboard, not while a pick list is up.
    void keysAreToldAndWaitForTheirScreen()
    {
        const QList<std::pair<TSpeedButton *, QString>> hints{
            {s->form->sbtPrint, QStringLiteral("Imprimir o relatório (Ctrl+P)")},
            {s->form->sbtPreview, QStringLiteral("Visualizar o relatório na tela (Ctrl+Shift+O)")},
            {s->form->sbtReportEdit, QStringLiteral("Editar o relatório no editor de relatórios (Ctrl+Shift+E)")},
            {s->form->sbtSalvarComo, QStringLiteral("Salvar o relatório com outro título (Ctrl+Shift+S)")}};
        for (const auto &[button, hint] : hints)
            QCOMPARE(button->toolTip(), hint);
        const QAction *exportItem = s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdf"))->Action();
        QCOMPARE(exportItem->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Shift+P"));
        // The export has no button of its own; its item belongs to the menu of the save as button.
        QVERIFY(s->form->sbtSalvarComo->menu()->actions().contains(exportItem));

        // every field blank: an action that ran would say so
        chooseReport(general);
        // The list is opened by the company's search button, and the callback works inside it
        // while it is up.
        bool listed = picklist::press(s->C<TBtnPesquisa>("btpEmpresa"), [&](QDialog *list) {
            // Print and then export are pressed in the list. Had either reached the form, the
            // blank tax would have produced a message.
            picklist::key(list, QKeyCombination(Qt::ControlModifier, Qt::Key_P).toCombined());
            picklist::key(list, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P).toCombined());
            // The list is still up, so the keys did not close it either.
            QVERIFY(list->isVisible());
            picklist::key(list, Qt::Key_Escape);
        });
        QVERIFY(listed);
        // A late reaction to the keys gets time to show before the two lists are found empty.
        QTest::qWait(30);
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(s->presenter->questions, QStringList());
    }

    void checksThatPassedKeepWhatTheyNormalised()
    {
        chooseReport(general);
        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        DialogCloser closer;
        // The registration was never typed, so the chain stops there after the tax and company
        // checks have passed.
        QVERIFY(press(QStringLiteral("sbtPrint"), closer).isEmpty());
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Inscrição estadual deve ser informada.")});
        // The tax typed as 1 stays completed as 01, and the two names looked up from the codes
        // stay filled in, although a later check failed.
        QCOMPARE(edit("medCdImposto")->Text(), QStringLiteral("01"));
        QCOMPARE(s->C<TEdit>("edtNmImposto")->Text(), QStringLiteral("ICMS"));
        QCOMPARE(s->C<TEdit>("edtNmEmpresa")->Text(), QStringLiteral("Comércio Alfa Ltda"));
    }

    // The parameters a report query receives: only those its list holds.
    void queryParametersFromTheFields_data()
    {
        QTest::addColumn<QStringList>("names");
        // A parameter the screen does not know must come out untouched.
        QTest::newRow("none of the nine") << QStringList{QStringLiteral("P_OUTRO")};
        QTest::newRow("company and opening date") << QStringList{QStringLiteral("P_EMPRESA"), QStringLiteral("P_DTABERTURA")};
        QTest::newRow("all nine")
            << QStringList{QStringLiteral("P_EMPRESA"),    QStringLiteral("P_IMPOSTO"),    QStringLiteral("P_INSCRICAO"),
                           QStringLiteral("P_INSCRICAOM"), QStringLiteral("P_NRORDEM"),    QStringLiteral("P_PAGINICIAL"),
                           QStringLiteral("P_PAGFINAL"),   QStringLiteral("P_DTABERTURA"), QStringLiteral("P_DTENCERRA")};
    }

    void queryParametersFromTheFields()
    {
        QFETCH(QStringList, names);
        chooseReport(inventory); // both registration rows enabled
        // The tax is not typed, since its field is disabled for this report; the expected value is
        // whatever the field holds.
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        type("edtNrInscricaoM", QStringLiteral("3550308"));
        fillPrintParameters();
        // typed, not yet left: the text as it stands, not right-aligned
        s->Enter(edit("medPagFinal"), QStringLiteral("7"));

        TParams params;
        // Created with no type and no value, so anything found in them later was put there by the
        // handler.
        for (const QString &name : names)
            params.CreateParam(ftUnknown, name, ptInput);
        // The handler could stop the query through this flag; it must fill the parameters and
        // leave the flag true.
        bool go = true;
        s->form->rpddPadrao->BeforeGetQueryParams(&params, go);
        QVERIFY(go);

        // Codes are expected as text with their leading zeros, such as 01 and 00001, and dates as
        // a date and time at midnight.
        const QHash<QString, QVariant> expected{
            {QStringLiteral("P_EMPRESA"), QStringLiteral("01")},
            {QStringLiteral("P_IMPOSTO"), edit("medCdImposto")->Text()}, // disabled, read all the same
            {QStringLiteral("P_INSCRICAO"), QStringLiteral("110042490114")},
            {QStringLiteral("P_INSCRICAOM"), QStringLiteral("3550308")},
            {QStringLiteral("P_NRORDEM"), QStringLiteral("03")},
            {QStringLiteral("P_PAGINICIAL"), QStringLiteral("00001")},
            {QStringLiteral("P_PAGFINAL"), edit("medPagFinal")->Text()},
            {QStringLiteral("P_DTABERTURA"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
            {QStringLiteral("P_DTENCERRA"), QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        };
        // Apart from padding the field holds 7, where Tab would have made it 00007. This confirms
        // that the parameter above is compared with the unfinished text.
        QCOMPARE(edit("medPagFinal")->Text().trimmed(), QStringLiteral("7"));
        // The loop goes over the parameters that were created, so a handler that added others of
        // its own to the list would be caught by the null check.
        for (int i = 0; i < params.Count(); ++i) {
            const TParam *p = params.Items(i);
            if (!expected.contains(p->Name())) {
                QVERIFY2(p->IsNull(), qPrintable(p->Name()));
                continue;
            }
            QCOMPARE(p->Value(), expected.value(p->Name()));
            if (p->Name().startsWith(QLatin1String("P_DT")))
                QCOMPARE(p->Value().metaType().id(), QMetaType::QDateTime);
        }
    }

    // The user's own report folder, the only one the program writes.
    QDir own() const { return QDir(QDir(s->app.UserReportDir()).filePath(QStringLiteral("LVR004"))); }
    // Every file of the shared folder, byte for byte.
    QMap<QString, QByteArray> shared() const
    {
        // Keyed by file name, so comparing two of these maps shows a file added, removed or
        // changed.
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            files.insert(name, reporttest::readFile(QDir(folder).filePath(name)));
        return files;
    }
    void saveAs(const QString &answer)
    {
        // The answer must be queued before the click, because the title is asked during the call.
        s->presenter->texts.append(answer);
        // The qualified name calls the base form's handler and passes over the screen's own
        // checks, so these tests can save with the fields blank.
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
    }
    TReportInfo listed(const QString &title) const
    {
        for (const TReportInfo &r : s->form->Reports())
            if (r.title == title)
                return r;
        // A title that is not in the list gives an empty record, whose file then differs from any
        // path a test expects.
        return {};
    }
    void deleteOwnVersion()
    {
        // Calls the handler directly, so it runs even when the menu item is disabled. One test
        // uses this to see the handler itself refuse.
        lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(QStringLiteral("mniExcluirRelatorio"))->OnClick(nullptr); });
    }

    void saveAsAsksTheTitleAndKeepsItsText_data()
    {
        QTest::addColumn<QStringList>("answers"); // each time the title is asked; then cancelled
        QTest::addColumn<QString>("listed");      // the new title in the list, or none
        QTest::addColumn<QStringList>("told");
        // How often the title is asked: one time, plus one for each refused answer. A blank answer
        // and then no answer makes 2.
        QTest::addColumn<int>("asked");
        const QString blank = QStringLiteral("O título do relatório não pode ficar em branco.");
        const QString control = QStringLiteral("O título do relatório não pode ter caracteres de controle.");
        QTest::newRow("cancelled") << QStringList() << "" << QStringList() << 1;
        QTest::newRow("blank, then cancelled") << QStringList{"   "} << "" << QStringList{blank} << 2;
        QTest::newRow("blank, then a title") << QStringList{"", "Termo Novo"} << "Termo Novo" << QStringList{blank} << 2;
        QTest::newRow("a control character") << QStringList{QStringLiteral("Termo\x01Novo")} << "" << QStringList{control} << 2;
        // Keeping the proposed title counts as no save: nothing is written and nothing is said.
        QTest::newRow("the same title") << QStringList{general} << "" << QStringList() << 1;
        QTest::newRow("a new title") << QStringList{"Termo de Abertura do Livro 5"} << "Termo de Abertura do Livro 5" << QStringList() << 1;
        // Blanks at the ends go and runs inside become one space. The tab counts as a blank here
        // and not as a refused control character.
        QTest::newRow("blanks around and inside") << QStringList{"  Termo \t do   Livro  "} << "Termo do Livro" << QStringList() << 1;
        // The title keeps its dots and slashes as typed; the file name and folder checks in the
        // test show that they do not reach the path.
        QTest::newRow("separators and dots") << QStringList{"../../Termo: Livro/5 \\ final"} << "../../Termo: Livro/5 \\ final" << QStringList() << 1;
    }
    void saveAsAsksTheTitleAndKeepsItsText()
    {
        QFETCH(QStringList, answers);
        // This local name hides the method listed() inside the test.
        QFETCH(QString, listed);
        QFETCH(QStringList, told);
        QFETCH(int, asked);
        chooseReport(general);
        const auto before = shared();
        for (const QString &answer : answers)
            s->presenter->texts.append(answer);
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        QCOMPARE(s->presenter->Texts(), told);
        // asked once more after each refusal
        QCOMPARE(s->presenter->questions.size(), asked);
        QCOMPARE(shared(), before);
        const QStringList added = own().entryList(QDir::Files);
        // A row without a new title must leave the user's folder empty and the old choice
        // selected.
        if (listed.isEmpty()) {
            QCOMPARE(added, QStringList());
            QCOMPARE(s->form->cbbReportNames->Text(), general);
            return;
        }
        QCOMPARE(added.size(), 1);
        // The file name is built from lower-case letters, digits and underscores, whatever the
        // title holds, so no part of a title can name another folder.
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9_]+\\.xml$")).match(added.first()).hasMatch(), qPrintable(added.first()));
        QVERIFY(s->form->cbbReportNames->Items().contains(listed));
        QCOMPARE(s->form->cbbReportNames->Text(), listed);
        const QString file = own().filePath(added.first());
        // The full title is kept inside the file, where the simplified file name does not limit
        // it.
        QCOMPARE(lvr::ReportXml::read(file).title, listed);
        // where it went, told in the status bar
        QVERIFY2(s->window.statusBar()->currentMessage().contains(QDir::toNativeSeparators(file)),
                 qPrintable(s->window.statusBar()->currentMessage()));
        // nothing was written outside the report code's folder
        QCOMPARE(QDir(s->app.UserReportDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("LVR004")});
    }

    // The title box shows its question and the whole proposed title.
    void saveAsBoxFitsItsTexts()
    {
        // Long enough that a box of ordinary width would cut it off.
        const QString longTitle = QStringLiteral("Termo de Encerramento (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)");
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("longo.xml")), TestTermDefinition(longTitle)));
        // The file was added after the screen opened, so the list must be read again before the
        // title can be chosen.
        s->form->RefreshReportList();
        chooseReport(longTitle);
        // The presenter that shows real boxes takes the place of the recording one. From here on
        // nothing is queued or recorded, and the dialog itself has to be inspected.
        s->app.SetPresenter(std::make_unique<TMessageBoxPresenter>());
        QString seen;
        QTimer inspector;
        connect(&inspector, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *edit = dialog->findChild<QLineEdit *>();
            auto *label = dialog->findChild<QLabel *>();
            QStyleOptionFrame option;
            option.initFrom(edit);
            // The width left for text inside the edit's frame, as the style computes it; the
            // edit's full width would count the frame as room for letters.
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width();
            // The two comparisons are booleans, which arg() writes as 1 or 0. The expected text
            // therefore has |1|1| where both the title and the question fit.
            seen = QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(edit->text(), label->text())
                       .arg(room >= edit->fontMetrics().horizontalAdvance(edit->text()))
                       .arg(label->width() >= label->sizeHint().width())
                       .arg(dialog->windowTitle());
            // Closes the box so that the blocked call below can return.
            dialog->reject();
        });
        inspector.start(20);
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        inspector.stop();
        // If no box had opened, seen would still be empty and the comparison would fail.
        QCOMPARE(seen, longTitle + QStringLiteral("|Informe o título do relatório:|1|1|Título do relatório"));
    }

    // A shared definition is never written: a save under its title makes the
    // user's version, which hides it, and deleting that version brings it back.
    void saveUnderASharedTitleKeepsTheSharedFile()
    {
        const auto before = shared();
        const QString sharedFile = QDir(folder).filePath(QStringLiteral("inventario.xml"));
        chooseReport(general);
        // The queued refusal answers the question about replacing a shared report; nothing may be
        // written and the selection must not move.
        s->presenter->confirmations.append(false);
        saveAs(inventory);
        QVERIFY2(s->presenter->questions.last().contains(QStringLiteral("distribuído com o programa")), qPrintable(s->presenter->questions.last()));
        QCOMPARE(own().entryList(QDir::Files), QStringList());
        QCOMPARE(s->form->cbbReportNames->Text(), general);

        s->presenter->confirmations.append(true);
        saveAs(inventory);
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(shared(), before);
        QCOMPARE(own().entryList(QDir::Files).size(), 1);
        const QString mine = own().filePath(own().entryList(QDir::Files).first());
        // The title now leads to the user's file, although the shared file with the same title
        // still exists.
        QCOMPARE(listed(inventory).file, mine);
        // One entry, not two: the user's version takes the place of the shared one in the list.
        QCOMPARE(s->form->cbbReportNames->Items().count(inventory), 1);
        QCOMPARE(s->form->cbbReportNames->Text(), inventory);
        // The copy was made from the general term, so it carries that definition's queries under
        // the inventory's title.
        QVERIFY(lvr::ReportXml::read(mine).queries == lvr::ReportXml::read(QDir(folder).filePath(QStringLiteral("teste.xml"))).queries);

        // the user's version is replaced in place, once they agree
        chooseReport(general);
        s->presenter->confirmations.append(true);
        saveAs(inventory);
        // The question differs from the first one because the file at stake is now the user's own.
        QVERIFY(s->presenter->questions.last().contains(QStringLiteral("Já existe")));
        // Still one file: the second save went over the first and did not add another beside it.
        QCOMPARE(own().entryList(QDir::Files).size(), 1);
        QCOMPARE(shared(), before);

        // the delete item: off for a shared definition, on for the user's
        QMenu *menu = s->form->ppmSalvarRelatorio->Menu();
        auto *remove = s->form->findChild<TMenuItem *>(QStringLiteral("mniExcluirRelatorio"));
        chooseReport(general);
        // The item's state is brought up to date when its menu is about to show, so the signal has
        // to come before Enabled() is read.
        emit menu->aboutToShow();
        QVERIFY(!remove->Enabled());
        // Called although the item is off, to show that the handler has a check of its own and
        // answers with a message.
        deleteOwnVersion();
        QCOMPARE(s->presenter->messages.size(), 1);
        QVERIFY(s->presenter->messages.last().text.contains(QStringLiteral("versões salvas por você")));
        QCOMPARE(shared(), before);

        chooseReport(inventory);
        emit menu->aboutToShow();
        QVERIFY(remove->Enabled());
        // Counts from here, so that the next check sees just the one question this deletion asks.
        const int asked = int(s->presenter->questions.size());
        s->presenter->confirmations.append(false);
        deleteOwnVersion();
        QCOMPARE(s->presenter->questions.size(), asked + 1);
        QVERIFY(s->presenter->questions.last().contains(QStringLiteral("volta a ser usado")));
        // Refusing the question leaves the user's file where it was.
        QVERIFY(QFileInfo::exists(mine));
        s->presenter->confirmations.append(true);
        deleteOwnVersion();
        QVERIFY(!QFileInfo::exists(mine));
        // With the user's version gone, the same title leads to the shared file again, and it
        // stays selected.
        QCOMPARE(listed(inventory).file, sharedFile);
        QCOMPARE(s->form->cbbReportNames->Text(), inventory);
        QCOMPARE(shared(), before);
        // Still the one message from the refused deletion: the successful one says nothing.
        QCOMPARE(s->presenter->messages.size(), 1);

        // a title of the user's alone goes for good, after its own question
        saveAs(QStringLiteral("Só Meu"));
        QCOMPARE(s->form->cbbReportNames->Text(), QStringLiteral("Só Meu"));
        s->presenter->confirmations.append(true);
        deleteOwnVersion();
        // No shared report stands behind this title, so the question warns of a final loss instead
        // of announcing a return.
        QVERIFY(s->presenter->questions.last().contains(QStringLiteral("não poderá ser recuperado")));
        QVERIFY(!s->form->cbbReportNames->Items().contains(QStringLiteral("Só Meu")));
        QCOMPARE(own().entryList(QDir::Files), QStringList());
    }

    void saveAsTellsWhenTheUsersFolderCannotBeWritten()
    {
        chooseReport(general);
        saveAs(QStringLiteral("Termo do Usuário"));
        // value(0) gives an empty name if nothing was saved; the check that written is not empty
        // then stops the test.
        const QString mine = own().filePath(own().entryList(QDir::Files).value(0));
        const QByteArray written = reporttest::readFile(mine);
        QVERIFY(!written.isEmpty());
        const auto before = shared();
        {
            // The block limits the lock to the two saves, and its object must outlive both.
            reporttest::UnwritableFolder locked(own().path());
            // If the folder could still be written, the saves below would succeed and the test
            // would prove nothing.
            QVERIFY(locked.holds());
            chooseReport(general);
            saveAs(QStringLiteral("Outro Termo"));
            // The second save goes over an existing title, so it needs a yes before it gets as far
            // as writing. The first save, under a new title, does not.
            s->presenter->confirmations.append(true);
            saveAs(QStringLiteral("Termo do Usuário"));
        }
        // One message for each failed save, and each must name the folder so that the user knows
        // where the trouble is.
        QCOMPARE(s->presenter->messages.size(), 2);
        for (const auto &m : std::as_const(s->presenter->messages))
            QVERIFY2(m.text.contains(QDir::toNativeSeparators(own().path())), qPrintable(m.text));
        QCOMPARE(own().entryList(QDir::Files).size(), 1);
        // The failed replacement left the earlier file complete, byte for byte, not cut short or
        // emptied.
        QCOMPARE(reporttest::readFile(mine), written);
        QCOMPARE(shared(), before);
        QCOMPARE(s->form->cbbReportNames->Text(), general);
    }

    // Save as writes only what reads back: a definition read as UTF-7 with
    // half a surrogate pair, or one that writing makes too large, is refused
    // before anything is asked, and the good file it would replace stays.
    void saveAsRefusesWhatWouldNotReadBack_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QString>("reason");
        QByteArray utf7 = TestTermDefinition(QStringLiteral("Termo UTF-7"));
        // In UTF-7 the letters 2AA are the six-bit values 54, 0 and 0. Their first sixteen bits
        // are 1101100000000000, which is U+D800, the first half of a surrogate pair with no second
        // half after it.
        utf7.replace("encoding=\"UTF-8\"", "encoding=\"UTF-7\"").replace(">Termo UTF-7</text>", ">Termo +2AA- fim</text>");
        QTest::newRow("half a surrogate pair") << utf7 << "U+D800";
        QByteArray large = TestTermDefinition(QStringLiteral("Termo Grande"));
        // A ">" may stand as it is in XML text and takes one byte. Escaped on writing it takes
        // four, so 1,100,000 bytes become 4,400,000.
        large.replace(">Termo Grande</text>", ">" + QByteArray(1100000, '>') + "</text>");
        QTest::newRow("larger written than read") << large << "no máximo";
    }
    void saveAsRefusesWhatWouldNotReadBack()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QString, reason);
        const QString faulty = QDir(folder).filePath(QStringLiteral("faltoso.xml"));
        QVERIFY(reporttest::writeFile(faulty, definition));
        chooseReport(general);
        // A good version is saved first, from the general term, so that there is something the
        // faulty save could destroy.
        saveAs(QStringLiteral("Termo Bom"));
        const QString good = own().filePath(own().entryList(QDir::Files).value(0));
        const QByteArray goodBytes = reporttest::readFile(good);
        s->form->RefreshReportList();
        // The title is read from the file because it differs from row to row.
        const QString title = lvr::ReadReportInfo(faulty).title;
        chooseReport(title);
        const int asked = int(s->presenter->questions.size());
        // A yes is ready for the question about replacing. The count below shows it was not
        // needed, as the definition is refused earlier.
        s->presenter->confirmations.append(true);
        saveAs(QStringLiteral("Termo Bom"));
        QCOMPARE(s->presenter->messages.size(), 1);
        const QString shown = s->presenter->messages.first().text;
        // The message must say both that nothing was saved and why; only its start is printed on
        // failure because it may hold a long text.
        QVERIFY2(shown.contains(QStringLiteral("não foi salvo")) && shown.contains(reason), qPrintable(shown.left(300)));
        QCOMPARE(s->presenter->questions.size(), asked + 1); // the title only: no question about replacing
        QCOMPARE(reporttest::readFile(good), goodBytes);
        QCOMPARE(own().entryList(QDir::Files).size(), 1);
        QFile::remove(faulty);
    }

    // A carriage return in a text comes back from save as.
    void saveAsKeepsCarriageReturns()
    {
        const QString crlf = QDir(folder).filePath(QStringLiteral("crlf.xml"));
        QByteArray definition = TestTermDefinition(QStringLiteral("Termo CR"));
        // An XML reader turns a plain carriage return and line feed into a line feed alone, so the
        // carriage return is given as a character reference. The copy has to write it that way
        // too, or it is lost on the next reading.
        definition.replace(">Termo CR</text>", ">linha 1&#13;\nlinha 2</text>");
        QVERIFY(reporttest::writeFile(crlf, definition));
        s->form->RefreshReportList();
        chooseReport(QStringLiteral("Termo CR"));
        saveAs(QStringLiteral("Termo CR 2"));
        QCOMPARE(s->presenter->Texts(), QStringList());
        const lvr::ReportModel copy = lvr::ReportXml::read(listed(QStringLiteral("Termo CR 2")).file);
        // The first item of the first band is the text changed above; std::get throws if it is
        // another kind of item.
        QCOMPARE(std::get<lvr::ReportTextItem>(copy.bands[0].items[0]).text, QStringLiteral("linha 1\r\nlinha 2"));
        QFile::remove(crlf);
    }

    void definitionsLeftOutAreToldOnce()
    {
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("quebrado.xml")), "<report code="));
        // The screen is activated twice with the same broken file in the folder, and the warning
        // may come once.
        for (int activation = 0; activation < 2; ++activation)
            lvr::Dispatch([&] { s->form->OnActivate(s->form); });
        QCOMPARE(s->presenter->messages.size(), 1);
        QCOMPARE(s->presenter->messages.first().kind, TPresenter::Kind::Warning);
        QVERIFY2(s->presenter->messages.first().text.contains(QStringLiteral("quebrado.xml")),
                 qPrintable(s->presenter->messages.first().text));
        // The two good definitions remain available beside the broken one.
        QCOMPARE(s->form->cbbReportNames->Items().size(), 2);
    }

    // A new account has no documents folder: the export proposes one that
    // exists, and then the folder the user exported to last.
    void exportProposesAFolderThatExists()
    {
        QTemporaryDir home;
        // A null QByteArray means the variable was not set, which the restore step below tells
        // apart from one that is set but empty.
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs: the documents folder is ~/Documents
        // A failed check returns from the middle of the test, and the guard still puts the
        // environment back for the tests that follow. It is declared after the temporary home, so
        // it runs before that folder is removed.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        fillValidTerm();
        // Presses the export keys and returns the path proposed. If something else happened, it
        // returns the messages and questions, so the failed comparison shows them.
        const auto exportAs = [&](const QString &file) {
            s->presenter->questions.clear();
            // With no file queued the question is cancelled, and the call merely reads the
            // proposal.
            if (!file.isEmpty())
                s->presenter->files.append(file);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            // the file proposed, or what went wrong instead
            if (!s->presenter->messages.isEmpty() || s->presenter->questions.size() != 1)
                return (s->presenter->Texts() + s->presenter->questions).join(QLatin1Char('\n'));
            // The question is the caption, a bar and the proposed path; the part after the bar is
            // kept.
            return s->presenter->questions.first().section(QLatin1Char('|'), 1);
        };

        QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("Documents"))));
        // With no Documents folder the home folder is proposed. The file name comes from the
        // title: "Termo de Teste" gives termo_de_teste.pdf.
        QCOMPARE(exportAs(QString()), QDir(home.path()).filePath(QStringLiteral("termo_de_teste.pdf")));

        // what the user chose is kept, for the next export and the next screen
        const QString elsewhere = home.filePath(QStringLiteral("Livros 2026"));
        QVERIFY(QDir().mkpath(elsewhere));
        // The proposal is made before the user answers, so this call still shows the home folder;
        // the choice has its effect from the next export on.
        QCOMPARE(exportAs(QDir(elsewhere).filePath(QStringLiteral("um nome meu.pdf"))),
                 QDir(home.path()).filePath(QStringLiteral("termo_de_teste.pdf")));
        QVERIFY(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("um nome meu.pdf"))));
        s->form->Close();
        ScreenFixture::FlushDeletes();
        // A new form is opened, so the folder must have been kept outside the old one.
        s->Open();
        fillValidTerm();
        // The folder is remembered but not the user's file name: the name is made from the title
        // again.
        QCOMPARE(exportAs(QString()), QDir(elsewhere).filePath(QStringLiteral("termo_de_teste.pdf")));

        // a folder gone since, and the documents folder made meanwhile
        QVERIFY(QDir(elsewhere).removeRecursively());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        // The remembered folder no longer exists, so the proposal returns to the default, which is
        // now Documents since that folder exists.
        QCOMPARE(exportAs(QString()), QDir(home.path()).filePath(QStringLiteral("Documents/termo_de_teste.pdf")));
    }

    // The print dialog opens on what the user chose last, not on the
    // system's default printer: a file in the same folder, or the printer.
    void printDialogComesBackOnTheLastChoice_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("print to file") << true;
        QTest::newRow("a printer") << false;
    }

    void printDialogComesBackOnTheLastChoice()
    {
        QFETCH(bool, toFile);
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        // With fewer than two printers, a remembered choice could not be told apart from the
        // default.
        if (!toFile && printers.size() < 2)
            QSKIP("no two printers here to choose between (the print system has none set up)");
        fillValidTerm();
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("primeiro.pdf"));

        // Ctrl+P, then in the dialog as the user does: the printer list, the
        // file's name, then Imprimir
        struct Seen
        {
            // What the dialog showed on opening; file stays empty when the file name field is
            // disabled, as it is for a real printer.
            QString printer, file;
        };
        // Opens the dialog and returns its first state. With a function it makes the choice and
        // accepts; with none it cancels.
        auto print = [&](const std::function<void(QComboBox *, QLineEdit *)> &choose) {
            Seen seen;
            // Queued before the key press, because that call does not return while the dialog is
            // open. The timer fires inside the dialog's event loop.
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // The two widgets belong to Qt's own print dialog and are found by the object
                // names it gives them.
                auto *list = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(list && name);
                // Read before choose() changes anything, so it shows what the dialog came up with.
                seen = {list->currentText(), name->isEnabled() ? name->text() : QString()};
                if (choose) {
                    choose(list, name);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
            return seen;
        };
        // Takes the second printer if the first is the default and the first otherwise, so that
        // the remembered printer is never the one the dialog would select by itself.
        const QString chosen = toFile ? QString() : printers.at(printers.at(0) == QPrinterInfo::defaultPrinterName() ? 1 : 0);
        print([&](QComboBox *list, QLineEdit *name) {
            if (toFile) {
                list->setCurrentIndex(list->count() - 1); // the file, after the printers
                name->setText(file);
            } else {
                list->setCurrentIndex(list->findText(chosen));
            }
        });
        QCOMPARE(s->presenter->Texts(), QStringList());
        if (toFile)
            QTRY_VERIFY(QFileInfo::exists(file));
        // Asked twice: the first look cancels the dialog, and the second shows that cancelling
        // does not lose the remembered choice.
        for (int again = 0; again < 2; ++again) {
            // back from the dialog, the keyboard is in the screen again
            QTRY_VERIFY(QApplication::focusWidget() && s->form->isAncestorOf(QApplication::focusWidget()));
            const Seen seen = print(nullptr);
            if (toFile) {
                // The folder is that of primeiro.pdf, while the name is proposed from the report's
                // title again.
                QCOMPARE(seen.file, out.filePath(QStringLiteral("termo_de_teste.pdf")));
            } else {
                QCOMPARE(seen.printer, chosen);
                QCOMPARE(seen.file, QString());
            }
        }
    }

    void printToAFileAndExportAsPdf()
    {
        fillValidTerm();

        QTemporaryDir out;
        DialogCloser closer;
        // Set before the click, since the closer reads it as soon as the print dialog appears.
        closer.printTo = out.filePath(QStringLiteral("impresso.pdf"));
        QTest::mouseClick(s->form->sbtPrint, Qt::LeftButton);
        QTRY_VERIFY(QFileInfo::exists(closer.printTo));

        const QString exported = out.filePath(QStringLiteral("exportado.pdf"));
        s->presenter->files.append(exported);
        lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdf"))->OnClick(nullptr); });
        QCOMPARE(s->presenter->Texts(), QStringList());
        // Printing and exporting must give the same content, so both files go through the same
        // text checks, with the completed forms of the typed values.
        for (const QString &pdf : {closer.printTo, exported}) {
            QString error;
            const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(text.contains(QStringLiteral("Empresa 01 Comércio Alfa Ltda")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Ordem 03 folhas 00001 a 00250")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("De 01/01/2026 a 31/12/2026")), qPrintable(text));
        }

        // the export runs the print action's checks first
        s->presenter->files.append(out.filePath(QStringLiteral("nao.pdf")));
        s->Enter(edit("medCdEmpresa"), QStringLiteral("  "));
        lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdf"))->OnClick(nullptr); });
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Empresa deve ser informada")});
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("nao.pdf"))));
    }

    // Signed by the representative and the accountant with A1 files chosen
    // in the dialog; the choice is remembered for the company, the passwords
    // asked each time; a refusal writes nothing.
    void exportSignedPdf()
    {
        using namespace signingtest;
        chooseReport(general);
        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        fillPrintParameters();
        const QString representative = certificate(QStringLiteral("representante.p12"));
        const QString accountant = certificate(QStringLiteral("contador.p12"));
        auto exportSigned = [&] {
            lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdfAssinado"))->OnClick(nullptr); });
        };
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("assinado.pdf"));
        // Used up in this order, representative first, which the recorded questions confirm below.
        s->presenter->passwords = {passwordOf(QStringLiteral("representante")), passwordOf(QStringLiteral("contador"))};
        s->presenter->files.append(file);
        {
            // The typer lives in its own block, so that its timer is gone before the next export
            // brings up another dialog.
            SignersTyper typer({representative, accountant});
            exportSigned();
            // Two empty fields: no certificate has been chosen for this company yet.
            QCOMPARE(typer.shown, (QStringList{QString(), QString()}));
        }
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(s->presenter->questions.mid(0, 2),
                 (QStringList{QStringLiteral("Assinar o PDF|Representante da empresa\nSenha do certificado representante.p12:"),
                              QStringLiteral("Assinar o PDF|Contador\nSenha do certificado contador.p12:")}));
        // The file is the third question, after both passwords, and its proposed name ends in
        // _assinado to differ from the plain export.
        QVERIFY2(s->presenter->questions.at(2).endsWith(QStringLiteral("termo_de_teste_assinado.pdf")), qPrintable(s->presenter->questions.at(2)));
        // The signatures are verified from the bytes on disk, with the certificates of the test
        // folder given as those to trust.
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(reporttest::readFile(file), lvr::CertificatesInFolder(certificates()));
        QCOMPARE(checks.size(), 2);
        // The order of the signatures in the file follows the order of the fields in the dialog.
        QCOMPARE(checks.at(0).signer.name, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(checks.at(1).signer.name, QStringLiteral("JOÃO CONTÁBIL SOUZA"));
        for (const lvr::PdfSignatureCheck &c : checks)
            QVERIFY2(c.valid(), qPrintable(c.problem));
        QString error;
        const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}, &error);
        // The visible note names the signer with the first three and last two digits of the CPF
        // masked, and the report's own text must still be there beside it.
        QVERIFY2(text.contains(QStringLiteral("Assinado digitalmente por MARIA DA SILVA em")) && text.contains(QStringLiteral("CPF ***.654.321-**"))
                     && text.contains(QStringLiteral("Empresa 01 Comércio Alfa Ltda")),
                 qPrintable(text + error));

        // the same company again: its certificates are offered, the passwords asked again;
        // a wrong one is told and nothing is written
        s->presenter->questions.clear();
        // One wrong password is enough: the export stops there, so neither the second password nor
        // the file is asked, and the count of questions below is 1.
        s->presenter->passwords = {QStringLiteral("errada")};
        s->presenter->files.append(out.filePath(QStringLiteral("nao.pdf")));
        {
            SignersTyper typer({representative, accountant});
            exportSigned();
            // The paths used in the signed export come back in the same fields.
            QCOMPARE(typer.shown, (QStringList{representative, accountant}));
        }
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("A senha do certificado %1 está errada.").arg(representative)});
        QCOMPARE(s->presenter->questions.size(), 1);
        // The earlier file is the sole entry, so the failed export left neither a result nor a
        // partial file.
        QCOMPARE(reporttest::entries(out.path()), QStringList{QStringLiteral("assinado.pdf")});
        // What was typed as a password must not turn up in the recorded questions.
        for (const QString &q : std::as_const(s->presenter->questions))
            QVERIFY(!q.contains(QStringLiteral("errada")));

        // the dialog cancelled: nothing asked, nothing written
        s->presenter->messages.clear();
        s->presenter->questions.clear();
        {
            SignersTyper typer({}, false);
            exportSigned();
        }
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(s->presenter->questions, QStringList());

        // another company starts with no certificates (offscreen, a closed
        // dialog leaves the window inactive)
        s->window.activateWindow();
        // Typing depends on the window being active, so the test waits for it before entering the
        // other company.
        QVERIFY(QTest::qWaitForWindowActive(&s->window));
        type("medCdEmpresa", QStringLiteral("2"));
        type("edtNrInscricao", QStringLiteral("220000000001"));
        {
            SignersTyper typer({}, false);
            exportSigned();
            // Blank fields again: the remembered certificates belong to the first company and are
            // not offered to this one.
            QVERIFY2(typer.shown == (QStringList{QString(), QString()}), qPrintable(s->presenter->Texts().join(QLatin1Char('|'))));
        }
        QCOMPARE(s->presenter->Texts(), QStringList());

        // the checks run before any dialog
        s->Enter(edit("medCdEmpresa"), QStringLiteral("  "));
        s->presenter->messages.clear();
        {
            SignersTyper typer({}, false);
            exportSigned();
            // An empty list, not two empty strings: the signers' dialog did not open at all.
            QCOMPARE(typer.shown, QStringList());
        }
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Empresa deve ser informada")});
        // Answers queued for questions that were never reached are dropped.
        s->presenter->files.clear();
        s->presenter->passwords.clear();
    }

    // Without a dialog, for a caller that knows where the pages go: the print
    // action's checks first, then the destination, and no dialog at all.
    void printToADestinationWithoutADialog()
    {
        chooseReport(general);
        QList<lvr::ReportLayout> kept;
        // This destination hands over the finished layout instead of printing it, so the pages can
        // be read without a file or a printer.
        const auto keep = lvr::ReportDestination::function([&](const lvr::ReportLayout &layout) { kept.append(layout); });
        // Here the closer is a witness: its list is checked at the end to show that no call opened
        // a dialog.
        DialogCloser closer;
        // Called directly and not through Dispatch(), so the failed check reaches the caller as
        // EAbort after its message was shown.
        QVERIFY_THROWS_EXCEPTION(EAbort, s->form->PrintTo(keep));
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Imposto deve ser informado")});
        QVERIFY(kept.isEmpty());

        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        fillPrintParameters();
        // Removes the complaint from the first call, so that the list shows what the valid call
        // says.
        s->presenter->messages.clear();
        s->form->PrintTo(keep);
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().pageTexts(0).contains(QStringLiteral("Empresa 01 Comércio Alfa Ltda")),
                 qPrintable(kept.first().pageTexts(0).join(QLatin1Char('|'))));

        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("termo.pdf"));
        s->form->PrintTo(lvr::ReportDestination::pdfFile(file));
        QString error;
        const QString text = reporttest::poppler(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}, &error);
        QVERIFY2(text.contains(QStringLiteral("Ordem 03 folhas 00001 a 00250")), qPrintable(text + error));
        // The PDF is alone in the folder, so no working file was left beside it.
        QCOMPARE(reporttest::entries(out.path()), QStringList{QStringLiteral("termo.pdf")});

        // a printer nobody has: named in the failure, and never a PDF in its place
        try {
            s->form->PrintTo(lvr::ReportDestination::printer(QStringLiteral("Impressora Que Nao Ha")));
            QFAIL("printed to a printer that is not there");
        } catch (const Exception &e) {
            // The failure must name the printer asked for, so that the caller can tell which one
            // is missing.
            QVERIFY2(e.Message().contains(QStringLiteral("Impressora Que Nao Ha")), qPrintable(e.Message()));
        }
        QTest::qWait(30);
        QCOMPARE(closer.seen, QStringList());
        // The function destination was used once; the later calls with other destinations did not
        // reach it.
        QCOMPARE(kept.size(), 1);
    }

    // What can go wrong with the chosen definition: one message, nothing printed.
    void faultyDefinitionsAndQueries_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the file is gone
        QTest::addColumn<QString>("message");     // a part of the one message
        QTest::newRow("not XML") << QByteArray("<report code=\"LVR004\" title=\"Termo de Teste\">\n<band") << "teste.xml:";
        // Well-formed XML with an element the format does not have must be refused as well, and
        // the message must name the file.
        QTest::newRow("unknown element")
            << TestTermDefinition(general).replace("<band kind", "<faixa/><band kind") << "teste.xml:";
        // The empty contents tell the test to delete the file instead of writing it.
        QTest::newRow("gone since the list was read") << QByteArray() << "teste.xml";
        // The definition itself reads well; the failure comes from the database, and its message
        // must name the table.
        QTest::newRow("a query that fails")
            << TestTermDefinition(general, QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_HA WHERE 1 = :P_EMPRESA"))
            << "TABELA_QUE_NAO_HA";
        // What matters here is that the statement is refused with one message and that the count
        // at the end of the test still finds the company rows.
        QTest::newRow("a statement that writes")
            << TestTermDefinition(general, QStringLiteral("DELETE FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA")) << "";
    }

    void faultyDefinitionsAndQueries()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        // Chosen while the file is still good, so the title is in the list and the fault appears
        // when the definition is used.
        chooseReport(general);
        const QString file = QDir(folder).filePath(QStringLiteral("teste.xml"));
        if (contents.isEmpty())
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(reporttest::writeFile(file, contents));
        DialogCloser closer;
        // Goes straight to the base form's preview, so the blank fields do not stop it before it
        // reads the definition.
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtPreviewClick(s->form->sbtPreview); });
        QTest::qWait(30);
        // A fault must show before the preview window opens, not in it.
        QCOMPARE(closer.seen, QStringList());
        QCOMPARE(s->presenter->messages.size(), 1);
        QVERIFY2(s->presenter->messages.first().text.contains(message), qPrintable(s->presenter->messages.first().text));
        // the database was not written
        QSqlQuery count(s->module.Connection()->Database());
        // Asked over the screen's own connection, so even a deletion not yet committed would be
        // seen. The test data has three companies.
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM EMPRESA")) && count.next());
        QCOMPARE(count.value(0).toInt(), 3);
    }
};

// Builds the application object the widgets need and runs the private slots, pairing each _data
// slot with the test of the same name.
QTEST_MAIN(ReportActionsTest)
#include "tst_report_actions.moc"
