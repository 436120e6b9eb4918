#include <lvr/reports/designer/ReportBandCommand.h>

namespace lvr {
namespace {
ReportBand layoutOf(const ReportBand &band)
{
    ReportBand layout;
    layout.kind = band.kind;
    layout.height = band.height;
    layout.query = band.query;
    return layout;
}
} // namespace

ReportBandCommand::ReportBandCommand(ReportDocument *document, int index, const ReportBand &layout,
                                     const QString &text, const QString &mergeKey)
    : QUndoCommand(text), m_document(document), m_index(index),
      m_before(layoutOf(document->model().bands.at(index))), m_after(layoutOf(layout)), m_key(mergeKey)
{
}

void ReportBandCommand::redo() { m_document->setBandLayout(m_index, m_after); }
void ReportBandCommand::undo() { m_document->setBandLayout(m_index, m_before); }

int ReportBandCommand::id() const { return m_key.isEmpty() ? -1 : 2; }

bool ReportBandCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ReportBandCommand *>(other);
    if (next->m_key != m_key || next->m_index != m_index)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

} // namespace lvr
