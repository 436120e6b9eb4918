/*
 * Dresses Qt widgets as form controls that a form definition sets up by property name and value,
 * and that raise named events such as OnChange and OnClick. While a definition is read,
 * AssignDefinitionProperty puts most properties on the widget at once but gathers fonts and
 * colours in pending copies, which Loaded then applies, so Loaded has to follow the last property.
 * Qt signals reach the handlers through Application->Dispatch, and focus moves and text set by the
 * program go through Application->CallQt; without an Application both run directly. Alignment is
 * only stored per control: AlignControls does the placing, and panels and group boxes call it
 * whenever they are resized.
 */
#include <lvr/Application.h>
#include <lvr/Controls.h>
#include <lvr/Forms.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QFocusEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

#include "Modules_p.h"

// --- TControl ----------------------------------------------------------------

TControl::TControl()
{
    RegisterEvent("OnEnter", OnEnter);
    RegisterEvent("OnExit", OnExit);
}
TControl::~TControl() = default;

// Reads the control's own flag, not isEnabled(): a control inside a disabled panel still answers
// true unless it was disabled itself.
bool TControl::Enabled() const { return !Widget()->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { Widget()->setEnabled(enabled); }

QString TControl::Hint() const { return Widget()->toolTip(); }

// The nearest enclosing form, or null for a control that is not inside one; the focus methods
// below all allow for null.
TForm *TControl::ParentForm() const
{
    for (QWidget *w = Widget()->parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<TForm *>(w))
            return form;
    return nullptr;
}

bool TControl::Focused() const { return Widget()->hasFocus(); }

void TControl::SetFocus()
{
    QWidget *w = Widget();
    // A control that cannot take the focus is left alone without an error. Visibility is asked
    // relative to the window, so a control on a window not shown yet still qualifies, while one in
    // a hidden panel does not.
    if (!w->isEnabled() || !w->isVisibleTo(w->window()) || w->focusPolicy() == Qt::NoFocus)
        return;
    // The form is told before the focus moves, so it already knows the target when the focus
    // events of this move reach it through HandleFocusIn and HandleFocusOut.
    TForm *form = ParentForm();
    if (form)
        form->NoteProgramFocus(w);
    // The order is from outside in: the MDI child first, then the top-level window, then the
    // widget itself.
    auto move = [&] {
        // After a modal message the window may be inactive; the focus given
        // to an inactive window does not arrive until it is active again.
        if (form && form->SubWindow() && Application && Application->MdiArea()
            && Application->MdiArea()->activeSubWindow() != form->SubWindow())
            Application->MdiArea()->setActiveSubWindow(form->SubWindow());
        if (!w->window()->isActiveWindow())
            w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    };
    if (Application)
        Application->CallQt(move);
    else
        move();
}

void TControl::HandleFocusIn(Qt::FocusReason reason)
{
    if (TForm *form = ParentForm())
        form->ControlFocusIn(Widget(), reason);
}

void TControl::HandleFocusOut(Qt::FocusReason reason)
{
    if (TForm *form = ParentForm())
        form->ControlFocusOut(this, reason);
}

namespace {
// The set is the whole style, not an addition: all four flags are cleared first, so [fsBold] on an
// italic font gives bold only, and an empty set gives a plain font. An unknown name raises
// EConvertError.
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

// Sets the colour in all three groups, so the control looks the same in an inactive window and
// when it is disabled.
void setRoleColor(QPalette &pal, QPalette::ColorRole role, const QColor &color)
{
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    pal.setColor(QPalette::Disabled, role, color);
}
} // namespace

// Takes one property of the definition and answers false for a name it does not know, leaving that
// case to the caller. A known name with an unusable alignment or font style raises EConvertError
// instead.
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
        // Only stored here; the Qt tab chain is not touched.
        m_tabOrder = ToInt(value);
    } else if (name == "TabStop") {
        // False takes the control out of the tab chain but leaves it clickable; one that never
        // took the focus stays that way. True changes nothing, since the widget's own policy
        // already holds.
        if (!ToBool(value))
            w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    } else if (name == "Color") {
        setRoleColor(PendingPalette(), ColorRole(), DefinitionColor(value));
        // A child widget does not paint its Window colour by itself, so without this the colour
        // would be set but not seen.
        if (ColorRole() == QPalette::Window)
            w->setAutoFillBackground(true);
    } else if (name == "Font.Name") {
        PendingFont().setFamily(ToString(value));
    } else if (name == "Font.Height") {
        // A negative height is the character height in pixels.
        const int h = ToInt(value);
        // Zero keeps the font's present size. The sign is dropped, so -13 and 13 both give 13
        // pixels.
        if (h != 0)
            PendingFont().setPixelSize(h < 0 ? -h : h);
    } else if (name == "Font.Size") {
        // A QFont holds either a pixel or a point size, so when a definition gives both
        // Font.Height and Font.Size, the later one wins.
        PendingFont().setPointSize(ToInt(value));
    } else if (name == "Font.Style") {
        setFontStyle(PendingFont(), value);
    } else if (name == "Font.Color") {
        const QColor color = DefinitionColor(value);
        // Both text roles are set because labels and buttons draw with different roles than edit
        // fields do.
        setRoleColor(PendingPalette(), QPalette::WindowText, color);
        setRoleColor(PendingPalette(), QPalette::Text, color);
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
        // Stored only; the control moves the next time AlignControls runs for its parent.
        m_align = aligns.value(id);
    } else {
        return false;
    }
    return true;
}

// The copy starts from the widget's present font, so a definition that gives only Font.Style keeps
// the family and size. Nothing shows on the widget until Loaded.
QFont &TControl::PendingFont()
{
    if (!m_pendingFont)
        m_pendingFont = Widget()->font();
    return *m_pendingFont;
}

// Works as PendingFont does, for colours: roles the definition does not name keep the widget's
// present ones.
QPalette &TControl::PendingPalette()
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
        // The pending copy is dropped once applied, so a later Loaded does not put an old font
        // back over one set in the meantime.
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
namespace {
// The area of `parent` that aligned children may fill, in the parent's own coordinates.
QRect clientRect(QWidget *parent)
{
    QRect r = parent->rect();
    if (qobject_cast<TGroupBox *>(parent)) {
        // room for the caption and the frame, as the original group box keeps
        return r.adjusted(2, 15, -2, -2);
    }
    if (auto *panel = qobject_cast<TPanel *>(parent)) {
        // One pixel for each bevel that is not bvNone; bvSpace counts although it draws nothing.
        // With both bevels, a 100x50 panel leaves 96x46 starting at (2, 2).
        const int b = (panel->BevelOuter() != TPanel::bvNone) + (panel->BevelInner() != TPanel::bvNone);
        return r.adjusted(b, b, -b, -b);
    }
    return r;
}
} // namespace

// Docks the children of `parent` to its edges, each one taking its strip from the rectangle `r`
// that is left for the next. The passes fix the priority: top and bottom get the full width, left
// and right the height between them, client the rest. Within a pass the order of children()
// decides, the first lying outermost.
void AlignControls(QWidget *parent)
{
    QRect r = clientRect(parent);
    QList<TControl *> controls;
    // isHidden() rather than !isVisible(): children of a parent that is not shown yet still take
    // part, while explicitly hidden ones give up their space.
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
                // Top and bottom controls keep their own height and left and right ones their own
                // width; the other dimension comes from `r`.
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case alBottom:
                // QRect::bottom() is the last row inside, hence the + 1. In a parent 100 high,
                // bottom() is 99: a control 20 high goes to 80, and the new bottom becomes 79.
                // alRight counts the same way with right().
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
                // `r` is not reduced here, so several alClient controls would get the same
                // rectangle.
                w->setGeometry(r);
                break;
            case alNone:
                break;
            }
        }
    }
}
} // namespace lvr

// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(QWidget *parent) : TControlT<QLabel>(parent) { setTextFormat(Qt::PlainText); }
TLabel::~TLabel() = default;

void TLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // '&' marks the accelerator in both libraries; a plain-text label would
    // show it, so mnemonics are only honoured with a focus control.
    setText(caption);
    // During loading the font may still be pending, so the size is left to Loaded.
    if (m_autoSize && !Loading())
        adjustSize();
}

void TLabel::Loaded()
{
    // The base goes first: it applies the pending font, and the size must be measured with that
    // font.
    TControl::Loaded();
    if (m_autoSize)
        adjustSize();
}

void TLabel::changeEvent(QEvent *event)
{
    TControlT<QLabel>::changeEvent(event);
    // a definition may give the font after the caption
    if (event->type() == QEvent::FontChange && m_autoSize && !Loading())
        adjustSize();
}

// --- TEdit -------------------------------------------------------------------

TEdit::TEdit(QWidget *parent) : TControlT<QLineEdit>(parent)
{
    RegisterEvent("OnChange", OnChange);
    setFrame(true);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Compares what Text() gives rather than the raw signal, so a change that leaves Text()
        // the same raises no OnChange.
        const QString now = Text();
        if (now == m_lastText)
            return;
        // Stored before the handler runs, so a handler that sets the text again is compared with
        // this text and not with the one before it.
        m_lastText = now;
        if (Application)
            Application->Dispatch([&] { OnChange(this); });
        else
            OnChange(this);
    });
}
TEdit::~TEdit() = default;

QString TEdit::Text() const { return text(); }

void TEdit::SetText(const QString &text)
{
    // An equal text is not set again, which would move the cursor. A different one raises OnChange
    // just as typing does, through textChanged.
    if (text == Text())
        return;
    if (Application)
        Application->CallQt([&] { setText(text); });
    else
        setText(text);
}

void TEdit::SetMaxLength(int length)
{
    // Kept even when a mask is set, because the mask then rules the length; SetEditMask applies it
    // once the mask is removed. Zero or less means no limit of its own, which is 32767, Qt's
    // default.
    m_maxLength = length;
    if (inputMask().isEmpty())
        setMaxLength(length > 0 ? length : 32767);
}

// --- TMaskEdit ---------------------------------------------------------------

TMaskEdit::TMaskEdit(QWidget *parent) : TEdit(parent) {}
TMaskEdit::~TMaskEdit() = default;

// With a mask, the result has a fixed length and keeps blanks in place. For "99/99/9999;0;_"
// holding 12/03/2024 it is "12032024", and for an empty field eight "_"; with literals kept it is
// the shown text, slashes included.
QString TMaskEdit::Text() const
{
    if (m_positions.isEmpty())
        return text();
    // the shown text, a blank for each empty position, literals dropped unless kept
    const QString shown = displayText();
    if (m_saveLiterals)
        return shown;
    QString result;
    result.reserve(m_positions.size());
    // Entry i of m_positions describes the shown character i: true for an input position, false
    // for a literal.
    for (qsizetype i = 0; i < shown.size() && i < m_positions.size(); ++i)
        if (m_positions.at(i))
            result.append(shown.at(i));
    return result;
}

void TMaskEdit::SetEditMask(const QString &mask)
{
    m_editMask = mask;
    // An empty m_positions means "no mask" to the other methods, so it has to be cleared along
    // with the mask.
    m_positions.clear();
    m_literals.clear();
    m_saveLiterals = true;
    if (mask.isEmpty()) {
        // The Qt mask must go first: SetMaxLength leaves the widget's length alone while one is
        // set.
        setInputMask(QString());
        SetMaxLength(MaxLength());
        m_lastText = Text();
        return;
    }
    // mask;save literals;blank character
    const QStringList parts = mask.split(QLatin1Char(';'));
    const QString body = parts.value(0);
    // Literals are kept unless the second part is exactly "0"; a mask without that part keeps
    // them.
    m_saveLiterals = parts.size() < 2 || parts.at(1) != QLatin1String("0");
    const QChar blank = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char('_');
    QString qtMask;
    // Translates the mask one character at a time. The digit signs trade places, because in Qt '0'
    // is the optional digit and '9' the required one: "99/99/0000;1;_" becomes "00\/00\/9999;_".
    // Any character not listed is refused with EConvertError.
    for (const QChar c : body) {
        switch (c.unicode()) {
        case '9': qtMask += QLatin1Char('0'); m_positions.append(true); break; // optional digit
        case '0': qtMask += QLatin1Char('9'); m_positions.append(true); break; // required digit
        case '!': break; // blanks trimmed on the left: our texts are taken as typed
        case '/': case ':': case '-': case '.': case ',': case ' ': case '(': case ')':
            // The backslash makes Qt take the character as it stands. It is not shown, so the pair
            // adds a single entry to m_positions.
            qtMask += QLatin1Char('\\');
            qtMask += c;
            m_literals += c;
            m_positions.append(false);
            break;
        default:
            throw EConvertError(QStringLiteral("máscara não suportada '%1'").arg(mask));
        }
    }
    setInputMask(qtMask + QLatin1Char(';') + blank);
    m_blank = blank;
    // Later changes are compared with the text as the new mask shows it.
    m_lastText = Text();
}

// Whether each character could belong in the mask: a digit 0 to 9, the blank, a space or one of
// the mask's own literals. With 99/99/9999, "12/03/2024" passes and "12-03-2024" does not. Neither
// order nor length is looked at; Paste counts for itself.
bool TMaskEdit::Admits(const QString &text) const
{
    if (m_positions.isEmpty())
        return true;
    for (const QChar c : text)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != m_blank && c != QLatin1Char(' ')
            && !m_literals.contains(c))
            return false;
    return true;
}

void TMaskEdit::Paste()
{
    if (isReadOnly())
        return;
    if (m_positions.isEmpty()) {
        paste();
        return;
    }
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (!Admits(text)) {
        QApplication::beep();
        return;
    }
    // Counts what would need an input position: everything but the literals, so "12/03/2024"
    // counts 8.
    const auto inputs = std::count_if(text.begin(), text.end(), [this](QChar c) { return !m_literals.contains(c); });
    if (inputs == std::count(m_positions.begin(), m_positions.end(), true)) {
        // a whole value replaces the field's, wherever the cursor stands
        selectAll();
    } else {
        // Comes before the position is read, since a cursor beyond the filled part would otherwise
        // give too small a room.
        KeepCursorInReach();
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        // more than fits from the cursor on would be cut off unseen
        if (inputs > std::count(m_positions.begin() + qMin<qsizetype>(from, m_positions.size()), m_positions.end(), true)) {
            QApplication::beep();
            return;
        }
    }
    // Replaces the selection, if there is one, which is how the selectAll above swaps the whole
    // value.
    insert(text);
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Caught before Qt's own handling, which would paste without the checks in Paste.
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // Only keys that type something move the cursor; arrows, Home or Delete act from where it
    // stands.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        KeepCursorInReach();
    TEdit::keyPressEvent(event);
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the standard menu. exec below blocks until it closes, so it can be freed on
    // return.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // the menu's paste goes through the same check as the keyboard's
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Qt's own connection has to go first, or both pastes would run.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TMaskEdit::Paste);
        }
    }
    menu->exec(event->globalPos());
}

void TMaskEdit::dropEvent(QDropEvent *event)
{
    // Without a mask Admits is always true, so a plain field accepts any dropped text.
    if (!event->mimeData()->hasText() || !Admits(event->mimeData()->text().trimmed())) {
        event->ignore();
        return;
    }
    TEdit::dropEvent(event);
}

// In a mask, a cursor past the last filled position could type nothing:
// it goes to the first empty position instead. Counted in input positions,
// so a cursor that Qt moved over a literal stays where it is.
void TMaskEdit::KeepCursorInReach()
{
    if (m_positions.isEmpty() || hasSelectedText())
        return;
    const QString shown = displayText();
    // `last` is the last filled input position, -1 when there is none. `reach` is the position
    // after it, moved past literals: "12/__/____" gives last 1 and reach 3, so a cursor at 7 goes
    // to 3 and one at 2 stays. A full field gives the end of the mask.
    int last = -1;
    for (int i = 0; i < int(m_positions.size()) && i < shown.size(); ++i)
        if (m_positions.at(i) && shown.at(i) != m_blank)
            last = i;
    int reach = last + 1;
    while (reach < int(m_positions.size()) && !m_positions.at(reach))
        ++reach;
    if (cursorPosition() > reach)
        setCursorPosition(reach);
}

void TMaskEdit::focusInEvent(QFocusEvent *event)
{
    // Qt goes first because it may place the cursor itself on this event; the correction has to
    // come last.
    TEdit::focusInEvent(event);
    KeepCursorInReach();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Corrected on release, not on press: by then a drag has made its selection, which
    // KeepCursorInReach leaves alone.
    TEdit::mouseReleaseEvent(event);
    KeepCursorInReach();
}

// --- TComboBox ---------------------------------------------------------------

TComboBox::TComboBox(QWidget *parent) : TControlT<QComboBox>(parent)
{
    RegisterEvent("OnChange", OnChange);
    // `activated` comes only from the user's choice, also when the same item is chosen again.
    // SetItemIndex and SetItems therefore raise no OnChange.
    connect(this, &QComboBox::activated, this, [this] {
        if (Application)
            Application->Dispatch([&] { OnChange(this); });
        else
            OnChange(this);
    });
}
TComboBox::~TComboBox() = default;

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList &items)
{
    // Filling the list changes the current index more than once; other listeners of the combo hear
    // none of it.
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    // Qt selects the first item when an empty combo is filled; the list has to start with nothing
    // chosen.
    setCurrentIndex(-1);
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TComboBox::SetStyle(TComboStyle style)
{
    m_style = style;
    // Every style other than csDropDown allows only a choice from the list.
    setEditable(style == csDropDown);
}

void TComboBox::Loaded()
{
    TControl::Loaded();
    // The editor is made only now, so a list-only combo never holds one.
    setEditable(m_style == csDropDown);
}

// --- TPanel ------------------------------------------------------------------

TPanel::TPanel(QWidget *parent) : TControlT<QFrame>(parent)
{
    setFocusPolicy(Qt::NoFocus);
    UpdateFrame();
}
TPanel::~TPanel() = default;

// Only stored and repainted: QFrame has no caption of its own, so paintEvent draws it.
void TPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    m_outer = cut;
    UpdateFrame();
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    m_inner = cut;
    UpdateFrame();
}

// Only the outer bevel is drawn. The inner one shows just as a pixel less room for aligned
// children, in clientRect.
void TPanel::UpdateFrame()
{
    switch (m_outer) {
    case bvNone:
    case bvSpace: setFrameStyle(QFrame::NoFrame); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent *event)
{
    // The frame is painted first and the caption over it, centred in what the frame leaves.
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Aligned children that change size here and are panels or group boxes themselves align their
    // own children in turn.
    lvr::AlignControls(this);
}

// --- TGroupBox ---------------------------------------------------------------

TGroupBox::TGroupBox(QWidget *parent) : TControlT<QGroupBox>(parent) { setFocusPolicy(Qt::NoFocus); }
TGroupBox::~TGroupBox() = default;

void TGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    lvr::AlignControls(this);
}

// --- TBevel ------------------------------------------------------------------

TBevel::TBevel(QWidget *parent) : TControlT<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A bevel is only decoration: clicks on it go to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
TBevel::~TBevel() = default;

void TBevel::SetShape(TBevelShape shape)
{
    m_shape = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style)
{
    m_style = style;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    if (m_shape == bsSpacer)
        return;
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    // Each edge is a pair of lines one pixel apart, and the order of the shades makes the effect:
    // dark then light looks sunken, light then dark raised.
    const QColor first = m_style == bsLowered ? dark : light;
    const QColor second = m_style == bsLowered ? light : dark;
    const QRect r = rect();
    auto hline = [&](int y) {
        p.setPen(first);
        p.drawLine(r.left(), y, r.right(), y);
        p.setPen(second);
        p.drawLine(r.left(), y + 1, r.right(), y + 1);
    };
    auto vline = [&](int x) {
        p.setPen(first);
        p.drawLine(x, r.top(), x, r.bottom());
        p.setPen(second);
        p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    };
    switch (m_shape) {
    case bsTopLine: hline(r.top()); break;
    // One less than the last row, because hline also paints y + 1; bsRightLine does the same for
    // columns.
    case bsBottomLine: hline(r.bottom() - 1); break;
    case bsLeftLine: vline(r.left()); break;
    case bsRightLine: vline(r.right() - 1); break;
    case bsBox:
    case bsFrame:
        // Both shapes are drawn as two frames offset by one pixel. drawRect paints one pixel
        // beyond the rectangle's size, hence the -2: on a 20x10 bevel the first frame covers
        // columns 0 to 18 and the second 1 to 19, which just fits.
        p.setPen(first);
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(second);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case bsSpacer: break;
    }
}

// --- TSpeedButton ------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget *parent) : TControlT<QToolButton>(parent)
{
    RegisterEvent("OnClick", OnClick);
    // Clicking the button leaves the focus in the field being edited, so that field gets no
    // OnExit.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, [this] {
        if (Application)
            Application->Dispatch([&] { DoClick(); });
        else
            DoClick();
    });
}
TSpeedButton::~TSpeedButton() = default;

// A click made by the program runs the handler directly in the caller, not through
// Application->Dispatch as the user's click does.
void TSpeedButton::Click() { DoClick(); }

void TSpeedButton::DoClick() { OnClick(this); }

void TSpeedButton::SetGlyph(const QString &path)
{
    m_glyph = path;
    UpdateIcon();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    // Held between 1 and 4, so UpdateIcon never divides by zero. The icon is cut again here and in
    // SetGlyph, so the two may be set in either order.
    m_numGlyphs = qBound(1, count, 4);
    UpdateIcon();
}

// The image is a strip of equally wide pictures side by side: the first is the normal look, the
// second, when there is one, the disabled look, and further ones are not used. A 32x16 image with
// two glyphs gives two pictures of 16x16. An image that cannot be loaded raises EConvertError.
void TSpeedButton::UpdateIcon()
{
    if (m_glyph.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    const QPixmap all(m_glyph);
    if (all.isNull())
        throw EConvertError(QStringLiteral("imagem não encontrada '%1'").arg(m_glyph));
    const int w = all.width() / m_numGlyphs;
    QIcon icon;
    icon.addPixmap(all.copy(0, 0, w, all.height()), QIcon::Normal);
    if (m_numGlyphs >= 2)
        icon.addPixmap(all.copy(w, 0, w, all.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(w, all.height()));
    // Looks at the text as it is now; the style is chosen again only when the icon is next
    // updated.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}
