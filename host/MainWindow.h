#pragma once
// The host's main window: the MDI area, the menu of installed packages and
// the list of open windows.

#include <QMainWindow>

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

private:
    void FillPackageMenu();
    void FillWindowMenu();

    PackageLoader &m_loader;
    QMdiArea *m_mdiArea;
    QMenu *m_packageMenu;
    QMenu *m_windowMenu;
};
