#include <lvr/core/Application.h>
#include <lvr/core/Consiste.h>
#include <lvr/reports/DadosGerRel.h>

#include <QDir>
#include <QFileInfo>

namespace {
// Fills "%s" placeholders in order, as the message table's texts use them.
QString formatMessage(QString text, const QStringList &args)
{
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
} // namespace

TfrmDadosGerRel::TfrmDadosGerRel() = default;
TfrmDadosGerRel::~TfrmDadosGerRel() = default;

void TfrmDadosGerRel::Loaded()
{
    TForm::Loaded();
    RefreshReportList();
}

void TfrmDadosGerRel::RefreshReportList()
{
    // Definitions are saved by renaming a new file into place, which changes
    // the folder's time: an unchanged folder needs no new reading.
    const QString dir = QDir(Application->ReportDir()).filePath(lblCodRel->Caption());
    const QDateTime stamp = QFileInfo(dir).lastModified();
    if (dir == m_listedDir && stamp.isValid() && stamp == m_listedStamp)
        return;
    m_listedDir = dir;
    m_listedStamp = stamp;
    const QString chosen = cbbReportNames->Text();
    m_reports = lvr::ListReports(Application->ReportDir(), lblCodRel->Caption());
    QStringList titles;
    titles.reserve(m_reports.size());
    for (const auto &r : std::as_const(m_reports))
        titles.append(r.title);
    if (titles == cbbReportNames->Items())
        return;
    cbbReportNames->SetItems(titles);
    const int keep = int(titles.indexOf(chosen));
    cbbReportNames->SetItemIndex(keep >= 0 ? keep : (titles.isEmpty() ? -1 : 0));
}

TReportInfo TfrmDadosGerRel::ChosenReport()
{
    const QString title = cbbReportNames->Text();
    for (const auto &r : std::as_const(m_reports))
        if (r.title == title)
            return r;
    MensErro(formatMessage(msgPadrao->Msg(QStringLiteral("Arq_Rel_Err")),
                           {lblCodRel->Caption(), QDir::toNativeSeparators(QDir(Application->ReportDir()).filePath(lblCodRel->Caption()))}),
             true);
    return {};
}

void TfrmDadosGerRel::FormActivate(QObject *)
{
    // a definition saved meanwhile (by another screen) shows up in the list
    RefreshReportList();
}

void TfrmDadosGerRel::FormClose(QObject *, TCloseAction &Action)
{
    Action = caFree;
}

void TfrmDadosGerRel::notAvailable(const QString &key)
{
    ChosenReport();
    Application->Presenter()->ShowMessage(TPresenter::Kind::Information, msgMensagens->Msg(key));
}

void TfrmDadosGerRel::sbtPrintClick(QObject *) { notAvailable(QStringLiteral("Imprimir_Indisp")); }
void TfrmDadosGerRel::sbtPreviewClick(QObject *) { notAvailable(QStringLiteral("Visualizar_Indisp")); }
void TfrmDadosGerRel::sbtReportEditClick(QObject *) { notAvailable(QStringLiteral("Editar_Indisp")); }
void TfrmDadosGerRel::sbtSalvarComoClick(QObject *) { notAvailable(QStringLiteral("SalvarComo_Indisp")); }
