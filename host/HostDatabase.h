#pragma once
// The host's side of the database: connecting the shared data module at
// start, and the commands that make a database and bring one up to date.

#include <QString>
#include <QStringList>

class TdtmDBGeral;

// Connects `module` to the database chosen on the command line (`database`),
// in the settings or by default. On failure returns false with a message for
// the user that names the engine and the target, never a password.
bool ConnectDataModule(TdtmDBGeral &module, const QString &database, QString &error);

// True when the command line asks for --create-database or
// --upgrade-database, which run without a window.
bool WantsDatabaseCommand(int argc, char **argv);
// Runs "lvr --create-database DESTINO" (makes and fills the database) or
// "lvr --upgrade-database DESTINO" (adds what it lacks of the schema).
// Returns the exit code.
int RunDatabaseCommand(const QStringList &arguments);
