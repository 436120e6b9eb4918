#include <lvr/reports/designer/ReportModelCommand.h>

namespace lvr {

ReportModelCommand::ReportModelCommand(ReportDocument *document, const ReportModel &after, const QString &text)
    : QUndoCommand(text), m_document(document), m_before(document->model()), m_after(after)
{
}

void ReportModelCommand::redo() { m_document->setModel(m_after); }
void ReportModelCommand::undo() { m_document->setModel(m_before); }

} // namespace lvr
