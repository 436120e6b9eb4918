#pragma once
// Making a database: the shipped schema of each engine and the demo data,
// and the choice of the database the program uses (made on first use).
// Contract names: none.

#include <lvr/data/Connection.h>

#include <QSqlDatabase>
#include <QStringList>

namespace lvr {
// The statements of a script: one per ";" at the end of a line, lines that
// begin with "--" left out.
LVR_FRAMEWORK_EXPORT QStringList SplitScript(const QString &script);
// The version of the schema this program reads (db/README.md), and the
// schema of a version on an engine's database, written from the one
// declaration of the tables; the reference data every database gets (the
// states) and the demo data, as shipped.
LVR_FRAMEWORK_EXPORT int SchemaVersion();
LVR_FRAMEWORK_EXPORT QString SchemaScript(QSqlDriver::DbmsType dbms, int version = SchemaVersion());
LVR_FRAMEWORK_EXPORT QString ReferenceDataScript();
LVR_FRAMEWORK_EXPORT QString DemoDataScript();

// Creates the database of `target` with its engine's schema, the reference
// data and, when `demoData`, the demo data. An existing database is refused, never
// replaced; one left half-made is removed. On ODBC the data source must
// exist and be empty. Raises EDatabaseError with a message for the user.
LVR_FRAMEWORK_EXPORT void CreateDatabase(const TDatabaseTarget &target, bool demoData = true);
// Brings the database of `target` (or the open `db`) up to the schema: adds
// the tables and columns it lacks and the states to an empty UF, in one
// transaction where the engine allows DDL in one (Firebird commits each
// table first), and records the version where the engine has a place for it
// (SQLite). Nothing it holds is changed or removed. Returns what it added,
// for the user ("a tabela SIGNATARIO e a coluna EMPRESA.IDCONTRIBIPI"),
// empty when nothing was missing. Raises EDatabaseError.
LVR_FRAMEWORK_EXPORT QString UpgradeDatabase(const TDatabaseTarget &target);
LVR_FRAMEWORK_EXPORT QString UpgradeDatabase(QSqlDatabase db, QSqlDriver::DbmsType dbms);
// Runs the statements of `script` on `db`, in one transaction where the
// engine allows DDL in one.
LVR_FRAMEWORK_EXPORT void RunScript(QSqlDatabase db, const QString &script, const QString &what);

// The SQLite file used when nothing else is chosen, in the user's data folder.
LVR_FRAMEWORK_EXPORT QString DefaultDatabasePath();
// The database the host connects to: `commandLine` when given, else the
// settings' "database/target", else the default file, made with the demo
// data on first use and brought up to the schema when an earlier version
// made it (a database the program did not make is never written). Raises
// EConvertError or EDatabaseError for the user.
LVR_FRAMEWORK_EXPORT TDatabaseTarget ChooseDatabase(const QString &commandLine);
} // namespace lvr
