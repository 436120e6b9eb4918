// The screen's entry through the host's real loader: one instance, brought
// forward and restored; a fresh one after close; the cursor; failures.

#include "TestSupport.h"

#include <lvr/reports/DadosGerRel.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

// Opens the package by name through the loader and judges the outcome by two variables the package
// exports, a created flag and a form pointer. Both are resolved anew for each test, and reading
// through them gives the state at that moment, also after a reopening. Closing and destroying are
// separate steps here: a closed form lives on until FlushDeletes() runs, and several tests look at
// the time in between. Observers on Application let a test act in the middle of a form's creation.
class ScreenLifecycleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostFixture> host;
    bool *boStCriado = nullptr;
    // Two levels, because the exported symbol is itself a pointer variable: after a close and a
    // new call it leads to the new form, and after a failed creation it holds null.
    TfrmDadosGerRel **instance = nullptr;
    const QString package = QStringLiteral("Pkg_Lvr00400");

    void IniProc() { host->loader.Open(package); }
    TfrmDadosGerRel *form() const { return *instance; }
    // Counts visible forms only, whereas Forms().size() takes in hidden ones too.
    int openForms() const
    {
        int n = 0;
        for (TForm *f : Application->Forms())
            n += f->isVisible() ? 1 : 0;
        return n;
    }

private slots:
    // Qt Test skips the test function when a check in init() fails, so the tests can read through
    // both pointers without testing them again.
    void init()
    {
        host = std::make_unique<HostFixture>();
        boStCriado = static_cast<bool *>(host->loader.Resolve(package, "boStCriado"));
        instance = static_cast<TfrmDadosGerRel **>(host->loader.Resolve(package, "frmTermoAbertEncerramento"));
        QVERIFY(boStCriado);
        QVERIFY(instance);
    }

    // Observers go first, since their lambdas hold references to locals of a test function that
    // has already returned. The flush comes last, so that forms still waiting for deletion do not
    // count in the next test.
    void cleanup()
    {
        Application->ClearFormObservers();
        host.reset();
        HostFixture::FlushDeletes();
    }

    void moduleStartsClosed()
    {
        QCOMPARE(*boStCriado, false);
        QCOMPARE(Application->Forms().size(), 0);
    }

    void secondCallBringsTheSameInstanceForward()
    {
        IniProc();
        QVERIFY(*boStCriado);
        // A QPointer turns null when its form is destroyed, so the later comparison cannot be met
        // by a new form that happens to get the old address.
        QPointer<TfrmDadosGerRel> first = form();
        QVERIFY(first);
        QCOMPARE(first->Caption(), QStringLiteral("Termo de Abertura/Encerramento"));
        QCOMPARE(host->window.MdiArea()->activeSubWindow(), first->SubWindow());

        // another MDI child in front
        auto *other = host->window.MdiArea()->addSubWindow(new QWidget);
        // Without a different active window the last comparison would hold even if the second call
        // did nothing.
        other->show();
        host->window.MdiArea()->setActiveSubWindow(other);
        QCOMPARE(host->window.MdiArea()->activeSubWindow(), other);

        IniProc();
        QCOMPARE(form(), first.data());
        QCOMPARE(Application->Forms().size(), 1);
        QCOMPARE(host->window.MdiArea()->activeSubWindow(), first->SubWindow());
    }

    void secondCallRestoresTheWindowState_data()
    {
        QTest::addColumn<int>("state");
        // The states travel as int, a type QFETCH reads without any metatype registration.
        QTest::newRow("minimized") << int(wsMinimized);
        QTest::newRow("maximized") << int(wsMaximized);
    }

    void secondCallRestoresTheWindowState()
    {
        QFETCH(int, state);
        IniProc();
        TfrmDadosGerRel *f = form();
        f->SetWindowState(TWindowState(state));
        // Proves the state was really changed before the second call. In the "maximized" row the
        // form goes from wsMaximized to wsNormal, so that state is not kept either.
        QCOMPARE(int(f->WindowState()), state);
        IniProc();
        QCOMPARE(form(), f);
        QCOMPARE(f->WindowState(), wsNormal);
    }

    // Three moments are told apart: after Close() the flag is already false, the object still
    // exists, and only the flush destroys it. The flag must not wait for the destructor, or a call
    // in between would find a closed form marked as open.
    void closeClearsTheFlagBeforeDestruction()
    {
        IniProc();
        QPointer<TfrmDadosGerRel> closed = form();
        closed->Close();
        QCOMPARE(*boStCriado, false);
        QVERIFY2(closed, "destroyed inside its own close handler");
        HostFixture::FlushDeletes();
        QVERIFY(!closed);
        QCOMPARE(Application->Forms().size(), 0);
    }

    void nextCallAfterCloseMakesAFreshInstance()
    {
        IniProc();
        QPointer<TfrmDadosGerRel> old = form();
        // At least two entries are needed for index 1 to be a real choice. The old form is left at
        // 1 and the new one must start at 0, which shows that no selection is carried over.
        QVERIFY(old->cbbReportNames->Items().size() >= 2);
        QCOMPARE(old->cbbReportNames->ItemIndex(), 0);
        old->cbbReportNames->SetItemIndex(1);
        old->Close();
        IniProc(); // before the closed one is gone
        QVERIFY(*boStCriado);
        // Both objects exist at this point, so different addresses do prove a second instance.
        QVERIFY(form() != old.data());
        QCOMPARE(form()->cbbReportNames->ItemIndex(), 0);
        HostFixture::FlushDeletes();
        QVERIFY(!old);
        QCOMPARE(Application->Forms().size(), 1);
        QCOMPARE(openForms(), 1);
    }

    void closingWithTheWindowButtonGoesThroughTheCloseHandler()
    {
        IniProc();
        QPointer<TfrmDadosGerRel> f = form();
        // Closes the MDI frame instead of calling the form's Close(); the cleared flag shows that
        // both ways end in the same handling.
        f->SubWindow()->close();
        QCOMPARE(*boStCriado, false);
        HostFixture::FlushDeletes();
        QVERIFY(!f);
    }

    // The cursor is back to normal once IniProc() returns, so the observer has to sample it during
    // creation. The starting ArrowCursor differs from the expected WaitCursor, so the test also
    // fails if the observer never runs.
    void busyCursorDuringCreationDefaultAfter()
    {
        int cursorDuring = 0;
        Qt::CursorShape shapeDuring = Qt::ArrowCursor;
        Application->AddFormObserver([&](TForm *) {
            cursorDuring = Screen->Cursor();
            shapeDuring = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        });
        IniProc();
        QCOMPARE(cursorDuring, int(crHourGlass));
        QCOMPARE(shapeDuring, Qt::WaitCursor);
        QCOMPARE(Screen->Cursor(), int(crDefault));
        QVERIFY(!QApplication::overrideCursor());
    }

    void failedCreationReachesTheCallerAndTheNextCallTriesAgain()
    {
        int attempts = 0;
        Application->AddFormObserver([&](TForm *) {
            // Only the first creation throws; the second passes the same observer, which brings
            // attempts to 2.
            if (++attempts == 1)
                throw Exception(QStringLiteral("falha na criação"));
        });
        try {
            IniProc();
            QFAIL("the creation's exception did not reach the caller");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("falha na criação"));
        }
        // Flag and pointer must both be reset, or the next call would take the failed form for an
        // open one.
        QCOMPARE(*boStCriado, false);
        QCOMPARE(*instance, nullptr);
        QCOMPARE(Screen->Cursor(), int(crDefault));
        QVERIFY(!QApplication::overrideCursor());
        HostFixture::FlushDeletes();
        QCOMPARE(Application->Forms().size(), 0);

        IniProc();
        QCOMPARE(attempts, 2);
        QVERIFY(*boStCriado);
        QVERIFY(form()->isVisible());
    }

    void activationRunsOnEveryReturnToTheScreen()
    {
        QTemporaryDir reports;
        QVERIFY(reports.isValid());
        QDir().mkpath(reports.filePath(QStringLiteral("LVR004")));
        // A failed QVERIFY in here returns from the lambda only, not from the test. The file is
        // closed when f goes out of scope, so its content is on disk before the screen reads it.
        auto write = [&](const QString &name, const QString &title) {
            QFile f(reports.filePath(QStringLiteral("LVR004/") + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("<report code=\"LVR004\" title=\"%1\"/>").arg(title).toUtf8());
        };
        write(QStringLiteral("a.xml"), QStringLiteral("Termo de Abertura"));
        // Has to precede IniProc(), because the list is already filled when that call returns.
        Application->SetReportDir(reports.path());
        IniProc();
        TfrmDadosGerRel *f = form();
        QCOMPARE(f->cbbReportNames->Items(), QStringList{QStringLiteral("Termo de Abertura")});

        auto *other = host->window.MdiArea()->addSubWindow(new QWidget);
        other->show();
        host->window.MdiArea()->setActiveSubWindow(other);
        write(QStringLiteral("b.xml"), QStringLiteral("Termo de Encerramento"));
        // Writing b.xml while another window is active changes nothing yet: the list is still at
        // 1. Activating the screen reads the folder again and gives 2 titles, with the selected
        // text kept.
        QCOMPARE(f->cbbReportNames->Items().size(), 1);

        host->window.MdiArea()->setActiveSubWindow(f->SubWindow());
        QCOMPARE(f->cbbReportNames->Items(),
                 (QStringList{QStringLiteral("Termo de Abertura"), QStringLiteral("Termo de Encerramento")}));
        QCOMPARE(f->cbbReportNames->Text(), QStringLiteral("Termo de Abertura"));
    }

    void screenShowsItsCodesAndTheReportsOfItsCode()
    {
        IniProc();
        TfrmDadosGerRel *f = form();
        QCOMPARE(f->lblCodTela->Caption(), QStringLiteral("LVR00400"));
        QCOMPARE(f->lblCodRel->Caption(), QStringLiteral("LVR004"));
        // Tested with contains(), so further reports under the same code do not break the test.
        const QStringList titles = f->cbbReportNames->Items();
        QVERIFY(titles.contains(QStringLiteral("Termo de Abertura (Registro de Inventário)")));
        QVERIFY(titles.contains(QStringLiteral("Termo de Encerramento (Registro de Inventário)")));
        QCOMPARE(f->size(), QSize(413, 307));
        QCOMPARE(f->HelpContext(), 11500400);
    }

    void reportActionWithoutADefinitionNamesCodeAndFolder()
    {
        QTemporaryDir empty;
        Application->SetReportDir(empty.path());
        IniProc();
        TfrmDadosGerRel *f = form();
        QCOMPARE(f->cbbReportNames->Items(), QStringList());
        // the base form's own action: the screen's checks would stop first
        lvr::Dispatch([&] { f->TfrmDadosGerRel::sbtPrintClick(f->sbtPrint); });
        QCOMPARE(host->presenter->Texts(),
                 QStringList{QStringLiteral("O arquivo contendo a definição do relatório de código 'LVR004' não foi "
                                            "encontrado no diretório '%1'.").arg(QDir(empty.path()).filePath(QStringLiteral("LVR004")))});
        QCOMPARE(host->presenter->messages.first().kind, TPresenter::Kind::Error);
    }

    // The two ways in differ: the loader throws to its caller, while the window turns the error
    // into a message. The count of 1 after both calls shows that the loader's exception left no
    // message of its own.
    void missingPackageIsReportedNotCrashed()
    {
        try {
            host->loader.Open(QStringLiteral("Pkg_Inexistente"));
            QFAIL("no error for a missing package");
        } catch (const Exception &e) {
            QVERIFY(e.Message().contains(QStringLiteral("Pkg_Inexistente")));
        }
        host->window.OpenPackage(QStringLiteral("../Pkg_Lvr00400"));
        QCOMPARE(host->presenter->messages.size(), 1);
        QVERIFY(host->presenter->messages.first().text.contains(QStringLiteral("inválido")));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included below
// it.
QTEST_MAIN(ScreenLifecycleTest)
#include "tst_screen_lifecycle.moc"
