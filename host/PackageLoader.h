#pragma once
// Finds the screen packages of a directory, loads one when it is asked for
// and calls its IniProc.

#include <QHash>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>

class PackageLoader
{
public:
    explicit PackageLoader(QString packageDir);
    ~PackageLoader();

    QString PackageDir() const { return m_dir; }
    // The package names found (file names without their suffix), sorted.
    QStringList Available() const;
    // Loads the package if needed. Raises Exception when it cannot be loaded.
    QLibrary &Load(const QString &name);
    // Finds a symbol of a loaded package by name; null when it has none.
    void *Resolve(const QString &name, const char *symbol);
    // Loads the package and calls its IniProc; its exceptions reach the caller.
    void Open(const QString &name);
    // What the menu calls the package: the caption its PackageCaption gives,
    // else (a package without one, or one that does not load) its name.
    QString Caption(const QString &name);

private:
    QString FileOf(const QString &name) const;

    QString m_dir;
    // Never unloaded: objects of a package may outlive any call into it.
    QHash<QString, std::shared_ptr<QLibrary>> m_loaded;
};
