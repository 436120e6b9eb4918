/*
 * Draws one report item on the design page and handles the mouse on it. The item's origin is the
 * top left corner of its box, in the coordinates of its parent band, so painting and hit tests
 * work from 0,0. Resizing is done here from press to release and ends in the canvas's
 * commitResize(); dragging is left to QGraphicsItem, with the canvas told that it has begun. A
 * changed model value arrives through setValue(), which replaces value, painter and position
 * together.
 */
#include <lvr/reports/designer/ReportDesignItem.h>

#include <lvr/reports/designer/ReportDesignCanvas.h>
#include <lvr/reports/designer/ReportItemGeometry.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportDesignItem)
};
} // namespace

namespace lvr {
namespace {
constexpr double handlePixels = 7;
}

ReportDesignItem::ReportDesignItem(ReportDesignCanvas *canvas, const ReportItemRef &ref, const ReportItem &value,
                                   const ReportModel &model, const ReportData *printedWith, QGraphicsItem *band)
    : ReportDesignItem(canvas, ref, value, ReportItemPainter(value, model, printedWith), band)
{
}

// Takes a finished painter, so that a rebuild of the scene can pass on one it kept instead of
// laying the item out again.
ReportDesignItem::ReportDesignItem(ReportDesignCanvas *canvas, const ReportItemRef &ref, const ReportItem &value,
                                   ReportItemPainter painter, QGraphicsItem *band)
    : QGraphicsItem(band), m_canvas(canvas), m_ref(ref), m_value(value), m_painter(std::move(painter))
{
    // ItemSendsGeometryChanges makes Qt ask itemChange() before a move; without it a dragged item
    // would not snap to the grid.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setPos(modelPosition());
    showRunOn();
}

void ReportDesignItem::setValue(const ReportItem &value, const ReportModel &model, const ReportData *printedWith)
{
    // Must come before the new value and painter: boundingRect() depends on both, and Qt has to
    // note the old area first.
    prepareGeometryChange();
    m_value = value;
    m_painter = ReportItemPainter(value, model, printedWith);
    setPos(modelPosition());
    showRunOn();
    update();
}

void ReportDesignItem::showRunOn()
{
    setToolTip(runsOn() ? Texts::tr("Impresso com os valores da tela, o texto não cabe na caixa: continua além dela, "
                                         "até onde se vê marcado.")
                        : QString());
}

// Normalized because a box may have a negative width or height, as for a line drawn to the left or
// upwards.
QPointF ReportDesignItem::modelPosition() const { return ItemBox(m_value).normalized().topLeft(); }

QRectF ReportDesignItem::box() const { return drawnBox(); }

QRectF ReportDesignItem::drawnBox() const { return QRectF(QPointF(0, 0), ItemBox(m_value).normalized().size()); }

// The handle sits on the end point, not always at the lower right. A box at (30,10) sized (-20,5)
// ends at (10,15); its normalized corner is (10,10), so the handle is centred on (0,5).
QRectF ReportDesignItem::handleRect() const
{
    const QRectF box = ItemBox(m_value);
    const QPointF end = box.bottomRight() - box.normalized().topLeft();
    // Pixels turned into millimetres, so the handle looks equally large at any zoom: at 0.25 mm a
    // pixel it is 1.75 mm wide.
    const double size = handlePixels * m_canvas->pixelSize();
    return QRectF(end - QPointF(size / 2, size / 2), QSizeF(size, size));
}

// Must cover everything paint() draws, or traces stay behind on the page: the box, text running
// past it, two pixels for the pens, the handle and the frame shown while resizing.
QRectF ReportDesignItem::boundingRect() const
{
    const double px = m_canvas->pixelSize();
    QRectF r = (drawnBox() | m_painter.extent()).adjusted(-2 * px, -2 * px, 2 * px, 2 * px) | handleRect();
    if (m_resizing)
        r |= QRectF(ItemBox(m_value).topLeft() - modelPosition(), m_end - modelPosition()).normalized();
    return r;
}

void ReportDesignItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_painter.paint(*painter);
    // The marks of the designer are pixels wide: no antialiasing, which paints slowly.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF box = drawnBox();
    if (runsOn()) {
        // Printed, the text goes on past its box: the room it takes is marked.
        painter->setPen(QPen(QColor(0xd0, 0x30, 0x30), 0, Qt::DashLine));
        painter->setBrush(QColor(0xd0, 0x30, 0x30, 18));
        painter->drawRect(m_painter.extent() | box);
    }
    if (isSelected()) {
        painter->setPen(QPen(QColor(0x20, 0x60, 0xe0), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        painter->setPen(QPen(Qt::white, 0));
        painter->setBrush(QColor(0x20, 0x60, 0xe0));
        painter->drawRect(handleRect());
    }
    if (m_resizing) {
        painter->setPen(QPen(QColor(0x20, 0x60, 0xe0), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        const QPointF start = ItemBox(m_value).topLeft() - modelPosition();
        if (std::holds_alternative<ReportLineItem>(m_value))
            painter->drawLine(start, m_end - modelPosition());
        else
            painter->drawRect(QRectF(start, m_end - modelPosition()).normalized());
    }
}

// The box starts at 0,0, so the left edge is held against zero. In a box 40 mm wide, text reaching
// 40.005 still fits and 40.02 runs on.
bool ReportDesignItem::runsOn() const
{
    const QRectF box = drawnBox();
    const QRectF painted = m_painter.extent();
    // Less than a hundredth of a millimetre is the layout's rounding.
    return painted.bottom() > box.bottom() + 0.01 || painted.right() > box.right() + 0.01 || painted.left() < -0.01;
}

// Qt moves the item to the point returned here. It is relative to the band, so the grid is counted
// from the band's corner.
QVariant ReportDesignItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A dragged item lands on the grid; the keys and the panel place it
    // exactly. It may leave its band: the scene finds it the band it lands in.
    if (change == ItemPositionChange && m_canvas->dragging())
        return m_canvas->snapped(value.toPointF());
    if (change == ItemSelectedHasChanged)
        update();
    return QGraphicsItem::itemChange(change, value);
}

void ReportDesignItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (isSelected() && handleRect().contains(event->pos()))
        setCursor(Qt::SizeFDiagCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void ReportDesignItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The press on the handle is not passed to QGraphicsItem, which would start a move.
    if (event->button() == Qt::LeftButton && isSelected() && handleRect().contains(event->pos())) {
        prepareGeometryChange();
        m_resizing = true;
        m_end = ItemBox(m_value).bottomRight();
        event->accept();
        return;
    }
    // The item's own band becomes current, even where the item hangs over another one.
    m_canvas->setCurrentBand(m_ref.band);
    if (event->button() == Qt::LeftButton)
        m_canvas->setDragging(true);
    QGraphicsItem::mousePressEvent(event);
}

void ReportDesignItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    prepareGeometryChange();
    // Kept in band coordinates, like the box in the model.
    m_end = m_canvas->snapped(mapToParent(event->pos()));
    update();
}

void ReportDesignItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    prepareGeometryChange();
    // Cleared before the commit, so that a value coming back through setValue() is not drawn with
    // the resize frame.
    m_resizing = false;
    m_end = m_canvas->snapped(mapToParent(event->pos()));
    m_canvas->commitResize(m_ref, WithBox(m_value, QRectF(ItemBox(m_value).topLeft(), m_end)));
    // Removes the frame even when the size is unchanged and commitResize() pushes nothing.
    update();
}

} // namespace lvr
