#pragma once
// An item of a band on the designer's page, painted by the engine. The
// mouse selects and moves it (the scene turns the move into a command) and
// sizes it by the handle at its end.

#include <lvr/reports/designer/ReportDocument.h>
#include <lvr/reports/designer/ReportItemPainter.h>

#include <QGraphicsItem>

namespace lvr {

class ReportDesignCanvas;

class LVR_FRAMEWORK_EXPORT ReportDesignItem : public QGraphicsItem
{
public:
    // `printedWith`: what its text would print with now (see ReportItemPainter).
    ReportDesignItem(ReportDesignCanvas *canvas, const ReportItemRef &ref, const ReportItem &value,
                     const ReportModel &model, const ReportData *printedWith, QGraphicsItem *band);
    // With what it paints made already (an item that stayed as it was).
    ReportDesignItem(ReportDesignCanvas *canvas, const ReportItemRef &ref, const ReportItem &value,
                     ReportItemPainter painter, QGraphicsItem *band);

    const ReportItemRef &ref() const { return m_ref; }
    const ReportItem &value() const { return m_value; }
    void setValue(const ReportItem &value, const ReportModel &model, const ReportData *printedWith);
    // Where the item stands in its band, from its box.
    QPointF modelPosition() const;
    // Its box, from its top left corner (the page draws its outline, under the items).
    QRectF box() const;
    // The resize handle, in the item's coordinates.
    QRectF handleRect() const;
    // A text that, printed, runs on past its box; the page shows it so.
    bool runsOn() const;
    const ReportItemPainter &painter() const { return m_painter; }

    // Its handles and edges are so many pixels, whatever the zoom.
    void pixelSizeChanged() { prepareGeometryChange(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QRectF drawnBox() const;
    void showRunOn();

    ReportDesignCanvas *m_canvas;
    ReportItemRef m_ref;
    ReportItem m_value;
    ReportItemPainter m_painter;
    bool m_resizing = false;
    QPointF m_end; // while sizing: the box's end, in band millimetres
};

} // namespace lvr
