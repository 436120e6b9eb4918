/*
 * Implements the form as a window that stands alone or, as an MDI child, lives in a subwindow made
 * when it is first shown. Show, Close, Release and the window state act on the subwindow when
 * there is one and on the form otherwise. Closing always comes down to closeEvent, where OnClose
 * picks between staying, minimizing, hiding and being freed. The MDI area and the help directory
 * come from the default TFormHost. Tab movement follows the chain given to SetTabChain.
 */
#include <lvr/core/EventGuard.h>
#include <lvr/core/Forms.h>

#include "core/ExitRule_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

TFormHost::~TFormHost() = default;

namespace {
// May be null, and is only borrowed: SetDefault replaces the pointer and deletes nothing.
TFormHost *defaultHost = nullptr;
}
TFormHost *TFormHost::Default() { return defaultHost; }
void TFormHost::SetDefault(TFormHost *host) { defaultHost = host; }

// The search starts at the parent, so a form is not its own answer. Null comes back for a null
// component or one outside any form.
TForm *lvr::FormOf(QObject *component)
{
    for (QObject *o = component ? component->parent() : nullptr; o; o = o->parent())
        if (auto *form = qobject_cast<TForm *>(o))
            return form;
    return nullptr;
}

TForm::TForm() : TControlT<QWidget>(nullptr), m_exitRule(std::make_unique<lvr::ExitRule>(this))
{
    RegisterEvent("OnActivate", OnActivate);
    RegisterEvent("OnClose", OnClose);
    // The form is no tab stop itself; focus belongs to its controls.
    setFocusPolicy(Qt::NoFocus);
}

// Defined here because the unique_ptr needs the complete ExitRule to delete it.
TForm::~TForm() = default;

void TForm::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// Width and height are set one at a time, each keeping the other as it stands, so they may come in
// either order.
void TForm::SetClientWidth(int width)
{
    m_clientWidth = width;
    resize(width, height());
}

void TForm::SetClientHeight(int height)
{
    m_clientHeight = height;
    resize(width(), height);
}

// Returning false tells the loader that the property is unknown, so names that are accepted
// without effect must still return true.
bool TForm::AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value)
{
    if (name == "Left") {
        // Only remembered: the position is used when the subwindow is made.
        m_left = lvr::ToInt(value);
    } else if (name == "Top") {
        m_top = lvr::ToInt(value);
    } else if (name == "Width" || name == "Height") {
        lvr::ToInt(value); // the client size decides
    } else if (name == "Visible") {
        m_visibleAtCreation = lvr::ToBool(value);
    } else if (name == "Position" || name == "WindowState") {
        lvr::ToIdentifier(value);
    } else {
        return TControl::AssignDefinitionProperty(name, value);
    }
    return true;
}

QWidget *TForm::ActiveControl() const { return m_exitRule->activeControl(); }

void TForm::definitionsRead()
{
    // Freezes the size of the moment, so the client size must have been set before.
    if (m_borderStyle == bsSingle || m_borderStyle == bsDialog)
        setFixedSize(size());
}

// Does nothing when the subwindow exists. Without a host or an MDI area it throws before anything
// is created.
void TForm::ensureSubWindow()
{
    if (m_subWindow)
        return;
    TFormHost *host = TFormHost::Default();
    QMdiArea *area = host ? host->MdiArea() : nullptr;
    if (!area)
        throw EInvalidOperation(QCoreApplication::translate("TForm", "Não é possível mostrar o formulário '%1': não há janela principal MDI.")
                                    .arg(objectName()));
    // Our own subwindow, without delete-on-close: the close action decides.
    auto *sub = new QMdiSubWindow;
    // Makes the form a child of the subwindow, so deleting the subwindow deletes the form as well;
    // Release relies on this.
    sub->setWidget(this);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowIcon(windowIcon()); // the program's, not the style's default
    if (m_borderStyle == bsSingle || m_borderStyle == bsDialog) {
        // A fixed-size form cannot fill the area: no maximize button, and
        // when the area maximizes it anyway (a maximized window was active
        // before it), it comes back to its own size, frame and all.
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates, Qt::WindowStates now) {
            // Queued, so that the size is restored only after the area has finished its own change
            // of state. By then the window may have left that state, hence the second test.
            if (now & Qt::WindowMaximized)
                QMetaObject::invokeMethod(sub, [sub] { if (sub->isMaximized()) sub->showNormal(); }, Qt::QueuedConnection);
        });
    }
    area->addSubWindow(sub);
    sub->adjustSize();
    // Both coordinates must be given; otherwise the place chosen by the area stays.
    if (m_left >= 0 && m_top >= 0)
        sub->move(m_left, m_top);
    m_subWindow = sub;
}

void TForm::Show()
{
    if (m_released)
        return;
    lvr::CallQt([&] {
        if (m_formStyle == fsMDIChild) {
            ensureSubWindow();
            if (!m_subWindow->isVisible())
                m_subWindow->show();
            m_subWindow->raise();
            if (QMdiArea *area = m_subWindow->mdiArea())
                area->setActiveSubWindow(m_subWindow);
        } else {
            show();
            raise();
            activateWindow();
        }
    });
}

void TForm::Close()
{
    lvr::CallQt([&] {
        // The subwindow asks its inner widget to close, so both branches reach closeEvent.
        if (m_subWindow)
            m_subWindow->close();
        else
            close();
    });
}

// Deletion waits for the event loop, so a form can be released from within its own OnClose. The
// flag makes further calls harmless and keeps Show and activated from acting on a form that is
// about to go.
void TForm::Release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_subWindow)
        m_subWindow->deleteLater();
    else
        deleteLater();
}

void TForm::Repaint() { repaint(); }

TWindowState TForm::WindowState() const
{
    const QWidget *w = m_subWindow ? static_cast<const QWidget *>(m_subWindow.data()) : this;
    // Tested first because a window can be minimized and maximized at once; it then counts as
    // minimized.
    if (w->isMinimized())
        return wsMinimized;
    if (w->isMaximized())
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    QWidget *w = m_subWindow ? static_cast<QWidget *>(m_subWindow.data()) : this;
    lvr::CallQt([&] {
        switch (state) {
        case wsNormal:
            // showNormal would also show a hidden window, so it is called only when there is a
            // state to leave.
            if (w->isMinimized() || w->isMaximized())
                w->showNormal();
            break;
        case wsMinimized: w->showMinimized(); break;
        case wsMaximized: w->showMaximized(); break;
        }
    });
}

void TForm::closeEvent(QCloseEvent *event)
{
    // The action that applies if OnClose does not choose another: an MDI child is minimized, any
    // other form hidden.
    TCloseAction action = m_formStyle == fsMDIChild ? caMinimize : caHide;
    bool failed = false;
    lvr::Dispatch([&] {
        try {
            OnClose(this, action);
        } catch (...) {
            // The exception goes on to Dispatch; the flag keeps the failure known here, so that a
            // form whose handler failed stays open.
            failed = true;
            throw;
        }
    });
    if (failed || action == caNone) {
        event->ignore();
        return;
    }
    switch (action) {
    case caMinimize:
        // Ignored because the window must stay, only minimized.
        event->ignore();
        if (m_subWindow)
            m_subWindow->showMinimized();
        else
            showMinimized();
        break;
    case caFree:
        event->accept();
        Release();
        break;
    default:
        // The window disappears but the form is not released, so Show can bring it back.
        event->accept();
        break;
    }
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    lvr::AlignControls(this);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Arrives only if the focused control left the key unhandled. F1 with a modifier is passed on.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::SetTabChain(const QList<QWidget *> &chain)
{
    m_tabChain.clear();
    // An entry can read as null later on, so the walk tests each one before use.
    for (QWidget *w : chain)
        m_tabChain.append(w);
}

bool TForm::focusNextPrevChild(bool next)
{
    // Our own walk of the tab order: disabled and hidden controls are passed
    // over, as the original library does.
    const qsizetype n = m_tabChain.size();
    if (n == 0)
        return QWidget::focusNextPrevChild(next);
    QWidget *current = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < n && at < 0; ++i) {
        QWidget *w = m_tabChain.at(i);
        if (w && (w == current || w->isAncestorOf(current)))
            at = i;
    }
    // With no current position, the start is chosen so that the first step lands on an end: with 4
    // entries, forward starts at 3 and tries 0, backward starts at 0 and tries 3.
    const qsizetype start = at >= 0 ? at : (next ? n - 1 : 0);
    for (qsizetype step = 1; step <= n; ++step) {
        const qsizetype j = next ? (start + step) % n : (start + n - step) % n;
        QWidget *w = m_tabChain.at(j);
        if (w && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Also true when no control can take the focus, so that it does not move out of the form.
    return true;
}

void TForm::showHelp()
{
    TFormHost *host = TFormHost::Default();
    if (m_helpFile.isEmpty() || m_helpContext == 0 || !host)
        return;
    // <help dir>/<help file name>/<context>.html
    const QString dir = host->HelpDir();
    // A help file "Sales.hlp" with context 120 gives "Sales/120.html" under the help directory.
    const QString page = QDir(dir).filePath(QFileInfo(m_helpFile).completeBaseName() + QLatin1Char('/')
                                            + QString::number(m_helpContext) + QStringLiteral(".html"));
    // The directory is tested too, because QDir takes an empty path as the current directory.
    if (!dir.isEmpty() && QFileInfo::exists(page))
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    else
        host->ShowNote(QCoreApplication::translate("TForm", "A ajuda desta tela não está instalada."));
}

void TForm::activated()
{
    if (m_released)
        return;
    lvr::Dispatch([&] { OnActivate(this); });
}
