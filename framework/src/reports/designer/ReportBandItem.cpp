#include <lvr/reports/designer/ReportBandItem.h>

#include <lvr/reports/designer/ReportDesignCanvas.h>

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

namespace lvr {
namespace {
constexpr double edgePixels = 4; // how near the bottom edge the mouse takes it

QColor tint(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::PageHeader:
    case ReportBandKind::PageFooter: return QColor(0x80, 0x60, 0xff, 24);
    case ReportBandKind::Title: return QColor(0x40, 0x90, 0xff, 24);
    case ReportBandKind::Detail: return QColor(0x60, 0xc0, 0x40, 20);
    case ReportBandKind::Summary: return QColor(0xff, 0xa0, 0x30, 24);
    }
    return Qt::white;
}
} // namespace

QString ReportBandKindTitle(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::PageHeader: return QStringLiteral("Cabeçalho de página");
    case ReportBandKind::Title: return QStringLiteral("Título");
    case ReportBandKind::Detail: return QStringLiteral("Detalhe");
    case ReportBandKind::Summary: return QStringLiteral("Resumo");
    case ReportBandKind::PageFooter: return QStringLiteral("Rodapé de página");
    }
    return {};
}

QString ReportBandTitle(const ReportBand &band)
{
    const QString kind = ReportBandKindTitle(band.kind);
    return band.kind == ReportBandKind::Detail ? QStringLiteral("%1: %2").arg(kind, band.query) : kind;
}

ReportBandItem::ReportBandItem(ReportDesignCanvas *canvas, int index, const ReportBand &band, double width)
    : m_canvas(canvas), m_index(index), m_label(new QGraphicsSimpleTextItem(this))
{
    setAcceptHoverEvents(true);
    setFlag(ItemHasNoContents, false);
    m_label->setFlag(ItemIgnoresTransformations);
    m_label->setBrush(QColor(0x50, 0x60, 0x80));
    QFont font = m_label->font();
    font.setPointSizeF(7.5);
    m_label->setFont(font);
    m_label->setZValue(-1); // under the items
    setBand(band, width);
}

void ReportBandItem::setBand(const ReportBand &band, double width)
{
    prepareGeometryChange();
    m_kind = band.kind;
    m_width = width;
    m_height = band.height;
    m_label->setText(ReportBandTitle(band));
    // In pixels from the band's top right corner.
    m_label->setPos(width, 0);
    m_label->setTransform(QTransform::fromTranslate(-m_label->boundingRect().width() - 3, 1));
    update();
}

void ReportBandItem::setCurrent(bool current)
{
    m_current = current;
    update();
}

QRectF ReportBandItem::boundingRect() const
{
    const double px = m_canvas->pixelSize();
    return QRectF(0, 0, m_width, m_height).adjusted(0, 0, 0, edgePixels * px);
}

void ReportBandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF strip(0, 0, m_width, m_height);
    painter->fillRect(strip, tint(m_kind));
    painter->setPen(QPen(m_current ? QColor(0x30, 0x60, 0xd0) : QColor(0x90, 0xa0, 0xb8), 0,
                         m_current ? Qt::SolidLine : Qt::DashLine));
    painter->drawLine(strip.bottomLeft(), strip.bottomRight());
    if (m_current) {
        painter->setPen(QPen(QColor(0x30, 0x60, 0xd0), 0));
        painter->drawLine(strip.topLeft(), strip.bottomLeft());
    }
}

bool ReportBandItem::onBottomEdge(const QPointF &position) const
{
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
    event->accept();
}

void ReportBandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    m_height = std::max(m_canvas->snapped(event->pos().y()), 0.5);
    update();
}

void ReportBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    m_resizing = false;
    m_height = std::max(m_canvas->snapped(event->pos().y()), 0.5);
    m_canvas->commitBandHeight(m_index, m_height);
}

} // namespace lvr
