// The screen on a small database: layout, message table, the tax, company,
// registration and print-parameter checks, the report type switching, and
// typing into the fields key by key.

#include "ScreenFixture.h"

#include <lvr/core/Consiste.h>

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>

#include <cmath>

namespace {
// Only these two exact titles put the screen into its inventory mode, which empties and disables
// the tax and enables both registration rows. reportTypeSwitching shows that another case, a
// dropped accent or a trailing blank is enough to count as a different report.
const QString aberturaInventario = QStringLiteral("Termo de Abertura (Registro de Inventário)");
const QString encerramentoInventario = QStringLiteral("Termo de Encerramento (Registro de Inventário)");
} // namespace

// Each test runs on its own freshly opened form, built by init() and dropped by cleanup(). A test
// acts in one of two ways: it calls a check by name through s->Call, where a refusal shows its
// message and throws EAbort, or it moves the focus and sends keys, so that leaving a field runs
// the check. Either way the texts shown collect in the presenter, and the test compares them
// together with the focus, the field texts and the enabled rows. The functions ending in _data
// supply the rows for the test of the same name.
class ScreenChecksTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> s;
    // Looked up again by init() for each test. They point into the form held by s, so they must
    // not be used once cleanup() has reset it.
    TMaskEdit *imposto = nullptr, *empresa = nullptr, *inscr = nullptr, *inscrM = nullptr, *ordem = nullptr,
              *pagIni = nullptr, *pagFim = nullptr;
    TEdit *nmImposto = nullptr, *nmEmpresa = nullptr;
    TDateEditPlus *abertura = nullptr, *encerramento = nullptr;
    TLabel *lblInscr = nullptr, *lblInscrM = nullptr;
    TBtnPesquisa *btpInscr = nullptr, *btpInscrM = nullptr;

    // Holds everything shown since the list was last cleared, which is why tests clear it just
    // before the action they measure.
    QStringList messages() const { return s->presenter->Texts(); }
    QWidget *focused() const { return QApplication::focusWidget(); }
    // Enabled states of the two registration rows: label, field, button.
    QString rows() const
    {
        auto on = [](TControl *c) { return c->Enabled() ? QLatin1Char('1') : QLatin1Char('0'); };
        // The empty QString in front turns every + into a string append. With the state row on and
        // the municipal row off the result is "111|000".
        return QString() + on(lblInscr) + on(inscr) + on(btpInscr) + QLatin1Char('|') + on(lblInscrM) + on(inscrM) + on(btpInscrM);
    }
    // Types `keys` into the focused field as the user would: plain characters
    // one key each, {Name} for a key such as {Home}, {Shift+Left} or {Ctrl+A},
    // and {Paste:text} for text put on the clipboard and pasted with Ctrl+V.
    static void typeKeys(const QString &keys)
    {
        // Key and modifier are packed into one int, so that a plain key and a combination such as
        // Shift+Left fit the same table. They are taken apart again with fromCombined below.
        static const QHash<QString, int> named{
            {"Tab", Qt::Key_Tab},           {"BS", Qt::Key_Backspace},  {"Del", Qt::Key_Delete},
            {"Home", Qt::Key_Home},         {"End", Qt::Key_End},       {"Left", Qt::Key_Left},
            {"Right", Qt::Key_Right},       {"Ctrl+A", (Qt::ControlModifier | Qt::Key_A).toCombined()},
            {"Shift+Left", (Qt::ShiftModifier | Qt::Key_Left).toCombined()},
            {"Shift+Right", (Qt::ShiftModifier | Qt::Key_Right).toCombined()},
        };
        // The focused widget is asked for again on every round, because {Tab} moves the focus: in
        // "1{Tab}2" the 2 goes to the next field. A failed QVERIFY in here leaves only this
        // helper, while the calling test carries on with its next line.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            if (keys.at(i) != QLatin1Char('{')) {
                QTest::keyClicks(target, keys.at(i));
                continue;
            }
            // For "{BS}" at i = 0 the closing brace is at 3, so the token is the 2 characters from
            // 1 on, "BS". Setting i to the brace lets the loop's ++i step to the character after
            // it. Every { therefore needs its }, and neither brace can be typed as a plain
            // character.
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
            const QString token = keys.mid(i + 1, end - i - 1);
            i = end;
            if (token.startsWith(QLatin1String("Paste:"))) {
                // Six is the length of "Paste:". All that follows is pasted as it stands, slashes
                // included.
                QGuiApplication::clipboard()->setText(token.mid(6));
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
                continue;
            }
            // An unknown name would come out of the table as 0 and send a meaningless key, so a
            // misspelt token in a data row stops here with its name.
            QVERIFY2(named.contains(token), qPrintable(token));
            const QKeyCombination k = QKeyCombination::fromCombined(named.value(token));
            QTest::keyClick(target, k.key(), k.keyboardModifiers());
        }
    }

    // Picks the title in the list and then runs the list's OnChange by hand through lvr::Dispatch.
    // A check that refuses in there shows its message without an exception reaching the test,
    // unlike one run through s->Call; reportChangeWithAnUnknownTax depends on that.
    void chooseReport(const QString &title)
    {
        auto *list = s->form->cbbReportNames;
        list->SetItemIndex(list->Items().indexOf(title));
        // A title that is not in the list gives index -1, and this comparison then stops before
        // the handler runs.
        QCOMPARE(list->Text(), title);
        lvr::Dispatch([&] { list->OnChange(list); });
    }

private slots:
    void init()
    {
        // The order matters: the form has to be open before its controls can be looked up, and
        // chooseReport needs the form as well.
        s = std::make_unique<ScreenFixture>();
        s->Open();
        imposto = s->C<TMaskEdit>("medCdImposto");
        empresa = s->C<TMaskEdit>("medCdEmpresa");
        inscr = s->C<TMaskEdit>("edtNrInscricao");
        inscrM = s->C<TMaskEdit>("edtNrInscricaoM");
        ordem = s->C<TMaskEdit>("medNumOrdem");
        pagIni = s->C<TMaskEdit>("medPagInicial");
        pagFim = s->C<TMaskEdit>("medPagFinal");
        nmImposto = s->C<TEdit>("edtNmImposto");
        nmEmpresa = s->C<TEdit>("edtNmEmpresa");
        abertura = s->C<TDateEditPlus>("depAbertura");
        encerramento = s->C<TDateEditPlus>("depEncerramento");
        lblInscr = s->C<TLabel>("lblInscricao");
        lblInscrM = s->C<TLabel>("lblinscricaoM");
        btpInscr = s->C<TBtnPesquisa>("btpInscricao");
        btpInscrM = s->C<TBtnPesquisa>("btpinscricaoM");
        // another report than the inventory ones, as the user would start
        chooseReport(QStringLiteral("Termo de Abertura"));
        // Whatever choosing the report may have shown is dropped, so each test starts from an
        // empty message list.
        s->presenter->messages.clear();
    }
    void cleanup()
    {
        // The fixture goes first, so that deletions queued while it is torn down are covered by
        // the flush and do not run into the next test.
        s.reset();
        HostFixture::FlushDeletes();
    }

    void layoutAsDefined()
    {
        TfrmDadosGerRel *f = s->form;
        QCOMPARE(f->Caption(), QStringLiteral("Termo de Abertura/Encerramento"));
        // The window is 307 high and the group box 280, which leaves a strip of 27 pixels beneath
        // the box.
        QCOMPARE(f->size(), QSize(413, 307));
        QCOMPARE(f->SubWindow()->pos(), QPoint(554, 165));
        QCOMPARE(f->grbDadosRel->geometry(), QRect(0, 0, 413, 280));
        QCOMPARE(f->cbbReportNames->width(), 338);
        QCOMPARE(imposto->geometry(), QRect(125, 49, 25, 21));
        QCOMPARE(inscrM->geometry(), QRect(126, 122, 123, 21));
        QCOMPARE(pagFim->geometry(), QRect(187, 227, 38, 21));
        QCOMPARE(s->C<TBtnPesquisa>("btpInscricao")->geometry(), QRect(253, 99, 20, 22));
        QCOMPARE(s->C<TLabel>("lblMeioIntervalo")->pos(), QPoint(171, 234));
        QCOMPARE(s->C<TLabel>("lblInscricao")->Caption(), QStringLiteral("Inscrição Estadual"));
        QCOMPARE(s->C<TLabel>("lblIntervaloPagina")->Caption(), QStringLiteral("Páginas"));
        QVERIFY(s->C<TLabel>("lblEmpresa")->font().bold());
        QCOMPARE(s->C<TLabel>("lblEmpresa")->FocusControl(), empresa);
        // The expected colour is read from the running palette and not written as a number, so the
        // comparison holds under any desktop theme.
        const QColor info = QPalette().color(QPalette::ToolTipBase);
        for (TEdit *e : std::initializer_list<TEdit *>{imposto, empresa, inscr, inscrM, ordem, pagIni, pagFim, abertura})
            QCOMPARE(e->palette().color(QPalette::Active, QPalette::Base), info);
        // This field stays disabled, so it is the Disabled group of its palette that shows on the
        // screen.
        QCOMPARE(nmEmpresa->palette().color(QPalette::Disabled, QPalette::Base), QPalette().color(QPalette::Button));
        QCOMPARE(imposto->maxLength(), 2);
        QCOMPARE(pagIni->maxLength(), 5);
        QCOMPARE(inscr->maxLength(), 16);
        QCOMPARE(abertura->NomeSemana(), (QStringList{"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"}));
        QCOMPARE(abertura->ValidDateColor(), QColor(Qt::blue));
        for (const char *b : {"btpImposto", "btpEmpresa", "btpInscricao", "btpinscricaoM"}) {
            QCOMPARE(s->C<TBtnPesquisa>(b)->Hint(), QStringLiteral("Pesquisar"));
            // With NoFocus neither Tab nor a click moves the focus to a search button, so the
            // field being filled keeps it.
            QCOMPARE(s->C<TBtnPesquisa>(b)->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(s->C<TBtnPesquisa>("btpinscricaoM")->EmptyError(), QStringLiteral("Não há inscrição municipal cadastrada para a empresa informada."));
        QCOMPARE(f->HelpFile(), QStringLiteral("LvrHelp.Hlp"));

        // tab order of the fields; the name fields never take part while disabled
        QList<QWidget *> chain;
        // The chain holds guarded pointers, which become null when their widget is deleted; those
        // entries are skipped. The report list is left out to compare the fields alone.
        for (const auto &w : f->TabChain())
            if (w && w != f->cbbReportNames)
                chain.append(w);
        QCOMPARE(chain, (QList<QWidget *>{imposto, empresa, inscr, inscrM, ordem, abertura, encerramento,
                                          nmEmpresa, pagIni, pagFim, nmImposto}));
        QVERIFY(!nmImposto->isEnabled() && !nmEmpresa->isEnabled());
    }

    // What the eye sees of a row the screen switches off: an enabled field on
    // its definition's colour, a disabled one on Qt's disabled colours, its
    // label greyed; and the name fields, disabled for good, still readable.
    void disabledRowsLookDisabled()
    {
        // Entering a field leaves the one before it, and leaving runs that field's check. The
        // company's "1" is thus looked up when ordem is entered, which fills the name. Ending on
        // ordem also keeps the text cursor out of the controls that are painted and measured
        // below.
        s->Enter(imposto, QStringLiteral("1")); // a state tax: the state row on, the municipal one off
        s->Enter(empresa, QStringLiteral("1"));
        s->Enter(ordem);
        QCOMPARE(rows(), QStringLiteral("111|000"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Comércio Alfa Ltda"));

        // luminance and contrast as the eye weighs them (WCAG 2)
        auto luminance = [](QColor c) {
            // Undoes the sRGB curve, so that the weighted sum below is proportional to light: 0
            // for black, 1 for white.
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        auto contrast = [&](QColor a, QColor b) {
            const double la = luminance(a), lb = luminance(b);
            // The 0.05 keeps the divisor above zero. Black against white gives 1.05 / 0.05 = 21,
            // and a colour against itself gives 1.
            return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
        };
        // a control as painted: its background (the most common colour) and
        // its text (the colour farthest from it)
        struct Look
        {
            QColor background, text;
        };
        auto look = [&](QWidget *w) {
            const QImage image = w->grab().toImage();
            QHash<QRgb, int> counts;
            // Three pixels are left out on each side so that a frame is not counted. The control
            // must be larger than 6 pixels both ways, or there is no first entry to start from
            // below.
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    ++counts[image.pixel(x, y)];
            QRgb background = counts.constBegin().key();
            for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
                if (it.value() > counts.value(background))
                    background = it.key();
            // Starts from the background itself, whose contrast is 1, so a control with no visible
            // text yields a text colour that fails the 4.5 test. Taking the farthest colour passes
            // over the blended pixels at the edges of the letters.
            QColor text = QColor(background);
            for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
                if (contrast(QColor(it.key()), QColor(background)) > contrast(text, QColor(background)))
                    text = QColor(it.key());
            return Look{QColor(background), text};
        };

        // look() can report a text colour only where text is painted, so both fields are given one
        // before they are measured.
        inscr->SetText(QStringLiteral("110042490114"));
        inscrM->SetText(QStringLiteral("3550308")); // a disabled field may hold a text
        const QColor info = QPalette().color(QPalette::ToolTipBase);
        QCOMPARE(look(inscr).background, info);
        QVERIFY(look(inscrM).background != info);
        QCOMPARE(look(inscrM).background, look(nmEmpresa).background); // as every disabled field
        const Look onLabel = look(lblInscr), offLabel = look(lblInscrM);
        // Greyed is taken to mean lighter than the enabled label, which fits dark text on a light
        // background. The margin of 0.05 keeps a barely visible difference from passing.
        QVERIFY2(luminance(offLabel.text) > luminance(onLabel.text) + 0.05, qPrintable(offLabel.text.name()));
        for (QWidget *disabled : std::initializer_list<QWidget *>{inscrM, lblInscrM, nmEmpresa}) {
            const Look seen = look(disabled);
            // 4.5 to 1 is the WCAG minimum contrast for text of normal size.
            QVERIFY2(contrast(seen.text, seen.background) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(disabled->objectName(), seen.text.name(), seen.background.name())));
        }

        // switched on again, the definition's colour comes back
        chooseReport(aberturaInventario);
        // The inventory report switches both rows on, so the municipal field measured as disabled
        // above is now enabled.
        QCOMPARE(look(inscrM).background, info);
    }

    void initialStates()
    {
        // a fresh instance before any report is chosen: both registration rows off
        QCOMPARE(rows(), QStringLiteral("000|000"));
        QVERIFY(imposto->Enabled() && empresa->Enabled() && s->C<TBtnPesquisa>("btpImposto")->Enabled());
        // EmptyString is used in place of isEmpty() because the text of a masked field can still
        // carry the blanks of its unfilled positions.
        QVERIFY(EmptyString(imposto->Text()));
        QVERIFY(EmptyString(abertura->Text()));
    }

    void messageTable()
    {
        // Each line has the form key|text. The bar is the separator, so a key such as
        // PagIni>PagFim may contain other signs. The positions checked are counted from 0: at(9)
        // is the tenth line.
        const QStringList lines = s->form->msgPadrao->Messages();
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines.first(), QStringLiteral("Arq_Rel_Err|O arquivo contendo a definição do relatório de código '%s' não foi encontrado no diretório '%s'."));
        QCOMPARE(lines.at(9), QStringLiteral("PagIni>PagFim|Página inicial deve ser menor ou igual a página final"));
        QCOMPARE(lines.at(15), QStringLiteral("DtIni>DtFim|Data abertura deve ser menor ou igual a data encerramento"));
        QCOMPARE(lines.last(), QStringLiteral("PesqEsta|Não há inscrição estadual cadastrada para a empresa informada."));
        // These four texts end in a full stop, while others such as "Imposto não cadastrado" have
        // none. The failure tests compare whole strings, so the difference counts.
        for (const char *key : {"InscMuni_Cad", "InscMuni_Inf", "InscEsta_Inf", "InscEsta_Cad"})
            QVERIFY(s->form->msgPadrao->Msg(QLatin1String(key)).endsWith(QLatin1Char('.')));
        // the search buttons show the same text before and after the tax check
        QCOMPARE(s->form->msgPadrao->Msg(QStringLiteral("PesqEsta")), btpInscr->EmptyError());
        QCOMPARE(s->form->msgPadrao->Msg(QStringLiteral("PesqMuni")), btpInscrM->EmptyError());
    }

    // A tax marked with a capital E or M switches its own row on and the other off, and emptying
    // goes with switching off. Any other letter, small e and m included, switches both off. A
    // blank or null mark leaves rows and numbers as they were.
    void taxSwitchesTheRegistrationRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("state");   // the state number after the check
        QTest::addColumn<QString>("municipal");
        QTest::newRow("E: state") << "01" << "ICMS" << "111|000" << "SE" << "";
        QTest::newRow("M: municipal") << "02" << "ISS" << "000|111" << "" << "MU";
        QTest::newRow("other letter: none") << "03" << "IPI" << "000|000" << "" << "";
        QTest::newRow("lower-case e: none") << "06" << "ICMS-ST" << "000|000" << "" << "";
        QTest::newRow("lower-case m: none") << "08" << "ISS-RET" << "000|000" << "" << "";
        QTest::newRow("blank: rows kept") << "04" << "PIS" << "111|111" << "SE" << "MU";
        QTest::newRow("null: rows kept") << "05" << "COFINS" << "111|111" << "SE" << "MU";
        // "1" becomes "01", a change of the field, which empties both numbers
        QTest::newRow("one digit looked up as two") << "1" << "ICMS" << "111|000" << "" << "";
    }
    void taxSwitchesTheRegistrationRows()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, rows);
        QFETCH(QString, state);
        QFETCH(QString, municipal);
        // both rows on, as the inventory reports leave them, with numbers typed
        chooseReport(aberturaInventario);
        // Going back from the inventory report with a blank tax switches both rows off. The loop
        // below therefore enables all six controls by hand; otherwise "rows kept" could not be
        // told from "rows switched off".
        chooseReport(QStringLiteral("Termo de Abertura"));
        for (TControl *c : std::initializer_list<TControl *>{lblInscr, inscr, btpInscr, lblInscrM, inscrM, btpInscrM})
            c->SetEnabled(true);
        // The code is set before the two numbers, because a change of the tax empties both. The
        // other way round, SE and MU would be gone before the check ran.
        imposto->SetText(code);
        inscr->SetText(QStringLiteral("SE"));
        inscrM->SetText(QStringLiteral("MU"));
        // The second argument tells the check whether an empty field is an error. Here it is true,
        // but each row supplies a code.
        s->Call("Vd_Imposto", true);
        QCOMPARE(imposto->Text(), code.size() == 1 ? QStringLiteral("0") + code : code);
        QCOMPARE(nmImposto->Text(), name);
        // The fetched column hides the member function of the same name, hence this->.
        QCOMPARE(this->rows(), rows);
        QCOMPARE(inscr->Text(), state);
        QCOMPARE(inscrM->Text(), municipal);
        QCOMPARE(messages(), QStringList());
        if (rows.startsWith(QLatin1String("111"))) {
            QCOMPARE(lblInscr->Caption(), QStringLiteral("Inscrição Estadual"));
            // A state tax also connects the search button to the query of state registrations, so
            // the button lists what the field accepts.
            QCOMPARE(btpInscr->DataSource()->DataSet(), s->C<TADOIBQuery>("qryInscrEstad")->Query());
        }
    }

    // Padding a code writes to the field, and that counts as a change just as typing does. "1"
    // becomes "01" and empties the registration, while "01" checked a second time is left alone
    // and the registration survives. The tax and the company both work this way.
    void normalisingTheCodeClearsWhatDependedOnIt()
    {
        chooseReport(aberturaInventario);
        chooseReport(QStringLiteral("Termo de Abertura"));
        inscr->SetEnabled(true);
        imposto->SetText(QStringLiteral("1"));
        nmImposto->SetText(QStringLiteral("velho"));
        inscr->SetText(QStringLiteral("110042490114"));
        inscrM->SetText(QStringLiteral("1234"));
        s->Call("Vd_Imposto", false); // "1 " becomes "01": a change
        QCOMPARE(imposto->Text(), QStringLiteral("01"));
        QCOMPARE(inscr->Text(), QString()); // emptied by the change, kept by "E"
        QCOMPARE(inscrM->Text(), QString());
        // the same E tax checked again keeps the number typed in between
        inscr->SetText(QStringLiteral("110042490114"));
        s->Call("Vd_Imposto", false);
        QCOMPARE(inscr->Text(), QStringLiteral("110042490114"));

        // The company is first set to one digit, so that its check has to pad it. The stale name
        // must then be replaced by the one looked up, and the state number emptied.
        empresa->SetText(QStringLiteral("1"));
        nmEmpresa->SetText(QStringLiteral("velho"));
        s->Call("Vd_Empresa", false);
        QCOMPARE(empresa->Text(), QStringLiteral("01"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Comércio Alfa Ltda"));
        QCOMPARE(inscr->Text(), QString());
        // a code typed in full is no change: the registration stays
        inscr->SetText(QStringLiteral("110042490114"));
        s->Call("Vd_Empresa", false);
        QCOMPARE(inscr->Text(), QStringLiteral("110042490114"));
    }

    // The setup column is a list of key=value items separated by semicolons, applied from left to
    // right. The key rows takes E or M and switches that registration row on by checking a tax of
    // that kind; the other keys set a field's text.
    void failuresShowTheirMessageAndTakeTheFocus_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("tax missing") << "" << "Vd_Imposto" << true << QStringLiteral("Imposto deve ser informado") << "medCdImposto";
        QTest::newRow("tax unknown") << "imposto=99" << "Vd_Imposto" << false << QStringLiteral("Imposto não cadastrado") << "medCdImposto";
        QTest::newRow("tax without IMPOSTO row") << "imposto=07" << "Vd_Imposto" << false << QStringLiteral("Imposto não cadastrado") << "medCdImposto";
        QTest::newRow("company missing") << "" << "Vd_Empresa" << true << QStringLiteral("Empresa deve ser informada") << "medCdEmpresa";
        QTest::newRow("company unknown") << "empresa=55" << "Vd_Empresa" << false << QStringLiteral("Empresa não cadastrada") << "medCdEmpresa";
        QTest::newRow("state missing") << "rows=E;empresa=01" << "Vd_Inscricao" << true << QStringLiteral("Inscrição estadual deve ser informada.") << "edtNrInscricao";
        // The same number is accepted for company 01 elsewhere in these tests. With company 02, or
        // with none, it is not found: a registration is looked up together with its company.
        QTest::newRow("state of another company") << "rows=E;empresa=02;inscr=110042490114" << "Vd_Inscricao" << false << QStringLiteral("Inscrição estadual não cadastrada.") << "edtNrInscricao";
        QTest::newRow("state with no company") << "rows=E;inscr=110042490114" << "Vd_Inscricao" << false << QStringLiteral("Inscrição estadual não cadastrada.") << "edtNrInscricao";
        QTest::newRow("municipal missing") << "rows=M;empresa=01" << "Vd_InscricaoM" << true << QStringLiteral("Inscrição municipal deve ser informada.") << "edtNrInscricaoM";
        // The blank before 1234 belongs to the value, since splitting the setup text does not trim
        // it.
        QTest::newRow("municipal not as typed") << "rows=M;empresa=01;inscrM= 1234" << "Vd_InscricaoM" << false << QStringLiteral("Inscrição municipal não cadastrada.") << "edtNrInscricaoM";
        // The quotes are matched as ordinary characters, so this is just one more number that is
        // not registered.
        QTest::newRow("injection is data") << "empresa=01;rows=M;inscrM=' OR '1'='1" << "Vd_InscricaoM" << false << QStringLiteral("Inscrição municipal não cadastrada.") << "edtNrInscricaoM";
    }
    void failuresShowTheirMessageAndTakeTheFocus()
    {
        QFETCH(QString, setup);
        QFETCH(QString, check);
        QFETCH(bool, required);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The order of the items matters. rows has to come before inscr or inscrM, because the tax
        // check enables the row, and a disabled field is not checked at all. A company set after
        // the number could empty it again.
        for (const QString &item : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first =, so a value that itself contains = arrives whole.
            const QString value = item.section(QLatin1Char('='), 1);
            if (key == QLatin1String("rows")) {
                imposto->SetText(value == QLatin1String("E") ? QStringLiteral("01") : QStringLiteral("02"));
                s->Call("Vd_Imposto", false);
            } else if (key == QLatin1String("imposto")) {
                imposto->SetText(value);
            } else if (key == QLatin1String("empresa")) {
                empresa->SetText(value);
            } else if (key == QLatin1String("inscr")) {
                inscr->SetText(value);
            } else if (key == QLatin1String("inscrM")) {
                inscrM->SetText(value);
            }
        }
        ordem->SetFocus(); // somewhere else
        // Moving the focus may itself have run a check, so the list is cleared only now.
        s->presenter->messages.clear();
        // The message is shown first and EAbort thrown afterwards, which stops the caller without
        // a second report.
        QVERIFY_THROWS_EXCEPTION(EAbort, s->Call(check.toLatin1().constData(), required));
        QCOMPARE(messages(), QStringList{message});
        // The form exposes its controls as properties, and the focus column holds their names. As
        // the focus was put on ordem beforehand, finding it here proves that the check moved it.
        QCOMPARE(focused(), s->form->property(focus.toLatin1().constData()).value<QWidget *>());
    }

    void disabledFieldsAreNotChecked()
    {
        chooseReport(aberturaInventario); // tax off, both rows on
        s->presenter->messages.clear();
        // The tax is empty and required, yet nothing is shown, because the inventory report has
        // disabled the field.
        s->Call("Vd_Imposto", true);
        chooseReport(QStringLiteral("Termo de Abertura")); // tax blank: both rows off
        inscr->SetText(QStringLiteral("qualquer"));
        // Both ways a check could refuse are covered: the state field holds a text that is no
        // registration, and the municipal field is empty although required.
        s->Call("Vd_Inscricao", true);
        s->Call("Vd_InscricaoM", true);
        QCOMPARE(messages(), QStringList());
    }

    void unknownTaxAfterAnETaxKeepsTheRows()
    {
        imposto->SetText(QStringLiteral("01"));
        s->Call("Vd_Imposto", false);
        QCOMPARE(rows(), QStringLiteral("111|000"));
        imposto->SetText(QStringLiteral("99"));
        // The refusal comes before the rows are touched, so they still show the state left by tax
        // 01.
        QVERIFY_THROWS_EXCEPTION(EAbort, s->Call("Vd_Imposto", false));
        QCOMPARE(rows(), QStringLiteral("111|000"));
        QCOMPARE(nmImposto->Text(), QString()); // emptied by the typing, not refilled
    }

    void leavingFieldsRunsTheirChecksOnce()
    {
        s->Enter(empresa, QStringLiteral("55"));
        // Leaving the company runs its check, which refuses and takes the focus back. The focus
        // thus moves twice, and exactly one message must result.
        s->Enter(ordem);
        QCOMPARE(messages(), QStringList{QStringLiteral("Empresa não cadastrada")});
        QCOMPARE(focused(), empresa);
        s->presenter->messages.clear();
        s->Enter(empresa, QStringLiteral("2"));
        s->Enter(ordem, QStringLiteral("3"));
        QCOMPARE(messages(), QStringList());
        QCOMPARE(empresa->Text(), QStringLiteral("02"));
        QCOMPARE(nmEmpresa->Text(), QStringLiteral("Beta Serviços S.A."));
        // Entering the next field leaves ordem, and its check pads "3" to "03". Page numbers are
        // padded to five digits in the same way.
        s->Enter(pagIni, QStringLiteral("12"));
        QCOMPARE(ordem->Text(), QStringLiteral("03"));
        s->Enter(pagFim, QStringLiteral("7"));
        QCOMPARE(pagIni->Text(), QStringLiteral("00012"));
        // The pages now run from 12 to 7 and still nothing is shown: a page field left on its own
        // is only padded, and the range is compared by Vd_Impressao.
        s->Enter(ordem);
        QCOMPARE(pagFim->Text(), QStringLiteral("00007"));
        QCOMPARE(pagIni->Text(), QStringLiteral("00012"));
        // an empty field left shows nothing
        s->Enter(imposto);
        s->Enter(abertura);
        s->Enter(ordem);
        QCOMPARE(messages(), QStringList());
    }

    // The rows follow the order of the checks: order number, opening date, closing date, the two
    // dates against each other, first page, last page, the two pages against each other. Only the
    // first refusal is shown, so each row is filled just far enough to reach the check it names.
    void printParametersInTheirOrder_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("abertura");
        QTest::addColumn<QString>("encerramento");
        QTest::addColumn<QString>("pagIni");
        QTest::addColumn<QString>("pagFim");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << "" << "" << "" << "" << "" << QStringLiteral("Número de ordem deve ser informado") << "medNumOrdem";
        QTest::newRow("dates empty") << "1" << "" << "" << "" << "" << QStringLiteral("Data abertura deve ser informada") << "depAbertura";
        QTest::newRow("closing empty") << "1" << "01/02/2026" << "" << "" << "" << QStringLiteral("Data encerramento deve ser informada") << "depEncerramento";
        // An invalid date is reported even before the empty order number. The empty focus column
        // means that the focus stays where the test put it.
        QTest::newRow("invalid date before missing order") << "" << "" << "31/02/2026" << "" << "" << QStringLiteral("'31/02/2026' não é uma data válida.") << "";
        QTest::newRow("closing before opening") << "1" << "02/02/2026" << "01/02/2026" << "1" << "2" << QStringLiteral("Data abertura deve ser menor ou igual a data encerramento") << "depAbertura";
        QTest::newRow("same day") << "1" << "02/02/2026" << "02/02/2026" << "" << "" << QStringLiteral("Página inicial deve ser informada") << "medPagInicial";
        QTest::newRow("last page missing") << "1" << "02/02/2026" << "03/02/2026" << "1" << "" << QStringLiteral("Página final deve ser informada") << "medPagFinal";
        // Pages are compared as numbers. As text "10" sorts before "9", so this row would pass and
        // the next one would fail.
        QTest::newRow("pages 10 to 9") << "1" << "02/02/2026" << "03/02/2026" << "10" << "9" << QStringLiteral("Página inicial deve ser menor ou igual a página final") << "medPagInicial";
        QTest::newRow("pages 9 to 10") << "1" << "02/02/2026" << "03/02/2026" << "9" << "10" << "" << "";
        // "00500" and "500" are the same page, so padding must not affect the comparison, and a
        // range of one page is allowed.
        QTest::newRow("pages equal") << "01" << "02/02/2026" << "02/02/2026" << "00500" << "500" << "" << "";
    }
    void printParametersInTheirOrder()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, abertura);
        QFETCH(QString, encerramento);
        QFETCH(QString, pagIni);
        QFETCH(QString, pagFim);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The fetched columns hide the members of the same names, so the controls are reached
        // through this->.
        this->ordem->SetText(ordem);
        this->abertura->SetText(abertura);
        this->encerramento->SetText(encerramento);
        this->pagIni->SetText(pagIni);
        this->pagFim->SetText(pagFim);
        // Gives the focus a known place to start from; it is also the expected place when a row
        // names no focus.
        empresa->SetFocus();
        s->presenter->messages.clear();
        if (message.isEmpty()) {
            // Nothing may be thrown here. The fields were set without being entered, so a last
            // page of "500" also has to read "500" afterwards, not "00500".
            s->Call("Vd_Impressao");
            QCOMPARE(messages(), QStringList());
            // the check writes nothing back
            QCOMPARE(this->pagFim->Text().trimmed(), pagFim);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(EAbort, s->Call("Vd_Impressao"));
        QCOMPARE(messages(), QStringList{message});
        QWidget *expected = focus.isEmpty() ? static_cast<QWidget *>(empresa)
                                            : s->form->property(focus.toLatin1().constData()).value<QWidget *>();
        QCOMPARE(focused(), expected);
    }

    void badDatesAreReported_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("31 February") << "31/02/2026";
        QTest::newRow("29 February of a common year") << "29/02/2025";
        QTest::newRow("zeros") << "00/00/0000";
        QTest::newRow("half typed") << "12/05/20";
    }
    void badDatesAreReported()
    {
        QFETCH(QString, text);
        // Only the digits are passed on, as the mask supplies the slashes. "12/05/20" becomes
        // 120520, which leaves the last two places of the year blank.
        s->Enter(abertura, QString(text).remove(QLatin1Char('/')));
        QVERIFY(!abertura->IsValidDate());
        s->Enter(ordem);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().contains(QStringLiteral("não é uma data válida")));
        // Reading an invalid date throws a conversion error, not the EAbort that a refusing check
        // throws.
        QVERIFY_THROWS_EXCEPTION(EConvertError, abertura->GetDate());
        // a good date is blue and reads as a date at midnight
        abertura->SetText(QStringLiteral("29/02/2028"));
        QCOMPARE(abertura->GetDate(), QDateTime(QDate(2028, 2, 29), QTime(0, 0)));
        QCOMPARE(abertura->palette().color(QPalette::Text), QColor(Qt::blue));
    }

    // The date read follows every change of the text, typed or set, and back
    // to a text read before.
    void theDateReadFollowsTheText()
    {
        s->Enter(abertura, QStringLiteral("01012026"));
        QCOMPARE(abertura->GetDate(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        QCOMPARE(abertura->palette().color(QPalette::Text), QColor(Qt::blue));
        // The backspace removes the 6 and leaves "01/01/202", which is no date, so the blue has to
        // go too. The 7 typed next completes 2027.
        typeKeys(QStringLiteral("{BS}"));
        QVERIFY(!abertura->IsValidDate());
        QVERIFY_THROWS_EXCEPTION(EConvertError, abertura->GetDate());
        QVERIFY(abertura->palette().color(QPalette::Text) != QColor(Qt::blue));
        typeKeys(QStringLiteral("7"));
        QCOMPARE(abertura->GetDate(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        QCOMPARE(abertura->palette().color(QPalette::Text), QColor(Qt::blue));
        abertura->SetText(QStringLiteral("31/02/2027"));
        QVERIFY(!abertura->IsValidDate());
        // This text was read at the start, and two others have been in the field since. The date
        // returned must belong to the text now shown.
        abertura->SetText(QStringLiteral("01/01/2026"));
        QCOMPARE(abertura->GetDate(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    }

    // The keys are in the notation of typeKeys, and the shown column is the field as displayed,
    // with a blank for each unfilled position. Deleting leaves a blank and shifts nothing, and
    // typing overwrites in place. Padding appears only in rows that end in {Tab}, since it happens
    // on leaving.
    void typingIntoTheFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // after the keys, if any
        const QString date = QStringLiteral("depAbertura");
        QTest::newRow("date: digits only") << date << "01012026" << "01/01/2026" << "";
        QTest::newRow("date: with its separators") << date << "10/01/2026" << "10/01/2026" << "";
        QTest::newRow("date: a separator typed before it") << date << "10{Left}/01/2026" << "10/01/2026" << "";
        QTest::newRow("date: left whole") << date << "01012026{Tab}" << "01/01/2026" << "";
        QTest::newRow("date: left half typed") << date << "3112{Tab}" << "31/12/    " << "'31/12/' não é uma data válida.";
        QTest::newRow("date: letters refused") << date << "0a1b01x2026" << "01/01/2026" << "";
        // The mask has eight digit positions, and a ninth digit is dropped.
        QTest::newRow("date: a digit too many") << date << "010120269" << "01/01/2026" << "";
        // After 10/01 the three backspaces remove the 1 and 0 of the month and then the 0 of the
        // day, passing over the slash. "1" is left, and 5012026 completes it to 15/01/2026.
        QTest::newRow("date: backspace across a separator") << date << "1001{BS}{BS}{BS}5012026" << "15/01/2026" << "";
        QTest::newRow("date: backspace of the year") << date << "01012026{BS}{BS}{BS}{BS}2027" << "01/01/2027" << "";
        QTest::newRow("date: home, then the day overwritten") << date << "01012026{Home}15" << "15/01/2026" << "";
        QTest::newRow("date: the month overwritten") << date << "01012026{Home}{Right}{Right}12" << "01/12/2026" << "";
        // Del blanks the first digit of the day while the 1 after it stays in place, so typing 2
        // gives 21.
        QTest::newRow("date: delete, then the day") << date << "01012026{Home}{Del}2" << "21/01/2026" << "";
        QTest::newRow("date: end goes to the first empty position") << date << "0101{End}2026" << "01/01/2026" << "";
        QTest::newRow("date: a selection replaced") << date << "01012026{Ctrl+A}31122025" << "31/12/2025" << "";
        QTest::newRow("date: the month selected and replaced")
            << date << "01012026{Home}{Right}{Right}{Shift+Right}{Shift+Right}07" << "01/07/2026" << "";
        QTest::newRow("date: paste with separators") << date << "{Paste:10/01/2026}" << "10/01/2026" << "";
        QTest::newRow("date: paste without separators") << date << "{Paste:10012026}" << "10/01/2026" << "";
        QTest::newRow("date: paste over a date") << date << "01012026{Paste:10012026}" << "10/01/2026" << "";
        QTest::newRow("date: paste of the year") << date << "0101{Paste:2026}" << "01/01/2026" << "";
        QTest::newRow("date: paste of other text refused") << date << "01012026{Paste:10.01.2026}" << "01/01/2026" << "";
        // Five digits do not fit the four positions of the year. The paste is refused as a whole
        // and not cut to 2026, so the year stays blank.
        QTest::newRow("date: paste too long refused") << date << "0101{Paste:20261}" << "01/01/    " << "";
        QTest::newRow("code: one digit, left") << "medCdEmpresa" << "1{Tab}" << "01" << "";
        QTest::newRow("code: a third digit refused") << "medCdEmpresa" << "123" << "12" << "";
        QTest::newRow("code: backspace") << "medCdEmpresa" << "12{BS}0" << "10" << "";
        QTest::newRow("code: home, overwrite") << "medCdEmpresa" << "12{Home}0" << "02" << "";
        QTest::newRow("code: end goes to the first empty position") << "medCdEmpresa" << "{End}2" << "2 " << "";
        QTest::newRow("code: paste over a code") << "medCdEmpresa" << "12{Paste:10}" << "10" << "";
        QTest::newRow("code: paste too long refused") << "medCdEmpresa" << "{Paste:123}" << "  " << "";
        QTest::newRow("code: unknown, left") << "medCdEmpresa" << "55{Tab}" << "55" << "Empresa não cadastrada";
        QTest::newRow("order: one digit, left") << "medNumOrdem" << "7{Tab}" << "07" << "";
        QTest::newRow("order: selection replaced") << "medNumOrdem" << "12{Ctrl+A}3" << "3 " << "";
        QTest::newRow("page: left") << "medPagInicial" << "12{Tab}" << "00012" << "";
        QTest::newRow("page: a sixth digit refused") << "medPagInicial" << "123456" << "12345" << "";
        // Two steps left put the cursor between 3 and 4. The backspace blanks the 3 and the cursor
        // stands in front of that blank, so Del finds nothing to remove and 45 stays where it is.
        QTest::newRow("page: backspace in the middle") << "medPagInicial" << "12345{Left}{Left}{BS}{Del}" << "12 45" << "";
        QTest::newRow("page: paste") << "medPagFinal" << "{Paste:500}" << "500  " << "";
    }
    void typingIntoTheFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The date fields convert to TMaskEdit as well, so one lookup serves every row. A wrong
        // field name gives null and stops at the next line.
        auto *edit = s->form->property(field.toLatin1().constData()).value<TMaskEdit *>();
        QVERIFY(edit);
        s->Enter(edit);
        QCOMPARE(focused(), edit);
        s->presenter->messages.clear();
        typeKeys(keys);
        // displayText() keeps the blanks and slashes of the mask, so "2 " and "31/12/    " can be
        // told from padded or complete values.
        QCOMPARE(edit->displayText(), shown);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (auto *date = qobject_cast<TDateEditPlus *>(edit)) {
            // what is shown is what the screen reads
            const QDate meant = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
            // A half-filled text such as "31/12/    " does not parse as dd/MM/yyyy, so for such
            // rows the field must call its date invalid too.
            QCOMPARE(date->IsValidDate(), meant.isValid());
            if (meant.isValid())
                QCOMPARE(date->GetDate(), QDateTime(meant, QTime(0, 0)));
        }
    }

    void calendarNamesTheWeekdaysAndTypesThePickedDate()
    {
        abertura->SetText(QStringLiteral("15/03/2026"));
        abertura->DropDown();
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QStringList header;
        QList<QLabel *> labels = popup->findChildren<QLabel *>();
        for (auto *label : labels)
            header.append(label->text());
        // The weekday names must be the only labels in the popup and must come in the order of
        // NomeSemana(), Sunday first.
        QCOMPARE(header, abertura->NomeSemana());
        // each name has room of its own, a gap to the next, and the calendar
        // stays on the screen, as shown (once its layouts have run)
        QTest::qWait(20);
        // Labels are found in the order of the object tree. Sorting by position makes the gap test
        // compare real neighbours.
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QLabel *label = labels.at(i);
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()) + 4, qPrintable(label->text()));
            if (i > 0)
                QVERIFY(labels.at(i - 1)->geometry().right() < label->x());
        }
        // (the offscreen platform puts a window a frame's width from where it was asked)
        const QRect room = popup->screen()->availableGeometry().adjusted(-4, -4, 4, 4);
        QVERIFY2(room.contains(popup->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(popup->x()).arg(popup->y()).arg(popup->width()).arg(popup->height())));
        auto *calendar = popup->findChild<QCalendarWidget *>();
        // six weeks, each whole in sight and with room for its day numbers
        const auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        int weeks = 0;
        // A row counts when it is high enough for a line of text and its lower edge lies inside
        // the viewport. A hidden row has height 0 and drops out.
        for (int row = 0; row < days->model()->rowCount(); ++row)
            weeks += days->rowHeight(row) >= days->fontMetrics().height()
                     && days->rowViewportPosition(row) + days->rowHeight(row) <= days->viewport()->height();
        QCOMPARE(weeks, 6);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 15));
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
        // Selecting a date only marks it. The Return key is what takes it over into the field and
        // closes the popup.
        calendar->setSelectedDate(QDate(2026, 3, 20));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Polls for a while, because the popup may close only after events have been processed.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(abertura->Text(), QStringLiteral("20/03/2026"));
        QCOMPARE(abertura->GetDate(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
        QCOMPARE(messages(), QStringList());
    }

    // Tab into a field that already holds a value and type: what is typed
    // replaces the value, in every masked field of the screen.
    void retypingAFilledFieldReplacesItsValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");  // typed, then left with Tab
        QTest::addColumn<QString>("how");    // back in with Tab from the field before, or Shift+Tab
        QTest::addColumn<QString>("again");  // typed then, and left with Tab
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        const QString tab = QStringLiteral("Tab"), back = QStringLiteral("Shift+Tab");
        // Coming back with Tab selects the whole "01", so the 2 replaces both digits and is padded
        // to "02" on leaving. Without the selection the 2 would overwrite only one digit.
        QTest::newRow("tax 01, then 2") << "medCdImposto" << "1" << tab << "2" << "02" << "";
        QTest::newRow("company 01, then 1") << "medCdEmpresa" << "1" << tab << "1" << "01" << "";
        QTest::newRow("company 10, then 2") << "medCdEmpresa" << "10" << tab << "2" << "02" << "";
        QTest::newRow("company by Shift+Tab") << "medCdEmpresa" << "10" << back << "55" << "55" << "Empresa não cadastrada";
        QTest::newRow("order 03, then 4") << "medNumOrdem" << "3" << tab << "4" << "04" << "";
        QTest::newRow("order by Shift+Tab") << "medNumOrdem" << "12" << back << "7" << "07" << "";
        QTest::newRow("opening date") << "depAbertura" << "01012026" << tab << "15032026" << "15/03/2026" << "";
        QTest::newRow("closing date") << "depEncerramento" << "31122026" << tab << "30062026" << "30/06/2026" << "";
        // Typing 3006 replaces the whole old date, so the year is blank and not left at 2026, and
        // leaving the field reports it.
        QTest::newRow("closing date, half retyped") << "depEncerramento" << "31122026" << tab << "3006" << "30/06/    "
                                                     << "'30/06/' não é uma data válida.";
        QTest::newRow("first page 00012, then 7") << "medPagInicial" << "12" << tab << "7" << "00007" << "";
        QTest::newRow("last page 25001, then 300") << "medPagFinal" << "25001" << tab << "300" << "00300" << "";
        QTest::newRow("last page by Shift+Tab") << "medPagFinal" << "25001" << back << "1" << "00001" << "";
    }
    void retypingAFilledFieldReplacesItsValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, how);
        QFETCH(QString, again);
        QFETCH(QString, left);
        QFETCH(QString, message);
        auto *edit = s->form->property(field.toLatin1().constData()).value<TMaskEdit *>();
        QVERIFY(edit);
        s->Enter(edit);
        QCOMPARE(focused(), edit);
        typeKeys(first + QStringLiteral("{Tab}"));
        // A refused value would have brought the focus back, so this also proves that the first
        // value was accepted.
        QVERIFY(focused() != edit);
        // Taken after leaving, so it is the padded text, "01" for a typed "1". The selection is
        // compared with it further down.
        const QString before = edit->displayText();
        QVERIFY(!EmptyString(before));
        if (how == QLatin1String("Tab")) {
            // from the field before it in the tab order, where the user stands
            const QList<QPointer<QWidget>> &chain = s->form->TabChain();
            qsizetype at = chain.indexOf(edit);
            QVERIFY(at > 0);
            QWidget *previous = nullptr;
            // Walks back over deleted and disabled entries, as Tab would. For the first page the
            // entry before it is the disabled company name, so the walk goes on to the closing
            // date.
            while (!previous && --at >= 0)
                if (chain.at(at) && chain.at(at)->isEnabled())
                    previous = chain.at(at);
            QVERIFY(previous);
            // A neutral focus reason is used, so that the Tab key sent next is the only tabbing
            // involved.
            previous->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(previous, Qt::Key_Tab);
        } else {
            // The focus is on the field after this one, so one step back returns to it. Qt
            // delivers Shift+Tab as the key Backtab.
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(focused(), edit);
        // Entering by Tab in either direction selects the whole text; this is what makes the typed
        // keys replace it.
        QCOMPARE(edit->selectedText(), before);
        s->presenter->messages.clear();
        typeKeys(again + QStringLiteral("{Tab}"));
        QCOMPARE(edit->displayText(), left);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A click into a filled field puts the cursor where the click was: the
    // digit typed there overwrites that one digit.
    void aClickKeepsTheCursorWhereItLands()
    {
        s->Enter(pagFim, QStringLiteral("25001"));
        typeKeys(QStringLiteral("{Tab}"));
        int x = 0;
        // Searches pixel by pixel for the first x that falls at cursor position 2, so that the
        // test does not depend on the font. If there is none, x ends at the width and the next
        // check fails.
        while (x < pagFim->width() && pagFim->cursorPositionAt(QPoint(x, pagFim->height() / 2)) < 2)
            ++x;
        QVERIFY(x < pagFim->width());
        QTest::mouseClick(pagFim, Qt::LeftButton, {}, QPoint(x, pagFim->height() / 2));
        QCOMPARE(focused(), pagFim);
        QCOMPARE(pagFim->cursorPosition(), 2);
        // Unlike Tab, a click selects nothing. The 9 therefore overwrites only the digit at
        // position 2, turning 25001 into 25901.
        QVERIFY(!pagFim->hasSelectedText());
        typeKeys(QStringLiteral("9{Tab}"));
        QCOMPARE(pagFim->Text(), QStringLiteral("25901"));
    }

    // An order number or page that is no number from 1 on stops at its own
    // check, typed as the user would, with that check's message and focus.
    void printCheckRefusesWhatIsNoSheetNumber_data()
    {
        // The pages and the order number must be whole numbers from 1 on. Zeros, or a blank
        // between digits as in "12 45", get the same message as an empty field. Where several are
        // wrong, the order number is reported first, then the first page, then the last.
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("pagIni");
        QTest::addColumn<QString>("pagFim");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString pagIniInf = QStringLiteral("Página inicial deve ser informada");
        const QString pagFimInf = QStringLiteral("Página final deve ser informada");
        const QString ordemInf = QStringLiteral("Número de ordem deve ser informado");
        const QString blankInside = QStringLiteral("12345{Left}{Left}{BS}"); // "12 45"
        QTest::newRow("first page with a blank inside") << "1" << blankInside << "20000" << pagIniInf << "medPagInicial";
        QTest::newRow("last page with a blank inside") << "1" << "1" << blankInside << pagFimInf << "medPagFinal";
        QTest::newRow("both pages with a blank inside") << "1" << blankInside << blankInside << pagIniInf << "medPagInicial";
        QTest::newRow("first page 0") << "1" << "0" << "250" << pagIniInf << "medPagInicial";
        QTest::newRow("first page 00000") << "1" << "00000" << "250" << pagIniInf << "medPagInicial";
        // As a range 0 to 0 would be in order, so this row shows that each page is checked on its
        // own before the two are compared.
        QTest::newRow("both pages 0") << "1" << "0" << "0" << pagIniInf << "medPagInicial";
        QTest::newRow("order 0") << "0" << "1" << "250" << ordemInf << "medNumOrdem";
        QTest::newRow("order 00 before a page 0") << "00" << "0" << "250" << ordemInf << "medNumOrdem";
        QTest::newRow("last page before the first") << "1" << "2" << "1"
                                                   << QStringLiteral("Página inicial deve ser menor ou igual a página final") << "medPagInicial";
        QTest::newRow("one sheet") << "1" << "1" << "1" << "" << "";
        QTest::newRow("sheet 10 of order 1") << "01" << "00010" << "10" << "" << "";
    }
    void printCheckRefusesWhatIsNoSheetNumber()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, pagIni);
        QFETCH(QString, pagFim);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Listed in the order a user would fill them, and that order is needed: leaving the tax
        // enables the state row, and a later change of tax or company would empty the registration
        // again.
        const std::pair<TControl *, QString> fields[] = {
            {imposto, QStringLiteral("1")},         {empresa, QStringLiteral("1")},       {inscr, QStringLiteral("110042490114")},
            {this->ordem, ordem},                   {abertura, QStringLiteral("01012026")}, {encerramento, QStringLiteral("31122026")},
            {this->pagIni, pagIni},                 {this->pagFim, pagFim},
        };
        for (const auto &[field, keys] : fields) {
            s->Enter(field);
            typeKeys(keys + QStringLiteral("{Tab}"));
        }
        // Leaving the fields shows nothing, not even for a page 0 or a blank between digits. Those
        // are refused only when printing is asked for.
        QCOMPARE(messages(), QStringList());
        if (message.isEmpty()) {
            // Valid rows call the check directly, so that no printing starts. The refused ones go
            // through the print button, as the user would.
            s->Call("Vd_Impressao");
            QCOMPARE(messages(), QStringList());
            return;
        }
        QTest::mouseClick(s->form->sbtPrint, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(focused(), s->form->property(focus.toLatin1().constData()).value<QWidget *>());
        QVERIFY(!QApplication::activeModalWidget()); // nothing went on to print
    }

    void reportTypeSwitching_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("inventory");
        QTest::newRow("opening, inventory") << aberturaInventario << true;
        QTest::newRow("closing, inventory") << encerramentoInventario << true;
        QTest::newRow("another report") << QStringLiteral("Termo de Encerramento") << false;
        QTest::newRow("other case") << QStringLiteral("Termo de abertura (Registro de Inventário)") << false;
        QTest::newRow("no accent") << QStringLiteral("Termo de Abertura (Registro de Inventario)") << false;
        QTest::newRow("trailing blank") << QStringLiteral("Termo de Abertura (Registro de Inventário) ") << false;
    }
    void reportTypeSwitching()
    {
        QFETCH(QString, title);
        QFETCH(bool, inventory);
        empresa->SetText(QStringLiteral("01"));
        imposto->SetText(QStringLiteral("01"));
        s->Call("Vd_Imposto", false);
        inscr->SetText(QStringLiteral("110042490114"));
        auto *list = s->form->cbbReportNames;
        QStringList titles = list->Items();
        // The near-miss titles may not be in the list, and chooseReport can pick only what is
        // there, so they are appended first.
        if (!titles.contains(title)) {
            titles.append(title);
            list->SetItems(titles);
        }
        chooseReport(title);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(empresa->Text(), QStringLiteral("01")); // the company row is not touched
        QVERIFY(!nmImposto->Enabled());
        if (inventory) {
            QVERIFY(!imposto->Enabled() && !s->C<TLabel>("lblCdImposto")->Enabled() && !s->C<TBtnPesquisa>("btpImposto")->Enabled());
            QVERIFY(EmptyString(imposto->Text()));
            QCOMPARE(nmImposto->Text(), QString());
            QCOMPARE(rows(), QStringLiteral("111|111"));
            QCOMPARE(inscr->Text(), QString()); // the tax code was emptied: a change
            // activation applies it again
            auto *other = s->window.MdiArea()->addSubWindow(new QWidget);
            // The MDI area wraps the plain widget in a subwindow and owns it. It is only there to
            // take the activation away from the form.
            other->show();
            s->window.MdiArea()->setActiveSubWindow(other);
            inscr->SetText(QStringLiteral("110042490114"));
            // Coming back activates the form again and applies the inventory state a second time.
            // The tax is already empty, so nothing changes and the number typed in between must
            // survive.
            s->window.MdiArea()->setActiveSubWindow(s->form->SubWindow());
            QCOMPARE(rows(), QStringLiteral("111|111"));
            QCOMPARE(inscr->Text(), QStringLiteral("110042490114"));
            // back to another report: tax blank, both rows empty and off
            chooseReport(QStringLiteral("Termo de Encerramento"));
            // With the tax still blank no row applies, so both are switched off and the number
            // just typed is emptied.
            QCOMPARE(rows(), QStringLiteral("000|000"));
            QCOMPARE(inscr->Text(), QString());
        } else {
            QVERIFY(imposto->Enabled());
            QCOMPARE(imposto->Text(), QStringLiteral("01"));
            QCOMPARE(nmImposto->Text(), QStringLiteral("ICMS"));
            QCOMPARE(rows(), QStringLiteral("111|000"));
            // The tax 01 is checked again on the report change. It is already padded, so nothing
            // counts as changed and the registration stays.
            QCOMPARE(inscr->Text(), QStringLiteral("110042490114"));
        }
    }

    void reportChangeWithAnUnknownTax()
    {
        imposto->SetText(QStringLiteral("99"));
        // The report change runs the tax check on a code that does not exist. The refusal ends
        // inside chooseReport, leaving the message and the focus on the tax as its visible
        // results.
        chooseReport(QStringLiteral("Termo de Encerramento"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Imposto não cadastrado")});
        QCOMPARE(focused(), imposto);
    }
};

// Supplies a main() that creates the application object the widgets need and runs the private
// slots as tests. The moc file is included after it because a class with Q_OBJECT defined in a
// .cpp file needs its generated code compiled there.
QTEST_MAIN(ScreenChecksTest)
#include "tst_screen_checks.moc"
