#pragma once
// Forms: windows built from their form definitions, shown as MDI children
// of the host's main window. Contract names: TForm and its PascalCase members,
// TCloseAction, TWindowState.

#include <lvr/core/Control.h>

#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

class QMdiArea;
namespace lvr {
class ExitRule;
}

enum TCloseAction : int { caNone, caHide, caFree, caMinimize };
enum TWindowState : int { wsNormal, wsMinimized, wsMaximized };

// What a form needs of the program around it; the application is the host
// of the forms while it lives.
class LVR_FRAMEWORK_EXPORT TFormHost
{
public:
    virtual ~TFormHost();
    // Where MDI children go; none when there is no main window.
    virtual QMdiArea *MdiArea() const = 0;
    // The folder of the help pages.
    virtual QString HelpDir() const = 0;
    // A short note to the user (in the main window's status bar).
    virtual void ShowNote(const QString &text) const = 0;

    // The host of the forms (the application, while it lives).
    static TFormHost *Default();
    static void SetDefault(TFormHost *host);
};

class TForm;
namespace lvr {
// The form a component or control belongs to (its nearest form among its
// owners), or none.
LVR_FRAMEWORK_EXPORT TForm *FormOf(QObject *component);
} // namespace lvr

class LVR_FRAMEWORK_EXPORT TForm : public TControlT<QWidget>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString HelpFile MEMBER m_helpFile)
    Q_PROPERTY(int HelpContext MEMBER m_helpContext)
    Q_PROPERTY(int PixelsPerInch MEMBER m_pixelsPerInch)
    Q_PROPERTY(int TextHeight MEMBER m_textHeight)
    Q_PROPERTY(bool OldCreateOrder MEMBER m_oldCreateOrder)
public:
    enum TFormStyle { fsNormal, fsMDIChild };
    Q_ENUM(TFormStyle)
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
    Q_ENUM(TFormBorderStyle)

    TForm();
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption);
    int ClientWidth() const { return m_clientWidth; }
    void SetClientWidth(int width);
    int ClientHeight() const { return m_clientHeight; }
    void SetClientHeight(int height);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style) { m_formStyle = style; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { m_borderStyle = style; }
    QString HelpFile() const { return m_helpFile; }
    int HelpContext() const { return m_helpContext; }
    // Whether the definition makes the form visible once it is created.
    bool VisibleAtCreation() const { return m_visibleAtCreation; }

    // Makes the form visible and brings it to the front of the MDI children;
    // the activation handler this sets off raises out of it.
    void Show();
    // Asks the form to close: its close handler decides the close action.
    void Close();
    // Schedules the destruction after the current event and the messages
    // already queued, never inside the handler calling it.
    void Release();
    void Repaint();
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // The control that has (or last had) the focus within the form.
    QWidget *ActiveControl() const;
    // The order in which Tab visits the controls: TabOrder within each
    // container, containers contributing their own controls in place.
    const QList<QPointer<QWidget>> &TabChain() const { return m_tabChain; }
    void SetTabChain(const QList<QWidget *> &chain);

    QMdiSubWindow *SubWindow() const { return m_subWindow; }

    bool AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value) override;

    TNotifyEvent OnActivate;
    TEvent<QObject *, TCloseAction &> OnClose;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TApplication;

    // After the definitions of the class chain are read.
    void definitionsRead();
    void activated();
    void ensureSubWindow();
    void showHelp();

    std::unique_ptr<lvr::ExitRule> m_exitRule;
    QPointer<QMdiSubWindow> m_subWindow;
    QList<QPointer<QWidget>> m_tabChain;
    bool m_released = false;
    bool m_visibleAtCreation = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_left = -1;
    int m_top = -1;
    TFormStyle m_formStyle = fsNormal;
    TFormBorderStyle m_borderStyle = bsSizeable;
    QString m_helpFile;
    int m_helpContext = 0;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    bool m_oldCreateOrder = false;
};
