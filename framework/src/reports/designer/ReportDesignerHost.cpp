/*
 * Defines the host interface's destructor, with the default behaviour, out of line.
 */
#include <lvr/reports/designer/ReportDesignerHost.h>

namespace lvr {

ReportDesignerHost::~ReportDesignerHost() = default;

} // namespace lvr
