#pragma once
// Visual controls in the names the screens use: each is the Qt widget of its
// kind plus TControl. Contract names: the classes and their PascalCase members.

#include <lvr/controls/Menus.h>
#include <lvr/core/Control.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class QShortcut;

class LVR_FRAMEWORK_EXPORT TLabel : public TControlT<QLabel>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QWidget *FocusControl READ FocusControl WRITE SetFocusControl)
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
public:
    explicit TLabel(QWidget *parent = nullptr);
    ~TLabel() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QWidget *FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget *control) { setBuddy(control); }

    void Loaded() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
    bool m_transparent = false;
    bool m_autoSize = true;
};

class LVR_FRAMEWORK_EXPORT TEdit : public TControlT<QLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    virtual QString Text() const;
    // Setting the text it already holds is no change and fires nothing.
    void SetText(const QString &text);
    void Clear() { SetText(QString()); }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QString m_lastText;

private:
    int m_maxLength = 0;
};

// An edit with an input mask in the original notation: "99;0; " holds two
// optional digits, keeps no literal in its text and shows a blank for an
// empty position. Without a mask it is a plain edit.
class LVR_FRAMEWORK_EXPORT TMaskEdit : public TEdit
{
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
public:
    explicit TMaskEdit(QWidget *parent = nullptr);
    ~TMaskEdit() override;

    // With a mask, the text has a blank for each empty position.
    QString Text() const override;
    QString EditMask() const { return m_editMask; }
    // Raises EConvertError for a mask this edit does not support.
    void SetEditMask(const QString &mask);
    // Pastes the clipboard's text; a text the mask does not admit, or more
    // than fits from the cursor on, changes nothing (a mask would quietly
    // drop what it refuses). A whole value replaces the field's.
    void Paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool admits(const QString &text) const;
    void keepCursorInReach();

    QString m_editMask;
    QList<bool> m_positions; // true for an input position, false for a literal
    QString m_literals;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char(' ');
};

class LVR_FRAMEWORK_EXPORT TComboBox : public TControlT<QComboBox>
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(TComboStyle Style READ Style WRITE SetStyle)
public:
    enum TComboStyle { csDropDown, csDropDownList };
    Q_ENUM(TComboStyle)

    explicit TComboBox(QWidget *parent = nullptr);
    ~TComboBox() override;

    QString Text() const { return currentText(); }
    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    TComboStyle Style() const { return m_style; }
    void SetStyle(TComboStyle style);
    void Loaded() override;

    // Fired when the user chooses an item, not when the program sets one.
    TNotifyEvent OnChange;

private:
    TComboStyle m_style = csDropDown;
};

class LVR_FRAMEWORK_EXPORT TPanel : public TControlT<QFrame>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

    explicit TPanel(QWidget *parent = nullptr);
    ~TPanel() override;
    QRect AlignRect() const override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TBevelCut BevelOuter() const { return m_outer; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return m_inner; }
    void SetBevelInner(TBevelCut cut);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateFrame();
    QString m_caption;
    TBevelCut m_outer = bvRaised;
    TBevelCut m_inner = bvNone;
};

class LVR_FRAMEWORK_EXPORT TGroupBox : public TControlT<QGroupBox>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
public:
    explicit TGroupBox(QWidget *parent = nullptr);
    ~TGroupBox() override;
    QRect AlignRect() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class LVR_FRAMEWORK_EXPORT TBevel : public TControlT<QWidget>
{
    Q_OBJECT
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ Style WRITE SetStyle)
public:
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)

    explicit TBevel(QWidget *parent = nullptr);
    ~TBevel() override;

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};

// A button that takes no focus, so pressing it leaves the field being edited
// where it is.
class LVR_FRAMEWORK_EXPORT TSpeedButton : public TControlT<QToolButton>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool Flat READ autoRaise WRITE setAutoRaise)
    Q_PROPERTY(TPopupMenu *PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(QString ShortCut READ ShortCut WRITE SetShortCut)
public:
    explicit TSpeedButton(QWidget *parent = nullptr);
    ~TSpeedButton() override;

    // A resource or file path of the glyph image; with NumGlyphs 2 the image
    // holds the normal and the disabled glyph side by side.
    QString Glyph() const { return m_glyph; }
    void SetGlyph(const QString &path);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    // A menu of further choices, opened from an arrow beside the button.
    TPopupMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu *menu);
    // A key ("Ctrl+P") that clicks the button while the focus is in its
    // form, as the mouse does: the field being edited keeps the focus. The
    // hint tells it.
    QString ShortCut() const { return m_shortCut.toString(QKeySequence::PortableText); }
    void SetShortCut(const QString &keys);
    void Click();
    void Loaded() override;

    TNotifyEvent OnClick;

protected:
    // Runs when the user presses the button.
    virtual void DoClick();

private:
    void updateIcon();
    void applyShortCut();
    QString m_glyph;
    int m_numGlyphs = 1;
    QPointer<TPopupMenu> m_popupMenu;
    QKeySequence m_shortCut;
    QPointer<QShortcut> m_shortcutKey;
    QString m_toldKeys; // what the hint says of the key
};
