#include <lvr/reports/designer/ReportItemPainter.h>

#include <lvr/reports/designer/ReportItemGeometry.h>

#include <QPainter>

namespace lvr {
namespace {
// Braces doubled: the engine prints a placeholder as it is written.
QString literal(QString text)
{
    return text.replace(QLatin1Char('{'), QLatin1String("{{")).replace(QLatin1Char('}'), QLatin1String("}}"));
}

} // namespace

ReportItemPainter::ReportItemPainter(const ReportItem &item, const ReportModel &model)
{
    const QRectF box = ItemBox(item);
    m_box = QRectF(QPointF(0, 0), box.normalized().size());
    ReportModel alone;
    alone.code = model.code;
    alone.title = model.title;
    alone.origin = model.origin;
    alone.page.size = model.page.size;
    alone.page.orientation = model.page.orientation;
    ReportBand band;
    band.kind = ReportBandKind::Title;
    // Drawn from the item's own corner: the page is only a canvas.
    ReportItem placed = item;
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            const QPointF shift = -box.normalized().topLeft();
            if constexpr (std::is_same_v<T, ReportLineItem>) {
                i.x1 += shift.x(), i.x2 += shift.x(), i.y1 += shift.y(), i.y2 += shift.y();
            } else {
                i.x += shift.x(), i.y += shift.y();
                if constexpr (std::is_same_v<T, ReportTextItem>)
                    i.text = literal(i.text);
            }
        },
        placed);
    band.items.append(placed);
    alone.bands.append(band);
    m_extent = m_box;
    try {
        m_layout.emplace(alone, ReportData());
    } catch (const Exception &e) {
        m_fault = e.Message();
        return;
    }
    // A text is laid out and painted once, at the screen's resolution, as
    // the engine prints it: the page replays it, and what it took is its
    // extent. Lines, rectangles and images take no laying out.
    if (!std::holds_alternative<ReportTextItem>(item))
        return;
    QPainter recorder(&m_picture);
    m_extent |= m_layout->paintPage(0, recorder);
    recorder.end();
    m_recorded = true;
}

void ReportItemPainter::paint(QPainter &painter) const
{
    if (!m_layout) {
        painter.save();
        painter.setPen(QPen(Qt::darkRed, 0));
        painter.setBrush(QColor(255, 235, 235));
        painter.drawRect(m_box);
        painter.drawLine(m_box.topLeft(), m_box.bottomRight());
        painter.drawLine(m_box.topRight(), m_box.bottomLeft());
        painter.restore();
        return;
    }
    // In the device's pixels (a text: the screen's, as recorded); the
    // painter is in millimetres.
    const QPaintDevice *device = m_recorded ? static_cast<const QPaintDevice *>(&m_picture) : painter.device();
    painter.save();
    painter.scale(25.4 / device->logicalDpiX(), 25.4 / device->logicalDpiY());
    if (m_recorded)
        painter.drawPicture(0, 0, m_picture);
    else
        m_layout->paintPage(0, painter);
    painter.restore();
}

int ReportItemPainter::positionAt(const QPointF &point) const
{
    return m_layout ? m_layout->textPositionAt(0, 0, point, m_picture) : -1;
}

QLineF ReportItemPainter::caret(int position) const
{
    return m_layout ? m_layout->textCaret(0, 0, position, m_picture) : QLineF();
}

} // namespace lvr
