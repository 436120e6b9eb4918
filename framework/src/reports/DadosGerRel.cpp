/*
 * Drives a report screen: the definitions found in the user's folder and in the shared one are
 * merged into m_reports, and the combo's text is the key by which the chosen one is looked up
 * there. Printing, exporting and signing meet in sbtPrintClick, which prepares the layout and
 * hands it to a destination; printByName lends it a chooser for that destination, and without one
 * the print dialog decides. Saving and deleting change the user's folder, then force
 * RefreshReportList to read again before ChooseReport looks for the title. The designer reaches
 * the screen through a host that holds it weakly.
 */
#include <lvr/core/Application.h>
#include <lvr/core/Consiste.h>
#include <lvr/core/Folding.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/signing/SignersDialog.h>
#include <lvr/reports/designer/ReportDesignerHost.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

#include "reports/OutputChoices_p.h"

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TfrmDadosGerRel)
};
} // namespace

namespace {
// Fills "%s" placeholders in order, as the message table's texts use them.
QString formatMessage(QString text, const QStringList &args)
{
    // The search goes on after the inserted text, so a "%s" inside an argument is not filled in
    // turn. With "%s em %s" and the arguments "a%s" and "b", `from` becomes 3, the next match is
    // at 7, and the result is "a%s em b". Arguments beyond the placeholders are dropped, and
    // placeholders beyond the arguments stay as they are.
    qsizetype from = 0;
    for (const QString &arg : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

// A file name made from a title: ASCII letters, digits and '_' only, so
// that no title can name a path or a device.
QString fileStem(const QString &title)
{
    const QString stem = lvr::FoldedStem(title, lvr::StemLetters::Ascii, 80);
    // A title may leave no usable character, and the file would then be named by its suffix alone.
    return stem.isEmpty() ? QStringLiteral("relatorio") : stem;
}

// A name in `dir` that no file has yet.
QString unusedFile(const QDir &dir, const QString &stem, const QString &suffix)
{
    // The plain name is tried first, then numbers from 2 on: x.xml, x_2.xml, x_3.xml. The stem
    // goes through chained arg() calls, so it must hold no "%2" or "%3" of its own.
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
    return dir.filePath(name);
}

// What the designer asks of the screen that opened it, for as long as the
// screen is open.
class FormDesignerHost : public lvr::ReportDesignerHost
{
public:
    // The designer holds this host by shared pointer and may outlive the screen, hence the test of
    // m_form at the start of each call. Without a screen the calls do nothing or return an empty
    // result.
    explicit FormDesignerHost(TfrmDadosGerRel *form) : m_form(form) {}

    bool isOpen() const override { return m_form; }
    QStringList parameterNames() override { return m_form ? m_form->rpddPadrao->ParameterNamesGiven() : QStringList(); }
    void giveParameters(TParams &params, bool &proceed) override
    {
        // `proceed` is the caller's: it keeps the value it came with when the screen is gone.
        if (m_form)
            m_form->rpddPadrao->BeforeGetQueryParams(&params, proceed);
    }
    void preview(const lvr::ReportModel &model) override
    {
        if (!m_form)
            return;
        if (const std::optional<lvr::ReportLayout> layout = m_form->rpddPadrao->Prepare(model))
            m_form->PreviewReport(*layout);
    }
    TReportInfo saveVersion(lvr::ReportModel model) override
    {
        if (!m_form)
            return {};
        // The file name in the result is empty when the user declined the save; a save that fails
        // throws instead.
        return {model.code, model.title, m_form->SaveReportAs(model)};
    }
    TReportInfo saveAs(lvr::ReportModel model) override
    {
        if (!m_form)
            return {};
        const std::optional<QString> title = m_form->AskReportTitle(model.title);
        if (!title)
            return {};
        model.title = *title;
        return {model.code, model.title, m_form->SaveReportAs(model)};
    }
    void saved(const QString &formerTitle, const QString &title) override
    {
        if (!m_form)
            return;
        // Noted before the refresh, which falls back to the first title when the former one has
        // left the list. If the user has moved on to another report meanwhile, that choice is left
        // alone.
        const bool chosen = m_form->cbbReportNames->Text() == formerTitle;
        m_form->RefreshReportList();
        if (chosen)
            m_form->ChooseReport(title);
    }

private:
    // Qt clears this pointer when the form is destroyed.
    QPointer<TfrmDadosGerRel> m_form;
};
// A printer on the report's paper, named after it.
std::unique_ptr<QPrinter> printerFor(const lvr::ReportLayout &layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(layout.pageLayout());
    printer->setDocName(layout.title());
    return printer;
}
} // namespace

TfrmDadosGerRel::TfrmDadosGerRel() = default;
TfrmDadosGerRel::~TfrmDadosGerRel() = default;

void TfrmDadosGerRel::Loaded()
{
    TForm::Loaded();
    // the export and the other save choices hang under the save button
    if (sbtSalvarComo)
        sbtSalvarComo->SetPopupMenu(ppmSalvarRelatorio);
    // only a version of the user's own can be deleted
    if (ppmSalvarRelatorio) {
        // Looked up by object name, so a screen without this item simply goes without the rule.
        // The state is worked out each time the menu opens, because both the list and the choice
        // change while the screen lives; `remove` as the context ends the connection with the
        // item.
        if (auto *remove = findChild<TMenuItem *>(QStringLiteral("mniExcluirRelatorio"))) {
            connect(ppmSalvarRelatorio->Menu(), &QMenu::aboutToShow, remove, [this, remove] {
                const QString title = cbbReportNames->Text();
                remove->SetEnabled(std::any_of(m_reports.cbegin(), m_reports.cend(),
                                               [&](const TReportInfo &r) { return r.title == title && IsUsersReport(r); }));
            });
        }
    }
    RefreshReportList();
}

QString TfrmDadosGerRel::reportFolder(const QString &base) const
{
    // An empty base stays empty for the callers to test. QDir would take it for the current
    // directory, and the screen would read and write reports there.
    return base.isEmpty() ? QString() : QDir(base).filePath(lblCodRel->Caption());
}

void TfrmDadosGerRel::RefreshReportList()
{
    // Definitions are saved by renaming a new file into place, which changes
    // the folder's time: unchanged folders need no new reading.
    const QStringList dirs{reportFolder(Application->UserReportDir()), reportFolder(Application->ReportDir())};
    // The times are taken before the folders are read: a definition saved during the reading
    // leaves a later time behind and is picked up by the next refresh. A folder that does not
    // exist gives an invalid time, which equals itself, so it causes no reading either.
    QList<QDateTime> stamps;
    for (const QString &dir : dirs)
        stamps.append(dir.isEmpty() ? QDateTime() : QFileInfo(dir).lastModified());
    // The paths are compared too, since they depend on the caption of lblCodRel. Clearing
    // m_listedDirs forces a reading, because an empty list never equals these two entries.
    if (dirs == m_listedDirs && stamps == m_listedStamps)
        return;
    m_listedDirs = dirs;
    m_listedStamps = stamps;
    const QString chosen = cbbReportNames->Text();
    m_listProblems.clear();
    // The user's definitions go in first, and a shared one is added only if no title equals its
    // own exactly. This is what puts a user's version in the place of the shared report.
    m_reports = lvr::ListReports(Application->UserReportDir(), lblCodRel->Caption(), &m_listProblems);
    for (const TReportInfo &shared : lvr::ListReports(Application->ReportDir(), lblCodRel->Caption(), &m_listProblems)) {
        const bool hidden = std::any_of(m_reports.cbegin(), m_reports.cend(),
                                        [&](const TReportInfo &own) { return own.title == shared.title; });
        if (!hidden)
            m_reports.append(shared);
    }
    // Compared by Brazilian Portuguese rules, so that accented titles stand beside their plain
    // letters instead of after "z".
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::stable_sort(m_reports.begin(), m_reports.end(),
                     [&](const TReportInfo &a, const TReportInfo &b) { return collator.compare(a.title, b.title) < 0; });
    QStringList titles;
    titles.reserve(m_reports.size());
    for (const auto &r : std::as_const(m_reports))
        titles.append(r.title);
    // With the same titles the combo is left untouched, choice included. m_reports has been
    // replaced by now all the same, so a title may already lead to another file.
    if (titles == cbbReportNames->Items())
        return;
    cbbReportNames->SetItems(titles);
    // The former choice is kept by title, not by position. If "B" was chosen and the titles are
    // now "A" and "C", indexOf gives -1 and the first is selected; an empty list selects nothing.
    const int keep = int(titles.indexOf(chosen));
    cbbReportNames->SetItemIndex(keep >= 0 ? keep : (titles.isEmpty() ? -1 : 0));
}

TReportInfo TfrmDadosGerRel::ChosenReport()
{
    // The combo's text decides, not its index, so m_reports need not match the combo's positions.
    const QString title = cbbReportNames->Text();
    for (const auto &r : std::as_const(m_reports))
        if (r.title == title)
            return r;
    MensErro(formatMessage(msgPadrao->Msg(QStringLiteral("Arq_Rel_Err")),
                           {lblCodRel->Caption(), QDir::toNativeSeparators(reportFolder(Application->ReportDir()))}),
             true);
    return {};
}

std::optional<lvr::ReportLayout> TfrmDadosGerRel::PrepareChosenReport(const lvr::ReportStamps &stamps)
{
    // Looked up before the cursor changes, so that an error message is not shown under the
    // hourglass.
    const TReportInfo report = ChosenReport();
    Screen->SetCursor(crHourGlass);
    struct Restore
    {
        // Runs on a return and on an exception alike, after Prepare has finished.
        ~Restore() { Screen->SetCursor(crDefault); }
    } restore;
    return rpddPadrao->Prepare(report.file, stamps);
}

void TfrmDadosGerRel::ChooseReport(const QString &title)
{
    // A title that is not listed leaves the choice as it is and does not call OnChange. Deleting a
    // report that has no shared counterpart relies on this.
    const int index = int(cbbReportNames->Items().indexOf(title));
    if (index < 0)
        return;
    cbbReportNames->SetItemIndex(index);
    // as if the user had chosen it: the screen switches its fields for it
    cbbReportNames->OnChange(cbbReportNames);
}

void TfrmDadosGerRel::FormActivate(QObject *)
{
    // a definition saved meanwhile (by another screen) shows up in the list
    RefreshReportList();
    // files left out are told once, not on every return to the screen
    if (m_listProblems.isEmpty() || m_listProblems == m_toldProblems)
        return;
    // Noted before the message is shown, since closing it can activate this screen again and would
    // repeat the warning. A different set of problems is told anew.
    m_toldProblems = m_listProblems;
    Application->Presenter()->ShowMessage(
        TPresenter::Kind::Warning,
        Texts::tr("Estas definições de relatório ficaram fora da lista:\n%1").arg(m_listProblems.join(QLatin1Char('\n'))));
}

void TfrmDadosGerRel::FormClose(QObject *, TCloseAction &Action)
{
    // The form is destroyed once closed, so a designer still open finds its host's pointer null.
    Action = caFree;
}

void TfrmDadosGerRel::sbtPrintClick(QObject *)
{
    // One way to paper for every caller: the destination PrintTo set, the
    // export's file (asked before the queries run) or the printer the print
    // dialog sets up (asked after, knowing the pages).
    std::optional<lvr::ReportDestination> destination;
    // Set only while printByName runs. An empty answer means that the user gave up, and no query
    // has run yet.
    if (m_chooseDestination) {
        destination = m_chooseDestination();
        if (!destination)
            return;
    }
    // The destination's stamps go into the layout, so a chosen destination has to be known before
    // preparing. The print dialog's path prepares with default stamps.
    const std::optional<lvr::ReportLayout> layout = PrepareChosenReport(destination ? destination->stamps() : lvr::ReportStamps());
    if (!layout)
        return;
    // Declared outside the block because the device destination is made from this printer, which
    // has to last until print() below.
    std::unique_ptr<QPrinter> printer;
    if (!destination) {
        printer = printerFor(*layout);
        // where the user printed last, not the system's default every time
        lvr::RestorePrinterChoice(*printer, fileStem(layout->title()));
        QPrintDialog dialog(printer.get(), this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        // every page is printed: a term is printed whole
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        bool accepted = false;
        lvr::RunModal([&] { accepted = dialog.exec() == QDialog::Accepted; });
        activateWindow();
        if (!accepted)
            return;
        // Noted only after the dialog was accepted; a cancelled one leaves the former choice in
        // force.
        lvr::NotePrinterChoice(*printer);
        // to a file: the one PDF writer, whose file appears whole or not at all
        if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
            lvr::ReportPdfOptions options;
            // The document name is the layout's title, set by printerFor, so the PDF carries the
            // report's title whatever file name was typed.
            options.title = printer->docName();
            destination = lvr::ReportDestination::pdfFile(printer->outputFileName(), options);
        } else {
            destination = lvr::ReportDestination::device(*printer);
        }
    }
    destination->print(*layout);
}

void TfrmDadosGerRel::sbtPreviewClick(QObject *)
{
    const std::optional<lvr::ReportLayout> layout = PrepareChosenReport();
    if (layout)
        PreviewReport(*layout);
}

void TfrmDadosGerRel::PreviewReport(const lvr::ReportLayout &layout)
{
    const std::unique_ptr<QPrinter> printer = printerFor(layout);
    QPrintPreviewDialog preview(printer.get(), this);
    preview.setWindowTitle(layout.title());
    // The preview asks for the pages again whenever its settings change, and also when the user
    // prints from it. The same layout is painted each time, without running the queries again; it
    // is captured by reference, which holds because exec() returns only after the preview closes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&](QPrinter *target) { lvr::Dispatch([&] { lvr::ReportDestination::device(*target).print(layout); }); });
    if (Application->MainWindow())
        preview.resize(Application->MainWindow()->size() * 0.9);
    lvr::RunModal([&] { preview.exec(); });
    activateWindow();
}

void TfrmDadosGerRel::sbtReportEditClick(QObject *)
{
    const TReportInfo report = ChosenReport();
    // The host, not the form, is what the designer keeps, so closing this screen leaves it no
    // dangling pointer.
    lvr::OpenReportDesigner(report.file, std::make_shared<FormDesignerHost>(this));
}

void TfrmDadosGerRel::sbtSalvarComoClick(QObject *)
{
    const TReportInfo report = ChosenReport();
    const std::optional<QString> title = AskReportTitle(report.title);
    if (!title)
        return;
    // The report's own title is turned away here: going on would only offer to replace a
    // definition with its own unchanged content.
    if (*title == report.title) {
        Application->ShowNote(Texts::tr("Nada foi salvo: \"%1\" é o título do próprio relatório.").arg(*title));
        return;
    }
    // The copy starts from the definition on disk, with nothing but the title changed.
    // SaveReportAs picks the file, so the source is written only if the new title leads back to
    // it.
    lvr::ReportModel model = lvr::ReportXml::read(report.file);
    model.title = *title;
    SaveReportAs(model);
}

std::optional<QString> TfrmDadosGerRel::AskReportTitle(const QString &proposal)
{
    // Holds the last title that was not blank: a refused title is offered again for correction,
    // while a blank answer brings back the one before it.
    QString offered = proposal;
    for (;;) {
        const std::optional<QString> answer = Application->Presenter()->AskText(
            msgPadrao->Msg(QStringLiteral("NovoCaption")), msgPadrao->Msg(QStringLiteral("NovoPrompt")), offered);
        if (!answer)
            return std::nullopt;
        // A title is one line: the list shows it so, and so it is written.
        const QString title = answer->simplified();
        // simplified() has already turned tabs and line breaks into single spaces, so "  A\n B "
        // arrives as "A B". What the control test still finds are characters that are not white
        // space, such as a bell.
        QString fault;
        if (title.isEmpty())
            fault = Texts::tr("O título do relatório não pode ficar em branco.");
        else if (std::any_of(title.cbegin(), title.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            fault = Texts::tr("O título do relatório não pode ter caracteres de controle.");
        if (fault.isEmpty())
            return title;
        Application->Presenter()->ShowMessage(TPresenter::Kind::Warning, fault);
        if (!title.isEmpty())
            offered = title;
    }
}

bool TfrmDadosGerRel::IsUsersReport(const TReportInfo &report) const
{
    const QString own = reportFolder(Application->UserReportDir());
    // The file's folder must be the user's report folder itself: own/a.xml counts, own/sub/a.xml
    // does not. Both sides are made absolute and cleaned, so that a relative path or a ".." does
    // not make equal folders differ.
    return !own.isEmpty() && QDir::cleanPath(QFileInfo(report.file).absolutePath()) == QDir::cleanPath(QFileInfo(own).absoluteFilePath());
}

bool TfrmDadosGerRel::isSharedTitle(const QString &title) const
{
    // Read from the folder, not from m_reports, where a shared report hidden by the user's version
    // is missing.
    const QList<TReportInfo> shared = lvr::ListReports(Application->ReportDir(), lblCodRel->Caption());
    return std::any_of(shared.cbegin(), shared.cend(), [&](const TReportInfo &r) { return r.title == title; });
}

QString TfrmDadosGerRel::SaveReportAs(const lvr::ReportModel &model)
{
    // An empty result means that the user declined; every failure handled here throws. The order
    // matters: the definition is checked, the user asked, the folder made, the file written, and
    // the list read again last.
    const QString title = model.title;
    const QString own = reportFolder(Application->UserReportDir());
    // What would not read back is told before anything is asked or written.
    try {
        // Called for its exception alone; the XML it returns is not used.
        lvr::ReportXml::toCheckedXml(model, title);
    } catch (const EReportDefinitionError &e) {
        throw Exception(Texts::tr("O relatório \"%1\" não foi salvo: %2").arg(title, e.Message()));
    }
    // The program writes only in the user's own folder: a title of theirs is
    // replaced where it is, once they agree; a shared definition (those that
    // come with the program) is never written, and a save under its title
    // makes the user's version, which the list shows in its place.
    QString target;
    for (const auto &r : std::as_const(m_reports)) {
        if (r.title != title)
            continue;
        const bool users = IsUsersReport(r);
        const QString question =
            users ? Texts::tr("Já existe um relatório com o título \"%1\". Deseja substituí-lo?").arg(title)
                  : Texts::tr("\"%1\" é um relatório distribuído com o programa, que não é alterado. Deseja salvar a sua "
                                   "versão dele em %2? Ela passa a ser usada no lugar do original, que volta se a sua versão "
                                   "for excluída.")
                        .arg(title, QDir::toNativeSeparators(own));
        if (!Application->Presenter()->Confirm(question))
            return {};
        // Left empty for a shared title, which sends the save to an unused name in the user's
        // folder. A title that is not listed never gets here, so it raises no question.
        if (users)
            target = r.file;
        break;
    }
    // Always throws, so the lines after each call run only when that step succeeded.
    auto failed = [&](const QString &reason) {
        throw Exception(Texts::tr("Não foi possível salvar o relatório \"%1\" em %2: %3")
                            .arg(title, QDir::toNativeSeparators(own), reason));
    };
    if (own.isEmpty())
        failed(Texts::tr("não há pasta de relatórios do usuário."));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(own))
        failed(Texts::tr("a pasta não pode ser criada."));
    if (target.isEmpty())
        target = unusedFile(QDir(own), fileStem(title), QStringLiteral(".xml"));
    try {
        lvr::ReportXml::write(model, target);
    } catch (const Exception &e) {
        failed(e.Message());
    }
    // read again whatever the folder's time says: it counts in milliseconds
    m_listedDirs.clear();
    RefreshReportList();
    // After the refresh, since ChooseReport finds only titles the combo already holds.
    ChooseReport(title);
    Application->ShowNote(Texts::tr("Relatório \"%1\" salvo em %2.").arg(title, QDir::toNativeSeparators(target)));
    return target;
}

void TfrmDadosGerRel::mniExcluirRelatorioClick(QObject *)
{
    const TReportInfo report = ChosenReport();
    // Tested again here, because the menu item's state dates from when the menu was last opened.
    if (!IsUsersReport(report)) {
        Application->Presenter()->ShowMessage(
            TPresenter::Kind::Information,
            Texts::tr("\"%1\" é um relatório distribuído com o programa, que não o altera nem exclui. Só as versões salvas "
                           "por você (em %2) podem ser excluídas.")
                .arg(report.title, QDir::toNativeSeparators(reportFolder(Application->UserReportDir()))));
        return;
    }
    const bool shared = isSharedTitle(report.title);
    const QString question =
        shared ? Texts::tr("Excluir a sua versão do relatório \"%1\" (%2)? O relatório distribuído com o programa volta a "
                                "ser usado.")
               : Texts::tr("Excluir o relatório \"%1\" (%2)? Ele não poderá ser recuperado.");
    // Both values go in through one arg() call, so a title containing "%2" is not mistaken for a
    // placeholder.
    if (!Application->Presenter()->Confirm(question.arg(report.title, QDir::toNativeSeparators(report.file))))
        return;
    QFile file(report.file);
    if (!file.remove())
        throw Exception(Texts::tr("Não foi possível excluir o relatório \"%1\" (%2): %3")
                            .arg(report.title, QDir::toNativeSeparators(report.file), file.errorString()));
    m_listedDirs.clear();
    RefreshReportList();
    // When a shared report has the same title, it is now the one behind it, and OnChange lets the
    // screen adapt to it. Otherwise the title is gone and the choice made by the refresh stands.
    ChooseReport(report.title);
    Application->ShowNote(shared ? Texts::tr("Sua versão de \"%1\" foi excluída; volta a ser usado o relatório distribuído com o programa.").arg(report.title)
                                 : Texts::tr("Relatório \"%1\" excluído.").arg(report.title));
}

void TfrmDadosGerRel::printByName(QObject *Sender, std::function<std::optional<lvr::ReportDestination>()> choose)
{
    // By name, so that the screen's checks run first; its print action asks
    // `choose` for the destination once they have passed.
    m_chooseDestination = std::move(choose);
    try {
        // Looked up in the form's actual class, so a slot of this name in a derived screen runs
        // first. The name is a string: renaming the slot still compiles, but the call then fails
        // at run time. The direct connection makes the call finish before m_chooseDestination is
        // cleared.
        QMetaObject::invokeMethod(this, "sbtPrintClick", Qt::DirectConnection, Q_ARG(QObject *, Sender));
    } catch (...) {
        // Left in place, the chooser would send the next ordinary print to this destination
        // instead of the print dialog.
        m_chooseDestination = nullptr;
        throw;
    }
    m_chooseDestination = nullptr;
}

void TfrmDadosGerRel::mniExportarPdfClick(QObject *Sender)
{
    printByName(Sender, [this] { return askExportFile(); });
}

void TfrmDadosGerRel::PrintTo(const lvr::ReportDestination &destination, QObject *Sender)
{
    // The destination is captured by value, so the chooser holds its own.
    printByName(Sender, [destination]() -> std::optional<lvr::ReportDestination> { return destination; });
}

std::optional<QString> TfrmDadosGerRel::askPdfFile(const QString &suffix)
{
    const TReportInfo report = ChosenReport();
    // The name comes from the listed title, as no layout exists yet. For the title stem "termo"
    // and the suffix "_assinado" the proposal is termo_assinado.pdf.
    svdSaveReport->SetFileName(QDir(lvr::ProposedPdfFolder()).filePath(fileStem(report.title) + suffix + QStringLiteral(".pdf")));
    if (!svdSaveReport->Execute())
        return std::nullopt;
    // The folder is remembered on acceptance, before anything is printed, so it stays the next
    // proposal even if the report then fails.
    lvr::NotePdfFile(svdSaveReport->FileName());
    return svdSaveReport->FileName();
}

std::optional<lvr::ReportDestination> TfrmDadosGerRel::askExportFile()
{
    const std::optional<QString> file = askPdfFile(QString());
    if (!file)
        return std::nullopt;
    return lvr::ReportDestination::pdfFile(*file);
}

void TfrmDadosGerRel::mniExportarPdfAssinadoClick(QObject *Sender)
{
    printByName(Sender, [this] { return askSignedExport(); });
}

QString TfrmDadosGerRel::companyOfReport()
{
    // the screen gives P_EMPRESA to its reports, as it would to a query
    TParams params;
    params.CreateParam(ftString, QStringLiteral("P_EMPRESA"), ptInput);
    // Needed for the call only; the screen's answer in it is not consulted, since no query is
    // about to run.
    bool proceed = true;
    rpddPadrao->BeforeGetQueryParams(&params, proceed);
    return params.ParamByName(QStringLiteral("P_EMPRESA"))->AsString().trimmed();
}

std::optional<lvr::ReportDestination> TfrmDadosGerRel::askSignedExport()
{
    // Called for its check alone: a title that matches no report is told before the signers are
    // asked for.
    ChosenReport();
    const QList<lvr::SignerRole> &roles = lvr::TermSignerRoles();
    // where each company's signers' certificates are, for this session
    static QHash<QString, QStringList> chosen;
    const QString company = companyOfReport();
    QWidget *parent = Application->MainWindow() ? static_cast<QWidget *>(Application->MainWindow()) : this;
    lvr::SignersDialog dialog(roles, parent);
    // A company without an entry gives an empty list.
    dialog.setLocations(chosen.value(company));
    bool accepted = false;
    lvr::RunModal([&] { accepted = dialog.exec() == QDialog::Accepted; });
    activateWindow();
    if (!accepted)
        return std::nullopt;
    const QStringList locations = dialog.locations();
    // Kept as soon as the dialog is accepted, so a wrong password or a cancelled file dialog does
    // not cost the user the locations.
    chosen.insert(company, locations);

    // each certificate opened and checked before any file is asked for
    QList<lvr::PdfSigner> signers;
    // Locations and roles match by position. With locations "a", "" and "c" for three roles, the
    // first and third sign and the second is skipped; a list shorter than the roles reads as empty
    // from its end on.
    for (int i = 0; i < roles.size(); ++i) {
        if (locations.value(i).isEmpty())
            continue;
        const QString caption = roles.at(i).caption;
        lvr::SigningCertificate certificate = lvr::SigningCertificate::open(locations.at(i), [&](const QString &prompt) {
            // The role's caption goes above the prompt, so the user knows whose password is asked
            // for when several certificates are opened in a row.
            return Application->Presenter()->AskPassword(Texts::tr("Assinar o PDF"), QStringLiteral("%1\n%2").arg(caption, prompt));
        });
        signers.append({certificate, roles.at(i).field, caption});
    }
    const std::optional<QString> file = askPdfFile(QStringLiteral("_assinado"));
    if (!file)
        return std::nullopt;
    // The signing time is fixed here, before the report is prepared.
    return lvr::ReportDestination::signedPdfFile(*file, signers, QDateTime::currentDateTime());
}
