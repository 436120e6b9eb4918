#pragma once
// Report definitions: one file per report under <report dir>/<report code>/,
// in the format documented in reports/README.md. This part reads what the
// report list needs; the engine works on the rest of the file.
// Contract names: TReportDesignerDialog, BeforeGetQueryParams, ExistParam.

#include <lvr/core/Component.h>
#include <lvr/data/Data.h>
#include <lvr/reports/ReportLayout.h>

#include <QList>
#include <QString>

#include <optional>

struct LVR_FRAMEWORK_EXPORT TReportInfo
{
    QString code;
    QString title;
    QString file;
};

namespace lvr {
// The definitions that `reportDir` holds for `code`, in the order of their
// titles. Files that cannot be read or parsed, that belong to another code,
// or whose title an earlier file (in the order of file names) already has,
// are left out; `problems` (when given) receives a line for each, with the
// file and why.
LVR_FRAMEWORK_EXPORT QList<TReportInfo> ListReports(const QString &reportDir, const QString &code,
                                                    QStringList *problems = nullptr);
// Reads the code and title of one definition; raises Exception with the
// file, line and reason when it is not a report definition.
LVR_FRAMEWORK_EXPORT TReportInfo ReadReportInfo(const QString &file);
// True for a file in the shared report folder (the application's report
// directory, where the definitions that come with the program are): the
// program never writes there.
LVR_FRAMEWORK_EXPORT bool IsSharedReport(const QString &file);
} // namespace lvr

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
