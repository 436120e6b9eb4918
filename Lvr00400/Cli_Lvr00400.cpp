/*
 * Keeps one instance of a form, opens it on request and guards its report actions with checks. The
 * chosen report title and the tax decide which registration fields are enabled, and that enabled
 * state is what the later checks read to know whether a registration matters. Leaving a field runs
 * its check leniently; printing, previewing and saving run them strictly, tax first, then company,
 * registrations and print values. A failing check leaves by exception, so the base form's action
 * is not reached. When all pass, the field values go into the report's query parameters just
 * before it runs.
 */
#include "Cli_Lvr00400.h"

#include <lvr/core/Application.h>
#include <lvr/core/Consiste.h>
#include <lvr/core/FormReader.h>

#include <algorithm>
#include <iterator>

// Module initialization: set each time the package is loaded.
bool boStCriado = false;
// Can still point to a closed form until that form is destroyed, so boStCriado, not this pointer,
// tells whether the instance can be reused.
TfrmTermoAbertEncerramento *frmTermoAbertEncerramento = nullptr;

namespace {
// The two terms of the inventory register take no tax and both registrations.
const QString tituloAberturaInventario = QStringLiteral("Termo de Abertura (Registro de Inventário)");
// Compared with the combo's whole text, accents included; a title that differs in one character is
// treated as a term that takes a tax.
const QString tituloEncerramentoInventario = QStringLiteral("Termo de Encerramento (Registro de Inventário)");

// Runs a check's steps; whatever they raise puts the focus on the field being
// checked first and then goes on unchanged.
template<class Steps>
void guarded(TControl *field, Steps &&steps)
{
    // A return inside the steps leaves only the lambda, not the method that called guarded.
    try {
        steps();
    } catch (...) {
        field->SetFocus();
        throw;
    }
}
} // namespace

TfrmTermoAbertEncerramento::TfrmTermoAbertEncerramento() = default;
TfrmTermoAbertEncerramento::~TfrmTermoAbertEncerramento() = default;

// Creates the form on the first call and brings the same one back on later calls, until it is
// closed. If creation throws, boStCriado is still false and the next call tries again.
void CriaTermoAbertEncerra()
{
    Screen->SetCursor(crHourGlass);
    try {
        if (!boStCriado) {
            Application->CreateForm(frmTermoAbertEncerramento);
            boStCriado = true;
            // An instance destroyed without its close (the application
            // ending) must not be shown again through a stale reference.
            TfrmTermoAbertEncerramento *created = frmTermoAbertEncerramento;
            // The comparison matters when a closed form is destroyed after a newer one was opened:
            // the pointer then holds the new form, so the old one's end must not reset the state.
            // If no newer form exists the pointers match and both variables are reset.
            QObject::connect(created, &QObject::destroyed, [created] {
                if (frmTermoAbertEncerramento == created) {
                    frmTermoAbertEncerramento = nullptr;
                    boStCriado = false;
                }
            });
        }
        frmTermoAbertEncerramento->Show();
        // Brings the window back to normal size if the user had minimized or maximized it.
        frmTermoAbertEncerramento->SetWindowState(wsNormal);
    } catch (...) {
        // a busy cursor left on screen would outlive the failure
        Screen->SetCursor(crDefault);
        throw;
    }
    Screen->SetCursor(crDefault);
}

void IniProc()
{
    CriaTermoAbertEncerra();
}

// The static byte array owns the text, so the returned pointer stays valid after the call. It is
// built once from the class's meta-object, without needing a form.
const char *PackageCaption()
{
    static const QByteArray caption = lvr::DefinedCaption(TfrmTermoAbertEncerramento::staticMetaObject).toUtf8();
    return caption.constData();
}

// --- terms without a window ---------------------------------------------------

namespace {
// The order a user fills them in: the tax decides which registration the
// company takes.
constexpr lvr::TermField termFields[]{
    // Tax and company must come before the registrations: their change handlers empty both
    // registration fields, so filling them later would wipe what was already entered.
    lvr::TermField::Imposto,       lvr::TermField::Empresa,      lvr::TermField::InscricaoEstadual,
    lvr::TermField::InscricaoMunicipal, lvr::TermField::NumeroOrdem, lvr::TermField::DataAbertura,
    lvr::TermField::DataEncerramento, lvr::TermField::PaginaInicial, lvr::TermField::PaginaFinal,
};

// Reuses the open form if there is one, so fields may still hold earlier input. A failure to open
// leaves by exception.
TfrmDadosGerRel *OpenForTerms()
{
    IniProc();
    return frmTermoAbertEncerramento;
}

// Gives nullptr for a form of another class, a null form or a value outside the enumeration, so
// the caller must test the result.
TMaskEdit *TermFieldOf(TfrmDadosGerRel *form, lvr::TermField which)
{
    auto *screen = qobject_cast<TfrmTermoAbertEncerramento *>(form);
    if (!screen)
        return nullptr;
    switch (which) {
    case lvr::TermField::Imposto: return screen->medCdImposto;
    case lvr::TermField::Empresa: return screen->medCdEmpresa;
    case lvr::TermField::InscricaoEstadual: return screen->edtNrInscricao;
    case lvr::TermField::InscricaoMunicipal: return screen->edtNrInscricaoM;
    case lvr::TermField::NumeroOrdem: return screen->medNumOrdem;
    case lvr::TermField::DataAbertura: return screen->depAbertura;
    case lvr::TermField::DataEncerramento: return screen->depEncerramento;
    case lvr::TermField::PaginaInicial: return screen->medPagInicial;
    case lvr::TermField::PaginaFinal: return screen->medPagFinal;
    }
    return nullptr;
}

// These two boxes are filled by the lookups in Vd_Imposto and Vd_Empresa, or by a search, and
// emptied when the code beside them changes.
TEdit *TermNameOf(TfrmDadosGerRel *form, lvr::TermName which)
{
    auto *screen = qobject_cast<TfrmTermoAbertEncerramento *>(form);
    if (!screen)
        return nullptr;
    switch (which) {
    case lvr::TermName::Imposto: return screen->edtNmImposto;
    case lvr::TermName::Empresa: return screen->edtNmEmpresa;
    }
    return nullptr;
}
} // namespace

// The entry is a static holding addresses of functions and of termFields in this package, so it is
// the same on each call and must not be used once the package is unloaded.
const lvr::TermsEntry *LvrTermsEntry()
{
    static const lvr::TermsEntry entry{lvr::TermsEntryVersion, OpenForTerms, termFields, int(std::size(termFields)),
                                       TermFieldOf, TermNameOf};
    return &entry;
}

// --- lifecycle ---------------------------------------------------------------

void TfrmTermoAbertEncerramento::FormClose(QObject *Sender, TCloseAction &Action)
{
    TfrmDadosGerRel::FormClose(Sender, Action);
    // From here on a new open request creates a fresh form, even if this one has not been
    // destroyed yet.
    boStCriado = false;
    // The handler is still running on this object, so it asks for the release instead of deleting
    // the form itself.
    Release();
}

void TfrmTermoAbertEncerramento::FormActivate(QObject *Sender)
{
    TfrmDadosGerRel::FormActivate(Sender);
    Repaint();
    // Runs the combo's change handler by hand, so the enabled fields match the title even when the
    // user has not touched the combo.
    cbbReportNames->OnChange(cbbReportNames);
}

// --- report type -------------------------------------------------------------

void TfrmTermoAbertEncerramento::cbbReportNamesChange(QObject *)
{
    const QString title = cbbReportNames->Text();
    // For these titles the tax is switched off and both registrations are switched on. Printing
    // then skips Vd_Imposto and demands a state and a municipal registration.
    if (title == tituloAberturaInventario || title == tituloEncerramentoInventario) {
        lblCdImposto->SetEnabled(false);
        medCdImposto->Clear();
        // Vd_Imposto returns at once while this field is disabled; that is how a strict check lets
        // the missing tax pass.
        medCdImposto->SetEnabled(false);
        btpImposto->SetEnabled(false);
        edtNmImposto->Clear();
        edtNmImposto->SetEnabled(false);
        lblInscricao->SetEnabled(true);
        edtNrInscricao->SetEnabled(true);
        btpInscricao->SetEnabled(true);
        lblinscricaoM->SetEnabled(true);
        edtNrInscricaoM->SetEnabled(true);
        btpinscricaoM->SetEnabled(true);
        return;
    }
    lblCdImposto->SetEnabled(true);
    medCdImposto->SetEnabled(true);
    btpImposto->SetEnabled(true);
    // Stays disabled in both branches: the name comes from the lookup, not from the keyboard.
    edtNmImposto->SetEnabled(false);
    // Without a tax it is not known which registration applies, so both are emptied and locked
    // until one is given.
    if (EmptyString(medCdImposto->Text())) {
        edtNrInscricaoM->Clear();
        lblinscricaoM->SetEnabled(false);
        edtNrInscricaoM->SetEnabled(false);
        btpinscricaoM->SetEnabled(false);
        edtNrInscricao->Clear();
        lblInscricao->SetEnabled(false);
        edtNrInscricao->SetEnabled(false);
        btpInscricao->SetEnabled(false);
    } else {
        // The tax is filled in, so the lookup decides which registration to enable; an
        // unregistered code raises the usual error.
        Vd_Imposto(false);
    }
}

// --- tax ---------------------------------------------------------------------

void TfrmTermoAbertEncerramento::Vd_Imposto(bool required)
{
    if (!medCdImposto->Enabled())
        return;
    // From here the check looks the code up and sets the registration fields from the answer. An
    // empty tax that is not required leaves them as they are.
    const bool empty = EmptyString(medCdImposto->Text());
    guarded(medCdImposto, [&] {
        if (empty) {
            if (required)
                MensErro(msgPadrao->Msg(QStringLiteral("Impo_Inf")), true);
            return;
        }
        // The code is brought to its width before the name is written below, because
        // medCdImpostoChange empties the name when the code changes.
        medCdImposto->SetText(Ajusta(medCdImposto->Text(), 2));
        // The same query also serves the search button, which fills the parameters the other way
        // round. Both are therefore set on each use: here the code is given and P_TIMPOSTONFE is
        // cleared.
        qryImposto->Close();
        qryImposto->ParamByName(QStringLiteral("P_IMPOSTONFE"))->SetAsString(medCdImposto->Text());
        qryImposto->ParamByName(QStringLiteral("P_TIMPOSTONFE"))->Clear();
        qryImposto->Open();
        if (qryImposto->IsEmpty())
            MensErro(msgPadrao->Msg(QStringLiteral("Impo_Cad")), true);
        // Reads the found record, so it relies on the error above having left by exception when
        // the query was empty.
        edtNmImposto->SetText(qryImpostoSGIMPOSTONFE->AsString());
        const QString indicator = qryImpostoIDORGARRECADNFE->AsString();
        // A tax without an indicator keeps the registration fields as they were. The test also
        // protects at(0) below, which needs at least one character.
        if (EmptyString(indicator))
            return;
        switch (indicator.at(0).unicode()) {
        // State tax: with 'E', edtNrInscricao is enabled and the municipal field is emptied and
        // disabled. Vd_Inscricao(true) then demands a number, while Vd_InscricaoM(true) returns
        // without looking.
        case 'E':
            dtsInscricao->SetDataSet(qryInscrEstad->Query());
            lblInscricao->SetCaption(msgPadrao->Msg(QStringLiteral("InscEsta")));
            btpInscricao->SetEmptyError(msgPadrao->Msg(QStringLiteral("PesqEsta")));
            lblInscricao->SetEnabled(true);
            edtNrInscricao->SetEnabled(true);
            btpInscricao->SetEnabled(true);
            lblinscricaoM->SetEnabled(false);
            edtNrInscricaoM->SetEnabled(false);
            edtNrInscricaoM->Clear();
            btpinscricaoM->SetEnabled(false);
            break;
        // Municipal tax, the mirror of the case above: only edtNrInscricaoM takes part in the
        // later checks.
        case 'M':
            dtsInscMunicip->SetDataSet(qryInscrMunicip->Query());
            lblinscricaoM->SetCaption(msgPadrao->Msg(QStringLiteral("InscMuni")));
            btpinscricaoM->SetEmptyError(msgPadrao->Msg(QStringLiteral("PesqMuni")));
            lblinscricaoM->SetEnabled(true);
            edtNrInscricaoM->SetEnabled(true);
            btpinscricaoM->SetEnabled(true);
            lblInscricao->SetEnabled(false);
            edtNrInscricao->SetEnabled(false);
            edtNrInscricao->Clear();
            btpInscricao->SetEnabled(false);
            break;
        // Any other indicator takes neither registration, so both later checks are skipped.
        default:
            edtNrInscricao->Clear();
            edtNrInscricaoM->Clear();
            lblinscricaoM->SetEnabled(false);
            edtNrInscricaoM->SetEnabled(false);
            btpinscricaoM->SetEnabled(false);
            lblInscricao->SetEnabled(false);
            edtNrInscricao->SetEnabled(false);
            btpInscricao->SetEnabled(false);
            break;
        }
    });
}

void TfrmTermoAbertEncerramento::medCdImpostoExit(QObject *) { Vd_Imposto(false); }

// The name and the registrations belonged to the previous tax. Emptying them keeps a stale
// registration from being printed with the new one.
void TfrmTermoAbertEncerramento::medCdImpostoChange(QObject *)
{
    edtNmImposto->Clear();
    edtNrInscricao->Clear();
    edtNrInscricaoM->Clear();
}

// --- company and registrations -----------------------------------------------

void TfrmTermoAbertEncerramento::Vd_Empresa(bool required)
{
    // Unlike the tax and the registrations there is no enabled test here, so the company is
    // checked for every report title.
    const bool empty = EmptyString(medCdEmpresa->Text());
    guarded(medCdEmpresa, [&] {
        if (empty) {
            if (required)
                MensErro(msgPadrao->Msg(QStringLiteral("Empr_Inf")), true);
            return;
        }
        // Stored back at its full width because the registration checks and the searches read the
        // company code from this field.
        medCdEmpresa->SetText(Ajusta(medCdEmpresa->Text(), 2));
        qryEmpresa->Close();
        qryEmpresa->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(medCdEmpresa->Text());
        qryEmpresa->ParamByName(QStringLiteral("P_TEMPRESA"))->Clear();
        qryEmpresa->Open();
        if (qryEmpresa->IsEmpty())
            MensErro(msgPadrao->Msg(QStringLiteral("Empr_Cad")), true);
        edtNmEmpresa->SetText(qryEmpresaNMEMPRESA->AsString());
    });
}

void TfrmTermoAbertEncerramento::Vd_Inscricao(bool required)
{
    // A disabled field means the current tax does not use this registration, so even a required
    // check passes.
    if (!edtNrInscricao->Enabled())
        return;
    const bool empty = EmptyString(edtNrInscricao->Text());
    guarded(edtNrInscricao, [&] {
        if (empty) {
            if (required)
                MensErro(msgPadrao->Msg(QStringLiteral("InscEsta_Inf")), true);
            return;
        }
        qryVdInscr->Close();
        // The number is looked up together with the company, so a registration of another company
        // counts as not registered.
        qryVdInscr->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(medCdEmpresa->Text());
        qryVdInscr->ParamByName(QStringLiteral("P_INSCESTA"))->SetAsString(edtNrInscricao->Text());
        qryVdInscr->Open();
        if (qryVdInscr->IsEmpty())
            MensErro(msgPadrao->Msg(QStringLiteral("InscEsta_Cad")), true);
    });
}

// Same steps as Vd_Inscricao on its own query and field; when both fields are enabled the two
// checks are independent.
void TfrmTermoAbertEncerramento::Vd_InscricaoM(bool required)
{
    if (!edtNrInscricaoM->Enabled())
        return;
    const bool empty = EmptyString(edtNrInscricaoM->Text());
    guarded(edtNrInscricaoM, [&] {
        if (empty) {
            if (required)
                MensErro(msgPadrao->Msg(QStringLiteral("InscMuni_Inf")), true);
            return;
        }
        qryVdInscrM->Close();
        qryVdInscrM->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(medCdEmpresa->Text());
        qryVdInscrM->ParamByName(QStringLiteral("P_INSCMUNI"))->SetAsString(edtNrInscricaoM->Text());
        qryVdInscrM->Open();
        if (qryVdInscrM->IsEmpty())
            MensErro(msgPadrao->Msg(QStringLiteral("InscMuni_Cad")), true);
    });
}

void TfrmTermoAbertEncerramento::medCdEmpresaExit(QObject *) { Vd_Empresa(false); }

// Registrations are valid only for one company, so a new code drops both along with the old name.
void TfrmTermoAbertEncerramento::medCdEmpresaChange(QObject *)
{
    edtNmEmpresa->Clear();
    edtNrInscricao->Clear();
    edtNrInscricaoM->Clear();
}

// Despite its name this is the lenient check of edtNrInscricao, as edtNrInscricaoMExit is for the
// municipal field.
void TfrmTermoAbertEncerramento::qryin(QObject *) { Vd_Inscricao(false); }

void TfrmTermoAbertEncerramento::edtNrInscricaoMExit(QObject *) { Vd_InscricaoM(false); }

// --- print parameters --------------------------------------------------------

void TfrmTermoAbertEncerramento::Vd_Impressao()
{
    // Invalid dates first, and CheckValidDate moves no focus.
    if (!EmptyString(depAbertura->Text()))
        depAbertura->CheckValidDate();
    if (!EmptyString(depEncerramento->Text()))
        depEncerramento->CheckValidDate();
    // Takes the text apart from the field, and the text is read before the guard starts.
    auto required = [this](TControl *field, const QString &text, const char *key) {
        guarded(field, [&] {
            if (EmptyString(text))
                MensErro(msgPadrao->Msg(QLatin1String(key)), true);
        });
    };
    // An order number or a page is a number from 1 on: a blank left inside
    // it ("12 45") or a 0 would reach the paper as it stands.
    auto number = [this](TMaskEdit *field, int width, const char *key) {
        // Tests the adjusted text without writing it back; the exit handlers do the writing. For
        // "12 45" the blank fails the digit test. For "00" both characters are zeros, so the count
        // equals the size and it is refused, while "10" has one zero in two and passes.
        guarded(field, [&] {
            const QString text = Ajusta(field->Text(), width);
            const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (EmptyString(text) || !digits || text.count(QLatin1Char('0')) == text.size())
                MensErro(msgPadrao->Msg(QLatin1String(key)), true);
        });
    };
    // The first failure ends the whole check, so one message is shown at a time.
    number(medNumOrdem, 2, "Ordem_Inf");
    required(depAbertura, depAbertura->Text(), "DataAber_Inf");
    required(depEncerramento, depEncerramento->Text(), "DataEncer_Inf");
    // Both dates are known to be filled and valid by now, so they can be compared. Equal dates
    // pass; a closing date before the opening one puts the focus on the opening date.
    guarded(depAbertura, [&] {
        const QDateTime opening = depAbertura->GetDate();
        const QDateTime closing = depEncerramento->GetDate();
        if (closing < opening)
            MensErro(msgPadrao->Msg(QStringLiteral("DtIni>DtFim")), true);
    });
    number(medPagInicial, 5, "PagInicial_Inf");
    number(medPagFinal, 5, "PagFinal_Inf");
    // Compared as raw text, "9" would sort after "10" and a range from 9 to 10 would be refused;
    // at equal width it passes. Equal pages pass too.
    guarded(medPagInicial, [&] {
        // equal-width right-aligned digit texts compare in numeric order
        if (Ajusta(medPagInicial->Text(), 5) > Ajusta(medPagFinal->Text(), 5))
            MensErro(msgPadrao->Msg(QStringLiteral("PagIni>PagFim")), true);
    });
}

void TfrmTermoAbertEncerramento::medNumOrdemExit(QObject *Sender)
{
    auto *field = SenderAs<TMaskEdit>(Sender);
    field->SetText(Ajusta(field->Text(), 2));
}

// Works on the sender rather than on medPagInicial, so one handler can serve both page fields.
void TfrmTermoAbertEncerramento::medPagInicialExit(QObject *Sender)
{
    auto *field = SenderAs<TMaskEdit>(Sender);
    field->SetText(Ajusta(field->Text(), 5));
}

// An empty date may be left behind here; Vd_Impressao refuses it later.
void TfrmTermoAbertEncerramento::depAberturaExit(QObject *)
{
    if (!EmptyString(depAbertura->Text()))
        depAbertura->CheckValidDate();
}

void TfrmTermoAbertEncerramento::depEncerramentoExit(QObject *)
{
    if (!EmptyString(depEncerramento->Text()))
        depEncerramento->CheckValidDate();
}

// --- search buttons ----------------------------------------------------------

void TfrmTermoAbertEncerramento::btpImpostoBeforePesq(QObject *, bool &)
{
    // Search mode of the query Vd_Imposto uses: the code is cleared and P_TIMPOSTONFE is "T". The
    // bool parameter is left untouched, so this handler does not stop the search.
    qryImposto->Close();
    qryImposto->ParamByName(QStringLiteral("P_IMPOSTONFE"))->Clear();
    qryImposto->ParamByName(QStringLiteral("P_TIMPOSTONFE"))->SetAsString(QStringLiteral("T"));
    qryImposto->Open();
}

void TfrmTermoAbertEncerramento::btpImpostoAfterPesq(QObject *)
{
    // Code first, then name, since a change of the code empties the name. The registration fields
    // are not switched here; that waits for Vd_Imposto.
    medCdImposto->SetText(qryImpostoCDIMPOSTONFE->AsString());
    edtNmImposto->SetText(qryImpostoSGIMPOSTONFE->AsString());
}

void TfrmTermoAbertEncerramento::btpEmpresaBeforePesq(QObject *, bool &)
{
    qryEmpresa->Close();
    qryEmpresa->ParamByName(QStringLiteral("P_EMPRESA"))->Clear();
    qryEmpresa->ParamByName(QStringLiteral("P_TEMPRESA"))->SetAsString(QStringLiteral("T"));
    qryEmpresa->Open();
}

void TfrmTermoAbertEncerramento::btpEmpresaAfterPesq(QObject *)
{
    // The same order as for the tax: writing the name first would let medCdEmpresaChange wipe it.
    medCdEmpresa->SetText(qryEmpresaCDEMPRESA->AsString());
    edtNmEmpresa->SetText(qryEmpresaNMEMPRESA->AsString());
}

void TfrmTermoAbertEncerramento::btpInscricaoBeforePesq(QObject *, bool &)
{
    // The search has a query of its own, apart from qryVdInscr, so checking a number does not
    // disturb the list. Here "T" goes into the registration parameter itself, next to the company
    // in the field.
    qryInscrEstad->Close();
    qryInscrEstad->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(medCdEmpresa->Text());
    qryInscrEstad->ParamByName(QStringLiteral("P_INSCESTA"))->SetAsString(QStringLiteral("T"));
    qryInscrEstad->Open();
}

void TfrmTermoAbertEncerramento::btpInscricaoAfterPesq(QObject *)
{
    edtNrInscricao->SetText(qryInscrEstadCDINSCESTA->AsString());
}

void TfrmTermoAbertEncerramento::btpinscricaoMBeforePesq(QObject *, bool &)
{
    qryInscrMunicip->Close();
    qryInscrMunicip->ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(medCdEmpresa->Text());
    qryInscrMunicip->ParamByName(QStringLiteral("P_INSCMUNI"))->SetAsString(QStringLiteral("T"));
    qryInscrMunicip->Open();
}

void TfrmTermoAbertEncerramento::btpinscricaoMAfterPesq(QObject *)
{
    edtNrInscricaoM->SetText(qryInscrMunicipCDINSCMUNI->AsString());
}

// --- report actions ----------------------------------------------------------
// Each runs its checks in order and hands over to the base form's action only
// when all have passed; a failed check has shown its message and moved the
// focus, and its exception leaves the action unchanged.

void TfrmTermoAbertEncerramento::checkForReport()
{
    // The order matters: the tax decides which registration fields are enabled, and the company
    // check brings to full width the code the registration lookups use.
    Vd_Imposto(true);
    Vd_Empresa(true);
    Vd_Inscricao(true);
    Vd_InscricaoM(true);
    Vd_Impressao();
}

void TfrmTermoAbertEncerramento::sbtPrintClick(QObject *Sender)
{
    checkForReport();
    TfrmDadosGerRel::sbtPrintClick(Sender);
}

void TfrmTermoAbertEncerramento::sbtPreviewClick(QObject *Sender)
{
    checkForReport();
    TfrmDadosGerRel::sbtPreviewClick(Sender);
}

void TfrmTermoAbertEncerramento::sbtSalvarComoClick(QObject *Sender)
{
    checkForReport();
    TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}

void TfrmTermoAbertEncerramento::sbtReportEditClick(QObject *Sender)
{
    // Editing a term needs no registered tax, company or registration, only
    // what its preview prints; the municipal registration is not looked at.
    Vd_Imposto(false);
    // False waives only the empty case: a company that is given is still looked up, and an
    // unregistered one stops the edit.
    Vd_Empresa(false);
    Vd_Inscricao(false);
    Vd_Impressao();
    TfrmDadosGerRel::sbtReportEditClick(Sender);
}

void TfrmTermoAbertEncerramento::rpddPadraoBeforeGetQueryParams(TParams *Params, bool &)
{
    const struct
    {
        const char *name;
        TMaskEdit *edit;
    } texts[] = {
        {"P_EMPRESA", medCdEmpresa},   {"P_IMPOSTO", medCdImposto},     {"P_INSCRICAO", edtNrInscricao},
        {"P_INSCRICAOM", edtNrInscricaoM}, {"P_NRORDEM", medNumOrdem}, {"P_PAGINICIAL", medPagInicial},
        {"P_PAGFINAL", medPagFinal},
    };
    // Reports differ in the parameters they declare, so each is set only where it exists. A field
    // switched off for the current tax passes its empty text, not a null.
    for (const auto &row : texts) {
        const QString name = QString::fromLatin1(row.name);
        if (ExistParam(*Params, name))
            Params->ParamByName(name)->SetAsString(row.edit->Text());
    }
    // Passed as a date value rather than as the field's text, so it does not depend on how the
    // date is written on screen.
    if (ExistParam(*Params, QStringLiteral("P_DTABERTURA")))
        Params->ParamByName(QStringLiteral("P_DTABERTURA"))->SetAsDateTime(depAbertura->GetDate());
    if (ExistParam(*Params, QStringLiteral("P_DTENCERRA")))
        Params->ParamByName(QStringLiteral("P_DTENCERRA"))->SetAsDateTime(depEncerramento->GetDate());
}
