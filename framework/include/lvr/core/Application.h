#pragma once
// The application object: owns the forms, creates them from their class,
// holds the MDI main window and does the default exception handling; and the
// screen object with the application-wide cursor.

#include <lvr/core/EventGuard.h>
#include <lvr/core/Exceptions.h>
#include <lvr/core/Export.h>
#include <lvr/core/Forms.h>
#include <lvr/core/Presenter.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include <QMainWindow>
#include <QMdiArea>

// Contract names: TApplication, CreateForm, Application, TScreen, Screen and
// the cursor codes.
class LVR_FRAMEWORK_EXPORT TApplication : public QObject, public TFormHost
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
            initializeForm(form);
        } catch (...) {
            reference = nullptr;
            discardForm(form);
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
    QMdiArea *MdiArea() const override { return m_mdiArea; }

    TPresenter *Presenter() const { return m_presenter.get(); }
    void SetPresenter(std::unique_ptr<TPresenter> presenter);

    QString Title() const { return m_title; }
    void SetTitle(const QString &title);

    // The report definitions everybody shares (usually read-only once the
    // program is installed) and the user's own, where saved copies go when
    // the shared folder cannot be written.
    QString ReportDir() const { return m_reportDir; }
    void SetReportDir(const QString &dir) { m_reportDir = dir; }
    QString UserReportDir() const { return m_userReportDir; }
    void SetUserReportDir(const QString &dir) { m_userReportDir = dir; }
    QString HelpDir() const override { return m_helpDir; }
    void ShowNote(const QString &text) const override;
    void SetHelpDir(const QString &dir) { m_helpDir = dir; }

    // Default exception handling: the silent abort shows nothing, any other
    // exception is shown once. It is where the event guards (EventGuard.h)
    // send what no CallQt waits for, while the application lives.
    void HandleException(std::exception_ptr error);
    void ShowException(const std::exception &error);

private:
    void initializeForm(TForm *form);
    void discardForm(TForm *form);
    void formDestroyed(QObject *form);
    void forget(QObject *form);

    QList<TForm *> m_forms;
    // The QObject of each form, kept while it was whole: the destroyed signal
    // comes when only the QObject is left, and a dying form may not even be
    // converted up to it.
    QList<QObject *> m_formObjects;
    QList<FormObserver> m_observers;
    QPointer<QMainWindow> m_mainWindow;
    QPointer<QMdiArea> m_mdiArea;
    std::unique_ptr<TPresenter> m_presenter;
    QPointer<QObject> m_lastActivated; // the MDI child whose activation ran last
    QString m_title;
    QString m_reportDir;
    QString m_userReportDir;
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
