#pragma once
// A band added to the report or taken out of it, with its items.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportBandListCommand : public QUndoCommand
{
public:
    static ReportBandListCommand *insertion(ReportDocument *document, int index, const ReportBand &band,
                                            const QString &text);
    static ReportBandListCommand *removal(ReportDocument *document, int index, const QString &text);

    void redo() override;
    void undo() override;

private:
    ReportBandListCommand(ReportDocument *document, int index, const ReportBand &band, bool inserts,
                          const QString &text);

    ReportDocument *m_document;
    int m_index;
    ReportBand m_band;
    bool m_inserts;
};

} // namespace lvr
