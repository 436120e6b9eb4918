#pragma once
// A fault of a report definition, or of a text of it met while printing:
// names the file, the line and the column.
// Contract names: none.

#include <lvr/core/Exceptions.h>

namespace lvr {

// Where an element of a definition stands in its file; a model built in code
// has no file and line 0.
struct LVR_FRAMEWORK_EXPORT ReportLocation
{
    QString file;
    qint64 line = 0;
    qint64 column = 0;

    // "file:line:column", or what of it is known.
    QString describe() const;
};

} // namespace lvr

class LVR_FRAMEWORK_EXPORT EReportDefinitionError : public Exception
{
public:
    EReportDefinitionError(const lvr::ReportLocation &where, const QString &reason);
    ~EReportDefinitionError() override;

    const lvr::ReportLocation &Where() const noexcept { return m_where; }
    const QString &Reason() const noexcept { return m_reason; }

private:
    lvr::ReportLocation m_where;
    QString m_reason;
};
