#pragma once
// The whole definition given other contents at once (the work a recovery
// copy kept): one step, undone back to what was there.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportModelCommand : public QUndoCommand
{
public:
    ReportModelCommand(ReportDocument *document, const ReportModel &after, const QString &text);

    void redo() override;
    void undo() override;

private:
    ReportDocument *m_document;
    ReportModel m_before;
    ReportModel m_after;
};

} // namespace lvr
