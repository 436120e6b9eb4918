#pragma once
// What the designer's commands that set one part of the definition share:
// the value before and after, and the merging of edits under one key (a key
// held down, letters typed into one field, the steps of a spin box) into one
// step of the undo stack; a step that comes back to where it began is
// dropped.

#include <lvr/reports/designer/ReportDocument.h>

#include <QUndoCommand>

#include <utility>

namespace lvr {

// The ids of the commands that merge (QUndoCommand::id), one per kind.
enum class ReportCommandId : int {
    None = -1, // never merges
    Items = 1,
    Band = 2,
    Properties = 3,
};

template<class Value, ReportCommandId Id>
class ReportChangeCommand : public QUndoCommand
{
public:
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }
    int id() const override { return m_key.isEmpty() ? int(ReportCommandId::None) : int(Id); }
    bool mergeWith(const QUndoCommand *other) override
    {
        // the stack merges only commands of one id, so of one class
        const auto *next = static_cast<const ReportChangeCommand *>(other);
        if (next->m_key != m_key || !sameTarget(*next))
            return false;
        m_after = next->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

protected:
    ReportChangeCommand(ReportDocument *document, Value before, Value after, const QString &text,
                        const QString &mergeKey)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_key(mergeKey)
    {
    }

    ReportDocument *document() const { return m_document; }
    virtual void apply(const Value &value) = 0;
    // Whether `next` changes what this does, so that the two may merge.
    virtual bool sameTarget(const ReportChangeCommand &next) const
    {
        Q_UNUSED(next);
        return true;
    }

private:
    ReportDocument *m_document;
    Value m_before;
    Value m_after;
    QString m_key;
};

} // namespace lvr
