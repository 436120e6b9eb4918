#pragma once
// Popup menus and the save dialog.
// Contract names: TPopupMenu, TMenuItem, TSaveDialog and their PascalCase members.

#include <lvr/core/Component.h>

#include <QKeySequence>
#include <QPointer>

class QAction;
class QMenu;

namespace lvr {
// A key of a definition in Qt's portable text ("Ctrl+Shift+E"); raises
// EConvertError for a text that names no key.
LVR_FRAMEWORK_EXPORT QKeySequence DefinitionKeys(const QString &text);
} // namespace lvr

class LVR_FRAMEWORK_EXPORT TMenuItem : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString ShortCut READ ShortCut WRITE SetShortCut)
public:
    explicit TMenuItem(QObject *owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A key ("Ctrl+Shift+E") that chooses the item while the focus is in
    // its form, menu closed; the menu shows it beside the caption.
    QString ShortCut() const;
    void SetShortCut(const QString &keys);
    QAction *Action() const { return m_action; }
    void Loaded() override;

    TNotifyEvent OnClick;

private:
    QAction *m_action;
};

class LVR_FRAMEWORK_EXPORT TPopupMenu : public TComponent
{
    Q_OBJECT
public:
    explicit TPopupMenu(QObject *owner = nullptr);
    ~TPopupMenu() override;

    QMenu *Menu() const;
    void Popup(const QPoint &globalPos);

private:
    friend class TMenuItem;
    mutable QPointer<QMenu> m_menu;
};

class LVR_FRAMEWORK_EXPORT TSaveDialog : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER m_title)
    Q_PROPERTY(QString Filter MEMBER m_filter)
    Q_PROPERTY(QString DefaultExt MEMBER m_defaultExt)
    Q_PROPERTY(QString InitialDir MEMBER m_initialDir)
    Q_PROPERTY(QString FileName MEMBER m_fileName)
public:
    explicit TSaveDialog(QObject *owner = nullptr);
    ~TSaveDialog() override;

    // Asks for a file name; false when the user cancels.
    bool Execute();
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }

private:
    QString m_title;
    QString m_filter;
    QString m_defaultExt;
    QString m_initialDir;
    QString m_fileName;
};
