/*
 * Runs a report's queries and lays out the result, and finds out which parameter names the
 * BeforeGetQueryParams handler asks about. Prepare lets the handler work on the runner's
 * parameters, while ParameterNamesGiven calls it with an empty set and collects the names through
 * askedNames, which ExistParam fills.
 */
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/Reports.h>

#include <utility>

TReportDesignerDialog::TReportDesignerDialog(QObject *owner) : TComponent(owner)
{
    RegisterEvent("BeforeGetQueryParams", BeforeGetQueryParams);
}
TReportDesignerDialog::~TReportDesignerDialog() = default;

namespace {
// While ParameterNamesGiven runs: the names ExistParam was asked about.
QStringList *askedNames = nullptr;
} // namespace

std::optional<lvr::ReportLayout> TReportDesignerDialog::Prepare(const QString &file, const lvr::ReportStamps &stamps)
{
    return Prepare(lvr::ReportXml::read(file), stamps);
}

std::optional<lvr::ReportLayout> TReportDesignerDialog::Prepare(const lvr::ReportModel &model, const lvr::ReportStamps &stamps)
{
    std::optional<lvr::ReportData> data
        = lvr::ReportRunner(model).run([this](TParams &params, bool &proceed) { BeforeGetQueryParams(&params, proceed); });
    if (!data)
        return std::nullopt;
    // Stamps go in before the layout is built, because the layout is made from this data.
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
        data->setStamp(it.key(), it.value());
    return lvr::ReportLayout(model, *data);
}

QStringList TReportDesignerDialog::ParameterNamesGiven()
{
    QStringList names;
    TParams none;
    bool proceed = true;
    // Keeping the outer pointer lets calls nest. It must be put back on a throw too, since names
    // dies with this call.
    QStringList *outer = std::exchange(askedNames, &names);
    try {
        BeforeGetQueryParams(&none, proceed);
    } catch (...) {
        askedNames = outer;
        throw;
    }
    askedNames = outer;
    return names;
}

bool ExistParam(const TParams &params, const QString &name)
{
    // Recorded before the lookup, so absent names count too; "Id" then "ID" leaves just "Id".
    if (askedNames && !askedNames->contains(name, Qt::CaseInsensitive))
        askedNames->append(name);
    return name.size() <= 255 && params.FindParam(name) != nullptr;
}
