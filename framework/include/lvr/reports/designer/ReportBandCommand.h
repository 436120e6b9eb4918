#pragma once
// A band's kind, height or query changed; its items stay as they are.
// Steps of one spin box (the same band and key) merge.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportBandCommand : public QUndoCommand
{
public:
    ReportBandCommand(ReportDocument *document, int index, const ReportBand &layout, const QString &text,
                      const QString &mergeKey = {});

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportDocument *m_document;
    int m_index;
    ReportBand m_before; // kind, height and query only
    ReportBand m_after;
    QString m_key;
};

} // namespace lvr
