#pragma once
// How a report's PDF is written: PDF/A or not, its title, creator and
// resolution.
// Contract names: none.

#include <lvr/core/Export.h>

#include <QString>

namespace lvr {

struct LVR_FRAMEWORK_EXPORT ReportPdfOptions
{
    // PDF/A-1b, for files kept for years.
    bool archive = false;
    // The document's title; empty: the first report's title.
    QString title;
    QString creator = QStringLiteral("LVR - Livros Fiscais");
    int resolution = 1200;
};

} // namespace lvr
