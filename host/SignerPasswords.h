#pragma once
// The passwords of the signers' certificates for terms made without a
// window: from a file given by option (lines CERTIFICADO=SENHA, the
// certificate as named on the command line or in the list, or by its file
// name; a file of one line without a name gives every certificate that
// password), else typed on the terminal with echo off. Never from the
// command line, never shown.

#include <QString>
#include <QStringList>

#include <optional>

class SignerPasswords
{
public:
    explicit SignerPasswords(const QString &file);
    ~SignerPasswords();

    // Reads the file; false with `error` when it cannot. `warning` tells of a
    // file that other users can read.
    bool Load(QString &error, QString &warning);
    // The password of the certificate at `location`; nothing when the file
    // has none for it, or the terminal is not there or gives nothing.
    std::optional<QString> For(const QString &location, const QString &prompt);
    // Why the last For gave nothing.
    QString Missing() const { return m_missing; }

private:
    QString m_file;
    QStringList m_lines;
    QString m_missing;
};
