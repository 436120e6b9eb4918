// The screen's four search buttons on a small database: the rows each list
// holds, what a pick writes, and what an empty list, a cancel or a database
// failure leave.

#include "PickList.h"
#include "ScreenFixture.h"

#include <lvr/core/Consiste.h>

// Presses a search button, works inside the opened list through a callback, and then reads the
// screen's fields. listed() and pick() wrap the two usual callbacks, reading all rows or choosing
// one. The screen's check routines are run by name through s->Call(), separately from the pick,
// because a pick writes values but leaves the enabling of the registration fields to the tax
// check. The fixture's presenter collects messages, and its count shows whether a search stayed
// silent.
class ScreenSearchTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> s;
    // Borrowed from the form that the fixture opened, and looked up again in init(); they must not
    // be used after s is reset.
    TMaskEdit *imposto = nullptr, *empresa = nullptr, *inscr = nullptr, *inscrM = nullptr;
    TEdit *nmImposto = nullptr, *nmEmpresa = nullptr;

    TBtnPesquisa *button(const char *name) const { return s->C<TBtnPesquisa>(name); }

    // The rows a press lists, one text per row with its columns joined by "|".
    QStringList listed(const char *name, QStringList *headers = nullptr)
    {
        // The texts are copied while the list is open, as the dialog cannot be relied on
        // afterwards. If no list opens, the result is empty and headers keeps its earlier content.
        QStringList rows;
        picklist::press(button(name), [&](QDialog *list) {
            if (headers)
                *headers = picklist::headers(list);
            // Reads the model and not the view, so a column that was merely hidden would still
            // turn up here. The cells "01" and "ICMS" become "01|ICMS".
            const QAbstractItemModel *model = picklist::table(list)->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c)
                    cells.append(model->index(r, c).data().toString());
                rows.append(cells.join(QLatin1Char('|')));
            }
        });
        return rows;
    }
    // Picks the row of the list whose first column is `code`.
    bool pick(const char *name, const QString &code)
    {
        // Stays false both when no list opens and when no row has the code.
        bool found = false;
        picklist::press(button(name), [&](QDialog *list) {
            QTableView *view = picklist::table(list);
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                // The first match wins, which matters where codes repeat: in the registration
                // lists the first column is the company, so "01" matches several rows.
                if (view->model()->index(r, 0).data().toString() == code) {
                    view->setCurrentIndex(view->model()->index(r, 0));
                    found = true;
                    picklist::key(list, Qt::Key_Return);
                    // Leaves at once, because Return may have closed the list and the view should
                    // not be touched again.
                    return;
                }
            }
        });
        return found;
    }
    // Gives the enabled state as two pairs, field then button, first for inscr and then for
    // inscrM. "11|00" means that the first pair is on and the second off.
    QString rows() const
    {
        auto on = [](TControl *c) { return c->Enabled() ? QLatin1Char('1') : QLatin1Char('0'); };
        return QString() + on(inscr) + on(button("btpInscricao")) + QLatin1Char('|') + on(inscrM) + on(button("btpinscricaoM"));
    }

private slots:
    void init()
    {
        s = std::make_unique<ScreenFixture>();
        s->Open();
        imposto = s->C<TMaskEdit>("medCdImposto");
        empresa = s->C<TMaskEdit>("medCdEmpresa");
        inscr = s->C<TMaskEdit>("edtNrInscricao");
        inscrM = s->C<TMaskEdit>("edtNrInscricaoM");
        nmImposto = s->C<TEdit>("edtNmImposto");
        nmEmpresa = s->C<TEdit>("edtNmEmpresa");
        // Drops whatever opening the screen reported, so that each test counts messages from zero.
        s->presenter->messages.clear();
    }
    void cleanup()
    {
        s.reset();
        HostFixture::FlushDeletes();
    }

    void eachListHoldsItsRowsInOrder()
    {
        QStringList headers;
        // the tax no IMPOSTO row refers to (07) is left out; the indicator is never shown
        QCOMPARE(listed("btpImposto", &headers),
                 (QStringList{"01|ICMS", "02|ISS", "03|IPI", "04|PIS", "05|COFINS", "06|ICMS-ST", "08|ISS-RET"}));
        QCOMPARE(headers, (QStringList{"Código", "Sigla"}));
        QCOMPARE(listed("btpEmpresa", &headers),
                 (QStringList{"01|Comércio Alfa Ltda", "02|Beta Serviços S.A.", "10|Gama Indústria"}));
        QCOMPARE(headers, (QStringList{"Código", "Nome"}));

        // the registration lists: only the company in the field, sorted as texts
        button("btpInscricao")->SetEnabled(true);
        button("btpinscricaoM")->SetEnabled(true);
        // Setting the text is enough: the list reads the field at each press and no company check
        // has to run first. With 01 the municipal list has two rows, with 02 only "02|999".
        empresa->SetText(QStringLiteral("01"));
        QCOMPARE(listed("btpInscricao", &headers), (QStringList{"01|110042490114", "01|110042490115"}));
        QCOMPARE(headers, (QStringList{"Código", "Inscrição Estadual"}));
        QCOMPARE(listed("btpinscricaoM", &headers), (QStringList{"01|1234", "01|3550308"}));
        QCOMPARE(headers, (QStringList{"Código", "Inscrição Municipal"}));
        empresa->SetText(QStringLiteral("02"));
        QCOMPARE(listed("btpinscricaoM"), QStringList{"02|999"});
        QCOMPARE(s->presenter->messages.size(), 0);
    }

    // With tax 01 checked the state is "11|00". Picking 02 replaces code and abbreviation and
    // empties the registrations, yet the state stays "11|00"; only the next Vd_Imposto turns it
    // into "00|11".
    void pickingATaxWritesCodeAndAbbreviationButSwitchesNothing()
    {
        imposto->SetText(QStringLiteral("01"));
        s->Call("Vd_Imposto", false);
        QCOMPARE(rows(), QStringLiteral("11|00"));
        inscr->SetText(QStringLiteral("110042490114"));
        QVERIFY(pick("btpImposto", QStringLiteral("02")));
        QCOMPARE(imposto->Text(), QStringLiteral("02"));
        QCOMPARE(nmImposto->Text(), QStringLiteral("ISS"));
        QCOMPARE(inscr->Text(), QString());
        QCOMPARE(inscrM->Text(), QString());
        QCOMPARE(rows(), QStringLiteral("11|00")); // until the tax check runs
        s->Call("Vd_Imposto", false);
        QCOMPARE(rows(), QStringLiteral("00|11"));
        QCOMPARE(s->presenter->messages.size(), 0);
    }

    void pickingACompanyEmptiesTheRegistrations()
    {
        imposto->SetText(QStringLiteral("01"));
        s->Call("Vd_Imposto", false);
        empresa->SetText(QStringLiteral("01"));
        // Filled beforehand so that its emptying by the pick can be seen.
        inscr->SetText(QStringLiteral("110042490114"));
        QVERIFY(pick("btpEmpresa", QStringLiteral("10")));
        QCOMPARE(empresa->Text(), QStringLiteral("10"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Gama Indústria"));
        QCOMPARE(inscr->Text(), QString());
        QCOMPARE(imposto->Text(), QStringLiteral("01")); // the tax is not touched
        // the code already in the field: stays, and its name is written beside it
        nmEmpresa->Clear();
        // The code does not change this time, so a screen that reacted only to a changed code
        // would leave the name blank.
        QVERIFY(pick("btpEmpresa", QStringLiteral("10")));
        QCOMPARE(empresa->Text(), QStringLiteral("10"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Gama Indústria"));
    }

    void pickingARegistrationWritesOnlyTheNumber()
    {
        imposto->SetText(QStringLiteral("01"));
        s->Call("Vd_Imposto", false);
        empresa->SetText(QStringLiteral("01"));
        s->Call("Vd_Empresa", false);
        // "01" is the company's code, not a registration. Company 01 has two rows, and pick()
        // takes the upper one, 110042490114.
        QVERIFY(pick("btpInscricao", QStringLiteral("01")));
        QCOMPARE(inscr->Text(), QStringLiteral("110042490114"));
        QCOMPARE(empresa->Text(), QStringLiteral("01"));
        QCOMPARE(imposto->Text(), QStringLiteral("01"));
        s->Call("Vd_Inscricao", true); // what was picked is registered
        QCOMPARE(s->presenter->messages.size(), 0);
    }

    // Tax 02 and its check switch the municipal button on, while the company is left empty. The
    // search then ends in a message instead of a list, so press() returns false, and the number
    // already typed stays.
    void registrationListWithoutACompanyShowsItsEmptyText()
    {
        imposto->SetText(QStringLiteral("02"));
        s->Call("Vd_Imposto", false);
        inscrM->SetText(QStringLiteral("999"));
        QVERIFY(!picklist::press(button("btpinscricaoM"), [](QDialog *) {}));
        QCOMPARE(s->presenter->Texts(), QStringList{QStringLiteral("Não há inscrição municipal cadastrada para a empresa informada.")});
        QCOMPARE(inscrM->Text(), QStringLiteral("999"));
    }

    // A check narrows the query to the one record it looked for. The list opened after it must
    // hold all 7 taxes again, so neither use may leave its restriction behind for the other. The
    // company goes through the opposite order, 3 rows listed and then 1 after the check.
    void checkAfterListAndListAfterCheck()
    {
        QCOMPARE(listed("btpImposto").size(), 7);
        imposto->SetText(QStringLiteral("03"));
        s->Call("Vd_Imposto", false);
        auto *query = s->C<TADOIBQuery>("qryImposto");
        QCOMPARE(query->Query()->RecordCount(), 1);
        QCOMPARE(listed("btpImposto").size(), 7);
        QCOMPARE(listed("btpEmpresa").size(), 3);
        empresa->SetText(QStringLiteral("02"));
        s->Call("Vd_Empresa", false);
        QCOMPARE(s->C<TADOIBQuery>("qryEmpresa")->Query()->RecordCount(), 1);
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Beta Serviços S.A."));
    }

    void cancelledListChangesNothing()
    {
        empresa->SetText(QStringLiteral("01"));
        nmEmpresa->SetText(QStringLiteral("Comércio Alfa Ltda"));
        // press() is true here because a list did open, even though nothing was chosen. Down comes
        // before Escape so that a screen which wrote on mere movement would be caught.
        QVERIFY(picklist::press(button("btpEmpresa"), [](QDialog *list) {
            picklist::key(list, Qt::Key_Down);
            picklist::key(list, Qt::Key_Escape);
        }));
        QCOMPARE(empresa->Text(), QStringLiteral("01"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Comércio Alfa Ltda"));
    }

    void filterIsTakenLiterally()
    {
        QStringList shown;
        QVERIFY(picklist::press(button("btpEmpresa"), [&](QDialog *list) {
            // Quotes and OR are just characters to look for, and no company has them, so this adds
            // no row. Put into an SQL condition as it stands, the text would match every row.
            QTest::keyClicks(picklist::filter(list), QStringLiteral("' OR '1'='1"));
            shown = picklist::shownColumn(list, 0);
            // Without clearing, the second text would be appended to the first and find nothing.
            // "S.A." is found in the name, while the code column is what gets compared.
            picklist::filter(list)->clear();
            QTest::keyClicks(picklist::filter(list), QStringLiteral("S.A."));
            shown += picklist::shownColumn(list, 0);
        }));
        QCOMPARE(shown, QStringList{QStringLiteral("02")});
    }

    void keyboardOnly()
    {
        // F2 in the field opens its list; typing filters, Enter picks
        s->Enter(empresa);
        QVERIFY(picklist::open([&] { QTest::keyClick(empresa, Qt::Key_F2); }, [](QDialog *list) {
            // Typing goes to whichever widget has the focus, so the list must put it in its filter
            // by itself. Lower case "gama" finds "Gama Indústria", and Return takes that row
            // without any selection by hand.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gama"));
            picklist::key(list, Qt::Key_Return);
        }));
        QCOMPARE(empresa->Text(), QStringLiteral("10"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Gama Indústria"));
        // Retried, since the focus may return only after further events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(empresa));
        // a disabled button's field opens nothing
        s->Enter(imposto);
        button("btpImposto")->SetEnabled(false);
        QVERIFY(!picklist::open([&] { QTest::keyClick(imposto, Qt::Key_F2); }, [](QDialog *) {}));
        QCOMPARE(s->presenter->messages.size(), 0);
    }

    void databaseFailureInTheBeforeEventEndsTheSearch()
    {
        empresa->SetText(QStringLiteral("01"));
        {
            // another program takes the table away
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saboteur"));
            // A second connection under its own name, to the same database file as the screen's,
            // leaves the screen's connection open and unaware of the change.
            db.setDatabaseName(s->dir.filePath(QStringLiteral("fixture.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // After the renaming, a statement that names EMPRESA fails, although the rows still
            // exist.
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE EMPRESA RENAME TO EMPRESA_OLD")));
            db.close();
        }
        // Comes after the block because db and q must be destroyed first; Qt warns about a
        // connection still in use if it is removed while such objects exist.
        QSqlDatabase::removeDatabase(QStringLiteral("saboteur"));
        // The failure must end the search before a list appears, with a single error message and
        // the company code untouched.
        QVERIFY(!picklist::press(button("btpEmpresa"), [](QDialog *) {}));
        QCOMPARE(s->presenter->messages.size(), 1);
        QCOMPARE(s->presenter->messages.first().kind, TPresenter::Kind::Error);
        QCOMPARE(empresa->Text(), QStringLiteral("01"));
    }
};

QTEST_MAIN(ScreenSearchTest)
#include "tst_screen_search.moc"
