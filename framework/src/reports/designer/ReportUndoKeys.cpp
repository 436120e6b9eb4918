#include <lvr/reports/designer/ReportUndoKeys.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lvr {
namespace {

class UndoKeyFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Left unaccepted, the key goes to the window's undo and redo actions.
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

UndoKeyFilter *filter()
{
    static UndoKeyFilter *one = new UndoKeyFilter;
    return one;
}

} // namespace

void RouteUndoKeys(QWidget *editor)
{
    editor->installEventFilter(filter());
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        text->setUndoRedoEnabled(false);
    // The line edit inside a spin box or a combo box sees the keys first.
    for (QLineEdit *line : editor->findChildren<QLineEdit *>())
        line->installEventFilter(filter());
}

} // namespace lvr
