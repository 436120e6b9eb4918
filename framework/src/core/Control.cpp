#include <lvr/core/Control.h>
#include <lvr/core/EventGuard.h>

#include <QHash>

#include "core/ExitRule_p.h"
#include "core/Modules_p.h"

// --- TControl ----------------------------------------------------------------

TControl::TControl()
{
    RegisterEvent("OnEnter", OnEnter);
    RegisterEvent("OnExit", OnExit);
}
TControl::~TControl() = default;

bool TControl::Enabled() const { return !Widget()->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { Widget()->setEnabled(enabled); }

QString TControl::Hint() const { return Widget()->toolTip(); }

void TControl::SetFocus()
{
    QWidget *w = Widget();
    if (!w->isEnabled() || !w->isVisibleTo(w->window()) || w->focusPolicy() == Qt::NoFocus)
        return;
    if (lvr::ExitRule *rule = lvr::ExitRule::of(w))
        rule->noteProgramFocus(w);
    lvr::CallQt([&] { lvr::ExitRule::giveFocus(w); });
}

void TControl::HandleFocusIn(Qt::FocusReason reason)
{
    if (lvr::ExitRule *rule = lvr::ExitRule::of(Widget()))
        rule->focusIn(Widget(), reason);
}

void TControl::HandleFocusOut(Qt::FocusReason reason)
{
    if (lvr::ExitRule *rule = lvr::ExitRule::of(Widget())) {
        QWidget *left = Widget();
        std::function<void()> onExit;
        if (OnExit.Assigned())
            onExit = [this, left] { OnExit(left); };
        rule->focusOut(left, reason, onExit);
    }
}

namespace {
void setFontStyle(QFont &font, const TDefinitionValue &v)
{
    if (v.kind != TDefinitionValue::Kind::Set)
        throw EConvertError(QStringLiteral("valor %1 inválido: esperado um conjunto").arg(v.Describe()));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    for (const QString &s : v.set) {
        if (s == QLatin1String("fsBold"))
            font.setBold(true);
        else if (s == QLatin1String("fsItalic"))
            font.setItalic(true);
        else if (s == QLatin1String("fsUnderline"))
            font.setUnderline(true);
        else if (s == QLatin1String("fsStrikeOut"))
            font.setStrikeOut(true);
        else
            throw EConvertError(QStringLiteral("estilo de fonte desconhecido '%1'").arg(s));
    }
}

void setRoleColor(QPalette &pal, QPalette::ColorRole role, const QColor &color)
{
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    pal.setColor(QPalette::Disabled, role, color);
}
} // namespace

bool TControl::AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value)
{
    QWidget *w = Widget();
    using namespace lvr;
    if (name == "Left") {
        w->move(ToInt(value), w->y());
    } else if (name == "Top") {
        w->move(w->x(), ToInt(value));
    } else if (name == "Width") {
        w->resize(ToInt(value), w->height());
    } else if (name == "Height") {
        w->resize(w->width(), ToInt(value));
    } else if (name == "Enabled") {
        w->setEnabled(ToBool(value));
    } else if (name == "Visible") {
        w->setVisible(ToBool(value));
    } else if (name == "Hint") {
        w->setToolTip(ToString(value));
    } else if (name == "ShowHint" || name == "ParentShowHint" || name == "ParentFont" || name == "ParentColor"
               || name == "Ctl3D" || name == "ParentCtl3D") {
        ToBool(value); // Qt shows hints and inherits fonts and colours by itself
    } else if (name == "TabOrder") {
        m_tabOrder = ToInt(value);
    } else if (name == "TabStop") {
        if (!ToBool(value))
            w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    } else if (name == "Color") {
        setRoleColor(pendingPalette(), ColorRole(), DefinitionColor(value));
        if (ColorRole() == QPalette::Window)
            w->setAutoFillBackground(true);
    } else if (name == "Font.Name") {
        pendingFont().setFamily(ToString(value));
    } else if (name == "Font.Height") {
        // A negative height is the character height in pixels.
        const int h = ToInt(value);
        if (h != 0)
            pendingFont().setPixelSize(h < 0 ? -h : h);
    } else if (name == "Font.Size") {
        pendingFont().setPointSize(ToInt(value));
    } else if (name == "Font.Style") {
        setFontStyle(pendingFont(), value);
    } else if (name == "Font.Color") {
        const QColor color = DefinitionColor(value);
        setRoleColor(pendingPalette(), QPalette::WindowText, color);
        setRoleColor(pendingPalette(), QPalette::Text, color);
    } else if (name == "Font.Charset") {
        ToIdentifier(value); // texts are Unicode here
    } else if (name == "Align") {
        static const QHash<QString, TAlign> aligns = {
            {QStringLiteral("alNone"), alNone},     {QStringLiteral("alTop"), alTop},
            {QStringLiteral("alBottom"), alBottom}, {QStringLiteral("alLeft"), alLeft},
            {QStringLiteral("alRight"), alRight},   {QStringLiteral("alClient"), alClient},
        };
        const QString id = ToIdentifier(value);
        if (!aligns.contains(id))
            throw EConvertError(QStringLiteral("alinhamento desconhecido '%1'").arg(id));
        m_align = aligns.value(id);
    } else {
        return false;
    }
    return true;
}

QFont &TControl::pendingFont()
{
    if (!m_pendingFont)
        m_pendingFont = Widget()->font();
    return *m_pendingFont;
}

QPalette &TControl::pendingPalette()
{
    if (!m_pendingPalette)
        m_pendingPalette = Widget()->palette();
    return *m_pendingPalette;
}

void TControl::Loaded()
{
    // one change each for all the font and colour properties of the
    // definition; a control made without one gets them at once
    if (m_pendingFont) {
        Widget()->setFont(*m_pendingFont);
        m_pendingFont.reset();
    }
    if (m_pendingPalette) {
        Widget()->setPalette(*m_pendingPalette);
        m_pendingPalette.reset();
    }
}

// --- alignment ---------------------------------------------------------------

namespace lvr {

void AlignControls(QWidget *parent)
{
    auto *owner = dynamic_cast<TControl *>(parent);
    QRect r = owner ? owner->AlignRect() : parent->rect();
    QList<TControl *> controls;
    for (QObject *child : parent->children())
        if (auto *c = dynamic_cast<TControl *>(child); c && c->Align() != alNone && !c->Widget()->isHidden())
            controls.append(c);
    if (controls.isEmpty())
        return;
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl *c : std::as_const(controls)) {
            if (c->Align() != pass)
                continue;
            QWidget *w = c->Widget();
            switch (pass) {
            case alTop:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case alBottom:
                w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case alLeft:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case alRight:
                w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case alClient:
                w->setGeometry(r);
                break;
            case alNone:
                break;
            }
        }
    }
}
} // namespace lvr

