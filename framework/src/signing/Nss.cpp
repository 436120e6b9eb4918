#include "signing/Nss_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <nss.h>
#include <prerror.h>
#include <secerr.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <mutex>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Nss)
};
} // namespace

namespace lvr::nss {
namespace {
struct State
{
    NSSInitContext *context = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QByteArray databasePassword;
    QString failure;
    std::vector<std::function<void()>> releases;

    ~State() { shutDown(); }

    void shutDown()
    {
        for (auto it = releases.rbegin(); it != releases.rend(); ++it)
            (*it)();
        releases.clear();
        if (context)
            NSS_ShutdownContext(context);
        context = nullptr;
        wipe(databasePassword);
        folder.reset();
    }
};

State &state()
{
    static State s;
    return s;
}

// The private database answers with the session's password; a token with
// the PIN its caller was given, and never twice: a token counts wrong PINs
// and locks itself.
char *AnswerPassword(PK11SlotInfo *slot, PRBool retry, void *arg)
{
    if (retry)
        return nullptr;
    if (PK11_IsInternalKeySlot(slot))
        return PORT_Strdup(state().databasePassword.constData());
    const auto *pin = static_cast<const PinArgument *>(arg);
    if (!pin || pin->pin.isEmpty())
        return nullptr;
    return PORT_Strdup(pin->pin.constData());
}

// The folders of sessions that ended without removing theirs (a crash, a
// kill): their keys are sealed by a password that died with them, and go.
void RemoveStaleFolders(const QString &base)
{
    const QString prefix = QStringLiteral("lvr-assinatura-");
    for (const QFileInfo &folder : QDir(base).entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = pid_t(folder.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok));
        if (ok && pid > 0 && folder.ownerId() == ::getuid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(folder.filePath()).removeRecursively();
    }
}

void start(State &s)
{
    // the user's runtime folder is memory only, where the system has one
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir(base).exists())
        base = QDir::tempPath();
    RemoveStaleFolders(base);
    s.folder = std::make_unique<QTemporaryDir>(
        QDir(base).filePath(QStringLiteral("lvr-assinatura-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
    if (!s.folder->isValid()) {
        s.failure = Texts::tr("Não foi possível criar a pasta dos certificados da sessão em %1: %2")
                        .arg(QDir::toNativeSeparators(base), s.folder->errorString());
        return;
    }
    const QByteArray config = "sql:" + QFile::encodeName(s.folder->path());
    // The database's password is random and long: stretching it (NSS
    // derives the key of every stored secret through PBKDF2, 10,000 rounds)
    // adds no strength, only 35 ms to every use of a key.
    if (qEnvironmentVariableIsEmpty("NSS_MAX_MP_PBE_ITERATION_COUNT"))
        qputenv("NSS_MAX_MP_PBE_ITERATION_COUNT", "1");
    // NSS's own root list is not loaded: the roots are the system's and the user's
    s.context = NSS_InitContext(config.constData(), "", "", "", nullptr, NSS_INIT_NOROOTINIT);
    if (!s.context) {
        s.failure = Texts::tr("Não foi possível iniciar a biblioteca de certificados (NSS): %1").arg(lastError());
        return;
    }
    s.databasePassword = QByteArray::number(QRandomGenerator::system()->generate64(), 36)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    PK11_SetPasswordFunc(AnswerPassword);
    const Slot slot(PK11_GetInternalKeySlot());
    if (PK11_NeedUserInit(slot.get()) && PK11_InitPin(slot.get(), nullptr, s.databasePassword.constData()) != SECSuccess) {
        s.failure = Texts::tr("Não foi possível proteger a base de certificados da sessão: %1").arg(lastError());
        return;
    }
    if (PK11_Authenticate(slot.get(), PR_TRUE, nullptr) != SECSuccess)
        s.failure = Texts::tr("Não foi possível abrir a base de certificados da sessão: %1").arg(lastError());
    // Shut down with the application, while the tokens' modules (C++
    // libraries with statics of their own) are still whole.
    if (QCoreApplication::instance())
        qAddPostRoutine([] {
            state().shutDown();
            state().failure = Texts::tr("A biblioteca de certificados já foi encerrada.");
        });
}
} // namespace

void ensure()
{
    static std::once_flag once;
    std::call_once(once, [] { start(state()); });
    if (!state().failure.isEmpty())
        throw ESigningError(state().failure);
}

void beforeShutdown(std::function<void()> release) { state().releases.push_back(std::move(release)); }

Cert copy(CERTCertificate *cert) { return Cert(cert ? CERT_DupCertificate(cert) : nullptr); }

QString lastError()
{
    const PRErrorCode code = PORT_GetError();
    const char *name = PR_ErrorToName(code);
    const char *text = PR_ErrorToString(code, PR_LANGUAGE_I_DEFAULT);
    return QStringLiteral("%1 (%2)").arg(text ? QString::fromUtf8(text) : Texts::tr("erro desconhecido"),
                                         QString::fromLatin1(name ? name : QByteArray::number(code).constData()));
}

Cert decode(const QByteArray &der)
{
    SECItem item{siDERCertBuffer, reinterpret_cast<unsigned char *>(const_cast<char *>(der.constData())),
                 static_cast<unsigned int>(der.size())};
    return Cert(CERT_NewTempCertificate(CERT_GetDefaultCertDB(), &item, nullptr, PR_FALSE, PR_TRUE));
}

QByteArray der(const CERTCertificate *cert)
{
    return QByteArray(reinterpret_cast<const char *>(cert->derCert.data), int(cert->derCert.len));
}

QByteArray sha256(const QByteArray &data)
{
    QByteArray digest(32, '\0');
    if (PK11_HashBuf(SEC_OID_SHA256, reinterpret_cast<unsigned char *>(digest.data()),
                     reinterpret_cast<const unsigned char *>(data.constData()), PRInt32(data.size()))
        != SECSuccess)
        throw ESigningError(Texts::tr("Não foi possível calcular o resumo SHA-256: %1").arg(lastError()));
    return digest;
}

void wipe(QByteArray &secret)
{
    if (!secret.isEmpty()) {
        volatile char *p = secret.data();
        for (qsizetype i = 0; i < secret.size(); ++i)
            p[i] = 0;
    }
    secret.clear();
}

} // namespace lvr::nss
