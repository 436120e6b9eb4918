/*
 * Keeps a recovery copy of a report definition while its document has unsaved edits. Undo stack
 * signals reach changed(), which starts a timer or, when the stack is clean, deletes the copy; the
 * timer ends in writeNow(), which serialises the model, parses the result back and replaces the
 * copy. The static functions share the naming in copyOf(), so kept() and remove() find a copy from
 * the definition's path alone, without a document open.
 */
#include <lvr/reports/designer/ReportRecovery.h>

#include <lvr/core/Application.h>
#include <lvr/core/Folding.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportDocument.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Gives the code here a tr() with ReportRecovery as its translation context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportRecovery)
};
} // namespace

namespace lvr {
namespace {

// Milliseconds, shared by every instance in the process.
int copyDelay = 3000;

// The same definition by whatever path it was opened.
QString wholePath(const QString &file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// False, with the parser's message in reason, when the XML is refused; other exception types pass
// through.
bool readsBack(const QByteArray &data, const QString &copy, QString &reason)
{
    try {
        ReportXml::parseAsWritten(data, copy);
        return true;
    } catch (const EReportDefinitionError &e) {
        reason = e.Message();
        return false;
    }
}

} // namespace

int ReportRecovery::delay() { return copyDelay; }
// Negative values become 0. A timer already running keeps the delay it was started with.
void ReportRecovery::setDelay(int milliseconds) { copyDelay = std::max(milliseconds, 0); }

QString ReportRecovery::folder()
{
    return QDir(Application ? Application->UserReportDir() : QString()).filePath(QStringLiteral("recuperacao"));
}

// The readable stem alone could collide between folders, so 20 hex digits of the path's SHA-256
// follow it: a/x.xml and b/x.xml get different copies.
QString ReportRecovery::copyOf(const QString &file)
{
    const QString path = wholePath(file);
    const QString stem = FoldedStem(QFileInfo(path).completeBaseName(), StemLetters::Ascii, 60);
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    return QDir(folder()).filePath(QStringLiteral("%1-%2.xml").arg(stem, QString::fromLatin1(hash)));
}

// Empty when there is no copy; throws EReportDefinitionError when one exists but cannot be opened,
// is too large or does not parse.
std::optional<ReportRecovery::Kept> ReportRecovery::kept(const QString &file)
{
    const QString copy = copyOf(file);
    QFile in(copy);
    if (!in.exists())
        return std::nullopt;
    if (!in.open(QIODevice::ReadOnly))
        throw EReportDefinitionError({copy, 0, 0}, Texts::tr("não foi possível ler: %1").arg(in.errorString()));
    if (in.size() > ReportXml::maxFileSize)
        throw EReportDefinitionError({copy, 0, 0}, Texts::tr("arquivo grande demais para uma definição"));
    // The bounded read holds even if the file grows after the size check.
    Kept kept{ReportXml::parseAsWritten(in.read(ReportXml::maxFileSize + 1), copy), QFileInfo(in).lastModified()};
    kept.model.origin.where.file = file; // its images are beside the definition
    return kept;
}

void ReportRecovery::remove(const QString &file) { QFile::remove(copyOf(file)); }

ReportRecovery::ReportRecovery(ReportDocument *document, QObject *parent)
    : QObject(parent), m_document(document), m_file(document->file())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReportRecovery::writeNow);
    connect(document->undoStack(), &QUndoStack::indexChanged, this, &ReportRecovery::changed);
    // Saving marks the stack clean without moving its index, so indexChanged alone would miss it.
    connect(document->undoStack(), &QUndoStack::cleanChanged, this, &ReportRecovery::changed);
    connect(document, &ReportDocument::fileChanged, this, &ReportRecovery::fileChanged);
}

// With a delay of 3000, edits at 0, 1000 and 2900 ms give one write at 3000 ms holding all three.
// Restarting the timer on each edit would postpone the copy for as long as the user keeps typing.
void ReportRecovery::changed()
{
    if (m_document->undoStack()->isClean()) {
        discard(); // as the file has it
        return;
    }
    // The first edit starts the clock; the ones that follow wait with it.
    if (!m_timer.isActive())
        m_timer.start(copyDelay);
}

void ReportRecovery::fileChanged()
{
    // Saved under another name: the copy follows the file.
    remove(m_file);
    // Only after the removal above, which needs the old name to find the old copy.
    m_file = m_document->file();
    changed();
}

void ReportRecovery::discard()
{
    // A pending timeout would otherwise run after the removal.
    m_timer.stop();
    remove(m_file);
}

void ReportRecovery::writeNow()
{
    // When the call does not come from the timer, a pending timeout would write the same copy
    // again.
    m_timer.stop();
    if (m_document->undoStack()->isClean())
        return;
    const QString copy = copyOf(m_file);
    QString reason;
    if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
        reason = Texts::tr("não foi possível criar a pasta %1").arg(QFileInfo(copy).absolutePath());
    } else if (const QByteArray data = ReportXml::toXml(m_document->model()); !readsBack(data, copy, reason)) {
        // What could not be read back would be no copy: the former one stays.
    } else {
        QSaveFile out(copy);
        // Whole or not at all: a copy cut short is worse than the one before.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush()) {
            reason = out.errorString();
            out.cancelWriting();
        } else if (!out.commit()) {
            reason = out.errorString();
        }
    }
    // All failures end here, and the timer is not restarted: the next edit leads to the next
    // attempt.
    if (!reason.isEmpty())
        Q_EMIT failed(Texts::tr("A cópia de recuperação de \"%1\" não foi gravada em %2: %3")
                          .arg(m_document->model().title, copy, reason));
}

} // namespace lvr
