#pragma once
// The host's command line.

#include <QString>
#include <QStringList>

struct HostOptions
{
    QString packageDir;
    QString reportDir;
    QString helpDir;
    QString database;
    QString open;
};

// Parses the command line of `app`'s arguments. Prints help or version and
// exits when asked; on a bad argument returns false with `error` set.
bool ParseHostOptions(const QStringList &arguments, HostOptions &options, QString &error);
