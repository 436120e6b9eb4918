#pragma once
// The host's command line.

#include "TermsOptions.h"

#include <QString>
#include <QStringList>

struct HostOptions
{
    QString packageDir;
    QString reportDir;
    QString helpDir;
    QString database;
    QString open;
    bool terms = false; // --terms: terms without a window
    TermsOptions termsOptions;
};

// What the program starts as, read from its arguments before any
// application object exists: help, version and a faulty command line need
// no display, the terms run on the offscreen platform.
enum class HostStart { Window, Terms, Console };
HostStart PlanHostStart(const QStringList &arguments);

// Parses the command line. Prints help or version and exits when asked; on
// a bad argument returns false with `error` set.
bool ParseHostOptions(const QStringList &arguments, HostOptions &options, QString &error);
