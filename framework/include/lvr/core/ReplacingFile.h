#pragma once
// A file written whole or not at all: into a temporary file beside its
// name, which takes the name only once complete. Unlike QSaveFile it never
// writes through a symbolic link standing at the name: the link itself is
// replaced (in a shared folder another user's link could name any file the
// program's user may write).
// Contract names: none.

#include <lvr/core/Export.h>

#include <QFile>
#include <QList>
#include <QString>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReplacingFile
{
public:
    explicit ReplacingFile(const QString &name);
    // Drops what was written unless committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Makes the temporary file; false with errorString() when it cannot.
    bool open();
    // Where to write, once open.
    QIODevice *device() { return &m_file; }
    // Writes all of `bytes`; false with errorString() saying why when it
    // cannot (a full disk), the file then to be dropped.
    bool write(const QByteArray &bytes);
    // Puts what was written under the name; false with errorString() when
    // it cannot (a write that failed, a full disk), the former file left as
    // it was.
    bool commit();
    void cancel();
    // Many files made together, each whole or not at all: what they hold
    // made durable by one sync of their file system (not one per file),
    // then each put under its name. The result says, file by file, which
    // took its name; errorString() of one that did not says why.
    static QList<bool> commitAll(const QList<ReplacingFile *> &files);
    QString errorString() const { return m_error; }

private:
    bool flushed();
    bool rename();

    QString m_name;
    QString m_temporary;
    QFile m_file;
    QString m_error;
};

} // namespace lvr
