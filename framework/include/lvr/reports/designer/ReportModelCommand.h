#pragma once
// The whole definition given other contents at once (the work a recovery
// copy kept): one step, undone back to what was there.

#include <lvr/reports/designer/ReportChangeCommand.h>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportModelCommand : public ReportChangeCommand<ReportModel, ReportCommandId::None>
{
public:
    ReportModelCommand(ReportDocument *document, const ReportModel &after, const QString &text);

private:
    void apply(const ReportModel &model) override;
};

} // namespace lvr
