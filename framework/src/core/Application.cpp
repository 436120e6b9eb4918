/*
 * Holds the application object that ties forms, presenter, main window and uncaught errors
 * together, and the screen object that sets the cursor. A form is entered in the lists, filled
 * from its definitions, passed to the observers and then shown if its definition asks for it; it
 * leaves the lists when discarded or destroyed. Errors handed to the uncaught handler end up as
 * presenter messages, except EAbort. The presenter is given title and main window again whenever
 * one of them, or the presenter itself, changes.
 */
#include <lvr/core/Application.h>
#include <lvr/core/FormReader.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QStandardPaths>
#include <QFont>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TApplication)
};
} // namespace

TApplication *Application = nullptr;

namespace {
TScreen screenObject;
}
TScreen *Screen = &screenObject;

TApplication::TApplication(QObject *parent)
    : QObject(parent), m_presenter(std::make_unique<TMessageBoxPresenter>()), m_title(QStringLiteral("LVR"))
{
    // One application object at a time: the global pointer, the default form host and the uncaught
    // handler all refer to it.
    Q_ASSERT(!Application);
    Application = this;
    m_presenter->SetContext(m_title, nullptr);
    TFormHost::SetDefault(this);
    // Qt builds AppDataLocation from the organization and application names, so those must be set
    // before this object is built.
    m_userReportDir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("reports"));
    lvr::SetUncaughtHandler([this](std::exception_ptr error) { HandleException(error); });
    // Runs the hook left with TClassRegistry::SetRegistration, which therefore has to be set
    // before this constructor.
    TClassRegistry::RunRegistration();
    // The definitions name the original system font.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

TApplication::~TApplication()
{
    // The application owns its forms: they go before it does.
    const auto forms = m_forms;
    // Works on a copy, because deleting a form calls formDestroyed, which takes it out of m_forms
    // during the loop. Deleting the subwindow deletes the form inside it as its child.
    for (TForm *form : forms) {
        if (QMdiSubWindow *sub = form->SubWindow())
            delete sub;
        else
            delete form;
    }
    if (Application == this) {
        Application = nullptr;
        lvr::SetUncaughtHandler(nullptr);
        TFormHost::SetDefault(nullptr);
    }
}

void TApplication::AddFormObserver(FormObserver observer) { m_observers.append(std::move(observer)); }
void TApplication::ClearFormObservers() { m_observers.clear(); }

void TApplication::SetMainWindow(QMainWindow *window, QMdiArea *mdiArea)
{
    // Without this, the former area would go on activating forms after a new one has taken its
    // place.
    if (m_mdiArea)
        disconnect(m_mdiArea, nullptr, this, nullptr);
    m_mainWindow = window;
    m_mdiArea = mdiArea;
    m_presenter->SetContext(m_title, window);
    if (mdiArea) {
        connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
            // Null when the main window loses the focus: no MDI child was
            // left, and coming back to the same child is no new activation.
            if (!sub || sub->widget() == m_lastActivated)
                return;
            // Noted before the form is told, so that a repeated signal for the same child during
            // activated() is ignored.
            m_lastActivated = sub->widget();
            if (auto *form = qobject_cast<TForm *>(sub->widget()))
                form->activated();
        });
    }
}

void TApplication::SetPresenter(std::unique_ptr<TPresenter> presenter)
{
    // A null presenter brings back the message boxes, so m_presenter is never left empty here.
    m_presenter = presenter ? std::move(presenter) : std::make_unique<TMessageBoxPresenter>();
    m_presenter->SetContext(m_title, m_mainWindow);
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    m_presenter->SetContext(m_title, m_mainWindow);
}

void TApplication::ShowNote(const QString &text) const
{
    // Without a main window the note is dropped; otherwise it stays for 5000 ms.
    if (m_mainWindow)
        m_mainWindow->statusBar()->showMessage(text, 5000);
}

void TApplication::initializeForm(TForm *form)
{
    // m_forms and m_formObjects run in parallel: the same index means the same form. Both are
    // filled before the definitions are read, so that discardForm can undo a form that is only
    // half read.
    m_forms.append(form);
    m_formObjects.append(form);
    connect(form, &QObject::destroyed, this, &TApplication::formDestroyed);
    lvr::ReadFormDefinitions(form, lvr::FormDefinitionFiles(form));
    form->definitionsRead();
    for (const auto &observer : m_observers)
        observer(form);
    // Shown last, when the properties are read and the observers have seen the form.
    if (form->VisibleAtCreation())
        form->Show();
}

void TApplication::discardForm(TForm *form)
{
    // Leaves the lists at once, though the object lives on until the event loop carries out
    // deleteLater.
    forget(form);
    disconnect(form, &QObject::destroyed, this, &TApplication::formDestroyed);
    // It may be on screen already and have events queued for it.
    if (QMdiSubWindow *sub = form->SubWindow()) {
        sub->hide();
        sub->deleteLater();
    } else {
        form->hide();
        form->deleteLater();
    }
}

void TApplication::forget(QObject *form)
{
    // Compares plain QObject addresses and finds the index for both lists. A form already taken
    // out gives -1 and changes nothing.
    const qsizetype at = m_formObjects.indexOf(form);
    if (at < 0)
        return;
    m_formObjects.removeAt(at);
    m_forms.removeAt(at);
}

void TApplication::formDestroyed(QObject *form)
{
    // By now only the QObject is left: it is looked up as it was kept.
    forget(form);
}

void TApplication::HandleException(std::exception_ptr error)
{
    // Rethrown to sort the error by type. Catch clauses are tried in order, so EAbort has to stay
    // ahead of the general ones to remain silent.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        // silent by design
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        m_presenter->ShowMessage(TPresenter::Kind::Error, Texts::tr("Erro desconhecido."));
    }
}

void TApplication::ShowException(const std::exception &error)
{
    // The framework's own exceptions carry a QString; other ones have only the bytes of what(),
    // read in the local encoding.
    if (auto *e = dynamic_cast<const Exception *>(&error))
        m_presenter->ShowMessage(TPresenter::Kind::Error, e->Message());
    else
        m_presenter->ShowMessage(TPresenter::Kind::Error, QString::fromLocal8Bit(error.what()));
}

void TScreen::SetCursor(int code)
{
    if (code == crDefault) {
        // Qt keeps override cursors on a stack, and the default shows again only when it is empty,
        // so entries pushed elsewhere go too.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_cursor = crDefault;
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case crHourGlass: shape = Qt::WaitCursor; break;
    case crCross: shape = Qt::CrossCursor; break;
    case crIBeam: shape = Qt::IBeamCursor; break;
    case crHandPoint: shape = Qt::PointingHandCursor; break;
    default: shape = Qt::ArrowCursor; break;
    }
    // Changes the top entry instead of pushing another: crHourGlass followed by crCross leaves one
    // entry, not two.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(shape));
    else
        QApplication::setOverrideCursor(QCursor(shape));
    // Keeps the code as given, even one without a shape of its own, which shows as an arrow.
    m_cursor = code;
}
