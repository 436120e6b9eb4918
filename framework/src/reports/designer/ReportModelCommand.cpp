/*
 * Replaces the whole report model as one change, from the document's model at construction to the
 * given one.
 */
#include <lvr/reports/designer/ReportModelCommand.h>

namespace lvr {

ReportModelCommand::ReportModelCommand(ReportDocument *document, const ReportModel &after, const QString &text)
    : ReportChangeCommand(document, document->model(), after, text, {})
{
}

void ReportModelCommand::apply(const ReportModel &model) { document()->setModel(model); }

} // namespace lvr
