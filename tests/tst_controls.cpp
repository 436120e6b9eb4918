// Controls where they can go wrong: the mask edit's input and change event,
// the exit event with a failing check, and the tab order.

#include "TestSupport.h"

#include <lvr/core/Consiste.h>
#include <lvr/core/FormReader.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

// A form whose first field's exit runs a check that fails as the screens'
// checks do: message, focus back on the field, the silent abort.
class CheckForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TMaskEdit *medA MEMBER medA)
    Q_PROPERTY(TMaskEdit *medB MEMBER medB)
    Q_PROPERTY(TMaskEdit *medC MEMBER medC)
public:
    // Null until the form definition is read, which fills these through the properties of the same
    // names.
    TMaskEdit *medA = nullptr;
    TMaskEdit *medB = nullptr;
    TMaskEdit *medC = nullptr;
    // Makes the exit check of medA fail; off by default, so a test has to ask for it.
    bool failA = false;
    int exitsA = 0, exitsB = 0, changesA = 0, closes = 0, listChanges = 0;
    // Handed to the close event by FormClose; a test sets it before it calls Close().
    TCloseAction closeAction = caHide;

public slots:
    void medAExit(QObject *)
    {
        ++exitsA;
        // Pads before the check runs, so a typed "9" already reads "09" when the check fails.
        medA->SetText(Ajusta(medA->Text(), 2));
        if (!failA)
            return;
        try {
            MensErro(QStringLiteral("Empresa não cadastrada"), true);
        } catch (...) {
            // The focus goes back first, then the exception travels on, so that whoever raised the
            // event still learns that the exit failed.
            medA->SetFocus();
            throw;
        }
    }
    void medBExit(QObject *) { ++exitsB; }
    void FormClose(QObject *, TCloseAction &Action)
    {
        ++closes;
        Action = closeAction;
    }
    void cbbListaChange(QObject *) { ++listChanges; }
    void medAChange(QObject *) { ++changesA; }
};

// Stands in for the desktop's browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The order of the objects differs from their TabOrder on purpose of the tab test: the list comes
// first here but has TabOrder 3, and medB comes last but has 1. medA and medB have digit masks of
// two and five places, while medC has only a maximum length. The event names are those of the
// slots in CheckForm.
static const char *checkFormDefinition = R"(object frmCheck: CheckForm
  Caption = 'Teste'
  ClientWidth = 300
  ClientHeight = 120
  FormStyle = fsMDIChild
  HelpFile = 'Teste.hlp'
  HelpContext = 42
  OnClose = FormClose
  object cbbLista: TComboBox
    Left = 150
    Top = 10
    Width = 120
    Height = 21
    Style = csDropDownList
    Items.Strings = (
      'um'
      'dois')
    TabOrder = 3
    OnChange = cbbListaChange
  end
  object medA: TMaskEdit
    Left = 10
    Top = 10
    Width = 40
    Height = 21
    EditMask = '99;0; '
    MaxLength = 2
    TabOrder = 0
    OnChange = medAChange
    OnExit = medAExit
  end
  object medC: TMaskEdit
    Left = 10
    Top = 70
    Width = 120
    Height = 21
    MaxLength = 16
    TabOrder = 2
  end
  object medB: TMaskEdit
    Left = 10
    Top = 40
    Width = 60
    Height = 21
    EditMask = '99999;0; '
    MaxLength = 5
    TabOrder = 1
    OnExit = medBExit
  end
end)";

// Each test, and each row of a table test, gets a new host and form from init(), so counters start
// at zero and no focus or message is left over from the one before.
class ControlsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<HostFixture> host;
    // Not owned here: the form goes away with the host's window, or earlier when a test closes it
    // with caFree.
    CheckForm *form = nullptr;

    void focusAndWait(TControl *c)
    {
        // The focus may arrive only after events are processed, so the helper waits for it; keys
        // sent sooner could meet a field that has not been entered.
        c->SetFocus();
        QTRY_VERIFY(c->Widget()->hasFocus());
    }

private slots:
    void init()
    {
        // The host comes first, because the form is an MDI child and needs the application object
        // and its main window.
        host = std::make_unique<HostFixture>();
        form = new CheckForm;
        lvr::ReadFormDefinitionText(form, QString::fromUtf8(checkFormDefinition), QStringLiteral("check.dfm"));
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
    }
    void cleanup()
    {
        host.reset(); // takes the form with the MDI area
        form = nullptr;
    }

    void maskEditTakesDigitsOnly()
    {
        focusAndWait(form->medB);
        // The mask drops the letters and keeps 1 and 2; the three free places read as blanks. Of
        // the next four digits 3, 4 and 5 fill them, and 6 finds no room.
        QTest::keyClicks(form->medB, QStringLiteral("a1b2c"));
        QCOMPARE(form->medB->Text(), QStringLiteral("12   "));
        QTest::keyClicks(form->medB, QStringLiteral("3456"));
        QCOMPARE(form->medB->Text(), QStringLiteral("12345"));
    }

    void pastedLettersChangeNothing()
    {
        form->medA->SetText(QStringLiteral("12"));
        // Read after SetText, which raises a change event itself, so that only the pastes are
        // measured.
        const int changes = form->changesA;
        QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
        focusAndWait(form->medA);
        form->medA->selectAll();
        QTest::keySequence(form->medA, QKeySequence::Paste);
        QCOMPARE(form->medA->Text(), QStringLiteral("12"));
        QCOMPARE(form->changesA, changes);
        QGuiApplication::clipboard()->setText(QStringLiteral("34"));
        form->medA->selectAll();
        QTest::keySequence(form->medA, QKeySequence::Paste);
        QCOMPARE(form->medA->Text(), QStringLiteral("34"));
        // Replacing both selected digits counts as one change, not one for the removal and another
        // for the insertion.
        QCOMPARE(form->changesA, changes + 1);

        // without a mask the maximum length holds: a 17th character is refused
        focusAndWait(form->medC);
        QTest::keyClicks(form->medC, QStringLiteral("1234567890ABCDEFG"));
        QCOMPARE(form->medC->Text(), QStringLiteral("1234567890ABCDEF"));
        // and a paste goes in as it is, blanks too: they are part of a number
        QGuiApplication::clipboard()->setText(QStringLiteral(" 12"));
        form->medC->selectAll();
        QTest::keySequence(form->medC, QKeySequence::Paste);
        QCOMPARE(form->medC->Text(), QStringLiteral(" 12"));
    }

    void changeEventOnEveryChangeButNotTheSameText()
    {
        QCOMPARE(form->changesA, 0);
        form->medA->SetText(QStringLiteral("7"));
        QCOMPARE(form->changesA, 1);
        // The mask fills the second place with a blank, which is why setting "7 " next is the same
        // text and raises nothing.
        QCOMPARE(form->medA->Text(), QStringLiteral("7 "));
        form->medA->SetText(QStringLiteral("7 "));
        QCOMPARE(form->changesA, 1);
        form->medA->SetText(QStringLiteral("07"));
        QCOMPARE(form->changesA, 2);
        form->medA->SetText(QStringLiteral("07"));
        QCOMPARE(form->changesA, 2);
        form->medA->Clear();
        QCOMPARE(form->changesA, 3);
        QVERIFY(EmptyString(form->medA->Text()));
        form->medA->Clear(); // already blank: no change
        QCOMPARE(form->changesA, 3);
        focusAndWait(form->medA);
        QTest::keyClick(form->medA, Qt::Key_5);
        // Typing raises the event just as SetText and Clear do.
        QCOMPARE(form->changesA, 4);
    }

    void failingExitShowsOneMessageAndKeepsTheField()
    {
        focusAndWait(form->medA);
        form->failA = true;
        // The field holds "9 " until Tab runs the exit, which pads it to "09" and then fails.
        QTest::keyClick(form->medA, Qt::Key_9);
        QTest::keyClick(form->medA, Qt::Key_Tab);
        QCOMPARE(form->exitsA, 1);
        // medB must not have been entered and left on the way back to medA.
        QCOMPARE(form->exitsB, 0);
        QCOMPARE(host->presenter->Texts(), QStringList{QStringLiteral("Empresa não cadastrada")});
        QVERIFY(form->medA->hasFocus());
        QCOMPARE(form->ActiveControl(), form->medA);
        QCOMPARE(form->medA->Text(), QStringLiteral("09"));

        // the same with the real message box, which takes the focus while it is up
        host->app.SetPresenter(std::make_unique<TMessageBoxPresenter>());
        int boxes = 0;
        // The message box runs its own event loop, and the Tab key below does not return before
        // the box closes. The timer must therefore already be running, as it is what accepts the
        // box.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                box->accept();
            }
        });
        closer.start(20);
        QTest::keyClick(form->medA, Qt::Key_Tab);
        QTRY_COMPARE(boxes, 1);
        // Leaves the 20 ms timer time for several more ticks, so that a second box would be
        // counted.
        QTest::qWait(100);
        closer.stop();
        QCOMPARE(boxes, 1);
        // One exit for each of the two Tabs: losing the focus to the box must not count as
        // another.
        QCOMPARE(form->exitsA, 2);
        QCOMPARE(form->exitsB, 0);
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        QTRY_VERIFY(form->medA->hasFocus());
    }

    void passingExitLetsTheFocusMoveOnInTabOrder()
    {
        focusAndWait(form->medA);
        QTest::keyClick(form->medA, Qt::Key_1);
        QTest::keyClick(form->medA, Qt::Key_Tab);
        QCOMPARE(form->exitsA, 1);
        QVERIFY(form->medB->hasFocus()); // TabOrder 1, though created last
        QTest::keyClick(form->medB, Qt::Key_Tab);
        QCOMPARE(form->exitsB, 1);
        QVERIFY(form->medC->hasFocus());
        // The list has no member in CheckForm, so it is found by its object name.
        auto *list = form->findChild<TComboBox *>(QStringLiteral("cbbLista"));
        QTest::keyClick(form->medC, Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        // Tab on the last field wraps round to the first, and Backtab on the first goes back to
        // the last.
        QVERIFY(form->medA->hasFocus());
        QTest::keyClick(form->medA, Qt::Key_Backtab);
        QVERIFY(list->hasFocus());
        QCOMPARE(host->presenter->messages.size(), 0);

        // a disabled field is passed over
        form->medB->SetEnabled(false);
        focusAndWait(form->medA);
        QTest::keyClick(form->medA, Qt::Key_Tab);
        QVERIFY(form->medC->hasFocus());
    }

    void closeActions_data()
    {
        // The action travels as an int and is cast back to TCloseAction in the test.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("none keeps it open") << int(caNone) << true << false << false;
        QTest::newRow("hide") << int(caHide) << false << false << false;
        QTest::newRow("minimize") << int(caMinimize) << true << true << false;
        QTest::newRow("free destroys it after the event") << int(caFree) << false << false << true;
    }
    void closeActions()
    {
        QFETCH(int, action);
        QFETCH(bool, visible);
        QFETCH(bool, minimized);
        QFETCH(bool, destroyed);
        form->closeAction = TCloseAction(action);
        // Becomes null by itself when the form is destroyed, where the plain pointer would dangle.
        QPointer<CheckForm> f = form;
        form->Close();
        QVERIFY(f); // never inside its own handler
        QCOMPARE(form->closes, 1);
        // A form freed by its close event is deleted only here; before this the pointer must still
        // be valid.
        HostFixture::FlushDeletes();
        QCOMPARE(f.isNull(), destroyed);
        // A destroyed form has no window left to ask, so the caFree row stops at the check above.
        if (!destroyed) {
            QCOMPARE(form->SubWindow()->isVisible(), visible);
            QCOMPARE(form->WindowState() == wsMinimized, minimized);
        }
    }

    void listChangeEventOnTheUsersChoiceOnly()
    {
        auto *list = form->findChild<TComboBox *>(QStringLiteral("cbbLista"));
        // Selects "dois" from the program, which must raise no event; the Up key then moves to
        // "um" as a user would, and raises one.
        list->SetItemIndex(1);
        QCOMPARE(form->listChanges, 0);
        focusAndWait(list);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->Text(), QStringLiteral("um"));
        QCOMPARE(form->listChanges, 1);
    }

    void f1OpensTheFormsHelpPageWhenInstalled()
    {
        UrlRecorder opener;
        // File URLs now go to the recorder's open slot, so no real browser starts during the test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        QTemporaryDir help;
        host->app.SetHelpDir(help.path());
        focusAndWait(form->medA);
        QTest::keyClick(form->medA, Qt::Key_F1);
        QCOMPARE(opener.opened.size(), 0); // not installed
        QDir().mkpath(help.filePath(QStringLiteral("Teste")));
        // The path follows from the form's HelpFile and HelpContext: Teste.hlp and 42 give
        // Teste/42.html. An empty file will do, as only its URL is compared.
        QFile page(help.filePath(QStringLiteral("Teste/42.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QTest::keyClick(form->medA, Qt::Key_F1);
        // The recorder is local to this test, so file URLs are handed back to the desktop.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
    }

    void leavingTheWindowIsNoExit()
    {
        focusAndWait(form->medA);
        // A second top-level window of the same program takes the focus from medA without any
        // other field of the form being entered.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(form->exitsA, 0);
        host->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        // Coming back must not raise the exit either; otherwise a check could fail just because
        // the user switched windows.
        QCOMPARE(form->exitsA, 0);
        QCOMPARE(host->presenter->messages.size(), 0);
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
