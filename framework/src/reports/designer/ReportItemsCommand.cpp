#include <lvr/reports/designer/ReportItemsCommand.h>

namespace lvr {

ReportItemsCommand::ReportItemsCommand(ReportDocument *document, const ReportItemRefs &refs,
                                       const QList<ReportItem> &values, const QString &text, const QString &mergeKey)
    : QUndoCommand(text), m_document(document), m_refs(refs), m_after(values), m_key(mergeKey)
{
    for (const ReportItemRef &ref : refs)
        m_before.append(document->item(ref));
}

void ReportItemsCommand::redo() { m_document->setItems(m_refs, m_after); }
void ReportItemsCommand::undo() { m_document->setItems(m_refs, m_before); }

int ReportItemsCommand::id() const { return m_key.isEmpty() ? -1 : 1; }

bool ReportItemsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ReportItemsCommand *>(other);
    if (next->m_key != m_key || next->m_refs != m_refs)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

} // namespace lvr
