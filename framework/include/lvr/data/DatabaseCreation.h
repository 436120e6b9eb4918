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
// The schema of an engine's database, the reference data every database
// gets (the states) and the demo data, as shipped.
LVR_FRAMEWORK_EXPORT QString SchemaScript(QSqlDriver::DbmsType dbms);
LVR_FRAMEWORK_EXPORT QString ReferenceDataScript();
LVR_FRAMEWORK_EXPORT QString DemoDataScript();

// Creates the database of `target` with its engine's schema, the reference
// data and, when `demoData`, the demo data. An existing database is refused, never
// replaced; one left half-made is removed. On ODBC the data source must
// exist and be empty. Raises EDatabaseError with a message for the user.
LVR_FRAMEWORK_EXPORT void CreateDatabase(const TDatabaseTarget &target, bool demoData = true);
// Runs the statements of `script` on `db`, in one transaction where the
// engine allows DDL in one.
LVR_FRAMEWORK_EXPORT void RunScript(QSqlDatabase db, const QString &script, const QString &what);

// The SQLite file used when nothing else is chosen, in the user's data folder.
LVR_FRAMEWORK_EXPORT QString DefaultDatabasePath();
// The database the host connects to: `commandLine` when given, else the
// settings' "database/target", else the default file, made with the demo
// data on first use. Raises EConvertError or EDatabaseError for the user.
LVR_FRAMEWORK_EXPORT TDatabaseTarget ChooseDatabase(const QString &commandLine);
} // namespace lvr
