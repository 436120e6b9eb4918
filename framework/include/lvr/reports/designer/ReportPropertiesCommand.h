#pragma once
// The report's title, page set-up, declared parameters or queries changed.
// Letters typed into one field (the same key) merge into one step.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportPropertiesCommand : public QUndoCommand
{
public:
    ReportPropertiesCommand(ReportDocument *document, const ReportProperties &after, const QString &text,
                            const QString &mergeKey = {});

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportDocument *m_document;
    ReportProperties m_before;
    ReportProperties m_after;
    QString m_key;
};

} // namespace lvr
