/*
 * Gives controls their common behaviour over a Qt widget: it applies the properties of a form
 * definition, reports focus changes to the exit rule of the enclosing form, and docks children
 * along the edges of their parent. Geometry and flags reach the widget at once, while font and
 * colour changes gather in pending copies that Loaded hands over together. Tab order and alignment
 * are only stored on assignment; AlignControls reads the alignment when it lays out a parent.
 * Without an enclosing ExitRule, focus events are ignored here.
 */
#include <lvr/core/Control.h>
#include <lvr/core/EventGuard.h>

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "core/ExitRule_p.h"
#include "core/Modules_p.h"

namespace {
struct Texts
{
    // Gives tr() the translation context "TControl"; translations are looked up under that name,
    // so it must match the catalogues.
    Q_DECLARE_TR_FUNCTIONS(TControl)
};
} // namespace

// --- TControl ----------------------------------------------------------------

TControl::TControl()
{
    RegisterEvent("OnEnter", OnEnter);
    RegisterEvent("OnExit", OnExit);
}
TControl::~TControl() = default;

// Asks for the control's own flag rather than isEnabled(), which is also false when only a parent
// is disabled.
bool TControl::Enabled() const { return !Widget()->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { Widget()->setEnabled(enabled); }

QString TControl::Hint() const { return Widget()->toolTip(); }

void TControl::SetFocus()
{
    // Visibility is measured up to the window, not on the screen, so a control of a form that is
    // not shown yet can still be chosen.
    QWidget *w = Widget();
    if (!w->isEnabled() || !w->isVisibleTo(w->window()) || w->focusPolicy() == Qt::NoFocus)
        return;
    // Noted before the focus moves: when this runs inside an exit handler, the rule gives the
    // focus to this control once the handler ends, whatever move had started the exit.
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
        // Stays empty when no handler is assigned; the rule then only records the newly focused
        // control as active and runs nothing.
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
        throw EConvertError(Texts::tr("valor %1 inválido: esperado um conjunto").arg(v.Describe()));
    // The set lists the styles that are on, so all four are cleared first: [fsBold] on an italic
    // font gives bold without italic, and [] gives a plain font.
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
            throw EConvertError(Texts::tr("estilo de fonte desconhecido '%1'").arg(s));
    }
}

// A definition's colour is the enabled control's; a disabled one shows Qt's
// disabled colours, so that the eye sees which fields take input.
void setRoleColor(QPalette &pal, QPalette::ColorRole role, const QColor &color)
{
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
}

// Relative luminance, from 0 for black to 1 for white. Each channel is made linear before
// weighting, and the three weights add up to 1.
double luminance(const QColor &color)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The order of the two colours does not matter. Equal colours give 1, and black on white gives (1
// + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The disabled text on its background: Qt's where it can be read, else the
// enabled text greyed toward the background only as far as it stays readable
// (a contrast of 5 to 1, as the greyed text of other desktops: 4.5 is the
// least for text, and a thin font paints lighter than its colour). A name
// field is disabled all its life; its text is what the user reads.
QColor readableDisabledOf(const QColor &disabled, const QColor &enabled, const QColor &background)
{
    constexpr double readable = 5;
    if (contrast(disabled, background) >= readable)
        return disabled;
    // 0 gives the enabled text's colour, 1 the background's, and values between them a straight
    // blend of each channel.
    auto mixed = [&](double toward) {
        return QColor::fromRgbF(float(enabled.redF() + (background.redF() - enabled.redF()) * toward),
                                float(enabled.greenF() + (background.greenF() - enabled.greenF()) * toward),
                                float(enabled.blueF() + (background.blueF() - enabled.blueF()) * toward));
    };
    // Halves the range of blends, keeping in low the greyest one found readable. Twelve steps
    // narrow it to 1/4096, finer than an 8-bit channel can show. If no tried blend is readable,
    // low stays 0 and the enabled colour itself comes back.
    double low = 0, high = 1;
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        (contrast(mixed(middle), background) >= readable ? low : high) = middle;
    }
    return mixed(low);
}

QColor readableDisabled(const QColor &disabled, const QColor &enabled, const QColor &background)
{
    // Every control of every form asks for the same few: each found once
    // (widgets, and so this, live on the GUI thread only).
    static std::map<std::array<quint64, 3>, QColor> found;
    // The result depends on these three colours alone, so they make up the whole key; a new input
    // to the calculation would have to join it.
    const std::array<quint64, 3> key{disabled.rgba64(), enabled.rgba64(), background.rgba64()};
    if (const auto it = found.find(key); it != found.end())
        return it->second;
    return found[key] = readableDisabledOf(disabled, enabled, background);
}
} // namespace

// Returns true when the name was handled and false, with nothing changed, when it is not one of
// these names. Names are compared exactly, including case. A value of the wrong form is reported
// by an exception, not by the result.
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
        // False takes the control out of the tab chain but leaves it focusable by mouse, unless it
        // took no focus at all. True changes nothing, so the widget keeps its own policy.
        if (!ToBool(value))
            w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    } else if (name == "Color") {
        setRoleColor(pendingPalette(), ColorRole(), DefinitionColor(value));
        // Qt does not paint a child's Window colour unless it is told to fill the background;
        // without this the colour would be set but not seen.
        if (ColorRole() == QPalette::Window)
            w->setAutoFillBackground(true);
    } else if (name == "Font.Name") {
        pendingFont().setFamily(ToString(value));
    } else if (name == "Font.Height") {
        // A negative height is the character height in pixels.
        const int h = ToInt(value);
        // Both signs end as a pixel size: -13 and 13 each give 13 pixels. Zero leaves the size as
        // it was, since Qt takes no pixel size of 0.
        if (h != 0)
            pendingFont().setPixelSize(h < 0 ? -h : h);
    } else if (name == "Font.Size") {
        pendingFont().setPointSize(ToInt(value));
    } else if (name == "Font.Style") {
        setFontStyle(pendingFont(), value);
    } else if (name == "Font.Color") {
        const QColor color = DefinitionColor(value);
        // Labels draw their text with WindowText and input fields with Text, so both are set and
        // the same property serves either kind of widget.
        setRoleColor(pendingPalette(), QPalette::WindowText, color);
        setRoleColor(pendingPalette(), QPalette::Text, color);
    } else if (name == "Font.Charset") {
        ToIdentifier(value); // texts are Unicode here
    } else if (name == "Align") {
        // Built on the first use and shared by all controls afterwards.
        static const QHash<QString, TAlign> aligns = {
            {QStringLiteral("alNone"), alNone},     {QStringLiteral("alTop"), alTop},
            {QStringLiteral("alBottom"), alBottom}, {QStringLiteral("alLeft"), alLeft},
            {QStringLiteral("alRight"), alRight},   {QStringLiteral("alClient"), alClient},
        };
        const QString id = ToIdentifier(value);
        if (!aligns.contains(id))
            throw EConvertError(Texts::tr("alinhamento desconhecido '%1'").arg(id));
        // Only remembered here; the control moves when AlignControls next runs for its parent.
        m_align = aligns.value(id);
    } else {
        return false;
    }
    return true;
}

// The copy starts from the widget's present font, so properties the definition leaves out keep
// their values. The reference is good only until ApplyDefinedLook drops the copy.
QFont &TControl::pendingFont()
{
    if (!m_pendingFont)
        m_pendingFont = Widget()->font();
    return *m_pendingFont;
}

// Works as pendingFont does, for the palette: Color and Font.Color change one shared copy, in
// whichever order they come.
QPalette &TControl::pendingPalette()
{
    if (!m_pendingPalette)
        m_pendingPalette = Widget()->palette();
    return *m_pendingPalette;
}

void TControl::Loaded() { ApplyDefinedLook(); }

void TControl::ApplyDefinedLook()
{
    // one change each for all the font and colour properties of the
    // definition; a control made without one gets them at once
    if (m_pendingFont) {
        // Dropping the copy after use makes a second call harmless: it would otherwise put back an
        // old font over one set since.
        Widget()->setFont(*m_pendingFont);
        m_pendingFont.reset();
    }
    if (m_pendingPalette) {
        // The disabled text colours are worked out here and not on assignment, because they need
        // the final text and background together, and either may be assigned last.
        QPalette &pal = *m_pendingPalette;
        for (const auto &[text, background] : {std::pair{QPalette::Text, QPalette::Base},
                                               std::pair{QPalette::WindowText, QPalette::Window},
                                               std::pair{QPalette::ButtonText, QPalette::Button}})
            pal.setColor(QPalette::Disabled, text,
                         readableDisabled(pal.color(QPalette::Disabled, text), pal.color(QPalette::Active, text),
                                          pal.color(QPalette::Disabled, background)));
        Widget()->setPalette(pal);
        m_pendingPalette.reset();
    }
}

// --- alignment ---------------------------------------------------------------

namespace lvr {

// Lays out the children that have an alignment, each taking its strip from the rectangle the
// earlier ones left. Children of the same alignment go in the order of the parent's child list,
// the first lying outermost.
void AlignControls(QWidget *parent)
{
    auto *owner = dynamic_cast<TControl *>(parent);
    QRect r = owner ? owner->AlignRect() : parent->rect();
    QList<TControl *> controls;
    // isHidden() is true for a child hidden on purpose, not for one whose parent is still to be
    // shown, so a form can be laid out before it appears.
    for (QObject *child : parent->children())
        if (auto *c = dynamic_cast<TControl *>(child); c && c->Align() != alNone && !c->Widget()->isHidden())
            controls.append(c);
    if (controls.isEmpty())
        return;
    // The order of the passes decides the corners: top and bottom bars span the full width, left
    // and right ones fit between them, and client controls get what is left.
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
                // QRect's bottom() is the last row inside, hence the + 1. With rows 0 to 99 and a
                // height of 20, the control starts at 99 + 1 - 20 = 80 and the rest ends at row
                // 79.
                w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case alLeft:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case alRight:
                // The same arithmetic as for alBottom, on columns: right() is the last column
                // inside.
                w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case alClient:
                // The rectangle is not reduced, so several client controls lie on top of each
                // other in the same place.
                w->setGeometry(r);
                break;
            case alNone:
                break;
            }
        }
    }
}
} // namespace lvr

