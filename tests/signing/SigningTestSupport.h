#pragma once
// The test authority's certificates (made once per run by
// make_certificates.sh) and the outside programs that judge a signed PDF:
// poppler's pdfsig, pdffonts and pdfinfo, and qpdf.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace signingtest {

inline QString certificates() { return qEnvironmentVariable("LVR_SIGNING_CERTS"); }
inline QString certificate(const QString &name) { return QDir(certificates()).filePath(name); }
// The password make_certificates.sh gave each A1 file.
inline QString passwordOf(const QString &name) { return QStringLiteral("senha ") + name; }
inline QString softHsmModule() { return QStringLiteral("/usr/lib/softhsm/libsofthsm2.so"); }
inline bool haveToken() { return QDir(certificate(QStringLiteral("tokens"))).exists(); }

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

inline Run run(const QString &program, const QStringList &args, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    Run result;
    QProcess p;
    p.setProcessEnvironment(environment);
    const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        result.err = program + QStringLiteral(" not found: scripts/setup.sh installs it");
        return result;
    }
    p.start(found, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        result.err = program + QStringLiteral(" did not finish");
        return result;
    }
    result.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = QString::fromUtf8(p.readAllStandardOutput());
    result.err = QString::fromUtf8(p.readAllStandardError());
    return result;
}

// pdfsig's report, with the test root trusted or with nothing trusted.
inline Run pdfsig(const QString &pdf, bool trustTestRoot)
{
    const QString db = certificate(trustTestRoot ? QStringLiteral("confia") : QStringLiteral("desconfia"));
    return run(QStringLiteral("pdfsig"), {QStringLiteral("-nssdir"), QStringLiteral("sql:") + db, pdf});
}

} // namespace signingtest
