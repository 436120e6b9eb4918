#pragma once
// Where a database is: its engine and its target, as the user names it on the
// command line or in the settings. Contract names: none.

#include <lvr/core/Export.h>

#include <QString>

enum class TEngine { SQLite, PostgreSQL, Firebird, ODBC };

// A database as the user names it. It never holds a password: those come from
// the environment or the engine's own password file.
struct LVR_FRAMEWORK_EXPORT TDatabaseTarget
{
    TEngine engine = TEngine::SQLite;
    QString host;     // empty: the engine's default (PostgreSQL) or a local file (Firebird)
    int port = -1;
    QString database; // file, database name, Firebird path or alias; the ODBC DSN or string
    QString user;

    // Reads the forms the command line and the settings accept:
    //   a path (SQLite; a path ending in .fdb or .gdb is a local Firebird database),
    //   sqlite:PATH, postgresql://[user@]host[:port]/database,
    //   firebird://[user@]host[:port]/path-or-alias, firebird:PATH,
    //   odbc:DSN, odbc:DRIVER={...};... or a DSN-less string DRIVER={...};...
    //   (one naming SQLite's driver is its file: WithNativeDriver)
    // Raises EConvertError with a message for the user; a password in the text
    // (user:password@, a password key) is refused, and no message shows it.
    // A local file is made absolute: the file named is the file opened.
    static TDatabaseTarget Parse(const QString &text);

    QString EngineName() const;
    // Engine and target for messages: "PostgreSQL postgres@127.0.0.1:5432/lvr".
    QString Describe() const;
    // The target without the engine, as Parse reads it back.
    QString ToString() const;

    bool operator==(const TDatabaseTarget &other) const;
};

namespace lvr {
// A DSN-less ODBC connection string (DRIVER=...; or DSN=...).
LVR_FRAMEWORK_EXPORT bool LooksLikeOdbcString(const QString &text);
// The target as the program opens it: an ODBC string naming SQLite's driver
// and a file is that file, opened with the native driver and its
// authorizer (SQLite's ODBC driver lets a query load native code).
LVR_FRAMEWORK_EXPORT TDatabaseTarget WithNativeDriver(const TDatabaseTarget &target);
// The text with whatever may be a password masked: the user part of a URL
// after its ':', what follows a host's ':' when it is no port, the values of
// password keys. For every message that shows an address.
LVR_FRAMEWORK_EXPORT QString WithoutSecrets(const QString &text);
} // namespace lvr
