#include "MainWindow.h"
#include "PackageLoader.h"

#include <lvr/core/Application.h>
#include <lvr/core/Forms.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

MainWindow::MainWindow(PackageLoader &loader, QWidget *parent)
    : QMainWindow(parent), m_loader(loader), m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Livros Fiscais"));
    setCentralWidget(m_mdiArea);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_packageMenu = menuBar()->addMenu(QStringLiteral("&Telas"));
    FillPackageMenu();

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Janela"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::FillWindowMenu);

    QMenu *help = menuBar()->addMenu(QStringLiteral("A&juda"));
    help->addAction(QStringLiteral("&Sobre..."), this, [this] {
        QMessageBox::about(this, windowTitle(),
                           QStringLiteral("Livros Fiscais\nTermo de abertura e de encerramento de livros fiscais."));
    });

    statusBar()->showMessage(QStringLiteral("Pronto"));
    resize(1100, 720);
}

MainWindow::~MainWindow() = default;

void MainWindow::FillPackageMenu()
{
    m_packageMenu->clear();
    const QStringList names = m_loader.Available();
    for (const QString &name : names)
        m_packageMenu->addAction(name, this, [this, name] { OpenPackage(name); });
    if (names.isEmpty()) {
        QAction *none = m_packageMenu->addAction(QStringLiteral("(nenhum pacote em %1)").arg(m_loader.PackageDir()));
        none->setEnabled(false);
    }
    m_packageMenu->addSeparator();
    m_packageMenu->addAction(QStringLiteral("&Sair"), QKeySequence::Quit, qApp, &QApplication::closeAllWindows);
}

void MainWindow::FillWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(QStringLiteral("&Cascata"), m_mdiArea, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(QStringLiteral("&Lado a lado"), m_mdiArea, &QMdiArea::tileSubWindows);
    const auto windows = m_mdiArea->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    for (QMdiSubWindow *sub : windows) {
        QAction *a = m_windowMenu->addAction(sub->windowTitle(), this, [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        a->setCheckable(true);
        a->setChecked(sub == m_mdiArea->activeSubWindow());
    }
}

void MainWindow::OpenPackage(const QString &name)
{
    lvr::Dispatch([&] { m_loader.Open(name); });
}
