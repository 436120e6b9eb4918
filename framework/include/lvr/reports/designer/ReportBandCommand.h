#pragma once
// A band's kind, height or query changed; its items stay as they are.
// Steps of one spin box (the same band and key) merge.

#include <lvr/reports/designer/ReportChangeCommand.h>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportBandCommand : public ReportChangeCommand<ReportBand, ReportCommandId::Band>
{
public:
    ReportBandCommand(ReportDocument *document, int index, const ReportBand &layout, const QString &text,
                      const QString &mergeKey = {});

private:
    void apply(const ReportBand &layout) override; // kind, height and query only
    bool sameTarget(const ReportChangeCommand &next) const override;

    int m_index;
};

} // namespace lvr
