/*
 * Adds or removes one band of a report as an undo step. One class serves both directions:
 * m_inserts tells which one redo() takes, and undo() makes the opposite call with the same index
 * and band.
 */
#include <lvr/reports/designer/ReportBandListCommand.h>

namespace lvr {

ReportBandListCommand::ReportBandListCommand(ReportDocument *document, int index, const ReportBand &band,
                                             bool inserts, const QString &text)
    : QUndoCommand(text), m_document(document), m_index(index), m_band(band), m_inserts(inserts)
{
}

ReportBandListCommand *ReportBandListCommand::insertion(ReportDocument *document, int index,
                                                        const ReportBand &band, const QString &text)
{
    return new ReportBandListCommand(document, index, band, true, text);
}

ReportBandListCommand *ReportBandListCommand::removal(ReportDocument *document, int index, const QString &text)
{
    // The band is read from the model while it is still there, items included, so that undo() can
    // put it back. The index must be valid for at().
    return new ReportBandListCommand(document, index, document->model().bands.at(index), false, text);
}

void ReportBandListCommand::redo()
{
    if (m_inserts)
        m_document->insertBand(m_index, m_band);
    else
        m_document->removeBand(m_index);
}

void ReportBandListCommand::undo()
{
    if (m_inserts)
        m_document->removeBand(m_index);
    else
        m_document->insertBand(m_index, m_band);
}

} // namespace lvr
