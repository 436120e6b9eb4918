#pragma once
// The base of every visual control: TControl gives a Qt widget the
// definition properties every control shares, the enter and exit events and
// SetFocus. Contract names: TControl, TAlign and their members in PascalCase.

#include <lvr/core/Component.h>

#include <QFocusEvent>
#include <QPalette>
#include <QWidget>

#include <optional>

enum TAlign : int { alNone, alTop, alBottom, alLeft, alRight, alClient };

class LVR_FRAMEWORK_EXPORT TControl : public TPersistent
{
public:
    TControl();
    ~TControl() override;

    virtual QWidget *Widget() = 0;
    const QWidget *Widget() const { return const_cast<TControl *>(this)->Widget(); }

    // The control's own enabled flag, not its parent's.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Gives the keyboard focus to the control, activating its window first;
    // exit handlers that this sets off raise out of it. Does nothing on a
    // control that cannot take the focus (disabled or hidden).
    void SetFocus();

    int TabOrder() const { return m_tabOrder; }
    TAlign Align() const { return m_align; }
    QString Hint() const;

    bool AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value) override;
    void Loaded() override;
    // Sets the font and colours the definition gave so far, in one change
    // each. The reader does it before making the control's children, which
    // then inherit them instead of each being told of a change.
    void ApplyDefinedLook();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void HandleFocusIn(Qt::FocusReason reason);
    void HandleFocusOut(Qt::FocusReason reason);
    // Which palette role the Color property paints.
    virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }

public:
    // The part of the control that aligned children fill.
    virtual QRect AlignRect() const { return Widget()->rect(); }

private:
    QFont &pendingFont();
    QPalette &pendingPalette();

    int m_tabOrder = -1;
    TAlign m_align = alNone;
    // The font and colours the definition builds up, set once when it is read.
    std::optional<QFont> m_pendingFont;
    std::optional<QPalette> m_pendingPalette;
};

template<class Base>
class TControlT : public Base, public TControl
{
public:
    using Base::Base;
    QWidget *Widget() override { return this; }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Base::focusInEvent(event);
        HandleFocusIn(event->reason());
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Base::focusOutEvent(event);
        HandleFocusOut(event->reason());
    }
};


namespace lvr {
// Lays out the children of `parent` whose Align is set, in creation order,
// as the original form library does.
LVR_FRAMEWORK_EXPORT void AlignControls(QWidget *parent);
} // namespace lvr
