/*
 * Declares a form whose widgets and queries are reached in two ways: as plain pointers by its own
 * code, and by name through Qt properties. Slots for leaving a field and for the report buttons
 * lead to the Vd_ checks, which throw when a value is wrong, while change slots drop values that
 * no longer fit. The enabled state of the tax and registration fields is shared by all of this:
 * the report title and the tax set it, the checks read it. The exported functions at the end let
 * the host open the form and reach its fields.
 */
#pragma once
// Termo de Abertura/Encerramento: checks the tax, company, registrations,
// order number, dates and pages of a fiscal record book and prints its
// opening or closing term.

#include <lvr/controls/BtnPesquisa.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/controls/DateEdit.h>
#include <lvr/data/Query.h>
#include <lvr/reports/TermsEntry.h>

// Each property exposes the member of the same name to Qt's meta-object system, so a widget can be
// found and set by its name. Renaming a member means renaming its property too, along with the
// name used in the form definition.
class TfrmTermoAbertEncerramento : public TfrmDadosGerRel
{
    Q_OBJECT
    Q_CLASSINFO("FormDefinition", ":/lvr/Lvr00400/Cli_Lvr00400.dfm")
    Q_PROPERTY(TBevel *Bevel1 MEMBER Bevel1)
    Q_PROPERTY(TBevel *Bevel2 MEMBER Bevel2)
    Q_PROPERTY(TLabel *lblCdImposto MEMBER lblCdImposto)
    Q_PROPERTY(TLabel *lblEmpresa MEMBER lblEmpresa)
    Q_PROPERTY(TLabel *lblInscricao MEMBER lblInscricao)
    Q_PROPERTY(TLabel *lblinscricaoM MEMBER lblinscricaoM)
    Q_PROPERTY(TLabel *lblNrOrdem MEMBER lblNrOrdem)
    Q_PROPERTY(TLabel *lblDtAbertura MEMBER lblDtAbertura)
    Q_PROPERTY(TLabel *lblDtEncerramento MEMBER lblDtEncerramento)
    Q_PROPERTY(TLabel *lblIntervaloPagina MEMBER lblIntervaloPagina)
    Q_PROPERTY(TLabel *lblMeioIntervalo MEMBER lblMeioIntervalo)
    Q_PROPERTY(TMaskEdit *medCdImposto MEMBER medCdImposto)
    Q_PROPERTY(TEdit *edtNmImposto MEMBER edtNmImposto)
    Q_PROPERTY(TMaskEdit *medCdEmpresa MEMBER medCdEmpresa)
    Q_PROPERTY(TEdit *edtNmEmpresa MEMBER edtNmEmpresa)
    Q_PROPERTY(TMaskEdit *edtNrInscricao MEMBER edtNrInscricao)
    Q_PROPERTY(TMaskEdit *edtNrInscricaoM MEMBER edtNrInscricaoM)
    Q_PROPERTY(TMaskEdit *medNumOrdem MEMBER medNumOrdem)
    Q_PROPERTY(TDateEditPlus *depAbertura MEMBER depAbertura)
    Q_PROPERTY(TDateEditPlus *depEncerramento MEMBER depEncerramento)
    Q_PROPERTY(TMaskEdit *medPagInicial MEMBER medPagInicial)
    Q_PROPERTY(TMaskEdit *medPagFinal MEMBER medPagFinal)
    Q_PROPERTY(TBtnPesquisa *btpImposto MEMBER btpImposto)
    Q_PROPERTY(TBtnPesquisa *btpEmpresa MEMBER btpEmpresa)
    Q_PROPERTY(TBtnPesquisa *btpInscricao MEMBER btpInscricao)
    Q_PROPERTY(TBtnPesquisa *btpinscricaoM MEMBER btpinscricaoM)
    Q_PROPERTY(TADOIBQuery *qryImposto MEMBER qryImposto)
    Q_PROPERTY(TADOIBStringField *qryImpostoCDIMPOSTONFE MEMBER qryImpostoCDIMPOSTONFE)
    Q_PROPERTY(TADOIBStringField *qryImpostoSGIMPOSTONFE MEMBER qryImpostoSGIMPOSTONFE)
    Q_PROPERTY(TADOIBStringField *qryImpostoIDORGARRECADNFE MEMBER qryImpostoIDORGARRECADNFE)
    Q_PROPERTY(TADOIBQuery *qryEmpresa MEMBER qryEmpresa)
    Q_PROPERTY(TADOIBStringField *qryEmpresaCDEMPRESA MEMBER qryEmpresaCDEMPRESA)
    Q_PROPERTY(TADOIBStringField *qryEmpresaNMEMPRESA MEMBER qryEmpresaNMEMPRESA)
    Q_PROPERTY(TADOIBQuery *qryInscrEstad MEMBER qryInscrEstad)
    Q_PROPERTY(TADOIBStringField *qryInscrEstadCDEMPRESA MEMBER qryInscrEstadCDEMPRESA)
    Q_PROPERTY(TADOIBStringField *qryInscrEstadCDINSCESTA MEMBER qryInscrEstadCDINSCESTA)
    Q_PROPERTY(TADOIBQuery *qryInscrMunicip MEMBER qryInscrMunicip)
    Q_PROPERTY(TADOIBStringField *qryInscrMunicipCDEMPRESA MEMBER qryInscrMunicipCDEMPRESA)
    Q_PROPERTY(TADOIBStringField *qryInscrMunicipCDINSCMUNI MEMBER qryInscrMunicipCDINSCMUNI)
    Q_PROPERTY(TADOIBQuery *qryVdInscr MEMBER qryVdInscr)
    Q_PROPERTY(TADOIBStringField *qryVdInscrCDEMPRESA MEMBER qryVdInscrCDEMPRESA)
    Q_PROPERTY(TADOIBStringField *qryVdInscrCDINSCESTA MEMBER qryVdInscrCDINSCESTA)
    Q_PROPERTY(TADOIBQuery *qryVdInscrM MEMBER qryVdInscrM)
    Q_PROPERTY(TDataSource *dtsImposto MEMBER dtsImposto)
    Q_PROPERTY(TDataSource *dtsEmpresa MEMBER dtsEmpresa)
    Q_PROPERTY(TDataSource *dtsInscricao MEMBER dtsInscricao)
    Q_PROPERTY(TDataSource *dtsInscMunicip MEMBER dtsInscMunicip)
public:
    TfrmTermoAbertEncerramento();
    // Deletes none of the objects the pointers below refer to; the class does not own them through
    // these members.
    ~TfrmTermoAbertEncerramento() override;

    // These pointers start out null and nothing in this class assigns them, while its methods use
    // them without a test. They must be filled before any slot or check runs.
    TBevel *Bevel1 = nullptr;
    TBevel *Bevel2 = nullptr;
    TLabel *lblCdImposto = nullptr;
    TLabel *lblEmpresa = nullptr;
    TLabel *lblInscricao = nullptr;
    TLabel *lblinscricaoM = nullptr;
    TLabel *lblNrOrdem = nullptr;
    TLabel *lblDtAbertura = nullptr;
    TLabel *lblDtEncerramento = nullptr;
    TLabel *lblIntervaloPagina = nullptr;
    TLabel *lblMeioIntervalo = nullptr;
    // Whether this field is enabled matters beyond the display: disabled, it makes Vd_Imposto pass
    // without a tax.
    TMaskEdit *medCdImposto = nullptr;
    TEdit *edtNmImposto = nullptr;
    TMaskEdit *medCdEmpresa = nullptr;
    TEdit *edtNmEmpresa = nullptr;
    // Enabled only when the title or the tax calls for a state registration; otherwise it is left
    // out of the checks.
    TMaskEdit *edtNrInscricao = nullptr;
    TMaskEdit *edtNrInscricaoM = nullptr;
    // Two characters wide after adjusting, and refused when it is all zeros.
    TMaskEdit *medNumOrdem = nullptr;
    TDateEditPlus *depAbertura = nullptr;
    TDateEditPlus *depEncerramento = nullptr;
    // Adjusted to five characters, like medPagFinal, so the two can be compared as text.
    TMaskEdit *medPagInicial = nullptr;
    TMaskEdit *medPagFinal = nullptr;
    TBtnPesquisa *btpImposto = nullptr;
    TBtnPesquisa *btpEmpresa = nullptr;
    TBtnPesquisa *btpInscricao = nullptr;
    TBtnPesquisa *btpinscricaoM = nullptr;
    // Serves both the check of one code and the list of the search button, so each use has to set
    // both of its parameters again.
    TADOIBQuery *qryImposto = nullptr;
    TADOIBStringField *qryImpostoCDIMPOSTONFE = nullptr;
    TADOIBStringField *qryImpostoSGIMPOSTONFE = nullptr;
    // Its first character picks the registration: 'E' state, 'M' municipal, anything else neither.
    TADOIBStringField *qryImpostoIDORGARRECADNFE = nullptr;
    TADOIBQuery *qryEmpresa = nullptr;
    TADOIBStringField *qryEmpresaCDEMPRESA = nullptr;
    TADOIBStringField *qryEmpresaNMEMPRESA = nullptr;
    // Lists a company's state registrations for the search button; qryVdInscr checks a single one.
    TADOIBQuery *qryInscrEstad = nullptr;
    TADOIBStringField *qryInscrEstadCDEMPRESA = nullptr;
    TADOIBStringField *qryInscrEstadCDINSCESTA = nullptr;
    TADOIBQuery *qryInscrMunicip = nullptr;
    TADOIBStringField *qryInscrMunicipCDEMPRESA = nullptr;
    TADOIBStringField *qryInscrMunicipCDINSCMUNI = nullptr;
    TADOIBQuery *qryVdInscr = nullptr;
    TADOIBStringField *qryVdInscrCDEMPRESA = nullptr;
    TADOIBStringField *qryVdInscrCDINSCESTA = nullptr;
    TADOIBQuery *qryVdInscrM = nullptr;
    TDataSource *dtsImposto = nullptr;
    TDataSource *dtsEmpresa = nullptr;
    // Gets its data set from Vd_Imposto when the tax is a state one; dtsInscMunicip does for a
    // municipal one.
    TDataSource *dtsInscricao = nullptr;
    TDataSource *dtsInscMunicip = nullptr;

    // The checks: an empty field is an error only when `required`; a value
    // that is given must be registered. A failed check shows its message,
    // puts the focus on its field and ends with the silent abort.
    Q_INVOKABLE void Vd_Imposto(bool required);
    // Needs to run before the registration checks, which look numbers up under the company code it
    // has adjusted.
    Q_INVOKABLE void Vd_Empresa(bool required);
    Q_INVOKABLE void Vd_Inscricao(bool required);
    // Like Vd_Inscricao, passes at once while its field is disabled, even when required.
    Q_INVOKABLE void Vd_InscricaoM(bool required);
    // Has no lenient form: order number, both dates and both pages must be given, also when a
    // report is only edited.
    Q_INVOKABLE void Vd_Impressao();

public Q_SLOTS:
    void FormClose(QObject *Sender, TCloseAction &Action);
    void FormActivate(QObject *Sender);
    // Also reached on each activation of the form, through the combo's own handler, so it must
    // cope with being run again on unchanged input.
    void cbbReportNamesChange(QObject *Sender);

    void medCdImpostoExit(QObject *Sender);
    // Empties what depended on the old tax but does not look up the new one; medCdImpostoExit does
    // that.
    void medCdImpostoChange(QObject *Sender);
    void medCdEmpresaExit(QObject *Sender);
    void medCdEmpresaChange(QObject *Sender);
    void qryin(QObject *Sender);
    void edtNrInscricaoMExit(QObject *Sender);
    void medNumOrdemExit(QObject *Sender);
    // Acts on the field passed as Sender, which must be a TMaskEdit.
    void medPagInicialExit(QObject *Sender);
    void depAberturaExit(QObject *Sender);
    void depEncerramentoExit(QObject *Sender);

    // The BeforePesq slots reopen their query with search parameters and leave Continue as they
    // got it; the AfterPesq slots copy the chosen record into the fields.
    void btpImpostoBeforePesq(QObject *Sender, bool &Continue);
    void btpImpostoAfterPesq(QObject *Sender);
    void btpEmpresaBeforePesq(QObject *Sender, bool &Continue);
    void btpEmpresaAfterPesq(QObject *Sender);
    void btpInscricaoBeforePesq(QObject *Sender, bool &Continue);
    void btpInscricaoAfterPesq(QObject *Sender);
    void btpinscricaoMBeforePesq(QObject *Sender, bool &Continue);
    void btpinscricaoMAfterPesq(QObject *Sender);

    void sbtPrintClick(QObject *Sender);
    void sbtPreviewClick(QObject *Sender);
    // Lets tax, company and state registration be empty, unlike the other three report actions.
    void sbtReportEditClick(QObject *Sender);
    void sbtSalvarComoClick(QObject *Sender);
    // Runs as the report collects its parameters and copies the current field contents into those
    // it declares.
    void rpddPadraoBeforeGetQueryParams(TParams *Params, bool &Continue);

private:
    // The checks before printing, previewing or saving a report.
    void checkForReport();
};

// The module's state and entry, looked up by name by the host.
extern "C" {
// True from the creation of an instance until its close handler has run.
LVR_PACKAGE_EXPORT extern bool boStCriado;
// The current instance; closing the screen does not clear it.
LVR_PACKAGE_EXPORT extern TfrmTermoAbertEncerramento *frmTermoAbertEncerramento;
// Opens the form or brings the open one back, so the host may call it repeatedly.
LVR_PACKAGE_EXPORT void IniProc();
// The screen's caption, for the host's menu (UTF-8).
LVR_PACKAGE_EXPORT const char *PackageCaption();
// The form and fields the host's terms without a window type into.
LVR_PACKAGE_EXPORT const lvr::TermsEntry *LvrTermsEntry();
}

// Declared outside the extern "C" block, so its exported name is a C++ one; a host looking up
// plain names uses IniProc, which calls it.
LVR_PACKAGE_EXPORT void CriaTermoAbertEncerra();
