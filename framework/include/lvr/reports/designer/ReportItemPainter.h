#pragma once
// One item of a definition painted by the engine, as it will print: the
// item laid out alone on a page of its own, its placeholders shown as
// written. The painter's coordinates are millimetres from the item's box.

#include <lvr/reports/ReportLayout.h>

#include <QRectF>

#include <optional>

class QPainter;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportItemPainter
{
public:
    // `model` gives the folder its image is read from.
    ReportItemPainter(const ReportItem &item, const ReportModel &model);

    void paint(QPainter &painter) const;
    // Why the engine could not lay the item out (an image that cannot be
    // read); empty when it could.
    QString fault() const { return m_fault; }

private:
    std::optional<ReportLayout> m_layout;
    QRectF m_box; // normalised, from the item's top left
    QString m_fault;
};

} // namespace lvr
