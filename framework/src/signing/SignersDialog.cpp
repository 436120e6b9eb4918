/*
 * Asks which certificate each signer uses, with one row per role: a text field holding a file path
 * or a token certificate's location, and buttons that fill it in. The fields in m_edits follow the
 * order of the roles, which is how setLocations and locations match their lists to the signers.
 * Each edit runs updateButtons, which allows signing once at least one row is filled. No
 * certificate is opened here; the caller gets only the locations.
 */
#include <lvr/signing/SignersDialog.h>

#include <lvr/signing/SigningCertificate.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SignersDialog)
};
} // namespace

namespace lvr {

SignersDialog::SignersDialog(const QList<SignerRole> &roles, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Texts::tr("Assinar o PDF"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(Texts::tr("Certificado de cada signatário: um arquivo A1 (.pfx ou .p12) ou um certificado A3 "
                                            "de um token. Deixe em branco quem não assina."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    QList<TokenCertificate> tokens;
    try {
        // Listed once for all rows, so a token plugged in while the dialog is open does not
        // appear. An empty list leaves out the token button.
        tokens = TokenCertificates();
    } catch (const Exception &) {
        // no token reachable: A1 files only
    }
    for (const SignerRole &role : roles) {
        auto *row = new QHBoxLayout;
        auto *edit = new QLineEdit(this);
        // The role's field makes the name unique to its row, so a single edit can be found by it.
        edit->setObjectName(QStringLiteral("edtCertificado") + role.field);
        edit->setPlaceholderText(Texts::tr("arquivo A1 ou certificado do token"));
        edit->setMinimumWidth(360);
        row->addWidget(edit, 1);
        auto *file = new QToolButton(this);
        file->setText(Texts::tr("Arquivo A1..."));
        connect(file, &QToolButton::clicked, this, [this, edit] { chooseFile(edit); });
        row->addWidget(file);
        if (!tokens.isEmpty()) {
            auto *token = new QToolButton(this);
            token->setText(Texts::tr("Token A3"));
            token->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(token);
            for (const TokenCertificate &t : std::as_const(tokens)) {
                QString label = t.identity.name;
                // The CPF is shown masked, and left out of the label when masking yields nothing.
                if (const QString cpf = MaskedCpf(t.identity.cpf); !cpf.isEmpty())
                    label += Texts::tr(" (CPF %1)").arg(cpf);
                label += Texts::tr(" — token %1").arg(t.token);
                // Copied for the lambda, since t refers into the local list, which is gone when
                // the menu is used.
                const QString location = t.location;
                menu->addAction(label, this, [edit, location] { edit->setText(location); });
            }
            token->setMenu(menu);
            row->addWidget(token);
        }
        auto *label = new QLabel(role.caption + QLatin1Char(':'), this);
        label->setBuddy(edit);
        form->addRow(label, row);
        connect(edit, &QLineEdit::textChanged, this, &SignersDialog::updateButtons);
        m_edits.append(edit);
    }
    auto *note = new QLabel(Texts::tr("As senhas e os PINs são pedidos a seguir e não são guardados."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // updateButtons uses m_sign, so nothing may change the text of a field before this point.
    m_sign = buttons->addButton(Texts::tr("Assinar"), QDialogButtonBox::AcceptRole);
    m_sign->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The fields start empty and send no signal, so the button's first state is set by hand.
    updateButtons();
}

SignersDialog::~SignersDialog() = default;

// A list that is too short clears the remaining fields, as value() gives an empty string past its
// end; extra entries are ignored.
void SignersDialog::setLocations(const QStringList &locations)
{
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits.at(i)->setText(locations.value(i));
}

// Blank rows stay in the list as empty strings, so index i remains the signer of role i.
QStringList SignersDialog::locations() const
{
    QStringList locations;
    for (const QLineEdit *edit : m_edits)
        locations.append(edit->text().trimmed());
    return locations;
}

void SignersDialog::chooseFile(QLineEdit *edit)
{
    const QString current = edit->text().trimmed();
    // Starts beside the file already chosen. A token location or a blank field is no file, so the
    // home folder is used.
    const QString folder = QFileInfo(current).isFile() ? QFileInfo(current).absolutePath()
                                                       : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QString file = QFileDialog::getOpenFileName(this, Texts::tr("Certificado A1"), folder,
                                                      Texts::tr("Certificados A1 (*.pfx *.p12 *.PFX *.P12);;Todos os arquivos (*)"));
    // Cancelling returns an empty name and leaves the field as it was.
    if (!file.isEmpty())
        edit->setText(QDir::toNativeSeparators(file));
}

void SignersDialog::updateButtons()
{
    bool any = false;
    for (const QLineEdit *edit : std::as_const(m_edits))
        any = any || !edit->text().trimmed().isEmpty();
    m_sign->setEnabled(any);
}

} // namespace lvr
