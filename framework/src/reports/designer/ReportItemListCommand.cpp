/*
 * Inserts or removes a set of report items as one undoable step. One class covers both: m_inserts
 * picks which way redo() goes, and undo() goes the other way. Refs and values run in parallel,
 * values[i] belonging at refs[i].
 */
#include <lvr/reports/designer/ReportItemListCommand.h>

namespace lvr {

ReportItemListCommand::ReportItemListCommand(ReportDocument *document, const ReportItemRefs &refs,
                                             const QList<ReportItem> &values, bool inserts, const QString &text)
    : QUndoCommand(text), m_document(document), m_refs(refs), m_values(values), m_inserts(inserts)
{
}

ReportItemListCommand *ReportItemListCommand::insertion(ReportDocument *document, const ReportItemRefs &refs,
                                                        const QList<ReportItem> &values, const QString &text)
{
    return new ReportItemListCommand(document, refs, values, true, text);
}

ReportItemListCommand *ReportItemListCommand::removal(ReportDocument *document, const ReportItemRefs &refs,
                                                      const QString &text)
{
    // The items are copied out while they are still in the document, since undo() needs them to
    // put back what redo() takes away.
    QList<ReportItem> values;
    for (const ReportItemRef &ref : refs)
        values.append(document->item(ref));
    return new ReportItemListCommand(document, refs, values, false, text);
}

void ReportItemListCommand::insert() { m_document->insertItems(m_refs, m_values); }
void ReportItemListCommand::remove() { m_document->removeItems(m_refs); }

void ReportItemListCommand::redo() { m_inserts ? insert() : remove(); }
void ReportItemListCommand::undo() { m_inserts ? remove() : insert(); }

} // namespace lvr
