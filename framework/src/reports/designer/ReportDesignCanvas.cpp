/*
 * Defines the canvas destructor out of line, with nothing to add.
 */
#include <lvr/reports/designer/ReportDesignCanvas.h>

namespace lvr {

ReportDesignCanvas::~ReportDesignCanvas() = default;

} // namespace lvr
