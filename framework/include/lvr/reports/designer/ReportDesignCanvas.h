#pragma once
// What the items on the designer's page ask of the page they stand on: its
// grid and zoom, and where to hand what the mouse did to them.

#include <lvr/reports/designer/ReportDocument.h>

#include <QPointF>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportDesignCanvas
{
public:
    virtual ~ReportDesignCanvas();

    // Millimetres of one pixel of the view.
    virtual double pixelSize() const = 0;
    // A position on the grid, when the grid snaps.
    virtual QPointF snapped(const QPointF &position) const = 0;
    virtual double snapped(double value) const = 0;

    // An item is being dragged: moves land on the grid, and the move
    // becomes a command when the button is released.
    virtual void setDragging(bool dragging) = 0;
    virtual bool dragging() const = 0;
    virtual void setCurrentBand(int band) = 0;
    virtual void commitResize(const ReportItemRef &ref, const ReportItem &value) = 0;
    virtual void commitBandHeight(int band, double height) = 0;
};

} // namespace lvr
