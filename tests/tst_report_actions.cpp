// The screen's four report actions and its report parameters, through the
// real form: the chain of checks before the base form's action, what the
// base form then does (print and preview dialogs, save as, export as PDF),
// and the parameters the report's queries receive.

#include "PickList.h"
#include "ScreenFixture.h"
#include "TestDefinitions.h"

#include "reports/ReportTestSupport.h"

#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>
#include <lvr/reports/designer/ReportDocument.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

namespace {
const QString general = QStringLiteral("Termo de Teste");
const QString inventory = QStringLiteral("Termo de Abertura (Registro de Inventário)");

// Closes every modal dialog that opens, noting its class; a print dialog can
// be told to print to a file instead.
struct DialogCloser
{
    DialogCloser()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.append(QString::fromLatin1(dialog->metaObject()->className()));
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            if (print && !printTo.isEmpty()) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(printTo);
                print->done(QDialog::Accepted);
                return;
            }
            dialog->reject();
        });
        timer.start();
    }
    QTimer timer;
    QStringList seen;
    QString printTo;
};
} // namespace

class ReportActionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> s;
    QTemporaryDir reports;
    QString folder;

    TMaskEdit *edit(const char *name) const { return s->C<TMaskEdit>(name); }
    TDateEditPlus *date(const char *name) const { return s->C<TDateEditPlus>(name); }

    void chooseReport(const QString &title)
    {
        auto *list = s->form->cbbReportNames;
        list->SetItemIndex(list->Items().indexOf(title));
        QCOMPARE(list->Text(), title);
        lvr::Dispatch([&] { list->OnChange(list); });
    }

    // Types into a field and leaves it with Tab, as a user does.
    void type(const char *name, const QString &text)
    {
        TControl *field = s->form->property(name).value<TMaskEdit *>();
        if (!field)
            field = date(name);
        s->Enter(field, text);
        QTest::keyClick(field->Widget(), Qt::Key_Tab);
    }

    void fillPrintParameters()
    {
        type("medNumOrdem", QStringLiteral("3"));
        type("depAbertura", QStringLiteral("01012026"));
        type("depEncerramento", QStringLiteral("31122026"));
        type("medPagInicial", QStringLiteral("1"));
        type("medPagFinal", QStringLiteral("250"));
    }

    // The general term with every field valid, by the keyboard.
    void fillValidTerm()
    {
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
        if (how.startsWith(QLatin1String("sbt"))) {
            QTest::mouseClick(s->C<TSpeedButton>(how.toLatin1().constData()), Qt::LeftButton);
        } else if (how.startsWith(QLatin1String("mni"))) {
            // the menu item, as the user chooses it in the popup
            lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(how)->Action()->trigger(); });
        } else {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                qFatal("no focus for the keys %s", qPrintable(how));
            const QKeyCombination keys = QKeySequence::fromString(how, QKeySequence::PortableText)[0];
            QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        }
        QTest::qWait(30);
        QStringList reached = closer.seen;
        for (const QString &question : std::as_const(s->presenter->questions))
            reached.append(question.startsWith(QStringLiteral("Exportar o relatório em PDF|"))
                               ? QStringLiteral("o arquivo perguntado")
                               : question);
        for (const auto &m : std::as_const(s->presenter->messages))
            if (m.text.contains(QStringLiteral("não está disponível")))
                reached.append(QStringLiteral("indisponível"));
        for (QMdiSubWindow *sub : s->window.MdiArea()->subWindowList())
            if (auto *designer = qobject_cast<lvr::ReportDesignerWindow *>(sub->widget()))
                reached.append(QStringLiteral("editor: ") + designer->document()->model().title);
        return reached;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(reports.isValid());
        folder = QDir(reports.path()).filePath(QStringLiteral("LVR004"));
        QDir().mkpath(folder);
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("teste.xml")), TestTermDefinition(general)));
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("inventario.xml")), TestTermDefinition(inventory)));
        s = std::make_unique<ScreenFixture>();
        s->app.SetReportDir(reports.path());
        s->Open();
        QVERIFY(s->form);
    }

    void cleanup()
    {
        if (s->form)
            s->form->Close();
        ScreenFixture::FlushDeletes();
        s.reset();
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

        const QStringList valid{QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1"),
                                QStringLiteral("edtNrInscricao=110042490114")};
        const QStringList validInventory{QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114"),
                                         QStringLiteral("edtNrInscricaoM=3550308")};
        const QHash<QString, QString> keys{{QStringLiteral("sbtPrint"), QStringLiteral("Ctrl+P")},
                                           {QStringLiteral("sbtPreview"), QStringLiteral("Ctrl+Shift+O")},
                                           {QStringLiteral("sbtReportEdit"), QStringLiteral("Ctrl+Shift+E")},
                                           {QStringLiteral("sbtSalvarComo"), QStringLiteral("Ctrl+Shift+S")},
                                           {QStringLiteral("mniExportarPdf"), QStringLiteral("Ctrl+Shift+P")}};
        auto row = [&](const QString &name, const QString &button, const QString &report, const QStringList &typed,
                       const QString &message, const QString &focus, const QString &reached) {
            for (const QString &how : {button, keys.value(button)})
                QTest::addRow("%s, %s", qPrintable(name), qPrintable(how))
                    << how << report << typed << message << focus << reached;
        };
        for (const char *button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "mniExportarPdf"})
            row("all blank: the tax first", button, general, {}, "Imposto deve ser informado", "medCdImposto", "");
        row("inventory, company blank: no tax asked", "sbtPrint", inventory, {}, "Empresa deve ser informada",
            "medCdEmpresa", "");
        row("inventory, municipal registration blank", "sbtPrint", inventory,
            {QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114")},
            "Inscrição municipal deve ser informada.", "edtNrInscricaoM", "");
        row("state registration blank", "sbtPreview", general,
            {QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1")}, "Inscrição estadual deve ser informada.",
            "edtNrInscricao", "");
        // typed and not left: the action's own checks find it
        row("state registration being typed, not registered", "sbtPrint", general,
            {QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao:999")},
            "Inscrição estadual não cadastrada.", "edtNrInscricao", "");
        row("report edit, all blank: the print parameters still", "sbtReportEdit", general, {},
            "Número de ordem deve ser informado", "medNumOrdem", "");
        row("report edit, a tax no tax has", "sbtReportEdit", general, {QStringLiteral("medCdImposto=99")},
            "Imposto não cadastrado", "medCdImposto", "");
        row("report edit ignores the municipal registration", "sbtReportEdit", inventory,
            {QStringLiteral("medCdEmpresa=1"), QStringLiteral("print")}, "", "", "editor: " + inventory);
        row("print, all valid: the print dialog", "sbtPrint", general, valid + QStringList{QStringLiteral("print")}, "", "",
            "QPrintDialog");
        row("print, the last page being typed: the print dialog", "sbtPrint", general,
            valid + QStringList{QStringLiteral("print"), QStringLiteral("medPagFinal:300")}, "", "", "QPrintDialog");
        row("preview, all valid: the preview", "sbtPreview", general, valid + QStringList{QStringLiteral("print")}, "", "",
            "QPrintPreviewDialog");
        row("save as, inventory, all valid: the title asked", "sbtSalvarComo", inventory,
            validInventory + QStringList{QStringLiteral("print")}, "", "",
            "Título do relatório|Informe o título do relatório:|" + inventory);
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
            if (step == QLatin1String("print")) {
                fillPrintParameters();
                continue;
            }
            const qsizetype equals = step.indexOf(QLatin1Char('=')), colon = step.indexOf(QLatin1Char(':'));
            const bool leave = colon < 0 || (equals >= 0 && equals < colon);
            const QChar separator = leave ? QLatin1Char('=') : QLatin1Char(':');
            const QByteArray field = step.section(separator, 0, 0).toLatin1();
            if (leave) {
                type(field.constData(), step.section(separator, 1));
            } else {
                s->Enter(edit(field.constData()), step.section(separator, 1));
                editing = edit(field.constData());
            }
        }
        const QString editedText = editing ? static_cast<TMaskEdit *>(editing)->Text() : QString();
        s->presenter->messages.clear(); // what leaving the fields said

        DialogCloser closer;
        const QStringList what = press(how, closer);
        if (message.isEmpty()) {
            QCOMPARE(s->presenter->messages.size(), 0);
            QCOMPARE(what, QStringList{reached});
        } else {
            QCOMPARE(s->presenter->Texts(), QStringList{message});
            QVERIFY2(what.isEmpty(), qPrintable(what.join(QLatin1Char(','))));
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
        QVERIFY(s->form->sbtSalvarComo->menu()->actions().contains(exportItem));

        // every field blank: an action that ran would say so
        chooseReport(general);
        bool listed = picklist::press(s->C<TBtnPesquisa>("btpEmpresa"), [&](QDialog *list) {
            picklist::key(list, QKeyCombination(Qt::ControlModifier, Qt::Key_P).toCombined());
            picklist::key(list, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P).toCombined());
            QVERIFY(list->isVisible());
            picklist::key(list, Qt::Key_Escape);
        });
        QVERIFY(listed);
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
        QVERIFY(press(QStringLiteral("sbtPrint"), closer).isEmpty());
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Inscrição estadual deve ser informada.")});
        QCOMPARE(edit("medCdImposto")->Text(), QStringLiteral("01"));
        QCOMPARE(s->C<TEdit>("edtNmImposto")->Text(), QStringLiteral("ICMS"));
        QCOMPARE(s->C<TEdit>("edtNmEmpresa")->Text(), QStringLiteral("Comércio Alfa Ltda"));
    }

    // The parameters a report query receives: only those its list holds.
    void queryParametersFromTheFields_data()
    {
        QTest::addColumn<QStringList>("names");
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
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        type("edtNrInscricaoM", QStringLiteral("3550308"));
        fillPrintParameters();
        // typed, not yet left: the text as it stands, not right-aligned
        s->Enter(edit("medPagFinal"), QStringLiteral("7"));

        TParams params;
        for (const QString &name : names)
            params.CreateParam(ftUnknown, name, ptInput);
        bool go = true;
        s->form->rpddPadrao->BeforeGetQueryParams(&params, go);
        QVERIFY(go);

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
        QCOMPARE(edit("medPagFinal")->Text().trimmed(), QStringLiteral("7"));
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

    void saveAsAsksTheTitleAndKeepsItsText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("listed"); // the new title in the list, or none
        QTest::newRow("cancelled") << "" << true << "";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("the same title") << general << false << "";
        QTest::newRow("a new title") << "Termo de Abertura do Livro 5" << false << "Termo de Abertura do Livro 5";
        QTest::newRow("separators and dots") << "../../Termo: Livro/5 \\ final" << false << "../../Termo: Livro/5 \\ final";
    }

    void saveAsAsksTheTitleAndKeepsItsText()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(QString, listed);
        chooseReport(general);
        const QStringList before = QDir(folder).entryList(QDir::Files);
        if (!cancel)
            s->presenter->texts.append(answer);
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        QCOMPARE(s->presenter->Texts(), QStringList());
        const QStringList after = QDir(folder).entryList(QDir::Files);
        if (listed.isEmpty()) {
            QCOMPARE(after, before);
            QCOMPARE(s->form->cbbReportNames->Text(), general);
            return;
        }
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(s->form->cbbReportNames->Items().contains(listed));
        QCOMPARE(s->form->cbbReportNames->Text(), listed);
        QString added;
        for (const QString &name : after)
            if (!before.contains(name))
                added = name;
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9_]+\\.xml$")).match(added).hasMatch(), qPrintable(added));
        QCOMPARE(lvr::ReportXml::read(QDir(folder).filePath(added)).title, listed);
        // nothing was written outside the report code's folder
        QCOMPARE(QDir(reports.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("LVR004")});
    }

    void saveAsAnExistingTitleAsksBeforeReplacing()
    {
        chooseReport(general);
        const QString target = QDir(folder).filePath(QStringLiteral("inventario.xml"));
        const QByteArray old = reporttest::readFile(target);
        for (bool replace : {false, true}) {
            s->presenter->texts.append(inventory);
            s->presenter->confirmations.append(replace);
            lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
            QCOMPARE(s->presenter->questions.size(), replace ? 4 : 2);
            QVERIFY(s->presenter->questions.last().contains(inventory));
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
            if (!replace) {
                QCOMPARE(reporttest::readFile(target), old);
                QCOMPARE(s->form->cbbReportNames->Text(), general);
            }
        }
        // replaced in place by the general term's layout, under the old title
        const QByteArray replaced = reporttest::readFile(target);
        QVERIFY(replaced != old);
        QCOMPARE(lvr::ReportXml::read(target).title, inventory);
        QCOMPARE(s->form->cbbReportNames->Text(), inventory);

        // a replacement that cannot be written leaves the file as it was
        chooseReport(general);
        QDir().mkpath(QDir(s->app.UserReportDir()).filePath(QStringLiteral("LVR004")));
        reporttest::UnwritableFolder lockedShared(folder);
        reporttest::UnwritableFolder lockedOwn(QDir(s->app.UserReportDir()).filePath(QStringLiteral("LVR004")));
        s->presenter->texts.append(inventory);
        s->presenter->confirmations.append(true);
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        QCOMPARE(s->presenter->messages.size(), 1);
        QCOMPARE(reporttest::readFile(target), replaced);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void saveAsIntoTheUsersFolderWhenTheSharedOneCannotBeWritten()
    {
        chooseReport(general);
        const QByteArray old = reporttest::readFile(QDir(folder).filePath(QStringLiteral("teste.xml")));
        {
            reporttest::UnwritableFolder locked(folder);
            s->presenter->texts.append(QStringLiteral("Termo do Usuário"));
            lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        }
        QCOMPARE(s->presenter->Texts(), QStringList());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        const QDir own(QDir(s->app.UserReportDir()).filePath(QStringLiteral("LVR004")));
        QCOMPARE(own.entryList(QDir::Files).size(), 1);
        QCOMPARE(s->form->cbbReportNames->Text(), QStringLiteral("Termo do Usuário"));
        QCOMPARE(reporttest::readFile(QDir(folder).filePath(QStringLiteral("teste.xml"))), old);

        // neither folder writable: a message naming them, nothing written
        reporttest::UnwritableFolder lockedShared(folder);
        reporttest::UnwritableFolder lockedOwn(own.path());
        s->presenter->texts.append(QStringLiteral("Outro Termo"));
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        QCOMPARE(s->presenter->messages.size(), 1);
        QVERIFY2(s->presenter->messages.first().text.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(s->presenter->messages.first().text));
        QCOMPARE(own.entryList(QDir::Files).size(), 1);
    }

    void definitionsLeftOutAreToldOnce()
    {
        QVERIFY(reporttest::writeFile(QDir(folder).filePath(QStringLiteral("quebrado.xml")), "<report code="));
        for (int activation = 0; activation < 2; ++activation)
            lvr::Dispatch([&] { s->form->OnActivate(s->form); });
        QCOMPARE(s->presenter->messages.size(), 1);
        QCOMPARE(s->presenter->messages.first().kind, TPresenter::Kind::Warning);
        QVERIFY2(s->presenter->messages.first().text.contains(QStringLiteral("quebrado.xml")),
                 qPrintable(s->presenter->messages.first().text));
        QCOMPARE(s->form->cbbReportNames->Items().size(), 2);
    }

    // A new account has no documents folder: the export proposes one that
    // exists, and then the folder the user exported to last.
    void exportProposesAFolderThatExists()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs: the documents folder is ~/Documents
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        fillValidTerm();
        const auto exportAs = [&](const QString &file) {
            s->presenter->questions.clear();
            if (!file.isEmpty())
                s->presenter->files.append(file);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            // the file proposed, or what went wrong instead
            if (!s->presenter->messages.isEmpty() || s->presenter->questions.size() != 1)
                return (s->presenter->Texts() + s->presenter->questions).join(QLatin1Char('\n'));
            return s->presenter->questions.first().section(QLatin1Char('|'), 1);
        };

        QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("Documents"))));
        QCOMPARE(exportAs(QString()), QDir(home.path()).filePath(QStringLiteral("termo_de_teste.pdf")));

        // what the user chose is kept, for the next export and the next screen
        const QString elsewhere = home.filePath(QStringLiteral("Livros 2026"));
        QVERIFY(QDir().mkpath(elsewhere));
        QCOMPARE(exportAs(QDir(elsewhere).filePath(QStringLiteral("um nome meu.pdf"))),
                 QDir(home.path()).filePath(QStringLiteral("termo_de_teste.pdf")));
        QVERIFY(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("um nome meu.pdf"))));
        s->form->Close();
        ScreenFixture::FlushDeletes();
        s->Open();
        fillValidTerm();
        QCOMPARE(exportAs(QString()), QDir(elsewhere).filePath(QStringLiteral("termo_de_teste.pdf")));

        // a folder gone since, and the documents folder made meanwhile
        QVERIFY(QDir(elsewhere).removeRecursively());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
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
        if (!toFile && printers.size() < 2)
            QSKIP("no two printers here to choose between (the print system has none set up)");
        fillValidTerm();
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("primeiro.pdf"));

        // Ctrl+P, then in the dialog as the user does: the printer list, the
        // file's name, then Imprimir
        struct Seen
        {
            QString printer, file;
        };
        auto print = [&](const std::function<void(QComboBox *, QLineEdit *)> &choose) {
            Seen seen;
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto *list = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(list && name);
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
        for (int again = 0; again < 2; ++again) {
            // back from the dialog, the keyboard is in the screen again
            QTRY_VERIFY(QApplication::focusWidget() && s->form->isAncestorOf(QApplication::focusWidget()));
            const Seen seen = print(nullptr);
            if (toFile) {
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
        closer.printTo = out.filePath(QStringLiteral("impresso.pdf"));
        QTest::mouseClick(s->form->sbtPrint, Qt::LeftButton);
        QTRY_VERIFY(QFileInfo::exists(closer.printTo));

        const QString exported = out.filePath(QStringLiteral("exportado.pdf"));
        s->presenter->files.append(exported);
        lvr::Dispatch([&] { s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdf"))->OnClick(nullptr); });
        QCOMPARE(s->presenter->Texts(), QStringList());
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

    // Without a dialog, for a caller that knows where the pages go: the print
    // action's checks first, then the destination, and no dialog at all.
    void printToADestinationWithoutADialog()
    {
        chooseReport(general);
        QList<lvr::ReportLayout> kept;
        const auto keep = lvr::ReportDestination::function([&](const lvr::ReportLayout &layout) { kept.append(layout); });
        DialogCloser closer;
        QVERIFY_THROWS_EXCEPTION(EAbort, s->form->PrintTo(keep));
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Imposto deve ser informado")});
        QVERIFY(kept.isEmpty());

        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        fillPrintParameters();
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
        QCOMPARE(reporttest::entries(out.path()), QStringList{QStringLiteral("termo.pdf")});

        // a printer nobody has: named in the failure, and never a PDF in its place
        try {
            s->form->PrintTo(lvr::ReportDestination::printer(QStringLiteral("Impressora Que Nao Ha")));
            QFAIL("printed to a printer that is not there");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Impressora Que Nao Ha")), qPrintable(e.Message()));
        }
        QTest::qWait(30);
        QCOMPARE(closer.seen, QStringList());
        QCOMPARE(kept.size(), 1);
    }

    // What can go wrong with the chosen definition: one message, nothing printed.
    void faultyDefinitionsAndQueries_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the file is gone
        QTest::addColumn<QString>("message");     // a part of the one message
        QTest::newRow("not XML") << QByteArray("<report code=\"LVR004\" title=\"Termo de Teste\">\n<band") << "teste.xml:";
        QTest::newRow("unknown element")
            << TestTermDefinition(general).replace("<band kind", "<faixa/><band kind") << "teste.xml:";
        QTest::newRow("gone since the list was read") << QByteArray() << "teste.xml";
        QTest::newRow("a query that fails")
            << TestTermDefinition(general, QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_HA WHERE 1 = :P_EMPRESA"))
            << "TABELA_QUE_NAO_HA";
        QTest::newRow("a statement that writes")
            << TestTermDefinition(general, QStringLiteral("DELETE FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA")) << "";
    }

    void faultyDefinitionsAndQueries()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        chooseReport(general);
        const QString file = QDir(folder).filePath(QStringLiteral("teste.xml"));
        if (contents.isEmpty())
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(reporttest::writeFile(file, contents));
        DialogCloser closer;
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtPreviewClick(s->form->sbtPreview); });
        QTest::qWait(30);
        QCOMPARE(closer.seen, QStringList());
        QCOMPARE(s->presenter->messages.size(), 1);
        QVERIFY2(s->presenter->messages.first().text.contains(message), qPrintable(s->presenter->messages.first().text));
        // the database was not written
        QSqlQuery count(s->module.Connection()->Database());
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM EMPRESA")) && count.next());
        QCOMPARE(count.value(0).toInt(), 3);
    }
};

QTEST_MAIN(ReportActionsTest)
#include "tst_report_actions.moc"
