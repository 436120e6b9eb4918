/*
 * Makes undoable changes to the report's properties. ChangeProperties() lets the caller alter a
 * copy, and pushes a command when the copy differs from what the document holds.
 */
#include <lvr/reports/designer/ReportPropertiesCommand.h>

namespace lvr {

ReportPropertiesCommand::ReportPropertiesCommand(ReportDocument *document, const ReportProperties &after,
                                                 const QString &text, const QString &mergeKey)
    : ReportChangeCommand(document, document->properties(), after, text, mergeKey)
{
}

void ReportPropertiesCommand::apply(const ReportProperties &properties) { document()->setProperties(properties); }

void ChangeProperties(ReportDocument *document, const std::function<void(ReportProperties &)> &change,
                      const QString &text, const QString &mergeKey)
{
    ReportProperties properties = document->properties();
    change(properties);
    if (properties == document->properties())
        return;
    // The stack takes ownership and runs redo() at once, which is what changes the document.
    document->undoStack()->push(new ReportPropertiesCommand(document, properties, text, mergeKey));
}

} // namespace lvr
