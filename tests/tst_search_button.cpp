// The search button through a form: the before-event, the pick list and
// what a pick, a cancel or an empty list leave behind.

#include "PickList.h"
#include "TestSupport.h"

#include <lvr/controls/BtnPesquisa.h>
#include <lvr/core/FormReader.h>

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

// A form whose button's handlers work as the screen's do: the before-event
// opens the query with the rows to offer, the after-event copies the
// picked row into the field.
class SearchForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TEdit *edtCodigo MEMBER edtCodigo)
    Q_PROPERTY(TEdit *edtOutro MEMBER edtOutro)
    Q_PROPERTY(TBtnPesquisa *btpLista MEMBER btpLista)
public:
    // Each value is one way the before-event can end: rows opened, dataset left closed, a database
    // error, a silent abort, or the go flag cleared. The data tables carry it as an int and the
    // tests cast it back.
    enum class Before { Open, LeaveClosed, Fail, Abort, ClearFlag };

    // The definition text refers to the source as frmPesquisa.dtsLista, so both objects need their
    // names before init() reads it. A changed object name here has to be changed there too.
    SearchForm()
    {
        rows = new TDataSet(this);
        rows->setObjectName(QStringLiteral("qryLista"));
        auto *source = new TDataSource(this);
        source->setObjectName(QStringLiteral("dtsLista"));
        source->SetDataSet(rows);
    }

    // Nothing in this class assigns the three controls. They are published as properties under the
    // names the definition gives its objects, and tests touch them only after init() has read that
    // definition.
    TEdit *edtCodigo = nullptr;
    TEdit *edtOutro = nullptr;
    TBtnPesquisa *btpLista = nullptr;
    TDataSet *rows = nullptr;
    TField *code = nullptr; // the persistent field the after-event reads, if any

    // Open is the default, so a test that says nothing about it gets the rows of columns and
    // values.
    Before before = Before::Open;
    QStringList columns;
    // One flat run of values, row after row, so its size has to be a multiple of the number of
    // columns.
    QList<QVariant> values;
    // The order in which the handlers ran. A missing "after" is how the tests see that nothing was
    // picked.
    QStringList events;
    // Record numbers start at 1, so 0 means the after-event has not run.
    int recNoInAfter = 0;
    QString codeInAfter;

public slots:
    // Closes the dataset and then ends in the way the test chose. The flag arrives true, and
    // clearing it is the handler's way to stop the search without an exception.
    void btpListaBeforePesq(QObject *sender, bool &go)
    {
        // Logged before the checks and throws below, so a run that ends in an exception still
        // shows that the event came.
        events << QStringLiteral("before");
        QCOMPARE(sender, static_cast<QObject *>(btpLista));
        QVERIFY(go);
        // Closing first makes each press start without the rows of the press before, and it is
        // what leaves the dataset closed in the LeaveClosed and ClearFlag cases.
        rows->Close();
        switch (before) {
        // A temporary copy is handed over, so values stays as the test set it for a further press,
        // whatever Open does with its argument.
        case Before::Open: rows->Open(columns, QList<QVariant>(values)); break;
        case Before::LeaveClosed: break;
        case Before::Fail: throw EDatabaseError(QStringLiteral("Falha ao abrir a consulta."));
        case Before::Abort: throw EAbort();
        case Before::ClearFlag: go = false; break;
        }
    }
    // Reads the record number and the code inside the event, which shows that the dataset already
    // stands on the picked row when the event comes, not only after the press has returned.
    void btpListaAfterPesq(QObject *sender)
    {
        events << QStringLiteral("after");
        QCOMPARE(sender, static_cast<QObject *>(btpLista));
        recNoInAfter = rows->RecNo();
        // With addFields() the code is read through the persistent field, without it by column
        // name. Both ways have to give the text of the picked row.
        codeInAfter = (code ? code : rows->FieldByName(QStringLiteral("CDEMPRESA")))->AsString();
        edtCodigo->SetText(codeInAfter);
    }
};

// The names in this text are bound to the class above: object names to the Q_PROPERTY names,
// OnBeforePesq and OnAfterPesq to the slots, DataSource to the name set in the constructor.
// Associate names the field that gets the focus after a pick.
static const char *searchFormDefinition = R"(object frmPesquisa: SearchForm
  Caption = 'Pesquisa'
  ClientWidth = 300
  ClientHeight = 80
  FormStyle = fsMDIChild
  object edtCodigo: TEdit
    Left = 10
    Top = 10
    Width = 60
    Height = 21
    TabOrder = 0
  end
  object btpLista: TBtnPesquisa
    Left = 72
    Top = 10
    Width = 21
    Height = 21
    Associate = edtCodigo
    Title = 'Empresa'
    DataSource = frmPesquisa.dtsLista
    Hint = 'Pesquisar'
    Glyph = ':/lvr/framework/pesquisa.xpm'
    NumGlyphs = 2
    OnBeforePesq = btpListaBeforePesq
    OnAfterPesq = btpListaAfterPesq
  end
  object edtOutro: TEdit
    Left = 10
    Top = 40
    Width = 120
    Height = 21
    TabOrder = 1
  end
end)";

// Columns of the result in another order than the fields, a hidden column
// whose text no row shows, and names full of SQL and pattern characters.
static const QStringList fixtureColumns{"NMEMPRESA", "CDEMPRESA", "FLINDIC", "UF"};
// Values stand in the order of fixtureColumns. The code of each row equals its record number ("03"
// is record 3), and filterIsTakenLiterally relies on that when it turns a code into the expected
// RecNo.
static const QList<QStringList> fixtureRows{
    {"Alfa Comércio e Representações de Produtos Agropecuários", "01", "zzz", "SP"},
    {"Beta [alimentos]", "02", "zzz", "RJ"},
    {"Gama' OR '1'='1", "03", "zzz", "MG"},
    {"Delta.*", "04", "zzz", "PR"},
    {"gama ltda", "05", "zzz", "SC"},
};

// Flattens the rows into the form TDataSet::Open is given: with four columns, column c of row r
// lands at index 4 * r + c, so "03" (row 2, column 1) is value 9.
static QList<QVariant> valuesOf(const QList<QStringList> &rows)
{
    QList<QVariant> values;
    for (const QStringList &row : rows)
        for (const QString &v : row)
            values.append(v);
    return values;
}

using Keys = QList<int>; // key codes combined with their modifiers

// QTest calls init() and cleanup() around each test function and each of its data rows, so no test
// sees the dataset position, the messages or the focus another one left.
class SearchButtonTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<HostFixture> host;
    // Not owned here: the host deletes it, so the pointer is valid only between init() and
    // cleanup().
    SearchForm *form = nullptr;

    // The persistent fields as a query defines them: their order, not the
    // result's, is the list's.
    void addFields()
    {
        // Attaches one more field to the dataset at each call, so the order of the four calls
        // below is the order of the list: code before name, though the result has the name first.
        auto field = [&](const char *name, const char *label, bool visible) {
            auto *f = new TADOIBStringField(form);
            f->SetFieldName(QString::fromLatin1(name));
            f->SetDisplayLabel(QString::fromUtf8(label));
            f->SetVisible(visible);
            f->SetDataSet(form->rows);
            return f;
        };
        form->code = field("CDEMPRESA", "Código", true);
        field("NMEMPRESA", "Nome da empresa", true);
        field("FLINDIC", "Indicador", false);
        // The empty label makes the list head this column with the field's name, which is why the
        // test expects "UF" there.
        field("UF", "", true);
    }

    // Presses the button and runs drive on the list while it is open. The result tells whether a
    // list came up, not whether a row was picked: closing it with Esc gives true as well. With
    // byMouse false, an exception of the before-event comes out of this call.
    bool press(const std::function<void(QDialog *)> &drive, bool byMouse = true)
    {
        return picklist::press(form->btpLista, drive, byMouse);
    }

    // Puts the focus somewhere known before a press, so that a test can tell whether the search
    // moved it. The wait is there because a focus change may need the event loop to run.
    void startIn(TControl *field)
    {
        field->SetFocus();
        QTRY_VERIFY(field->Widget()->hasFocus());
    }

private slots:
    // The order matters: the definition has to be read before the controls exist, and the form
    // shown before a focus can be checked.
    void init()
    {
        host = std::make_unique<HostFixture>();
        form = new SearchForm;
        lvr::ReadFormDefinitionText(form, QString::fromUtf8(searchFormDefinition), QStringLiteral("pesquisa.dfm"));
        form->columns = fixtureColumns;
        form->values = valuesOf(fixtureRows);
        form->Show();
        // Widgets have the keyboard focus only in an active window, so the focus checks of the
        // tests would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        // "99" is no code of the fixture, so a field that still holds it was surely not written by
        // a pick.
        form->edtCodigo->SetText(QStringLiteral("99"));
    }
    void cleanup()
    {
        host.reset(); // takes the form with the MDI area
        form = nullptr;
    }

    // The numbers are positions in fixtureColumns: 1, 0, 3 stands for code, name and UF, with the
    // invisible FLINDIC (2) left out. Without persistent fields the four columns come as the
    // result has them, under their own names.
    void listShowsTheVisibleFieldsUnderTheirLabels_data()
    {
        QTest::addColumn<bool>("persistentFields");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("columns"); // of the result, in the list's order
        QTest::newRow("persistent fields") << true << QStringList{"Código", "Nome da empresa", "UF"} << QList<int>{1, 0, 3};
        QTest::newRow("the result's columns") << false << fixtureColumns << QList<int>{0, 1, 2, 3};
    }
    void listShowsTheVisibleFieldsUnderTheirLabels()
    {
        QFETCH(bool, persistentFields);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, columns);
        if (persistentFields)
            addFields();
        QVERIFY(!form->rows->Active()); // the rows exist only once the before-event has run
        // A check that fails inside the lambda returns from the lambda only, but QTest still
        // counts the test as failed.
        const bool shown = press([&](QDialog *list) {
            QCOMPARE(list->windowTitle(), QStringLiteral("Empresa"));
            QTableView *view = picklist::table(list);
            QVERIFY(view);
            const QAbstractItemModel *model = view->model();
            QStringList headers;
            for (int c = 0; c < model->columnCount(); ++c)
                headers.append(model->headerData(c, Qt::Horizontal).toString());
            // The whole list of headers is compared first, so a column too many or too few fails
            // here before the loop relies on the positions.
            QCOMPARE(headers, labels);
            for (int c = 0; c < int(columns.size()); ++c) {
                QStringList expected;
                for (const QStringList &row : fixtureRows)
                    expected.append(row.at(columns.at(c)));
                QCOMPARE(picklist::shownColumn(list, c), expected);
                // wide enough for the longest text and the label
                const QFontMetrics metrics = view->fontMetrics();
                // Measured in the view's own font. For the name column the first row of the
                // fixture is the longest text and sets the width the section must reach.
                int widest = metrics.horizontalAdvance(labels.at(c));
                for (const QString &text : std::as_const(expected))
                    widest = qMax(widest, metrics.horizontalAdvance(text));
                QVERIFY2(view->horizontalHeader()->sectionSize(c) >= widest, qPrintable(labels.at(c)));
            }
            // The first row is current and selected from the start, so Enter alone can pick, while
            // the focus is in the filter, so typing narrows the list at once.
            QCOMPARE(view->currentIndex().row(), 0);
            QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(view->selectionModel()->selectedRows().first().row(), 0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picklist::filter(list)));
        });
        QVERIFY(shown);
        // The driver picked nothing, so only the before-event may have run.
        QCOMPARE(form->events, QStringList{"before"});
    }

    // Without persistent fields column 1 is CDEMPRESA. The values are replaced between the
    // presses, so a list kept from the first press would show five codes again instead of "09".
    void eachPressShowsTheRowsOfItsBeforeEvent()
    {
        QStringList first, second;
        QVERIFY(press([&](QDialog *list) { first = picklist::shownColumn(list, 1); }));
        form->values = valuesOf({{"Zeta", "09", "zzz", "AC"}});
        QVERIFY(press([&](QDialog *list) { second = picklist::shownColumn(list, 1); }));
        QCOMPARE(first, (QStringList{"01", "02", "03", "04", "05"}));
        QCOMPARE(second, QStringList{"09"});
    }

    void beforeEventEndingTheSearch_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("database failure: the default handling shows it once")
            << int(SearchForm::Before::Fail) << QStringList{"Falha ao abrir a consulta."};
        QTest::newRow("silent abort: nothing shown") << int(SearchForm::Before::Abort) << QStringList{};
        QTest::newRow("flag cleared: nothing shown") << int(SearchForm::Before::ClearFlag) << QStringList{};
    }
    // The focus starts in the other field, so the last check shows that a search ended by its
    // before-event moves it nowhere.
    void beforeEventEndingTheSearch()
    {
        QFETCH(int, before);
        QFETCH(QStringList, shown);
        form->before = SearchForm::Before(before);
        startIn(form->edtOutro);
        QVERIFY(!press([](QDialog *) {}));
        QCOMPARE(form->events, QStringList{"before"});
        // The whole list of messages is compared, so an error shown twice fails as surely as one
        // not shown.
        QCOMPARE(host->presenter->Texts(), shown);
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("99"));
        QVERIFY(form->edtOutro->hasFocus());
    }

    // Here the press does not go by the mouse, and the exception passes up to the caller instead
    // of ending at the presenter as in the test above.
    void beforeEventFailureReachesTheCaller()
    {
        form->before = SearchForm::Before::Fail;
        bool listed = true;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, listed = press([](QDialog *) {}, false));
        QVERIFY(listed); // not assigned: the press did not return
        QCOMPARE(form->events, QStringList{"before"});
        // An error the caller receives is not shown on top of that.
        QCOMPARE(host->presenter->messages.size(), 0);
    }

    // A dataset open without rows and one left closed count alike as empty. Without a text of its
    // own the button falls back on a general sentence.
    void emptyListShowsItsTextAndChangesNothing_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("emptyError");
        QTest::addColumn<QString>("shown");
        const QString registrations = QStringLiteral("Não há inscrições estaduais para a empresa.");
        QTest::newRow("no row") << int(SearchForm::Before::Open) << registrations << registrations;
        QTest::newRow("dataset left closed") << int(SearchForm::Before::LeaveClosed) << registrations << registrations;
        QTest::newRow("no text given") << int(SearchForm::Before::Open) << QString() << QStringLiteral("Nenhum registro encontrado.");
    }
    void emptyListShowsItsTextAndChangesNothing()
    {
        QFETCH(int, before);
        QFETCH(QString, emptyError);
        QFETCH(QString, shown);
        form->before = SearchForm::Before(before);
        // Only the values go. The columns stay, so Open still gives an open dataset, just one with
        // no row.
        form->values.clear();
        form->btpLista->SetEmptyError(emptyError);
        startIn(form->edtOutro);
        QVERIFY(!press([](QDialog *) {}));
        QCOMPARE(host->presenter->Texts(), QStringList{shown});
        // An empty result is told to the user, but not as an error.
        QVERIFY(host->presenter->messages.first().kind != TPresenter::Kind::Error);
        QCOMPARE(form->events, QStringList{"before"});
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("99"));
        QVERIFY(form->edtOutro->hasFocus());
    }

    // Record numbers start at 1 on the first row: two steps down reach 3, and one back up gives 2.
    void keyboardPicks_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("code");
        QTest::newRow("Enter on the first row") << Keys{Qt::Key_Return} << 1 << "01";
        QTest::newRow("down twice, Enter") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 3 << "03";
        QTest::newRow("down, down, up, keypad Enter")
            << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter} << 2 << "02";
        // toCombined packs the key and its modifier into the single int that Keys holds.
        QTest::newRow("Ctrl+End, Enter") << Keys{(Qt::ControlModifier | Qt::Key_End).toCombined(), Qt::Key_Return} << 5 << "05";
        QTest::newRow("down beyond the last row stays on it")
            << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
            << 5 << "05";
    }
    void keyboardPicks()
    {
        QFETCH(Keys, keys);
        QFETCH(int, recNo);
        QFETCH(QString, code);
        addFields();
        startIn(form->edtOutro);
        bool closedByKeys = false;
        QVERIFY(press([&](QDialog *list) {
            for (int k : std::as_const(keys))
                picklist::key(list, k);
            // Read while the driver still runs, so it tells that the keys themselves closed the
            // list.
            closedByKeys = !list->isVisible();
        }));
        QVERIFY(closedByKeys);
        QCOMPARE(form->events, (QStringList{"before", "after"}));
        QCOMPARE(form->recNoInAfter, recNo);
        QCOMPARE(form->codeInAfter, code);
        // The dataset stays on the picked row after the event, not only during it.
        QCOMPARE(form->rows->RecNo(), recNo);
        QCOMPARE(form->edtCodigo->Text(), code);
        QTRY_VERIFY(form->edtCodigo->hasFocus());
        QCOMPARE(host->presenter->messages.size(), 0);
    }

    void doubleClickPicks()
    {
        startIn(form->edtOutro);
        QVERIFY(press([&](QDialog *list) {
            QTableView *view = picklist::table(list);
            // Rows of the view count from 0 and records from 1, so row 3 is record 4 with the code
            // "04".
            const QRect cell = view->visualRect(view->model()->index(3, 1));
            // what a double click delivers: press, release, then the double click
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QVERIFY(list->isVisible()); // one click only selects
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        }));
        QCOMPARE(form->events, (QStringList{"before", "after"}));
        QCOMPARE(form->recNoInAfter, 4);
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("04"));
        QTRY_VERIFY(form->edtCodigo->hasFocus());
    }

    void closingWithoutAPickChangesNothing_data()
    {
        QTest::addColumn<bool>("escape"); // else the Cancelar button
        QTest::newRow("Esc") << true;
        QTest::newRow("Cancelar") << false;
    }
    void closingWithoutAPickChangesNothing()
    {
        QFETCH(bool, escape);
        startIn(form->edtOutro);
        bool closed = false;
        QVERIFY(press([&](QDialog *list) {
            // The list's current row is moved to the third one first. The dataset must still be at
            // record 1 afterwards, so moving in the list alone does not move the dataset.
            picklist::key(list, Qt::Key_Down);
            picklist::key(list, Qt::Key_Down);
            if (escape) {
                picklist::key(list, Qt::Key_Escape);
            } else {
                QPushButton *cancel = nullptr;
                // A button's text may carry an & that marks its mnemonic. It is taken out of a
                // copy before the comparison.
                for (QPushButton *b : list->findChildren<QPushButton *>())
                    if (b->text().remove(QLatin1Char('&')) == QLatin1String("Cancelar"))
                        cancel = b;
                QVERIFY(cancel);
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
            closed = !list->isVisible();
        }));
        QVERIFY(closed);
        QCOMPARE(form->events, QStringList{"before"});
        QCOMPARE(form->rows->RecNo(), 1); // where the before-event's open left it
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("99"));
        // The main window has to be active again before a widget in it can have the focus.
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        QTRY_VERIFY(form->edtOutro->hasFocus());
    }

    void filterIsTakenLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes"); // rows left, in order
        QTest::newRow("SQL injection") << "' OR '1'='1" << QStringList{"03"};
        QTest::newRow("regular expression .*") << ".*" << QStringList{"04"};
        QTest::newRow("open bracket") << "[a" << QStringList{"02"};
        QTest::newRow("SQL wildcard %") << "%" << QStringList{};
        QTest::newRow("SQL wildcard _") << "a_" << QStringList{};
        QTest::newRow("backslash") << "\\" << QStringList{};
        QTest::newRow("case does not matter") << "gAMA" << QStringList{"03", "05"};
        QTest::newRow("any visible column") << "rj" << QStringList{"02"};
        // Each of the five codes contains a 0, so this text filters nothing out.
        QTest::newRow("the code column") << "0" << QStringList{"01", "02", "03", "04", "05"};
        // Each row has "zzz", but only in FLINDIC, which addFields() makes invisible, so no row
        // may be left.
        QTest::newRow("not the hidden column") << "zzz" << QStringList{};
    }
    void filterIsTakenLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        addFields();
        QVERIFY(press([&](QDialog *list) {
            // The keys go to whatever has the focus, which shows that the list opens ready for
            // typing in its filter.
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QCOMPARE(picklist::filter(list)->text(), typed);
            QCOMPARE(picklist::shownColumn(list, 0), codes);
            if (!codes.isEmpty())
                QCOMPARE(picklist::table(list)->currentIndex().row(), 0);
            picklist::key(list, Qt::Key_Return); // picks the first row left, if any
            if (codes.isEmpty()) {
                // Enter with no row left neither picks nor closes, so Esc has to end the list.
                QVERIFY(list->isVisible());
                picklist::key(list, Qt::Key_Escape);
            }
        }));
        if (codes.isEmpty()) {
            QCOMPARE(form->events, QStringList{"before"});
            QCOMPARE(form->edtCodigo->Text(), QStringLiteral("99"));
        } else {
            // the row of the dataset, not of the filtered list
            QCOMPARE(form->events, (QStringList{"before", "after"}));
            // For "gAMA" the first row left is row 0 of the filtered list but record 3 of the
            // dataset, and 3 is what the after-event must see.
            QCOMPARE(form->recNoInAfter, codes.first().toInt());
            QCOMPARE(form->edtCodigo->Text(), codes.first());
        }
    }

    // The filter as a Brazilian user reads it: case and accents do not
    // matter, on either side ("gaucha" finds "Rádio Gaúcha", "são" finds
    // "Sao Paulo"), and Unicode's own case pairs fold as Qt folds them. The
    // names come after more rows than the list prepares at a time, so that a
    // text typed at once meets rows not prepared yet, and the same text typed
    // again, prepared ones.
    void filterIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ú typed as u") << "gaucha" << QStringList{"900014"};
        QTest::newRow("ú typed, other case") << "GAÚCHA" << QStringList{"900014"};
        QTest::newRow("ç and ã typed bare") << "acucar uniao" << QStringList{"900015"};
        QTest::newRow("ã typed, bare in the list") << "são" << QStringList{"900016", "900021"};
        QTest::newRow("é typed bare") << "pele" << QStringList{"900016"};
        QTest::newRow("é against a decomposed é") << "josé" << QStringList{"900020"};
        QTest::newRow("Ü typed bare, other case") << "MULLER" << QStringList{"900017"};
        QTest::newRow("ö typed") << "söhne" << QStringList{"900017"};
        QTest::newRow("ř, outside Latin-1") << "dvorak" << QStringList{"900018"};
        QTest::newRow("ễ, two accents on one letter") << "NGUYEN" << QStringList{"900019"};
        QTest::newRow("ordinal indicator") << "1a vara" << QStringList{"900022"};
        QTest::newRow("accented, other case") << "ÉLAN" << QStringList{"900001", "900002"};
        QTest::newRow("unaccented finds the accented") << "elan" << QStringList{"900001", "900002"};
        // The capital and the small sharp s fold to each other but not to "ss", so "Strasse" is
        // not found here and is the only one found in the next case.
        QTest::newRow("capital sharp s") << "ẞ" << QStringList{"900003", "900004"};
        QTest::newRow("ss is not sharp s") << "SS" << QStringList{"900005"};
        QTest::newRow("Greek with final sigma and tonos") << "ΣΟΦΙΑΣ" << QStringList{"900006", "900007"};
        QTest::newRow("dotted capital I is an i") << "İ" << QStringList{"900008", "900014", "900015"};
        QTest::newRow("dotless i is no i") << "ı" << QStringList{"900009"};
        QTest::newRow("Kelvin sign is a k") << "k" << QStringList{"900009", "900010", "900018"};
        QTest::newRow("micro sign is a mu") << "µ" << QStringList{"900012"};
        QTest::newRow("titlecase digraph") << "Ǆ" << QStringList{"900013"};
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U00010400") << QStringList{"900011"};
        // The empty list means the opposite of what it means in filterIsTakenLiterally: here each
        // row must stay.
        QTest::newRow("a lone accent filters nothing out") << QString::fromUcs4(U"\u0301") << QStringList{};
    }
    void filterIgnoresCaseAndAccents()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        const QStringList names{"Élan", "elan", "STRAẞE", "straße", "Strasse", "ΣΟΦΊΑΣ", "σοφίας", "İzmir", "ıspanak",
                                QString::fromUcs4(U"\u212A"), QString::fromUcs4(U"\U00010428"), "μικρό", "ǅemal",
                                "Rádio Gaúcha", "AÇÚCAR UNIÃO", "Café São Pelé", "Müller & Söhne", "Dvořák", "Nguyễn",
                                QString::fromUcs4(U"Jose\u0301 Alencar"), "Sao Paulo", "1ª Vara"};
        form->columns = QStringList{"CDEMPRESA", "NMEMPRESA"};
        form->values.clear();
        // These rows hold digits only and their codes begin with 0, so none of them matches a
        // typed text that is expected to find a name.
        for (int i = 0; i < 20000; ++i)
            form->values << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')) << QStringLiteral("%1").arg(i);
        // The code is 9 and the position from 1 in five digits: "Rádio Gaúcha", at index 13, gets
        // 900014.
        for (int i = 0; i < int(names.size()); ++i)
            form->values << QStringLiteral("9%1").arg(i + 1, 5, 10, QLatin1Char('0')) << names.at(i);
        // nothing filtered out: every row
        const bool all = codes.isEmpty();
        QVERIFY(press([&](QDialog *list) {
            for (int round = 0; round < 2; ++round) {
                QLineEdit *filter = picklist::filter(list);
                // a key for each character, as an input method gives it
                for (qsizetype i = 0; i < typed.size(); ++i) {
                    // A character outside the BMP is two UTF-16 units. Both go in one key event
                    // and i skips the second, so U+10400 is sent once and whole.
                    const qsizetype n = typed.at(i).isHighSurrogate() ? 2 : 1;
                    QTest::sendKeyEvent(QTest::Click, filter, Qt::Key_unknown, typed.mid(i, n), Qt::NoModifier);
                    i += n - 1;
                }
                QCOMPARE(filter->text(), typed);
                // When nothing is filtered out the row count is enough: 20000 and the 22 names.
                if (all)
                    QCOMPARE(picklist::table(list)->model()->rowCount(), 20000 + int(names.size()));
                else
                    QCOMPARE(picklist::shownColumn(list, 0), codes);
                filter->clear();
                if (round == 0)
                    QTest::qWait(50); // the list prepares its rows while idle
            }
        }));
    }

    void typingOnTheRowsFilters()
    {
        QVERIFY(press([&](QDialog *list) {
            QTableView *view = picklist::table(list);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
            QVERIFY(view->hasFocus());
            // The keys are sent to the table, and the text must turn up in the filter.
            QTest::keyClicks(view, QStringLiteral("GAMA"));
            QCOMPARE(picklist::filter(list)->text(), QStringLiteral("GAMA"));
            QCOMPARE(picklist::shownColumn(list, 1), (QStringList{"03", "05"}));
            // erased, the filter gives the whole list back
            for (int i = 0; i < 4; ++i)
                picklist::key(list, Qt::Key_Backspace);
            QCOMPARE(picklist::shownColumn(list, 1), (QStringList{"01", "02", "03", "04", "05"}));
            // With the filter empty again the current row is the first, not the one clicked
            // before, so one step down and Enter give record 2.
            QCOMPARE(view->currentIndex().row(), 0);
            picklist::key(list, Qt::Key_Down);
            picklist::key(list, Qt::Key_Return);
        }));
        QCOMPARE(form->recNoInAfter, 2);
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("02"));
    }

    // A disabled field cannot take the focus, so it returns to where it was. The pick itself still
    // counts and both events run.
    void pickLeavesTheFocusWhenTheFieldIsDisabled()
    {
        form->edtCodigo->SetEnabled(false);
        startIn(form->edtOutro);
        QVERIFY(press([&](QDialog *list) { picklist::key(list, Qt::Key_Return); }));
        QCOMPARE(form->events, (QStringList{"before", "after"}));
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        QTRY_VERIFY(form->edtOutro->hasFocus());
    }

    void longListFiltersToThePickedRow()
    {
        const int count = 100000;
        form->columns = QStringList{"CDEMPRESA", "NMEMPRESA"};
        form->values.clear();
        form->values.reserve(2 * count);
        // Counting from 1 makes the code equal the record number. "099999" occurs in one code
        // only, since the name of that row has 99999 without the leading zero.
        for (int i = 1; i <= count; ++i) {
            form->values.append(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            form->values.append(QStringLiteral("Empresa %1").arg(i));
        }
        QVERIFY(press([&](QDialog *list) {
            QTableView *view = picklist::table(list);
            QCOMPARE(view->model()->rowCount(), count);
            QCOMPARE(view->currentIndex().row(), 0);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("099999"));
            QCOMPARE(picklist::shownColumn(list, 0), QStringList{"099999"});
            picklist::key(list, Qt::Key_Return);
        }));
        QCOMPARE(form->recNoInAfter, 99999);
        QCOMPARE(form->edtCodigo->Text(), QStringLiteral("099999"));
    }
};

// The include below is needed because classes with Q_OBJECT are defined in this source file, so
// their moc output has to be compiled with it.
QTEST_MAIN(SearchButtonTest)
#include "tst_search_button.moc"
