// The screen's four report actions and its report parameters, through the
// real form: the chain of checks before the base form's action, what the
// base form then does (print and preview dialogs, save as, export as PDF),
// and the parameters the report's queries receive.

#include "ScreenFixture.h"
#include "TestDefinitions.h"

#include "reports/ReportTestSupport.h"

#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>
#include <lvr/reports/designer/ReportDocument.h>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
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

    // Clicks a report button and tells what the base form's action did:
    // the dialogs it opened and the questions it asked.
    QStringList press(const char *button, DialogCloser &closer)
    {
        TSpeedButton *b = s->C<TSpeedButton>(button);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::qWait(30);
        QStringList reached = closer.seen;
        reached += s->presenter->questions;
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

    // The checks each action runs, in order, and whether it reaches the base form.
    void checksBeforeEachAction_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("typed"); // field=text, in order
        QTest::addColumn<QString>("message");   // the one message, or none
        QTest::addColumn<QString>("focus");     // where the focus ends after a failure
        QTest::addColumn<QString>("reached");   // what the base form opened or asked

        const QStringList valid{QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1"),
                                QStringLiteral("edtNrInscricao=110042490114")};
        const QStringList validInventory{QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114"),
                                         QStringLiteral("edtNrInscricaoM=3550308")};
        for (const char *button : {"sbtPrint", "sbtPreview", "sbtSalvarComo"})
            QTest::addRow("%s, all blank: the tax first", button)
                << button << general << QStringList() << "Imposto deve ser informado" << "medCdImposto" << "";
        QTest::newRow("inventory, company blank: no tax asked")
            << "sbtPrint" << inventory << QStringList() << "Empresa deve ser informada" << "medCdEmpresa" << "";
        QTest::newRow("inventory, municipal registration blank")
            << "sbtPrint" << inventory
            << QStringList{QStringLiteral("medCdEmpresa=1"), QStringLiteral("edtNrInscricao=110042490114")}
            << "Inscrição municipal deve ser informada." << "edtNrInscricaoM" << "";
        QTest::newRow("state registration blank")
            << "sbtPreview" << general << QStringList{QStringLiteral("medCdImposto=1"), QStringLiteral("medCdEmpresa=1")}
            << "Inscrição estadual deve ser informada." << "edtNrInscricao" << "";
        QTest::newRow("report edit, all blank: the print parameters still")
            << "sbtReportEdit" << general << QStringList() << "Número de ordem deve ser informado" << "medNumOrdem" << "";
        QTest::newRow("report edit, a tax no tax has")
            << "sbtReportEdit" << general << QStringList{QStringLiteral("medCdImposto=99")} << "Imposto não cadastrado"
            << "medCdImposto" << "";
        QTest::newRow("report edit ignores the municipal registration")
            << "sbtReportEdit" << inventory
            << QStringList{QStringLiteral("medCdEmpresa=1"), QStringLiteral("print")}
            << "" << "" << "editor: " + inventory;
        QTest::newRow("print, all valid: the print dialog")
            << "sbtPrint" << general << (valid + QStringList{QStringLiteral("print")}) << "" << "" << "QPrintDialog";
        QTest::newRow("preview, all valid: the preview")
            << "sbtPreview" << general << (valid + QStringList{QStringLiteral("print")}) << "" << ""
            << "QPrintPreviewDialog";
        QTest::newRow("save as, inventory, all valid: the title asked")
            << "sbtSalvarComo" << inventory << (validInventory + QStringList{QStringLiteral("print")}) << "" << ""
            << "Título do relatório|Informe o título do relatório:|" + inventory;
    }

    void checksBeforeEachAction()
    {
        QFETCH(QString, button);
        QFETCH(QString, report);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, reached);

        chooseReport(report);
        for (const QString &step : typed) {
            if (step == QLatin1String("print")) {
                fillPrintParameters();
                continue;
            }
            const QString field = step.section(QLatin1Char('='), 0, 0);
            type(field.toLatin1().constData(), step.section(QLatin1Char('='), 1));
        }
        s->presenter->messages.clear(); // what leaving the fields said

        DialogCloser closer;
        const QStringList what = press(button.toLatin1().constData(), closer);
        if (message.isEmpty()) {
            QCOMPARE(s->presenter->messages.size(), 0);
            QCOMPARE(what, QStringList{reached});
        } else {
            QCOMPARE(s->presenter->Texts(), QStringList{message});
            QVERIFY2(what.isEmpty(), qPrintable(what.join(QLatin1Char(','))));
            QTRY_COMPARE(QApplication::focusWidget(), s->form->property(focus.toLatin1().constData()).value<QWidget *>());
        }
    }

    void checksThatPassedKeepWhatTheyNormalised()
    {
        chooseReport(general);
        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        DialogCloser closer;
        QVERIFY(press("sbtPrint", closer).isEmpty());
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
        QTest::addColumn<QString>("said");   // a part of the one message shown, or none
        QTest::newRow("cancelled") << "" << true << "" << "";
        QTest::newRow("blank") << "   " << false << "" << "";
        QTest::newRow("the same title") << general << false << "" << "";
        QTest::newRow("a new title") << "Termo de Abertura do Livro 5" << false << "Termo de Abertura do Livro 5" << "";
        QTest::newRow("separators and dots") << "../../Termo: Livro/5 \\ final" << false << "../../Termo: Livro/5 \\ final"
                                             << "";
        // refused with a message, not saved under another title
        QTest::newRow("a control character") << "Termo\tde Abertura 6" << false << "" << "caracteres de controle";
    }

    void saveAsAsksTheTitleAndKeepsItsText()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(QString, listed);
        QFETCH(QString, said);
        chooseReport(general);
        const QStringList before = QDir(folder).entryList(QDir::Files);
        if (!cancel)
            s->presenter->texts.append(answer);
        lvr::Dispatch([&] { s->form->TfrmDadosGerRel::sbtSalvarComoClick(s->form->sbtSalvarComo); });
        if (said.isEmpty()) {
            QCOMPARE(s->presenter->Texts(), QStringList());
        } else {
            QCOMPARE(s->presenter->Texts().size(), 1);
            QVERIFY2(s->presenter->Texts().first().contains(said), qPrintable(s->presenter->Texts().first()));
        }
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

    void printToAFileAndExportAsPdf()
    {
        chooseReport(general);
        type("medCdImposto", QStringLiteral("1"));
        type("medCdEmpresa", QStringLiteral("1"));
        type("edtNrInscricao", QStringLiteral("110042490114"));
        fillPrintParameters();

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
