/*
 * Loads the signing library when it is first needed and forwards the framework's signing calls to
 * its table of entries. A forwarded call goes through SigningModule, which gets the table once
 * from LoadedEntries; that in turn resolves the exported function through ModuleFunction. The
 * loaded library and the table are then kept for the rest of the process. Masking a CPF, composing
 * the stamp text and listing the roles are done here and never reach the module.
 */
#include "signing/SigningModule_p.h"

#include "signing/Cpf_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SigningModule)
};
} // namespace

namespace lvr {

namespace {
// The module, loaded once and never unloaded (a QLibrary that goes leaves
// it loaded): certificates and NSS's exit handler are its own.
class Module
{
public:
    Module()
    {
        // beside this library, wherever it was installed or built
        Dl_info self{};
        // dladdr maps the address of a function in this library to the file it was loaded from;
        // the module is then looked for relative to that file's folder.
        if (!dladdr(reinterpret_cast<void *>(&SigningModule), &self) || !self.dli_fname) {
            error = Texts::tr("a biblioteca do framework não se encontra");
            return;
        }
        library.setFileName(QFileInfo(QFile::decodeName(self.dli_fname))
                                .absoluteDir()
                                .filePath(QStringLiteral("lvr/liblvrsigning.so")));
        if (!library.load())
            error = library.errorString();
    }

    static Module &instance()
    {
        static Module module;
        return module;
    }

    QLibrary library;
    QString error;
};

const SigningEntries *LoadedEntries(QString &error)
{
    const auto entry = reinterpret_cast<LvrSigningEntriesFunction>(ModuleFunction(LVR_SIGNING_ENTRIES, error));
    return entry ? entry() : nullptr;
}
} // namespace

QFunctionPointer ModuleFunction(const char *name, QString &error)
{
    // A failed load is remembered, so later calls get the same error without another try; on
    // success `error` is left as it was.
    Module &module = Module::instance();
    if (!module.error.isEmpty()) {
        error = module.error;
        return nullptr;
    }
    const QFunctionPointer function = module.library.resolve(name);
    if (!function)
        error = Texts::tr("%1 não tem a entrada %2")
                    .arg(QDir::toNativeSeparators(module.library.fileName()), QLatin1String(name));
    return function;
}

const SigningEntries &SigningModule()
{
    // Declared before the table, whose single initialisation fills it. A failure is kept too:
    // every later call throws with the same reason.
    static QString error;
    static const SigningEntries *const entries = LoadedEntries(error);
    if (!entries)
        throw ESigningError(Texts::tr("A assinatura digital não está disponível: %1").arg(error));
    return *entries;
}

QString MaskedCpf(const QString &cpf)
{
    // 12345678909 becomes ***.456.789-**; what IsCpf refuses gives an empty string, and
    // SignatureStamp then leaves out its CPF line.
    if (!IsCpf(cpf))
        return {};
    return QStringLiteral("***.%1.%2-**").arg(cpf.mid(3, 3), cpf.mid(6, 3));
}

QString SignatureStamp(const SignerIdentity &signer, const QDateTime &when)
{
    // Both values go into one arg call, so a %2 inside a name is not taken for the date's place.
    QString text = QStringLiteral("Assinado digitalmente por %1 em %2")
                       .arg(signer.name, when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    if (const QString cpf = MaskedCpf(signer.cpf); !cpf.isEmpty())
        text += QStringLiteral("\nCPF %1").arg(cpf);
    return text;
}

SigningCertificate SigningCertificate::open(const QString &location, const AskSecret &ask)
{
    return SigningModule().open(location, ask);
}

// Without d the answer is empty, and the module is not loaded to give it.
SignerIdentity SigningCertificate::identity() const { return d ? SigningModule().identity(*this) : SignerIdentity(); }
QString SigningCertificate::location() const { return d ? SigningModule().location(*this) : QString(); }
QList<QByteArray> SigningCertificate::chain() const { return d ? SigningModule().chain(*this) : QList<QByteArray>(); }

void LoadPkcs11Module(const QString &library) { SigningModule().loadPkcs11Module(library); }
QList<TokenCertificate> TokenCertificates() { return SigningModule().tokenCertificates(); }
SignerIdentity IdentityOf(const QByteArray &certificateDer) { return SigningModule().identityOf(certificateDer); }

const QList<SignerRole> &TermSignerRoles()
{
    static const QList<SignerRole> roles{{QStringLiteral("Representante"), QStringLiteral("Representante da empresa")},
                                         {QStringLiteral("Contador"), QStringLiteral("Contador")}};
    return roles;
}

QByteArray SignPdf(const QByteArray &pdf, const PdfSigner &signer, const QDateTime &when)
{
    return SigningModule().signPdf(pdf, signer, when);
}

QByteArray SignPdf(QByteArray pdf, const QList<PdfSigner> &signers, const QDateTime &when)
{
    // Each signer signs the bytes the one before produced, so the list's order is the signing
    // order. An empty list returns the PDF as it came; an exception drops the partly signed copy.
    for (const PdfSigner &signer : signers)
        pdf = SignPdf(pdf, signer, when);
    return pdf;
}

QList<QByteArray> SystemTrustedRoots() { return SigningModule().systemTrustedRoots(); }
QList<QByteArray> CertificatesInFolder(const QString &folder) { return SigningModule().certificatesInFolder(folder); }

QList<PdfSignatureCheck> VerifyPdfSignatures(const QByteArray &pdf, const QList<QByteArray> &roots)
{
    return SigningModule().verifyPdfSignatures(pdf, roots);
}

} // namespace lvr
