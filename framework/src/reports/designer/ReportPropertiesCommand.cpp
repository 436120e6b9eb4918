#include <lvr/reports/designer/ReportPropertiesCommand.h>

namespace lvr {

ReportPropertiesCommand::ReportPropertiesCommand(ReportDocument *document, const ReportProperties &after,
                                                 const QString &text, const QString &mergeKey)
    : QUndoCommand(text), m_document(document), m_before(document->properties()), m_after(after), m_key(mergeKey)
{
}

void ReportPropertiesCommand::redo() { m_document->setProperties(m_after); }
void ReportPropertiesCommand::undo() { m_document->setProperties(m_before); }

int ReportPropertiesCommand::id() const { return m_key.isEmpty() ? -1 : 3; }

bool ReportPropertiesCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ReportPropertiesCommand *>(other);
    if (next->m_key != m_key)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void ChangeProperties(ReportDocument *document, const std::function<void(ReportProperties &)> &change,
                      const QString &text, const QString &mergeKey)
{
    ReportProperties properties = document->properties();
    change(properties);
    if (properties == document->properties())
        return;
    document->undoStack()->push(new ReportPropertiesCommand(document, properties, text, mergeKey));
}

} // namespace lvr
