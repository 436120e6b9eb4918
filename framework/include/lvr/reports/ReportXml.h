#pragma once
// The definition format of reports/README.md: read into a ReportModel and
// written back. Reading checks everything it can before a query runs; a
// fault is an EReportDefinitionError naming the file, line and column.
// Contract names: none.

#include <lvr/reports/ReportModel.h>

#include <QByteArray>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportXml
{
public:
    // Larger files are refused before they are parsed.
    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;

    static ReportModel read(const QString &file);
    // `file` names the definition in messages and gives the folder of its images.
    static ReportModel parse(const QByteArray &xml, const QString &file);
    // What toXml wrote of a definition in the middle of its editing, read
    // back as it was: the XML and its numbers are checked, not whether its
    // placeholders, names, margins and queries make a report yet.
    static ReportModel parseAsWritten(const QByteArray &xml, const QString &file);

    static QByteArray toXml(const ReportModel &model);
    // Writes through a temporary file renamed into place, so that a failure
    // leaves the former file as it was. Raises Exception naming the file.
    static void write(const ReportModel &model, const QString &file);
};

} // namespace lvr
