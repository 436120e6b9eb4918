// Writes the schema script of each engine from the one declaration of the
// tables, for the scripts that make a database without the program
// (scripts/dbcreate.sh) and for the installation: SchemaScripts DIR.
#include <lvr/data/DatabaseCreation.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    const std::pair<const char *, QSqlDriver::DbmsType> engines[] = {
        {"sqlite.sql", QSqlDriver::SQLite}, {"postgresql.sql", QSqlDriver::PostgreSQL}, {"firebird.sql", QSqlDriver::Interbase}};
    for (const auto &[name, dbms] : engines) {
        QSaveFile f(dir.filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(lvr::SchemaScript(dbms).toUtf8()) < 0 || !f.commit()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(f.fileName()), qPrintable(f.errorString()));
            return 1;
        }
    }
    return 0;
}
