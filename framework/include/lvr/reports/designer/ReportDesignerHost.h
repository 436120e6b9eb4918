#pragma once
// What the designer asks of the report screen that opened it: the
// parameters the screen gives (its BeforeGetQueryParams handler), the
// preview and the save-as rules of the base form. The screen may close
// before the designer does.

#include <lvr/data/Data.h>
#include <lvr/reports/ReportModel.h>
#include <lvr/reports/ReportList.h>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportDesignerHost
{
public:
    virtual ~ReportDesignerHost();

    // False once the screen has closed: no preview, no save as.
    virtual bool isOpen() const = 0;
    // The names of the parameters the screen gives its reports.
    virtual QStringList parameterNames() = 0;
    // The screen's BeforeGetQueryParams.
    virtual void giveParameters(TParams &params, bool &proceed) = 0;
    // The model run with the screen's current values, in the engine's preview.
    virtual void preview(const ReportModel &model) = 0;
    // Asks a new title and saves by the save-as rules; the file and title
    // written, or an empty file when the user gave up.
    virtual TReportInfo saveAs(ReportModel model) = 0;
    // Saves under its own title as the user's version of a shared
    // definition; the file and title written, or an empty file.
    virtual TReportInfo saveVersion(ReportModel model) = 0;
    // After a save: the screen's report list shows the saved title.
    virtual void saved(const QString &formerTitle, const QString &title) = 0;
};

} // namespace lvr
