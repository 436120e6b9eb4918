#pragma once
// The report's title, page set-up, declared parameters or queries changed.
// Letters typed into one field (the same key) merge into one step.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

#include <functional>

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

// Applies `change` to a copy of the document's properties and pushes the
// command that makes it, unless it changes nothing.
LVR_FRAMEWORK_EXPORT void ChangeProperties(ReportDocument *document,
                                           const std::function<void(ReportProperties &)> &change, const QString &text,
                                           const QString &mergeKey = {});

} // namespace lvr
