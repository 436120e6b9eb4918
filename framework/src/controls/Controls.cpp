/*
 * Implements the visual controls as Qt widgets that carry definition properties and events.
 * Properties that depend on others are stored while a form loads and applied in Loaded, such as a
 * label's size or a button's shortcut. Qt signals are turned into OnChange and OnClick through
 * lvr::Dispatch, with checks or signal blocking where a change should not be told. Masked edits
 * keep a map of input and literal positions beside Qt's own mask, and reading, pasting and cursor
 * placement work from that map.
 */
#include <lvr/controls/Controls.h>
#include <lvr/core/EventGuard.h>
#include <lvr/core/Forms.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace {
struct Texts
{
    // Messages are looked up under the context name Controls, so translations are lost if the name
    // changes here alone.
    Q_DECLARE_TR_FUNCTIONS(Controls)
};
} // namespace


// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(QWidget *parent) : TControlT<QLabel>(parent) { setTextFormat(Qt::PlainText); }
TLabel::~TLabel() = default;

void TLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // '&' marks the accelerator in both libraries; a plain-text label would
    // show it, so mnemonics are only honoured with a focus control.
    setText(caption);
    if (m_autoSize && !Loading())
        adjustSize();
}

// Does the sizing that SetCaption and changeEvent skip during loading, when caption and font may
// still be incomplete.
void TLabel::Loaded()
{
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
    // OnChange is told only when Text() differs from the last value told. m_lastText is updated
    // before the handler runs, so a handler that sets the text again is compared with the new
    // value and not the old one.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QString now = Text();
        if (now == m_lastText)
            return;
        m_lastText = now;
        lvr::Dispatch([&] { OnChange(this); });
    });
}
TEdit::~TEdit() = default;

QString TEdit::Text() const { return text(); }

void TEdit::SetText(const QString &text)
{
    // An equal text is not set again, which keeps the cursor, the selection and the undo history.
    if (text == Text())
        return;
    lvr::CallQt([&] { setText(text); });
}

// With a mask the length is only remembered, and SetEditMask applies it when the mask is removed.
// Zero or less means no limit of its own: 32767 is QLineEdit's default.
void TEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    if (inputMask().isEmpty())
        setMaxLength(length > 0 ? length : 32767);
}

// --- TMaskEdit ---------------------------------------------------------------

TMaskEdit::TMaskEdit(QWidget *parent) : TEdit(parent) {}
TMaskEdit::~TMaskEdit() = default;

QString TMaskEdit::Text() const
{
    if (m_positions.isEmpty())
        return text();
    // the shown text, a blank for each empty position, literals dropped unless kept
    const QString shown = displayText();
    if (m_saveLiterals)
        return shown;
    // Example: with the mask 99/99/9999;0;_ a shown 01/02/2024 is returned as 01022024, and a
    // shown 01/__/____ as 01______, so the blanks keep each digit at its place.
    QString result;
    result.reserve(m_positions.size());
    for (qsizetype i = 0; i < shown.size() && i < m_positions.size(); ++i)
        if (m_positions.at(i))
            result.append(shown.at(i));
    return result;
}

// Translates the definition's mask to Qt's and records, for each shown position, whether it takes
// input. Example: 99/99;1;_ gives Qt the mask 00\/00;_ and the positions true, true, false, true,
// true.
void TMaskEdit::SetEditMask(const QString &mask)
{
    m_editMask = mask;
    m_positions.clear();
    m_literals.clear();
    m_saveLiterals = true;
    if (mask.isEmpty()) {
        setInputMask(QString());
        // Has to follow the removal of the mask, because SetMaxLength passes the length to Qt only
        // when there is none.
        SetMaxLength(MaxLength());
        // The same content can read differently under another mask, so the value OnChange compares
        // with is taken again.
        m_lastText = Text();
        return;
    }
    // mask;save literals;blank character
    const QStringList parts = mask.split(QLatin1Char(';'));
    const QString body = parts.value(0);
    // Literals are dropped only when the second part is exactly 0; with the part absent or
    // different they stay in the text.
    m_saveLiterals = parts.size() < 2 || parts.at(1) != QLatin1String("0");
    const QChar blank = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char('_');
    QString qtMask;
    for (const QChar c : body) {
        switch (c.unicode()) {
        // The two digit codes have opposite meanings in Qt, where 0 is the optional digit and 9
        // the required one, hence the swap.
        case '9': qtMask += QLatin1Char('0'); m_positions.append(true); break; // optional digit
        case '0': qtMask += QLatin1Char('9'); m_positions.append(true); break; // required digit
        case '!': break; // blanks trimmed on the left: our texts are taken as typed
        case '/': case ':': case '-': case '.': case ',': case ' ': case '(': case ')':
            // The backslash makes Qt take the separator literally, whatever meaning the character
            // might have in a mask.
            qtMask += QLatin1Char('\\');
            qtMask += c;
            m_literals += c;
            m_positions.append(false);
            break;
        default:
            throw EConvertError(Texts::tr("máscara não suportada '%1'").arg(mask));
        }
    }
    setInputMask(qtMask + QLatin1Char(';') + blank);
    m_blank = blank;
    m_lastText = Text();
}

// Tests characters only, not their number or place: digits, the blank, spaces and this mask's own
// literals pass. With a mask whose only literal is the slash, 12/03 passes and 12-03 does not. An
// empty text passes too.
bool TMaskEdit::admits(const QString &text) const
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
    if (!admits(text)) {
        QApplication::beep();
        return;
    }
    // Literals are left out of the count, so for 99/99/9999 both 01022024 and 01/02/2024 count as
    // 8 inputs, a whole value.
    const auto inputs = std::count_if(text.begin(), text.end(), [this](QChar c) { return !m_literals.contains(c); });
    if (inputs == std::count(m_positions.begin(), m_positions.end(), true)) {
        // a whole value replaces the field's, wherever the cursor stands
        selectAll();
    } else {
        // Comes before the position is read, so the room is counted from where the text will
        // really go. Example: at position 6 of 99/99/9999 four inputs are left, so five digits
        // only beep.
        keepCursorInReach();
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        // more than fits from the cursor on would be cut off unseen
        if (inputs > std::count(m_positions.begin() + qMin<qsizetype>(from, m_positions.size()), m_positions.end(), true)) {
            QApplication::beep();
            return;
        }
    }
    insert(text);
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Taken before the base class sees it, as QLineEdit's own paste would skip the checks in
    // Paste.
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // Only keys that produce a printable character move the cursor; arrows and Backspace work from
    // where it stands.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        keepCursorInReach();
    TEdit::keyPressEvent(event);
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the menu that Qt creates here, so it is deleted when this method ends.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // the menu's paste goes through the same check as the keyboard's
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Qt's own connection goes first, otherwise one choice would paste twice, the first
            // time unchecked.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TMaskEdit::Paste);
        }
    }
    menu->exec(event->globalPos());
}

void TMaskEdit::dropEvent(QDropEvent *event)
{
    // A refused drop leaves the value as it was. Without a mask, admits lets every text through.
    if (!event->mimeData()->hasText() || !admits(event->mimeData()->text().trimmed())) {
        event->ignore();
        return;
    }
    TEdit::dropEvent(event);
}

// In a mask, a cursor past the last filled position could type nothing:
// it goes to the first empty position instead. Counted in input positions,
// so a cursor that Qt moved over a literal stays where it is.
void TMaskEdit::keepCursorInReach()
{
    if (m_positions.isEmpty() || hasSelectedText())
        return;
    // Example: in 12/__/____ the last filled position is 1, so reach starts at 2 and skips the
    // slash to 3. A cursor at 7 goes back to 3, one at 2 stays. In an empty field reach is the
    // first input position.
    const QString shown = displayText();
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
    // The base class goes first because it places the cursor itself and would undo a selection
    // made earlier.
    TEdit::focusInEvent(event);
    // Entered from the keyboard, the whole value is selected so that typing
    // replaces it, as in a plain edit; Qt's masked line edit only puts the
    // cursor on the first blank, and the digits typed would overwrite the
    // start of the old value. A click keeps the cursor where it was put.
    const Qt::FocusReason reason = event->reason();
    if (!m_positions.isEmpty()
        && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)) {
        selectAll();
        return;
    }
    keepCursorInReach();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Once the base class has handled the release, the cursor is final. Text selected by dragging
    // stays selected, as keepCursorInReach leaves a selection alone.
    TEdit::mouseReleaseEvent(event);
    keepCursorInReach();
}

// --- TComboBox ---------------------------------------------------------------

TComboBox::TComboBox(QWidget *parent) : TControlT<QComboBox>(parent)
{
    RegisterEvent("OnChange", OnChange);
    // Qt emits activated only for a choice by the user, even of the item already current, so
    // setting the index from code does not raise OnChange.
    connect(this, &QComboBox::activated, this, [this] {
        lvr::Dispatch([&] { OnChange(this); });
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
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    // Qt makes the first item current when items are added to an empty combo; this leaves none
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
    updateFrame();
}
TPanel::~TPanel() = default;

QRect TPanel::AlignRect() const
{
    // Each bevel other than bvNone takes one pixel per side: a raised outer one alone gives 1,
    // with an inner one 2. bvSpace counts as well, though it draws nothing.
    const int b = (m_outer != bvNone) + (m_inner != bvNone);
    return rect().adjusted(b, b, -b, -b);
}

void TPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    m_outer = cut;
    updateFrame();
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    m_inner = cut;
    updateFrame();
}

// Only the outer bevel sets the drawn frame; the inner one counts just for the room in AlignRect.
void TPanel::updateFrame()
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
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A new size changes AlignRect, so the children are aligned again.
    lvr::AlignControls(this);
}

// --- TGroupBox ---------------------------------------------------------------

TGroupBox::TGroupBox(QWidget *parent) : TControlT<QGroupBox>(parent) { setFocusPolicy(Qt::NoFocus); }
TGroupBox::~TGroupBox() = default;

// room for the caption and the frame, as the original group box keeps
QRect TGroupBox::AlignRect() const { return rect().adjusted(2, 15, -2, -2); }

void TGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    lvr::AlignControls(this);
}

// --- TBevel ------------------------------------------------------------------

TBevel::TBevel(QWidget *parent) : TControlT<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to whatever lies beneath, so a bevel laid over other controls does
    // not block them.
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
    // Each edge is two adjacent one-pixel lines; dark before light looks sunken, light before dark
    // raised.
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
    // Starts one pixel before the edge, as the pair's second line is drawn at y + 1 and would
    // otherwise be cut off.
    case bsBottomLine: hline(r.bottom() - 1); break;
    case bsLeftLine: vline(r.left()); break;
    case bsRightLine: vline(r.right() - 1); break;
    case bsBox:
    case bsFrame:
        p.setPen(first);
        // A one-pixel pen draws a rectangle one pixel larger than its size. In a width of 100 the
        // first box covers columns 0 to 98 and the second 1 to 99, so both stay inside.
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
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, [this] {
        lvr::Dispatch([&] { DoClick(); });
    });
}
TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetPopupMenu(TPopupMenu *menu)
{
    m_popupMenu = menu;
    // The button does not take ownership of the menu. With one set, the arrow opens it while the
    // rest of the button still clicks.
    setMenu(menu ? menu->Menu() : nullptr);
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// Runs the action directly, without the clicked signal or Dispatch, and without asking whether the
// button is enabled or visible.
void TSpeedButton::Click() { DoClick(); }

void TSpeedButton::SetShortCut(const QString &keys)
{
    m_shortCut = lvr::DefinitionKeys(keys);
    if (!Loading())
        applyShortCut();
}

void TSpeedButton::Loaded()
{
    TControl::Loaded();
    applyShortCut();
}

void TSpeedButton::applyShortCut()
{
    // The key belongs to the form, not to the window: several screens open
    // in one main window each answer their own keys.
    delete m_shortcutKey;
    // The keys added last time are taken off before new ones are added, so a tip such as Salvar
    // (F5) does not collect several. If the tip was replaced meanwhile and no longer ends with
    // them, it is left whole.
    QString hint = toolTip();
    if (!m_toldKeys.isEmpty() && hint.endsWith(m_toldKeys))
        hint.chop(m_toldKeys.size());
    m_toldKeys.clear();
    TForm *form = lvr::FormOf(this);
    if (m_shortCut.isEmpty() || !form) {
        setToolTip(hint);
        return;
    }
    m_shortcutKey = new QShortcut(m_shortCut, form, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // the click the mouse makes: same signals, and no focus moves
    connect(m_shortcutKey, &QShortcut::activated, this, [this] {
        // The shortcut lives on the form, so it can fire while the button is hidden. A disabled
        // button needs no test, as click() does nothing then.
        if (isVisible())
            click();
    });
    m_toldKeys = QStringLiteral(" (%1)").arg(m_shortCut.toString(QKeySequence::NativeText));
    setToolTip(hint + m_toldKeys);
}

void TSpeedButton::DoClick() { OnClick(this); }

void TSpeedButton::SetGlyph(const QString &path)
{
    m_glyph = path;
    updateIcon();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    m_numGlyphs = qBound(1, count, 4);
    updateIcon();
}

void TSpeedButton::updateIcon()
{
    if (m_glyph.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    const QPixmap all(m_glyph);
    if (all.isNull())
        throw EConvertError(Texts::tr("imagem não encontrada '%1'").arg(m_glyph));
    // The image holds its glyphs side by side at equal widths: 32 pixels with 2 glyphs gives 16
    // each. The first is the normal picture and the second the disabled one; further ones are not
    // used.
    const int w = all.width() / m_numGlyphs;
    QIcon icon;
    icon.addPixmap(all.copy(0, 0, w, all.height()), QIcon::Normal);
    if (m_numGlyphs >= 2)
        icon.addPixmap(all.copy(w, 0, w, all.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(w, all.height()));
    // Chosen from the text present at this moment, so a button with no text shows the picture
    // alone.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}
