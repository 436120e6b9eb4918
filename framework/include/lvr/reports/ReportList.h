#pragma once
// The report list: the definitions of a report code in a folder, one file per
// report under <report dir>/<report code>/ (the format is in
// reports/README.md). Only the code and title are read here; the engine reads
// the rest of the file.
// Contract names: none.

#include <lvr/core/Export.h>

#include <QList>
#include <QString>
#include <QStringList>

struct LVR_FRAMEWORK_EXPORT TReportInfo
{
    QString code;
    QString title;
    QString file;
};

namespace lvr {
// The definitions that `reportDir` holds for `code`, in the order of their
// titles. Files that cannot be read or parsed, that belong to another code,
// or whose title an earlier file (in the order of file names) already has,
// are left out; `problems` (when given) receives a line for each, with the
// file and why.
LVR_FRAMEWORK_EXPORT QList<TReportInfo> ListReports(const QString &reportDir, const QString &code,
                                                    QStringList *problems = nullptr);
// Reads the code and title of one definition; raises Exception with the
// file, line and reason when it is not a report definition.
LVR_FRAMEWORK_EXPORT TReportInfo ReadReportInfo(const QString &file);
// True for a file in the shared report folder (the application's report
// directory, where the definitions that come with the program are): the
// program never writes there.
LVR_FRAMEWORK_EXPORT bool IsSharedReport(const QString &file);
} // namespace lvr
