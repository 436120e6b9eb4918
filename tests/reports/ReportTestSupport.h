#pragma once
// Shared pieces of the report tests: files, poppler's command-line tools on
// a PDF, and the faults a test provokes (a folder that cannot be written, a
// file size limit).

#include <lvr/reports/ReportModel.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <linux/capability.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace reporttest {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The standard output of a poppler tool (pdftotext, pdffonts, pdfinfo);
// `ok` false with the reason in `error` when it could not run.
inline QString poppler(const QString &tool, const QStringList &args, QString *error = nullptr)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 not found: scripts/setup.sh installs poppler-utils").arg(tool);
        return {};
    }
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    if (error)
        error->clear();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// While it lives, `folder` cannot be written by this thread, even as root:
// its mode leaves out writing, and root's override of file permissions is
// dropped from the thread's effective capabilities.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        struct stat st{};
        ::stat(m_folder.constData(), &st);
        m_mode = st.st_mode & 07777;
        ::chmod(m_folder.constData(), 0555);
        if (::geteuid() == 0) {
            m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
            if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
                __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
                lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
                m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
            }
        }
    }
    ~UnwritableFolder()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
        ::chmod(m_folder.constData(), m_mode);
    }
    // False when the folder can still be written (a test must not pass then).
    bool holds() const { return ::faccessat(AT_FDCWD, m_folder.constData(), W_OK, AT_EACCESS) != 0; }

private:
    QByteArray m_folder;
    mode_t m_mode = 0755;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// While it lives, no file of this process grows past `bytes`: a write fails
// in the middle, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    bool holds() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace reporttest
