/*
 * Puts the place in a report definition before the reason in the exception's message, and keeps
 * both apart as well.
 */
#include <lvr/reports/ReportError.h>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportError)
};
} // namespace

namespace lvr {

QString ReportLocation::describe() const
{
    QString text = file.isEmpty() ? Texts::tr("(relatório)") : file;
    if (line > 0) {
        text += QStringLiteral(":%1").arg(line);
        if (column > 0)
            text += QStringLiteral(":%1").arg(column);
    }
    return text;
}

} // namespace lvr

EReportDefinitionError::EReportDefinitionError(const lvr::ReportLocation &where, const QString &reason)
    : Exception(QStringLiteral("%1: %2").arg(where.describe(), reason)), m_where(where), m_reason(reason)
{
}
EReportDefinitionError::~EReportDefinitionError() = default;
