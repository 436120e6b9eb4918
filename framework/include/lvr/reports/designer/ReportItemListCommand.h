#pragma once
// Items added to their bands (new, pasted) or taken out (deleted, cut).

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportItemListCommand : public QUndoCommand
{
public:
    // Each ref is where its item is to stand.
    static ReportItemListCommand *insertion(ReportDocument *document, const ReportItemRefs &refs,
                                            const QList<ReportItem> &values, const QString &text);
    static ReportItemListCommand *removal(ReportDocument *document, const ReportItemRefs &refs, const QString &text);

    void redo() override;
    void undo() override;

private:
    ReportItemListCommand(ReportDocument *document, const ReportItemRefs &refs, const QList<ReportItem> &values,
                          bool inserts, const QString &text);
    void insert();
    void remove();

    ReportDocument *m_document;
    ReportItemRefs m_refs;
    QList<ReportItem> m_values;
    bool m_inserts;
};

} // namespace lvr
