#pragma once
// Items on the clipboard: written in the definition format, so that they
// can be pasted into another report or another program's text.

#include <lvr/reports/ReportModel.h>

class QMimeData;

namespace lvr {

// The type the designer puts on the clipboard, beside plain text.
LVR_FRAMEWORK_EXPORT QString ReportItemsMimeType();
// `source` names the parameters and queries the items' texts use.
LVR_FRAMEWORK_EXPORT QMimeData *ReportItemsToMime(const QList<ReportItem> &items, const ReportModel &source);
// Nothing when the clipboard holds no items of a report.
LVR_FRAMEWORK_EXPORT QList<ReportItem> ReportItemsFromMime(const QMimeData *mime);

} // namespace lvr
