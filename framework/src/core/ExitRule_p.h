#pragma once
// The exit event and the focus moves of a form, in one place: an exit fires
// when the focus moves to another control of the same form, not when the
// window is deactivated or a popup opens; while an exit handler runs no other
// exit fires, and a focus move made by that handler (a failed check's guard)
// wins over the move that set it off.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace lvr {

class ExitRule
{
public:
    explicit ExitRule(QWidget *form);
    ~ExitRule();
    ExitRule(const ExitRule &) = delete;
    ExitRule &operator=(const ExitRule &) = delete;

    // The rule of the form that holds `control`, or none.
    static ExitRule *of(const QWidget *control);
    // Moves the focus to `control`, bringing its window (and MDI child) to
    // the front first: after a modal message the window may be inactive, and
    // focus given to an inactive window does not arrive until it is active.
    static void giveFocus(QWidget *control);

    QWidget *activeControl() const { return m_activeControl; }
    void noteProgramFocus(QWidget *control);
    void focusIn(QWidget *control, Qt::FocusReason reason);
    // `onExit` runs the control's exit handler; empty when it has none.
    void focusOut(QWidget *left, Qt::FocusReason reason, const std::function<void()> &onExit);

private:
    QWidget *m_form;
    QPointer<QWidget> m_activeControl;
    QPointer<QWidget> m_focusSetInExit;
    bool m_inExit = false;
};

} // namespace lvr
