#pragma once
// Items given new values: moved, sized, aligned or their properties set.
// Edits of the same items under the same key (a key held down, letters
// typed into a text) merge into one step of the undo stack.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportItemsCommand : public QUndoCommand
{
public:
    ReportItemsCommand(ReportDocument *document, const ReportItemRefs &refs, const QList<ReportItem> &values,
                       const QString &text, const QString &mergeKey = {});

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportDocument *m_document;
    ReportItemRefs m_refs;
    QList<ReportItem> m_before;
    QList<ReportItem> m_after;
    QString m_key;
};

} // namespace lvr
