/*
 * Finds packages as shared libraries in one directory, loads them on demand and reaches their code
 * by symbol name. Resolve, Open and Caption go through Load, so the name check and the cache hold
 * for all three. Listing the names loads nothing, but asking for a caption does.
 */
#include "PackageLoader.h"

#include <lvr/core/Exceptions.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PackageLoader)
};
} // namespace

PackageLoader::PackageLoader(QString packageDir) : m_dir(std::move(packageDir)) {}
PackageLoader::~PackageLoader() = default;

QStringList PackageLoader::Available() const
{
    QStringList names;
    const QDir dir(m_dir);
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("Pkg_*")}, QDir::Files, QDir::Name)) {
        if (QLibrary::isLibrary(fi.fileName()))
            names.append(fi.completeBaseName());
    }
    return names;
}

QString PackageLoader::FileOf(const QString &name) const
{
    const QDir dir(m_dir);
    for (const QFileInfo &fi : dir.entryInfoList({name + QStringLiteral(".*")}, QDir::Files)) {
        // The pattern alone is too wide: "Pkg_A.*" also matches "Pkg_A.b.so", whose base name is
        // "Pkg_A.b". The exact comparison also keeps a wildcard in the name from picking another
        // package.
        if (QLibrary::isLibrary(fi.fileName()) && fi.completeBaseName() == name)
            return fi.absoluteFilePath();
    }
    return {};
}

QLibrary &PackageLoader::Load(const QString &name)
{
    if (auto it = m_loaded.constFind(name); it != m_loaded.constEnd())
        return *it.value();
    // The name comes from the command line or the menu: it must be a plain
    // package name of the package directory, never a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
        throw Exception(Texts::tr("Nome de pacote inválido: '%1'.").arg(name));
    const QString file = FileOf(name);
    if (file.isEmpty())
        throw Exception(Texts::tr("O pacote '%1' não foi encontrado no diretório de pacotes '%2'.")
                            .arg(name, QDir::toNativeSeparators(m_dir)));
    auto lib = std::make_shared<QLibrary>(file);
    if (!lib->load())
        throw Exception(Texts::tr("Não foi possível carregar o pacote '%1': %2").arg(name, lib->errorString()));
    // Cached after a successful load, so a package that failed is tried again at the next call.
    m_loaded.insert(name, lib);
    return *lib;
}

void *PackageLoader::Resolve(const QString &name, const char *symbol)
{
    return reinterpret_cast<void *>(Load(name).resolve(symbol));
}

void PackageLoader::Open(const QString &name)
{
    using Entry = void (*)();
    auto entry = reinterpret_cast<Entry>(Load(name).resolve("IniProc"));
    if (!entry)
        throw Exception(Texts::tr("O pacote '%1' não exporta a entrada IniProc.").arg(name));
    entry();
}

QString PackageLoader::Caption(const QString &name)
{
    // A package that fails to load must not keep the menu from being built, so the failure ends
    // here and the name stands in. A blank caption is treated the same way.
    try {
        using Entry = const char *(*)();
        if (auto entry = reinterpret_cast<Entry>(Load(name).resolve("PackageCaption")))
            if (const QString caption = QString::fromUtf8(entry()).trimmed(); !caption.isEmpty())
                return caption;
    } catch (const std::exception &) {
        // opening it tells why it does not load
    }
    return name;
}
