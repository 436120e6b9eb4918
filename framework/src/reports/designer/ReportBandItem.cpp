/*
 * Represents one report band as a strip in the designer's scene and lets the user drag its bottom
 * edge to change the height. The item's own paint is empty; paintTint and paintMarks do the
 * drawing with a painter passed in, so changes are shown by asking the scene to repaint. A drag
 * runs from press through move to release under m_resizing, and the canvas gets the new height on
 * release.
 */
#include <lvr/reports/designer/ReportBandItem.h>

#include <lvr/reports/designer/ReportDesignCanvas.h>

#include <QBrush>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsScene>
#include <QPainter>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportBandItem)
};
} // namespace

namespace lvr {
namespace {
constexpr double edgePixels = 4; // how near the bottom edge the mouse takes it

QColor tint(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::PageHeader:
    case ReportBandKind::PageFooter: return QColor(0x98, 0x80, 0xf0);
    case ReportBandKind::Title: return QColor(0x60, 0xa0, 0xf0);
    case ReportBandKind::Detail: return QColor(0x70, 0xc0, 0x50);
    case ReportBandKind::Summary: return QColor(0xf0, 0xa0, 0x40);
    }
    return Qt::gray;
}
} // namespace

QString ReportBandKindTitle(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::PageHeader: return Texts::tr("Cabeçalho de página");
    case ReportBandKind::Title: return Texts::tr("Título");
    case ReportBandKind::Detail: return Texts::tr("Detalhe");
    case ReportBandKind::Summary: return Texts::tr("Resumo");
    case ReportBandKind::PageFooter: return Texts::tr("Rodapé de página");
    }
    return {};
}

QString ReportBandTitle(const ReportBand &band)
{
    const QString kind = ReportBandKindTitle(band.kind);
    // A detail band with query "Q1" reads "Detalhe: Q1". Both places are filled in one pass, so a
    // "%1" inside the query name stays as it is.
    return band.kind == ReportBandKind::Detail ? QStringLiteral("%1: %2").arg(kind, band.query) : kind;
}

ReportBandItem::ReportBandItem(ReportDesignCanvas *canvas, int index, const ReportBand &band, double width)
    : m_canvas(canvas), m_index(index)
{
    setAcceptHoverEvents(true);
    // The strip is painted with the page, under every item of every band.
    setFlag(ItemHasNoContents);
    setBand(band, width);
}

void ReportBandItem::setBand(const ReportBand &band, double width)
{
    // Must come before the size fields change, because boundingRect is computed from them and the
    // scene has to drop the old bounds first.
    prepareGeometryChange();
    m_kind = band.kind;
    m_width = width;
    m_height = band.height;
    m_title = ReportBandTitle(band);
    repaintStrip();
}

void ReportBandItem::setCurrent(bool current)
{
    m_current = current;
    repaintStrip();
}

void ReportBandItem::repaintStrip()
{
    // There is no scene yet when the constructor gets here through setBand.
    if (QGraphicsScene *page = scene())
        page->update(sceneBoundingRect());
}

QRectF ReportBandItem::boundingRect() const
{
    const double px = m_canvas->pixelSize();
    // Reaches below the strip so the edge can also be caught from just outside: a height of 20 at
    // a pixel size of 0.25 gives 21.
    return QRectF(0, 0, m_width, m_height).adjusted(0, 0, 0, edgePixels * px);
}

void ReportBandItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void ReportBandItem::paintTint(QPainter *painter) const
{
    // A bar of the band's colour in the left margin: a tint over the whole
    // strip was most of the time the page took to paint.
    const QRectF strip = mapRectToScene(QRectF(0, 0, m_width, m_height));
    const double bar = 1.5;
    // For a strip starting at x = 10 the bar runs from 8 to 9.5, leaving a gap of 0.5.
    painter->fillRect(QRectF(strip.left() - bar - 0.5, strip.top(), bar, strip.height()), tint(m_kind));
}

void ReportBandItem::paintMarks(QPainter *painter) const
{
    painter->save();
    // Combined with the painter's own transform, so the lines below can use item coordinates.
    painter->setTransform(sceneTransform(), true);
    const QRectF strip(0, 0, m_width, m_height);
    // Pen width 0 is cosmetic: the line stays one pixel wide at any zoom.
    painter->setPen(QPen(m_current ? QColor(0x30, 0x60, 0xd0) : QColor(0xb0, 0xbc, 0xd0), 0));
    painter->drawLine(strip.bottomLeft(), strip.bottomRight());
    if (m_current)
        painter->drawLine(strip.topLeft(), strip.bottomLeft());
    // The name, so many pixels whatever the zoom, in the top right corner.
    const QPointF corner = painter->worldTransform().map(strip.topRight());
    painter->resetTransform();
    QFont font = painter->font();
    font.setPointSizeF(7.5);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    painter->setPen(QColor(0x70, 0x80, 0xa0));
    // drawText takes the left end of the baseline, so the text moves left by its width plus 3 and
    // down by its ascent: a title 60 wide starts 63 left of the corner.
    painter->drawText(corner + QPointF(-metrics.horizontalAdvance(m_title) - 3, metrics.ascent() + 1), m_title);
    painter->restore();
}

bool ReportBandItem::onBottomEdge(const QPointF &position) const
{
    // With a height of 20 and a pixel size of 0.25, y from 19 to 21 counts as the edge.
    return std::abs(position.y() - m_height) <= edgePixels * m_canvas->pixelSize();
}

void ReportBandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (onBottomEdge(event->pos()))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void ReportBandItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !onBottomEdge(event->pos())) {
        // The click goes on to the scene: a rubber band, or nothing chosen.
        event->ignore();
        return;
    }
    m_resizing = true;
    // Accepting the press makes this item the mouse grabber, so the moves and the release come
    // here.
    event->accept();
}

void ReportBandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    // Dragging above the top would give zero or a negative height, hence the floor of 0.5. Until
    // the release just this item's height changes.
    m_height = std::max(m_canvas->snapped(event->pos().y()), 0.5);
    if (scene())
        scene()->update(); // the strip is painted with the page
}

void ReportBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    m_resizing = false;
    // Worked out again from the release position, so it doesn't depend on a move having come
    // before.
    m_height = std::max(m_canvas->snapped(event->pos().y()), 0.5);
    m_canvas->commitBandHeight(m_index, m_height);
}

} // namespace lvr
