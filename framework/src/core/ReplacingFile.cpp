#include <lvr/core/ReplacingFile.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingFile)
};
} // namespace

namespace lvr {

namespace {
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

ReplacingFile::ReplacingFile(const QString &name) : m_name(QFileInfo(name).absoluteFilePath()) {}

ReplacingFile::~ReplacingFile() { cancel(); }

bool ReplacingFile::open()
{
    cancel();
    const QFileInfo final(m_name);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix;
        for (int i = 0; i < 8; ++i)
            suffix += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const QString temporary = final.absolutePath() + QStringLiteral("/.") + final.fileName() + QLatin1Char('.')
                                  + QString::fromLatin1(suffix);
        // made here, never followed: the mode the umask leaves, as for a new file
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            m_error = systemError();
            return false;
        }
        // a file that stands at the name keeps its mode
        struct stat former = {};
        if (::lstat(QFile::encodeName(m_name).constData(), &former) == 0 && S_ISREG(former.st_mode))
            ::fchmod(fd, former.st_mode & 07777);
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(QFile::encodeName(temporary).constData());
            m_error = m_file.errorString();
            return false;
        }
        m_temporary = temporary;
        return true;
    }
    m_error = Texts::tr("não foi possível criar um arquivo temporário em %1").arg(final.absolutePath());
    return false;
}

bool ReplacingFile::write(const QByteArray &bytes)
{
    // A write cut short (a full disk) sets no error of QFile's; the next
    // one, which writes nothing, says why.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            m_error = Texts::tr("a gravação não terminou (%1)").arg(m_file.errorString());
            return false;
        }
        done += written;
    }
    return true;
}

// What was written, flushed to the system; false (the file dropped) when a
// write failed.
bool ReplacingFile::flushed()
{
    if (m_temporary.isEmpty()) {
        m_error = Texts::tr("o arquivo não foi aberto");
        return false;
    }
    // QFile buffers: a failed last write shows only when flushed, and one
    // cut short (a full disk) says why only at the next attempt
    bool flushed = m_file.flush();
    if (!flushed) {
        m_file.unsetError();
        flushed = m_file.flush();
    }
    if (flushed && m_file.error() == QFileDevice::NoError)
        return true;
    m_error = Texts::tr("a gravação não terminou (%1)").arg(m_file.errorString());
    cancel();
    return false;
}

bool ReplacingFile::rename()
{
    m_file.close();
    // rename() replaces what stands at the name, a link included, never its target
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_name).constData()) != 0) {
        m_error = systemError();
        cancel();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool ReplacingFile::commit()
{
    if (!flushed())
        return false;
    if (::fsync(m_file.handle()) != 0) {
        m_error = Texts::tr("a gravação não terminou (%1)").arg(systemError());
        cancel();
        return false;
    }
    return rename();
}

QList<bool> ReplacingFile::commitAll(const QList<ReplacingFile *> &files)
{
    QList<bool> done(files.size(), false);
    if (files.size() == 1) {
        done[0] = files.first()->commit();
        return done;
    }
    // everything flushed first, then one sync for each file system the files are on
    QList<dev_t> devices(files.size(), 0);
    for (qsizetype i = 0; i < files.size(); ++i) {
        ReplacingFile &file = *files.at(i);
        struct stat status = {};
        if (!file.flushed())
            continue;
        if (::fstat(file.m_file.handle(), &status) != 0) {
            file.m_error = systemError();
            file.cancel();
            continue;
        }
        devices[i] = status.st_dev;
        done[i] = true;
    }
    QHash<dev_t, QString> synced; // the device's error, empty when synced
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!done.at(i))
            continue;
        ReplacingFile &file = *files.at(i);
        if (!synced.contains(devices.at(i)))
            synced.insert(devices.at(i), ::syncfs(file.m_file.handle()) == 0 ? QString() : systemError());
        if (const QString error = synced.value(devices.at(i)); !error.isEmpty()) {
            file.m_error = Texts::tr("a gravação não terminou (%1)").arg(error);
            file.cancel();
            done[i] = false;
        }
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        if (done.at(i))
            done[i] = files.at(i)->rename();
    return done;
}

void ReplacingFile::cancel()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

} // namespace lvr
