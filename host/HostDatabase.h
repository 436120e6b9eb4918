#pragma once
// The host's side of the database: connecting the shared data module at
// start, and the command that makes a database.

#include <QString>
#include <QStringList>

class TdtmDBGeral;

// Connects `module` to the database chosen on the command line (`database`),
// in the settings or by default. On failure returns false with a message for
// the user that names the engine and the target, never a password.
bool ConnectDataModule(TdtmDBGeral &module, const QString &database, QString &error);

// True when the command line asks for --create-database, which runs
// without a window.
bool WantsCreateDatabase(int argc, char **argv);
// Runs "lvr --create-database DESTINO": makes and fills the database.
// Returns the exit code.
int RunCreateDatabase(const QStringList &arguments);
