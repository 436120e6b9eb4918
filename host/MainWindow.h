#pragma once
// The host's main window: the MDI area, the menu of installed packages and
// the list of open windows.

#include <QMainWindow>

class HelpWindow;
class QMdiArea;
class QMenu;
class PackageLoader;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(PackageLoader &loader, QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *MdiArea() const { return m_mdiArea; }
    // Opens a package's screen, its failures reaching the default handling.
    void OpenPackage(const QString &name);
    // Shows a help page in the program's help window.
    void ShowHelpPage(const QString &file);
    HelpWindow *Help() const { return m_help; }

private:
    void FillPackageMenu();
    void FillWindowMenu();
    void fillHelpMenu();

    PackageLoader &m_loader;
    QMdiArea *m_mdiArea;
    QMenu *m_packageMenu;
    QMenu *m_windowMenu;
    QMenu *m_helpMenu;
    HelpWindow *m_help = nullptr;
};
