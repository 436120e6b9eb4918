/*
 * Replaces items at fixed places in the document, as one change from their former values to the
 * given ones. The former values are read at construction, so a command must be built before the
 * items are altered.
 */
#include <lvr/reports/designer/ReportItemsCommand.h>

namespace lvr {
namespace {
QList<ReportItem> itemsAt(const ReportDocument *document, const ReportItemRefs &refs)
{
    QList<ReportItem> items;
    for (const ReportItemRef &ref : refs)
        items.append(document->item(ref));
    return items;
}
} // namespace

ReportItemsCommand::ReportItemsCommand(ReportDocument *document, const ReportItemRefs &refs,
                                       const QList<ReportItem> &values, const QString &text, const QString &mergeKey)
    : ReportChangeCommand(document, itemsAt(document, refs), values, text, mergeKey), m_refs(refs)
{
}

void ReportItemsCommand::apply(const QList<ReportItem> &values) { document()->setItems(m_refs, values); }

bool ReportItemsCommand::sameTarget(const ReportChangeCommand &next) const
{
    // The cast is unchecked: next must be a ReportItemsCommand.
    return static_cast<const ReportItemsCommand &>(next).m_refs == m_refs;
}

} // namespace lvr
