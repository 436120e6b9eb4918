#pragma once
// The choice of the signers' certificates before a signed export: for each
// signer (the company's representative, the accountant) an A1 file or a
// certificate on a token. Only where the certificates are is chosen here;
// passwords and PINs are asked when each is opened, and never kept.
// Contract names: none.

#include <lvr/signing/PdfSigning.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace lvr {

class LVR_FRAMEWORK_EXPORT SignersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SignersDialog(const QList<SignerRole> &roles, QWidget *parent = nullptr);
    ~SignersDialog() override;

    // One location per role (an A1 file's path or a token certificate's
    // PKCS#11 URI), empty for a role that does not sign.
    void setLocations(const QStringList &locations);
    QStringList locations() const;

private:
    void chooseFile(QLineEdit *edit);
    void updateButtons();

    QList<QLineEdit *> m_edits;
    QPushButton *m_sign = nullptr;
};

} // namespace lvr
