/*
 * Changes the layout of one band in the document, holding its state before and after; apply writes
 * the state it is given to the band at m_index.
 */
#include <lvr/reports/designer/ReportBandCommand.h>

namespace lvr {
namespace {
// Copies just these three fields, so the rest of the band stays out of both states.
ReportBand layoutOf(const ReportBand &band)
{
    ReportBand layout;
    layout.kind = band.kind;
    layout.height = band.height;
    layout.query = band.query;
    return layout;
}
} // namespace

// The old state is read from the document here, so build the command before changing the band.
ReportBandCommand::ReportBandCommand(ReportDocument *document, int index, const ReportBand &layout,
                                     const QString &text, const QString &mergeKey)
    : ReportChangeCommand(document, layoutOf(document->model().bands.at(index)), layoutOf(layout), text, mergeKey),
      m_index(index)
{
}

void ReportBandCommand::apply(const ReportBand &layout) { document()->setBandLayout(m_index, layout); }

bool ReportBandCommand::sameTarget(const ReportChangeCommand &next) const
{
    // The cast is unchecked: next must be a ReportBandCommand.
    return static_cast<const ReportBandCommand &>(next).m_index == m_index;
}

} // namespace lvr
