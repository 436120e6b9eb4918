#pragma once
// The report base form: the report list of its report code, the report
// buttons and what every report screen shares. Screens derive from it and
// replace its handlers by giving theirs the same name.
// Contract names: TfrmDadosGerRel, its components and its six handlers.

#include <lvr/controls/Controls.h>
#include <lvr/core/Forms.h>
#include <lvr/controls/Menus.h>
#include <lvr/core/Messages.h>
#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportList.h>
#include <lvr/reports/Reports.h>

#include <QDateTime>

#include <functional>
#include <optional>

class LVR_FRAMEWORK_EXPORT TfrmDadosGerRel : public TForm
{
    Q_OBJECT
    Q_CLASSINFO("FormDefinition", ":/lvr/framework/TfrmDadosGerRel.dfm")
    Q_PROPERTY(TLabel *lblCodTela MEMBER lblCodTela)
    Q_PROPERTY(TGroupBox *grbDadosRel MEMBER grbDadosRel)
    Q_PROPERTY(TBevel *bvlSeparator MEMBER bvlSeparator)
    Q_PROPERTY(TPanel *panRelat MEMBER panRelat)
    Q_PROPERTY(TComboBox *cbbReportNames MEMBER cbbReportNames)
    Q_PROPERTY(TPanel *panMenu MEMBER panMenu)
    Q_PROPERTY(TLabel *lblCodRel MEMBER lblCodRel)
    Q_PROPERTY(TSpeedButton *sbtPrint MEMBER sbtPrint)
    Q_PROPERTY(TSpeedButton *sbtPreview MEMBER sbtPreview)
    Q_PROPERTY(TSpeedButton *sbtReportEdit MEMBER sbtReportEdit)
    Q_PROPERTY(TSpeedButton *sbtSalvarComo MEMBER sbtSalvarComo)
    Q_PROPERTY(TMessages *msgPadrao MEMBER msgPadrao)
    Q_PROPERTY(TMessages *msgMensagens MEMBER msgMensagens)
    Q_PROPERTY(TReportDesignerDialog *rpddPadrao MEMBER rpddPadrao)
    Q_PROPERTY(TPopupMenu *ppmEditReport MEMBER ppmEditReport)
    Q_PROPERTY(TPopupMenu *ppmSalvarRelatorio MEMBER ppmSalvarRelatorio)
    Q_PROPERTY(TSaveDialog *svdSaveReport MEMBER svdSaveReport)
public:
    TfrmDadosGerRel();
    ~TfrmDadosGerRel() override;

    TLabel *lblCodTela = nullptr;
    TGroupBox *grbDadosRel = nullptr;
    TBevel *bvlSeparator = nullptr;
    TPanel *panRelat = nullptr;
    TComboBox *cbbReportNames = nullptr;
    TPanel *panMenu = nullptr;
    TLabel *lblCodRel = nullptr;
    TSpeedButton *sbtPrint = nullptr;
    TSpeedButton *sbtPreview = nullptr;
    TSpeedButton *sbtReportEdit = nullptr;
    TSpeedButton *sbtSalvarComo = nullptr;
    TMessages *msgPadrao = nullptr;
    TMessages *msgMensagens = nullptr;
    TReportDesignerDialog *rpddPadrao = nullptr;
    TPopupMenu *ppmEditReport = nullptr;
    TPopupMenu *ppmSalvarRelatorio = nullptr;
    TSaveDialog *svdSaveReport = nullptr;

    // The definitions of the report list, as last read from the report
    // folders: the user's own first, then the shared ones; a title of the
    // user's hides the shared definition of the same title.
    const QList<TReportInfo> &Reports() const { return m_reports; }
    // Reads the report list again, keeping the chosen title where it still exists.
    void RefreshReportList();
    // The chosen report read, its queries run and laid out (with the
    // signature stamps of a signed export); nothing when
    // BeforeGetQueryParams stopped it.
    std::optional<lvr::ReportLayout> PrepareChosenReport(const lvr::ReportStamps &stamps = {});
    // The definition of the report chosen in the list; shows "Arq_Rel_Err"
    // and aborts when there is none.
    TReportInfo ChosenReport();
    // Chooses a title in the list as the user would (the screen's change
    // handler runs); a title the list lacks is passed over.
    void ChooseReport(const QString &title);
    // A laid-out report in the print preview, over the main window.
    void PreviewReport(const lvr::ReportLayout &layout);
    // Asks a report's new title with "NovoCaption" and "NovoPrompt",
    // `proposal` offered, on one line; a blank title or one with control
    // characters is told and asked again. Nothing when the user cancels.
    std::optional<QString> AskReportTitle(const QString &proposal);
    // Saves `model` under its title in the user's own report folder, the
    // only one the program writes: a title of theirs replaced where it is
    // once they agree, a shared one's title (once they agree) and a new one
    // under a new safe file name, whose version the list then shows. A model
    // that would not read back is refused before anything is asked. Then the
    // list is read again, the title chosen and where it went noted in the
    // status bar. The file written, empty when the user did not agree;
    // raises Exception when it could not be saved.
    QString SaveReportAs(const lvr::ReportModel &model);
    // True for a definition in the user's own report folder.
    bool IsUsersReport(const TReportInfo &report) const;
    // The print action by name, so that the screen's checks run first, its
    // pages sent to `destination` instead of the printer the print dialog
    // asks for. Its exceptions (a failed check's silent abort among them)
    // reach the caller.
    void PrintTo(const lvr::ReportDestination &destination, QObject *Sender = nullptr);

    void Loaded() override;

public Q_SLOTS:
    void FormActivate(QObject *Sender);
    void FormClose(QObject *Sender, TCloseAction &Action);
    void sbtPrintClick(QObject *Sender);
    void sbtPreviewClick(QObject *Sender);
    void sbtReportEditClick(QObject *Sender);
    void sbtSalvarComoClick(QObject *Sender);
    // The save popup's export: the print action's checks, then a PDF file.
    void mniExportarPdfClick(QObject *Sender);
    // The same, signed by the company's representative and the accountant
    // with the certificates chosen then (remembered per company for the
    // session, never their passwords).
    void mniExportarPdfAssinadoClick(QObject *Sender);
    // The save popup's delete: the user's own version of the chosen report,
    // once they agree; a shared definition of its title comes back.
    void mniExcluirRelatorioClick(QObject *Sender);

private:
    void printByName(QObject *Sender, std::function<std::optional<lvr::ReportDestination>()> choose);
    std::optional<QString> askPdfFile(const QString &suffix);
    std::optional<lvr::ReportDestination> askExportFile();
    std::optional<lvr::ReportDestination> askSignedExport();
    QString companyOfReport();
    QString reportFolder(const QString &base) const;
    bool isSharedTitle(const QString &title) const;

    QList<TReportInfo> m_reports;
    QStringList m_listedDirs;
    QList<QDateTime> m_listedStamps; // the report folders' change times when last read
    QStringList m_listProblems;      // the files the list left out, and why
    QStringList m_toldProblems;      // those the user was told of
    // Where the print action sends its pages, while an export or PrintTo runs
    // it by name; empty: the print dialog's printer.
    std::function<std::optional<lvr::ReportDestination>()> m_chooseDestination;
};
