#include <lvr/core/EventGuard.h>

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/ExitRule_p.h"

namespace lvr {

namespace {
QHash<const QWidget *, ExitRule *> &rules()
{
    static QHash<const QWidget *, ExitRule *> byForm;
    return byForm;
}
} // namespace

ExitRule::ExitRule(QWidget *form) : m_form(form) { rules().insert(form, this); }

ExitRule::~ExitRule() { rules().remove(m_form); }

ExitRule *ExitRule::of(const QWidget *control)
{
    const auto &all = rules();
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (ExitRule *rule = all.value(w))
            return rule;
    return nullptr;
}

void ExitRule::giveFocus(QWidget *control)
{
    QMdiSubWindow *sub = nullptr;
    for (QWidget *w = control->parentWidget(); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        sub->mdiArea()->setActiveSubWindow(sub);
    if (!control->window()->isActiveWindow())
        control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void ExitRule::noteProgramFocus(QWidget *control)
{
    if (m_inExit)
        m_focusSetInExit = control;
}

void ExitRule::focusIn(QWidget *control, Qt::FocusReason)
{
    if (!m_inExit)
        m_activeControl = control;
}

void ExitRule::focusOut(QWidget *left, Qt::FocusReason reason, const std::function<void()> &onExit)
{
    // Deactivating the window or opening a popup or a message is no exit.
    if (m_inExit || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (left != m_activeControl)
        return; // never entered: e.g. the field a failed check took the focus from
    QWidget *next = QApplication::focusWidget();
    if (!next || !m_form->isAncestorOf(next))
        return; // the focus left the form
    if (!onExit) {
        m_activeControl = next;
        return;
    }
    m_inExit = true;
    m_focusSetInExit = nullptr;
    bool failed = false;
    Dispatch([&] {
        try {
            onExit();
        } catch (...) {
            failed = true;
            throw;
        }
    });
    m_inExit = false;
    if (QWidget *chosen = m_focusSetInExit) {
        // the handler's own focus move wins over the one that made it run
        m_activeControl = chosen;
        m_focusSetInExit = nullptr;
        if (QApplication::focusWidget() != chosen)
            chosen->setFocus(Qt::OtherFocusReason);
    } else if (failed) {
        // a failed exit keeps the user in the field
        m_activeControl = left;
        if (left->isEnabled() && left->isVisible())
            left->setFocus(Qt::OtherFocusReason);
    } else {
        QWidget *now = QApplication::focusWidget();
        m_activeControl = now && m_form->isAncestorOf(now) ? now : next;
    }
}

} // namespace lvr
