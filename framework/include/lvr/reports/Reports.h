#pragma once
// The report add-on of a report form: the designer dialog that runs a
// definition, asking the screen for its parameters, and ExistParam.
// Contract names: TReportDesignerDialog, BeforeGetQueryParams, ExistParam.

#include <lvr/core/Component.h>
#include <lvr/data/Data.h>
#include <lvr/reports/ReportLayout.h>

#include <QString>
#include <QStringList>

#include <optional>

// The report designer dialog of a report form: runs, previews and edits the
// report definitions.
class LVR_FRAMEWORK_EXPORT TReportDesignerDialog : public TComponent
{
    Q_OBJECT
public:
    explicit TReportDesignerDialog(QObject *owner = nullptr);
    ~TReportDesignerDialog() override;

    // Reads the definition in `file`, runs its queries and lays it out;
    // nothing when BeforeGetQueryParams stopped it. Raises
    // EReportDefinitionError or the query layer's EDatabaseError.
    // `stamps`: the signature stamps of a signed report.
    std::optional<lvr::ReportLayout> Prepare(const QString &file, const lvr::ReportStamps &stamps = {});
    // The same for a definition in memory (the designer's, unsaved).
    std::optional<lvr::ReportLayout> Prepare(const lvr::ReportModel &model, const lvr::ReportStamps &stamps = {});

    // The names the BeforeGetQueryParams handler looks for (with ExistParam),
    // asked once with an empty list: the parameters the screen gives.
    QStringList ParameterNamesGiven();

    // Raised before each query of a report runs, with one parameter per
    // marker of its statement; the Boolean comes in true and means that the
    // report may go on (false stops it quietly).
    TEvent<TParams *, bool &> BeforeGetQueryParams;
};

// True when `params` holds a parameter of that name. A name has at most 255
// characters: a longer one is never held.
LVR_FRAMEWORK_EXPORT bool ExistParam(const TParams &params, const QString &name);
