#pragma once
// The recovery copy of a definition whose changes are not saved: written in
// the user's own data folder (never beside the definition, which may be
// shared or shipped), whole or not at all, a few seconds after the edits
// that changed it, at most once in those seconds; offered back when the
// definition is opened after the program ended without saving it; gone once
// the changes are saved or the user throws them away.

#include <lvr/reports/ReportModel.h>

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

namespace lvr {

class ReportDocument;

class LVR_FRAMEWORK_EXPORT ReportRecovery : public QObject
{
    Q_OBJECT
public:
    // The edits of so many milliseconds go into one writing of the copy.
    static int delay();
    static void setDelay(int milliseconds);

    // The folder of the copies: in the user's report folder, a folder of
    // its own.
    static QString folder();
    // The copy of `file`: named after its whole path, so that no two
    // definitions share one.
    static QString copyOf(const QString &file);

    struct Kept
    {
        ReportModel model;
        QDateTime written;
    };
    // The work kept for `file`, when there is a copy. Raises
    // EReportDefinitionError when the copy cannot be read.
    static std::optional<Kept> kept(const QString &file);
    static void remove(const QString &file);

    // Keeps the copy of `document` while it has unsaved changes.
    explicit ReportRecovery(ReportDocument *document, QObject *parent = nullptr);

    // The copy goes: its changes were saved or thrown away.
    void discard();
    // Writes the copy now when changes wait for it.
    void writeNow();

Q_SIGNALS:
    // The copy could not be written: why.
    void failed(const QString &reason);

private:
    void changed();
    void fileChanged();

    ReportDocument *m_document;
    QString m_file;
    QTimer m_timer;
};

} // namespace lvr
