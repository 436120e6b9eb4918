// Prints the cost of opening the screen: the first IniProc (the form made
// from its definition) and a second one (the open screen brought forward),
// beside making the same widgets directly in code.
//
//   build/bin/bench_form_creation [rounds]     (QT_QPA_PLATFORM=offscreen where no display)

#include "BenchHost.h"

#include <lvr/core/Application.h>
#include <lvr/controls/BtnPesquisa.h>
#include <lvr/data/DBGeral.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/controls/DateEdit.h>
#include <lvr/data/Query.h>
#include <lvr/core/FormReader.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>

#include <algorithm>
#include <cstdio>

namespace {

// The list is taken by value, so sorting here leaves the caller's samples in round order. With an
// even count the upper of the two middle values is returned: 30 samples give index 15, the
// sixteenth smallest. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Qt leaves deferred deletes waiting when processEvents is called outside a running event loop, as
// here, so they are sent explicitly. They go first, so that whatever the deletions post is handled
// by the processEvents call after them.
void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The screen's own fields, buttons, queries and data sources, as its
// definition adds them to the base form.
void buildScreenFields(TfrmDadosGerRel *f, TGroupBox *grb, TMessages *msg)
{
    // Both bevels start at the same top and differ in height alone. As only the bottom edge is
    // drawn, the height places the line: 37 + 7 puts one near y = 44, 37 + 109 the other near y =
    // 146.
    for (const auto &[name, height] : {std::pair{"Bevel2", 7}, std::pair{"Bevel1", 109}}) {
        auto *b = new TBevel(grb);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(2, 37, 409, height);
        b->SetShape(TBevel::bsBottomLine);
    }
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    // The two labels that start disabled belong to the rows whose edit boxes and search buttons
    // start disabled too; keep the three tables in step.
    const struct { const char *name, *caption; int left, top; bool enabled; } labels[] = {
        {"lblCdImposto", "Imposto", 6, 52, true}, {"lblEmpresa", "Empresa", 6, 77, true},
        {"lblInscricao", "Inscrição Estadual", 6, 102, false}, {"lblinscricaoM", "Inscrição Municipal", 6, 124, false},
        {"lblNrOrdem", "Número de Ordem", 6, 156, true}, {"lblDtAbertura", "Data Abertura", 6, 181, true},
        {"lblDtEncerramento", "Data Encerramento", 6, 207, true}, {"lblIntervaloPagina", "Páginas", 6, 232, true},
        {"lblMeioIntervalo", "a", 171, 234, true},
    };
    for (const auto &l : labels) {
        auto *label = new TLabel(grb);
        label->setObjectName(QString::fromLatin1(l.name));
        label->move(l.left, l.top);
        // Captions carry accented letters and are read as UTF-8, while the object names are plain
        // ASCII, for which Latin-1 is enough.
        label->SetCaption(QString::fromUtf8(l.caption));
        label->setFont(bold);
        label->SetEnabled(l.enabled);
    }
    // This is a copy of the group box's palette with only the field background changed to the
    // application's tooltip colour. The masked edits and the date fields share it.
    QPalette info = grb->palette();
    info.setColor(QPalette::Base, QPalette().color(QPalette::ToolTipBase));
    // Where a mask is given, maxLength equals its count of digit places: 2 for "99", 5 for
    // "99999". The two boxes without a mask take 16 characters, the size of the P_INSCESTA and
    // P_INSCMUNI parameters below.
    const struct { const char *name, *mask; int left, top, width, maxLength; bool enabled; } edits[] = {
        {"medCdImposto", "99;0; ", 125, 49, 25, 2, true}, {"medCdEmpresa", "99;0; ", 125, 74, 25, 2, true},
        {"edtNrInscricao", "", 125, 99, 124, 16, false}, {"edtNrInscricaoM", "", 126, 122, 123, 16, false},
        {"medNumOrdem", "99;0; ", 125, 153, 25, 2, true}, {"medPagInicial", "99999;0; ", 125, 227, 38, 5, true},
        {"medPagFinal", "99999;0; ", 187, 227, 38, 5, true},
    };
    for (const auto &e : edits) {
        auto *edit = new TMaskEdit(grb);
        edit->setObjectName(QString::fromLatin1(e.name));
        edit->setGeometry(e.left, e.top, e.width, 21);
        edit->SetMaxLength(e.maxLength);
        edit->SetEditMask(QString::fromLatin1(e.mask));
        edit->setPalette(info);
        edit->SetEnabled(e.enabled);
    }
    // The two name boxes cannot be typed in, so they get the button colour as background instead
    // of the tooltip colour of the editable fields.
    QPalette face = grb->palette();
    face.setColor(QPalette::Base, QPalette().color(QPalette::Button));
    for (const auto &[name, top] : {std::pair{"edtNmImposto", 49}, std::pair{"edtNmEmpresa", 74}}) {
        auto *edit = new TEdit(grb);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(179, top, 225, 21);
        edit->setPalette(face);
        edit->SetEnabled(false);
    }
    // The lookups go by exact, case-sensitive object name and their results are used unchecked, so
    // these two lines must follow the loops that make the labels and edits, and a renamed entry in
    // a table must be renamed here too.
    grb->findChild<TLabel *>(QStringLiteral("lblCdImposto"))->SetFocusControl(grb->findChild<TMaskEdit *>(QStringLiteral("medCdImposto")));
    grb->findChild<TLabel *>(QStringLiteral("lblEmpresa"))->SetFocusControl(grb->findChild<TMaskEdit *>(QStringLiteral("medCdEmpresa")));
    for (const auto &[name, top] : {std::pair{"depAbertura", 176}, std::pair{"depEncerramento", 202}}) {
        auto *date = new TDateEditPlus(grb);
        date->setObjectName(QString::fromLatin1(name));
        date->setGeometry(125, top, 100, 21);
        date->setPalette(info);
        // Seven day names, Sunday first.
        date->SetNomeSemana({"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"});
        date->SetValidDateColor(Qt::blue);
    }
    // the queries as the definition gives them: statements, parameters, fields
    struct Field { const char *name, *label; int size; bool required, visible; };
    // In a row, an empty oracle list means there is no separate Oracle statement, and a null label
    // means the field gets no display label. Params holds one entry for each placeholder in the
    // statement, repeats included: P_INSCESTA stands twice in qryInscrEstad and is therefore
    // listed twice.
    const struct { const char *name; QStringList sql, oracle; QList<std::pair<const char *, int>> params; QList<Field> fields; }
        // Row order matters: the first four rows are paired by index with the data sources and
        // buttons declared after this table. The last two rows get neither.
        queries[] = {
    {"qryImposto",
     {QStringLiteral("SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE"), QStringLiteral("FROM IMPOSTONFE I"), QStringLiteral("WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = 'T')"), QStringLiteral("AND EXISTS (SELECT CDIMPOSTO"), QStringLiteral("            FROM IMPOSTO IM"), QStringLiteral("            WHERE IM.CDIMPOSTONFE = I.CDIMPOSTONFE)"), QStringLiteral("ORDER BY CDIMPOSTONFE"), QStringLiteral(" ")},
     {QStringLiteral("SELECT CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE"), QStringLiteral("FROM IMPOSTONFE"), QStringLiteral("WHERE (CDIMPOSTONFE = :P_IMPOSTONFE OR :P_TIMPOSTONFE = 'T')"), QStringLiteral("ORDER BY CDIMPOSTONFE")},
     {{"P_IMPOSTONFE", 2}, {"P_TIMPOSTONFE", 1}},
     {{"CDIMPOSTONFE", "Código", 2, true, true}, {"SGIMPOSTONFE", "Sigla", 10, false, true}, {"IDORGARRECADNFE", nullptr, 1, false, false}}},
    {"qryEmpresa",
     {QStringLiteral("SELECT CDEMPRESA, NMEMPRESA"), QStringLiteral("FROM EMPRESA"), QStringLiteral("WHERE (CDEMPRESA = :P_EMPRESA OR :P_TEMPRESA = 'T')"), QStringLiteral("ORDER BY CDEMPRESA")},
     {},
     {{"P_EMPRESA", 2}, {"P_TEMPRESA", 1}},
     {{"CDEMPRESA", "Código", 2, true, true}, {"NMEMPRESA", "Nome", 40, false, true}}},
    {"qryInscrEstad",
     {QStringLiteral("SELECT CDEMPRESA, CDINSCESTA"), QStringLiteral("FROM INSCRESTAD"), QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"), QStringLiteral("      (CDINSCESTA = :P_INSCESTA OR :P_INSCESTA = 'T')"), QStringLiteral("ORDER BY CDINSCESTA")},
     {},
     {{"P_EMPRESA", 2}, {"P_INSCESTA", 16}, {"P_INSCESTA", 16}},
     {{"CDEMPRESA", "Código", 2, true, true}, {"CDINSCESTA", "Inscrição Estadual", 16, true, true}}},
    {"qryInscrMunicip",
     {QStringLiteral("SELECT CDEMPRESA, CDINSCMUNI"), QStringLiteral("  FROM INSCRMUNICIP"), QStringLiteral(" WHERE (CDEMPRESA   = :P_EMPRESA) AND"), QStringLiteral("       ((CDINSCMUNI  = :P_INSCMUNI) OR (:P_INSCMUNI = 'T'))"), QStringLiteral(" ORDER BY CDINSCMUNI"), QStringLiteral(" ")},
     {},
     {{"P_EMPRESA", 2}, {"P_INSCMUNI", 16}, {"P_INSCMUNI", 16}},
     {{"CDEMPRESA", "Código", 2, false, true}, {"CDINSCMUNI", "Inscrição Municipal", 16, false, true}}},
    {"qryVdInscr",
     {QStringLiteral("SELECT CDEMPRESA, CDINSCESTA"), QStringLiteral("FROM INSCRESTAD"), QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"), QStringLiteral("      CDINSCESTA = :P_INSCESTA"), QStringLiteral("ORDER BY CDINSCESTA"), QStringLiteral(" ")},
     {},
     {{"P_EMPRESA", 2}, {"P_INSCESTA", 16}},
     {{"CDEMPRESA", nullptr, 2, true, true}, {"CDINSCESTA", nullptr, 16, true, true}}},
    {"qryVdInscrM",
     {QStringLiteral("SELECT CDEMPRESA, CDINSCMUNI"), QStringLiteral("FROM INSCRMUNICIP"), QStringLiteral("WHERE CDEMPRESA   = :P_EMPRESA AND"), QStringLiteral("      CDINSCMUNI = :P_INSCMUNI"), QStringLiteral("ORDER BY CDINSCMUNI")},
     {},
     {{"P_EMPRESA", 2}, {"P_INSCMUNI", 16}},
     {}},
    };
    // Entry i serves queries[i], so this list and the buttons below must keep the order of the
    // first four queries.
    const char *sources[] = {"dtsImposto", "dtsEmpresa", "dtsInscricao", "dtsInscMunicip"};
    const struct { const char *name; int left, top, width, height; } buttons[] = {
        {"btpImposto", 154, 49, 21, 21}, {"btpEmpresa", 154, 74, 21, 21},
        {"btpInscricao", 253, 99, 20, 22}, {"btpinscricaoM", 253, 124, 20, 21},
    };
    // The bound is written out and must equal the number of rows in queries; a row added there is
    // not built until it is raised. For i = 2 the pass makes qryInscrEstad, dtsInscricao and a
    // disabled btpInscricao; for i = 4 it makes qryVdInscr alone.
    for (int i = 0; i < 6; ++i) {
        auto *query = new TADOIBQuery(f);
        query->setObjectName(QString::fromLatin1(queries[i].name));
        // dtmDBGeral is dereferenced here, so the data module has to exist before a form is built.
        query->SetADOConnection(dtmDBGeral->adcGeral);
        query->SetSQL(queries[i].sql);
        if (!queries[i].oracle.isEmpty())
            query->SetSQL_ORACLE(queries[i].oracle);
        // Parameters are created in placeholder order, all as strings, with the column's width as
        // their size.
        for (const auto &[name, size] : queries[i].params)
            query->Params().CreateParam(ftString, QString::fromLatin1(name), ptUnknown)->SetSize(size);
        for (const Field &column : queries[i].fields) {
            // The field objects belong to the query, not to the form. qryVdInscrM lists none, so
            // this loop does nothing for it.
            auto *field = new TADOIBStringField(query);
            field->SetFieldName(QString::fromLatin1(column.name));
            if (column.label)
                field->SetDisplayLabel(QString::fromUtf8(column.label));
            field->SetSize(column.size);
            field->SetRequired(column.required);
            field->SetVisible(column.visible);
        }
        // Loaded comes once statement, parameters and fields are all set, the point at which a
        // definition's reader would have finished with the component.
        query->Loaded();
        if (i < 4) {
            auto *source = new TDataSource(f);
            source->setObjectName(QString::fromLatin1(sources[i]));
            // The link runs both ways: the source is given the dataset behind the query component,
            // then the component is given the source.
            source->SetDataSet(query->Query());
            query->SetDataSource(source);
            auto *button = new TBtnPesquisa(grb);
            button->setObjectName(QString::fromLatin1(buttons[i].name));
            button->setGeometry(buttons[i].left, buttons[i].top, buttons[i].width, buttons[i].height);
            button->setToolTip(QStringLiteral("Pesquisar"));
            button->SetNumGlyphs(2);
            button->SetGlyph(QStringLiteral(":/lvr/framework/pesquisa.xpm"));
            button->SetDataSource(source);
            // The message is looked up right away, so msgPadrao must already be made when this
            // function is called.
            button->SetEmptyError(msg->Msg(QStringLiteral("PesqEsta")));
            // Only the first two buttons start enabled; the other two match the disabled labels
            // and edits of their rows.
            button->SetEnabled(i < 2);
        }
    }
}

// The screen's widget tree as its definitions make it, written out in code:
// the same controls, queries (statements, parameters, fields), keys of the
// buttons and menu items, and tab order. Only the handlers, which a
// definition binds by name, are left out.
void buildInCode(TfrmDadosGerRel *f)
{
    f->setObjectName(QStringLiteral("frmTermoAbertEncerramento"));
    f->SetCaption(QStringLiteral("Termo de Abertura/Encerramento"));
    f->SetFormStyle(TForm::fsMDIChild);
    f->SetBorderStyle(TForm::bsSingle);
    f->SetClientWidth(413);
    // The height is the sum of the two parts stacked below: the group box's 280 and the menu
    // panel's 27 make 307.
    f->SetClientHeight(307);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Set before any child exists. Qt hands a parent's font down to its children, so this one
    // applies wherever no own font is set, as the bold labels do.
    f->setFont(font);

    auto *grb = new TGroupBox(f);
    grb->setObjectName(QStringLiteral("grbDadosRel"));
    grb->setGeometry(0, 0, 413, 280);
    auto *panRelat = new TPanel(grb);
    panRelat->setObjectName(QStringLiteral("panRelat"));
    // The panel ends at 15 + 22 = 37, exactly where the bevels of buildScreenFields begin.
    panRelat->setGeometry(2, 15, 409, 22);
    panRelat->SetBevelOuter(TPanel::bvNone);
    auto *cbb = new TComboBox(panRelat);
    cbb->setObjectName(QStringLiteral("cbbReportNames"));
    cbb->setGeometry(4, 0, 338, 21);
    cbb->SetStyle(TComboBox::csDropDownList);
    cbb->setToolTip(QStringLiteral("Relatório a imprimir"));
    auto *bvl = new TBevel(grb);
    bvl->setObjectName(QStringLiteral("bvlSeparator"));
    bvl->setGeometry(2, 153, 409, 0);
    bvl->SetShape(TBevel::bsTopLine);

    auto *panMenu = new TPanel(f);
    panMenu->setObjectName(QStringLiteral("panMenu"));
    panMenu->setGeometry(0, 280, 413, 27);
    // Each left is the previous left plus its width: 2, 72, 142, 212. The last button ends at 292,
    // short of the first code label at 300.
    const struct { const char *name, *caption, *keys, *hint; int left, width; } buttons[] = {
        {"sbtPrint", "Imprimir", "Ctrl+P", "Imprimir o relatório", 2, 70},
        {"sbtPreview", "Visualizar", "Ctrl+Shift+O", "Visualizar o relatório na tela", 72, 70},
        {"sbtReportEdit", "Editar", "Ctrl+Shift+E", "Editar o relatório no editor de relatórios", 142, 70},
        {"sbtSalvarComo", "Salvar como", "Ctrl+Shift+S", "Salvar o relatório com outro título", 212, 80},
    };
    for (const auto &b : buttons) {
        auto *sbt = new TSpeedButton(panMenu);
        sbt->setObjectName(QString::fromLatin1(b.name));
        sbt->setGeometry(b.left, 2, b.width, 23);
        sbt->setText(QString::fromUtf8(b.caption));
        sbt->SetShortCut(QString::fromLatin1(b.keys));
        sbt->setToolTip(QString::fromUtf8(b.hint));
        sbt->setAutoRaise(true);
    }
    auto *lblTela = new TLabel(panMenu);
    lblTela->setObjectName(QStringLiteral("lblCodTela"));
    lblTela->setGeometry(300, 7, 60, 13);
    lblTela->SetCaption(QStringLiteral("LVR00400"));
    auto *lblRel = new TLabel(panMenu);
    lblRel->setObjectName(QStringLiteral("lblCodRel"));
    lblRel->setGeometry(370, 7, 34, 13);
    lblRel->SetCaption(QStringLiteral("LVR004"));

    auto *msg = new TMessages(f);
    msg->setObjectName(QStringLiteral("msgPadrao"));
    QStringList lines;
    // Each line is a key and a text parted by a bar. A single arg call replaces both %1 marks, so
    // i = 3 gives "Chave_3|Texto da mensagem número 3 da tabela".
    for (int i = 0; i < 22; ++i)
        lines.append(QStringLiteral("Chave_%1|Texto da mensagem número %1 da tabela").arg(i));
    msg->SetMessages(lines);
    auto *msg2 = new TMessages(f);
    msg2->setObjectName(QStringLiteral("msgMensagens"));
    msg2->SetMessages(lines.mid(0, 4));
    // No pointer is kept; the form passed as owner is the dialog's only link.
    new TReportDesignerDialog(f);
    // An empty string stands for an item without a shortcut. It must not be null, because the loop
    // reads its first character to decide.
    const struct { const char *menu; QList<std::pair<const char *, const char *>> items; } menus[] = {
        {"ppmEditReport", {{"Editar relatório", ""}}},
        {"ppmSalvarRelatorio",
         {{"Salvar como...", ""}, {"Exportar em PDF...", "Ctrl+Shift+P"}, {"Exportar em PDF assinado...", ""},
          {"Excluir a minha versão...", ""}}},
    };
    for (const auto &m : menus) {
        auto *ppm = new TPopupMenu(f);
        ppm->setObjectName(QString::fromLatin1(m.menu));
        for (const auto &[caption, keys] : m.items) {
            auto *item = new TMenuItem(ppm);
            item->SetCaption(QString::fromUtf8(caption));
            if (*keys)
                item->SetShortCut(QString::fromLatin1(keys));
        }
    }
    auto *svd = new TSaveDialog(f);
    svd->setObjectName(QStringLiteral("svdSaveReport"));

    // These are the members through which the form's own code reaches its widgets. Here they are
    // filled by hand, and before Loaded is called below, since that call works on the form as it
    // stands.
    f->lblCodTela = lblTela;
    f->grbDadosRel = grb;
    f->bvlSeparator = bvl;
    f->panRelat = panRelat;
    f->cbbReportNames = cbb;
    f->panMenu = panMenu;
    f->lblCodRel = lblRel;
    f->msgPadrao = msg;
    f->msgMensagens = msg2;
    buildScreenFields(f, grb, msg);
    // Alignment runs after buildScreenFields so that it sees the complete set of children in the
    // box.
    lvr::AlignControls(grb);
    // the definition's tab order
    QList<QWidget *> chain{cbb};
    // The combo box heads the chain by pointer because it sits inside panRelat, while this search
    // covers direct children of the group box only. The order is not that of creation:
    // edtNmEmpresa comes before the page fields and edtNmImposto last. A misspelt name would put a
    // null pointer in the chain.
    for (const char *name : {"medCdImposto", "medCdEmpresa", "edtNrInscricao", "edtNrInscricaoM", "medNumOrdem",
                             "depAbertura", "depEncerramento", "edtNmEmpresa", "medPagInicial", "medPagFinal",
                             "edtNmImposto"})
        chain.append(grb->findChild<QWidget *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
    f->SetTabChain(chain);
    f->Loaded(); // the report list, as after reading a definition
    // Freezes the size reached so far, so it has to stay after the client width and height are
    // set.
    f->setFixedSize(f->size());
}

} // namespace

// Runs in two parts: opening with the window shown, then the making alone. Each part alternates
// the definition and the code version within a round, so that drift in the machine's speed touches
// both sides alike.
int main(int argc, char *argv[])
{
    // Must come before the QApplication, which picks its platform plug-in while it is constructed.
    bench::UseOffscreenWithoutDisplay();
    QApplication qapp(argc, argv);
    // At least three rounds are run, so no sample list is empty when its median is taken. Text
    // that is not a number reads as 0 and also gives 3; without an argument it is 30.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    bench::Host host; // no query runs here: the module stays unconnected
    TApplication &app = host.app;
    PackageLoader &loader = host.loader;

    const QString package = QStringLiteral("Pkg_Lvr00400");
    // Loading happens ahead of the timers, so the first IniProc figure does not include the cost
    // of loading the package.
    loader.Load(package);
    // This is the address of the package's form pointer, not the form. The form is replaced
    // whenever the screen is closed and opened again, so the code reads *instance anew each time
    // it needs it.
    auto **instance = static_cast<TForm **>(loader.Resolve(package, "frmTermoAbertEncerramento"));

    // Qt's first widgets pay for styles and fonts: paid before either side is timed.
    {
        // Built on the stack and never shown; it is destroyed at the closing brace, before the
        // first measurement.
        TfrmDadosGerRel warm;
        buildInCode(&warm);
    }

    QElapsedTimer t;
    t.start();
    loader.Open(package);
    const double firstMs = t.nsecsElapsed() / 1e6;
    // Starting the same timer again resets it. The form from the first call is still open, so this
    // Open meets an existing screen.
    t.start();
    loader.Open(package);
    const double secondMs = t.nsecsElapsed() / 1e6;

    QList<double> openFromDefinition, openInCode, bringForward, readDefinition, buildCode;
    for (int i = 0; i < rounds; ++i) {
        (*instance)->Close();
        // Kept outside the timed stretch, so that the old form's deletion and pending repaints are
        // not charged to the Open that follows.
        flush();

        t.start();
        loader.Open(package);
        openFromDefinition.append(t.nsecsElapsed() / 1e6);

        // No Close in between: the screen just opened is still there, which makes this the
        // bring-forward case.
        t.start();
        loader.Open(package);
        bringForward.append(t.nsecsElapsed() / 1e6);

        // the same widgets, made in code and shown the same way
        t.start();
        auto *direct = new TfrmDadosGerRel;
        buildInCode(direct);
        direct->Show();
        direct->RefreshReportList(); // what its activation does
        direct->Repaint();
        // The sample is taken before the teardown, which the definition side does not count
        // either.
        openInCode.append(t.nsecsElapsed() / 1e6);
        // The form lives inside its MDI subwindow, and deleting the subwindow takes the form with
        // it. Without this, each round would leave one more window in the main window.
        delete direct->SubWindow();
        flush();
    }

    // The making alone, without showing: from IniProc until the form stands
    // made from its definition (the application's observers run then),
    // against the same widgets made in code.
    QElapsedTimer making;
    double madeAt = 0;
    // Registered only now, so the rounds above run without it. It notes the time at which the form
    // is made, while Open is still busy, which leaves the showing out of the figure.
    app.AddFormObserver([&](TForm *) { madeAt = making.nsecsElapsed() / 1e6; });
    for (int i = 0; i < rounds; ++i) {
        (*instance)->Close();
        flush();
        making.start();
        loader.Open(package);
        // Copied straight after Open, before the form below is built, so nothing later in the
        // round can change it.
        readDefinition.append(madeAt);
        t.start();
        {
            // The inner block limits the form's life: its sample is appended first, and its
            // destruction at the brace falls outside the measurement.
            TfrmDadosGerRel f;
            buildInCode(&f);
            buildCode.append(t.nsecsElapsed() / 1e6);
        }
    }

    std::printf("form creation, %d rounds, medians in ms\n", rounds);
    std::printf("  first IniProc (definition read and parsed, form shown)  %8.3f\n", firstMs);
    // This is a single sample, not a median, and the verdict uses the unrounded value: 0.9996 ms
    // prints as 1.000 and still counts as met.
    std::printf("  second IniProc (open screen brought forward)            %8.3f   target < 1 ms: %s\n",
                secondMs, secondMs < 1.0 ? "met" : "NOT met");
    std::printf("  IniProc after close (form from its definition, shown)   %8.3f\n", median(openFromDefinition));
    // The ratio is definition over code, so a value above 1 means that opening from the definition
    // is slower.
    std::printf("  same widgets made in code, shown                        %8.3f   ratio %.2f\n",
                median(openInCode), median(openFromDefinition) / median(openInCode));
    std::printf("  IniProc on the open screen                              %8.3f\n", median(bringForward));
    std::printf("  making alone: the form from its definition              %8.3f\n", median(readDefinition));
    // The limit is tested on the unrounded ratio: 12.04 ms against 10 ms is 1.204, which prints as
    // 1.20 but is reported as NOT met.
    std::printf("  making alone: the same widgets in code                  %8.3f   ratio %.2f   target <= 1.2: %s\n",
                median(buildCode), median(readDefinition) / median(buildCode),
                median(readDefinition) / median(buildCode) <= 1.2 ? "met" : "NOT met");
    (*instance)->Close();
    // Works off the closed form's deletion while the host and the application still exist; both
    // are destroyed when main returns.
    flush();
    return 0;
}
