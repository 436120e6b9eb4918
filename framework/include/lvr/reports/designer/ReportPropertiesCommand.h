#pragma once
// The report's title, page set-up, declared parameters or queries changed.
// Letters typed into one field (the same key) merge into one step.

#include <lvr/reports/designer/ReportChangeCommand.h>

#include <functional>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportPropertiesCommand
    : public ReportChangeCommand<ReportProperties, ReportCommandId::Properties>
{
public:
    ReportPropertiesCommand(ReportDocument *document, const ReportProperties &after, const QString &text,
                            const QString &mergeKey = {});

private:
    void apply(const ReportProperties &properties) override;
};

// Applies `change` to a copy of the document's properties and pushes the
// command that makes it, unless it changes nothing.
LVR_FRAMEWORK_EXPORT void ChangeProperties(ReportDocument *document,
                                           const std::function<void(ReportProperties &)> &change, const QString &text,
                                           const QString &mergeKey = {});

} // namespace lvr
