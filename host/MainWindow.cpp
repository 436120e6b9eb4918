/*
 * Builds the main window around an MDI area, with three menus whose entries come from outside the
 * code. The package menu is filled once, in the constructor, from what the loader finds; the
 * window and help menus are rebuilt as they open, so they follow the sub-windows and pages of that
 * moment. Choosing a package goes through OpenPackage to the loader, and choosing a help page goes
 * to one help window that is kept and reused.
 */
#include "MainWindow.h"
#include "HelpWindow.h"
#include "PackageLoader.h"

#include <lvr/core/Application.h>
#include <lvr/core/Forms.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
} // namespace

MainWindow::MainWindow(PackageLoader &loader, QWidget *parent)
    : QMainWindow(parent), m_loader(loader), m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(Texts::tr("Livros Fiscais"));
    setCentralWidget(m_mdiArea);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_packageMenu = menuBar()->addMenu(Texts::tr("&Telas"));
    m_packageMenu->setObjectName(QStringLiteral("packageMenu"));
    // Asking for captions loads the packages, so this one call makes the start pay for loading
    // them. A package installed later shows up at the next start.
    FillPackageMenu();

    m_windowMenu = menuBar()->addMenu(Texts::tr("&Janela"));
    m_windowMenu->setObjectName(QStringLiteral("windowMenu"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::FillWindowMenu);

    m_helpMenu = menuBar()->addMenu(Texts::tr("&Ajuda"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    // filled as it opens: pages installed meanwhile show up, and a start
    // reads none of them
    connect(m_helpMenu, &QMenu::aboutToShow, this, &MainWindow::fillHelpMenu);

    statusBar()->showMessage(Texts::tr("Pronto"));
    // room for the screen and a designer beside it; on a desktop too small
    // for that (a laptop's), the whole desktop, frame included
    const QSize wanted(1100, 720);
    // The resize comes before maximizing and gives the size to return to. The margins make the
    // limits 1140 by 800: an available desktop of 1366 by 768 is wide enough but too low, so the
    // window starts maximized.
    const QRect room = screen()->availableGeometry();
    resize(wanted.boundedTo(room.size()));
    if (room.width() < wanted.width() + 40 || room.height() < wanted.height() + 80)
        setWindowState(windowState() | Qt::WindowMaximized);
}

MainWindow::~MainWindow() = default;

void MainWindow::FillPackageMenu()
{
    m_packageMenu->clear();
    const QStringList names = m_loader.Available();
    // A single "&" in a menu text marks the shortcut letter, so a caption "A & B" is passed as "A
    // && B" to show as written.
    for (const QString &name : names)
        m_packageMenu->addAction(m_loader.Caption(name).replace(QLatin1Char('&'), QStringLiteral("&&")), this,
                                 [this, name] { OpenPackage(name); });
    if (names.isEmpty()) {
        QAction *none = m_packageMenu->addAction(Texts::tr("(nenhum pacote em %1)").arg(m_loader.PackageDir()));
        none->setEnabled(false);
    }
    m_packageMenu->addSeparator();
    // Leaving closes the windows instead of quitting outright, so a window can still refuse in its
    // close event.
    m_packageMenu->addAction(Texts::tr("&Sair"), QKeySequence::Quit, qApp, &QApplication::closeAllWindows);
}

namespace {
// A window's title as its title bar shows it: "[*]" is where a changed
// document shows "*", "[*][*]" a "[*]" of the title itself.
QString shownTitle(const QMdiSubWindow *sub)
{
    // Either the sub-window or the widget inside it may carry the modified flag.
    const bool changed = sub->isWindowModified() || (sub->widget() && sub->widget()->isWindowModified());
    const QString mark = changed ? QStringLiteral("*") : QString();
    const QString placeholder = QStringLiteral("[*]");
    QString title = sub->windowTitle();
    // With a changed document, "[*][*]a [*]" first loses one "[*]" of the doubled pair and the
    // search goes on behind the one kept; the last "[*]" then becomes "*", giving "[*]a *". Moving
    // `at` past the kept text stops it from being taken for a mark.
    for (qsizetype at = title.indexOf(placeholder); at >= 0; at = title.indexOf(placeholder, at)) {
        if (title.mid(at + 3, 3) == placeholder) {
            title.remove(at, 3);
            at += 3;
        } else {
            title.replace(at, 3, mark);
            at += mark.size();
        }
    }
    return title;
}
} // namespace

void MainWindow::FillWindowMenu()
{
    // Clearing drops the actions of the former opening, whose lambdas hold pointers to sub-windows
    // that may have been closed since.
    m_windowMenu->clear();
    m_windowMenu->addAction(Texts::tr("&Cascata"), m_mdiArea, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(Texts::tr("&Lado a lado"), m_mdiArea, &QMdiArea::tileSubWindows);
    const auto windows = m_mdiArea->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    for (QMdiSubWindow *sub : windows) {
        QAction *a = m_windowMenu->addAction(shownTitle(sub).replace(QLatin1Char('&'), QStringLiteral("&&")), this,
                                             [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        a->setCheckable(true);
        a->setChecked(sub == m_mdiArea->activeSubWindow());
    }
}

void MainWindow::fillHelpMenu()
{
    m_helpMenu->clear();
    const QString dir = Application ? Application->HelpDir() : QString();
    const QList<HelpPage> pages = ListHelpPages(dir);
    for (const HelpPage &page : pages)
        m_helpMenu->addAction(page.title, this, [this, file = page.file] { ShowHelpPage(file); });
    if (pages.isEmpty()) {
        QAction *none = m_helpMenu->addAction(Texts::tr("(nenhuma página de ajuda em %1)").arg(dir));
        none->setEnabled(false);
    }
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(Texts::tr("&Sobre..."), this, [this] {
        QMessageBox::about(this, windowTitle(),
                           Texts::tr("Livros Fiscais\nTermo de abertura e de encerramento de livros fiscais."));
    });
}

void MainWindow::ShowHelpPage(const QString &file)
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->ShowPage(file);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::OpenPackage(const QString &name)
{
    // Open raises for a bad name, a package not found or not loadable, or a missing IniProc, and
    // passes on what IniProc raises. Called straight from a menu action, these would run into Qt's
    // event loop, which exceptions must not cross.
    lvr::Dispatch([&] { m_loader.Open(name); });
}
