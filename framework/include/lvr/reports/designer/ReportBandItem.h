#pragma once
// A band on the designer's page: its strip inside the margins, its name and
// its bottom edge, which the mouse drags to change the band's height. The
// band's items are its children, placed in the band's millimetres. The
// strip and the name are painted with the page, under the items of every
// band.

#include <lvr/reports/ReportModel.h>

#include <QGraphicsItem>

namespace lvr {

class ReportDesignCanvas;

// "Título", "Detalhe", ... as the designer names the kinds of band.
LVR_FRAMEWORK_EXPORT QString ReportBandKindTitle(ReportBandKind kind);
// The kind and, for a detail band, its query: "Detalhe: empresa".
LVR_FRAMEWORK_EXPORT QString ReportBandTitle(const ReportBand &band);

class LVR_FRAMEWORK_EXPORT ReportBandItem : public QGraphicsItem
{
public:
    ReportBandItem(ReportDesignCanvas *canvas, int index, const ReportBand &band, double width);

    int index() const { return m_index; }
    void setBand(const ReportBand &band, double width);
    void setCurrent(bool current);
    double height() const { return m_height; }

    // Its handles and edges are so many pixels, whatever the zoom.
    void pixelSizeChanged() { prepareGeometryChange(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The tinted strip, then its edges and name over the grid, in the
    // painter's scene coordinates.
    void paintTint(QPainter *painter) const;
    void paintMarks(QPainter *painter) const;
    QString title() const { return m_title; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool onBottomEdge(const QPointF &position) const;
    void repaintStrip();

    ReportDesignCanvas *m_canvas;
    int m_index;
    ReportBandKind m_kind = ReportBandKind::Detail;
    double m_width = 0;
    double m_height = 0;
    bool m_current = false;
    bool m_resizing = false;
    QString m_title;
};

} // namespace lvr
