#pragma once
// Items given new values: moved, sized, aligned or their properties set.
// Edits of the same items under the same key (a key held down, letters
// typed into a text) merge into one step of the undo stack.

#include <lvr/reports/designer/ReportChangeCommand.h>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportItemsCommand
    : public ReportChangeCommand<QList<ReportItem>, ReportCommandId::Items>
{
public:
    ReportItemsCommand(ReportDocument *document, const ReportItemRefs &refs, const QList<ReportItem> &values,
                       const QString &text, const QString &mergeKey = {});

private:
    void apply(const QList<ReportItem> &values) override;
    bool sameTarget(const ReportChangeCommand &next) const override;

    ReportItemRefs m_refs;
};

} // namespace lvr
