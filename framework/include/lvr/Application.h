#pragma once
// The application object: owns the forms, creates them from their class,
// holds the MDI main window and does the default exception handling; and the
// screen object with the application-wide cursor.

#include <lvr/Exceptions.h>
#include <lvr/Export.h>
#include <lvr/Presenter.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include <QMainWindow>
#include <QMdiArea>

class TForm;

class LVR_FRAMEWORK_EXPORT TApplication : public QObject
{
    Q_OBJECT
public:
    explicit TApplication(QObject *parent = nullptr);
    ~TApplication() override;

    // Creates a form of class T owned by the application and stores it in
    // `reference`. On failure the half-made form is destroyed, `reference`
    // is left empty and the exception continues to the caller.
    template<class T>
    void CreateForm(T *&reference)
    {
        static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
        T *form = new T();
        reference = form;
        try {
            InitializeForm(form);
        } catch (...) {
            reference = nullptr;
            DiscardForm(form);
            throw;
        }
    }

    const QList<TForm *> &Forms() const { return m_forms; }

    // Observers of every form created, run after its definition is read and
    // before it is first shown (the host lists the open windows with it).
    using FormObserver = std::function<void(TForm *)>;
    void AddFormObserver(FormObserver observer);
    void ClearFormObservers();

    // The MDI parent of the forms whose style is MDI child.
    void SetMainWindow(QMainWindow *window, QMdiArea *mdiArea);
    QMainWindow *MainWindow() const { return m_mainWindow; }
    QMdiArea *MdiArea() const { return m_mdiArea; }

    TPresenter *Presenter() const { return m_presenter.get(); }
    void SetPresenter(std::unique_ptr<TPresenter> presenter);

    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }

    QString ReportDir() const { return m_reportDir; }
    void SetReportDir(const QString &dir) { m_reportDir = dir; }
    QString HelpDir() const { return m_helpDir; }
    void SetHelpDir(const QString &dir) { m_helpDir = dir; }

    // Default exception handling: the silent abort shows nothing, any other
    // exception is shown once.
    void HandleException(std::exception_ptr error);
    void ShowException(const std::exception &error);

    // Runs an event handler coming from Qt. An exception never crosses Qt's
    // event loop: inside CallQt it is carried to that call, else it reaches
    // the default handling.
    template<class F>
    void Dispatch(F &&handler) noexcept
    {
        try {
            handler();
        } catch (...) {
            Carry(std::current_exception());
        }
    }

    // Calls into Qt from program code where Qt may call our handlers back
    // (setting a text, moving the focus, showing or closing a form): an
    // exception of such a handler leaves this call, as if called directly.
    template<class F>
    void CallQt(F &&call)
    {
        CarryFrame frame{nullptr, m_carry};
        m_carry = &frame;
        try {
            call();
        } catch (...) {
            m_carry = frame.previous;
            throw;
        }
        m_carry = frame.previous;
        if (frame.error)
            std::rethrow_exception(frame.error);
    }

    // Runs a modal loop (a message box, a dialog): handlers of events that
    // arrive inside it go to the default handling, not to an outer CallQt.
    template<class F>
    void RunModal(F &&modal)
    {
        CarryFrame *saved = m_carry;
        m_carry = nullptr;
        try {
            modal();
        } catch (...) {
            m_carry = saved;
            throw;
        }
        m_carry = saved;
    }

private:
    struct CarryFrame
    {
        std::exception_ptr error;
        CarryFrame *previous;
    };

    void InitializeForm(TForm *form);
    void DiscardForm(TForm *form);
    void Carry(std::exception_ptr error) noexcept;
    void FormDestroyed(QObject *form);

    QList<TForm *> m_forms;
    QList<FormObserver> m_observers;
    QPointer<QMainWindow> m_mainWindow;
    QPointer<QMdiArea> m_mdiArea;
    std::unique_ptr<TPresenter> m_presenter;
    CarryFrame *m_carry = nullptr;
    QPointer<QObject> m_lastActivated; // the MDI child whose activation ran last
    QString m_title;
    QString m_reportDir;
    QString m_helpDir;
};

extern LVR_FRAMEWORK_EXPORT TApplication *Application;

// Cursor codes of the screen object.
enum : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crHourGlass = -11,
    crHandPoint = -21,
};

class LVR_FRAMEWORK_EXPORT TScreen
{
public:
    int Cursor() const { return m_cursor; }
    // The default cursor removes the override; any other code shows that
    // cursor over the whole application.
    void SetCursor(int code);

private:
    int m_cursor = crDefault;
};

extern LVR_FRAMEWORK_EXPORT TScreen *Screen;
