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
    // The file `model` is written as, once it is known to read back as the
    // same model: no character a definition cannot hold (half a surrogate
    // pair, a control character; a title, code or name on one line), within
    // the size a reader takes. Raises EReportDefinitionError naming `file`
    // and what would not read back.
    static QByteArray toCheckedXml(const ReportModel &model, const QString &file);
    // Writes what toCheckedXml makes through a temporary file renamed into
    // place, so that a refusal or a failure leaves the former file as it
    // was. Raises EReportDefinitionError for a model that would not read
    // back, Exception naming the file for a write that failed.
    static void write(const ReportModel &model, const QString &file);
};

} // namespace lvr
