#pragma once
// The host's command line.

#include "TermsOptions.h"
#include "VerifyCommand.h"

#include <QString>
#include <QStringList>

struct HostOptions
{
    QString packageDir;
    QString reportDir;
    QString helpDir;
    QString database;
    QString open;
    QStringList pkcs11Modules; // the tokens' drivers (A3 certificates)
    bool terms = false; // --terms: terms without a window
    TermsOptions termsOptions;
    bool verify = false; // --verificar: a signed PDF's signatures, without a window
    VerifyOptions verifyOptions;
};

// A folder of the installation, "share/lvr/reports": installed and build
// trees share one layout (bin/, lib/lvr/packages, share/lvr).
QString InstalledFolder(const QString &relative);

// What the program starts as, read from its arguments before any
// application object exists: help, version and a faulty command line need
// no display, the terms run on the offscreen platform, verifying needs none.
enum class HostStart { Window, Terms, Verify, Console };
HostStart PlanHostStart(const QStringList &arguments);

// Parses the command line. Prints help or version and exits when asked; on
// a bad argument returns false with `error` set.
bool ParseHostOptions(const QStringList &arguments, HostOptions &options, QString &error);
