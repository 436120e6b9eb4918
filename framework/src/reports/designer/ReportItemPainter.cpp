#include <lvr/reports/designer/ReportItemPainter.h>

#include <lvr/reports/designer/ReportItemGeometry.h>

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QScreen>
#include <QPainter>

namespace lvr {
namespace {
// Braces doubled: the engine prints a placeholder as it is written.
QString literal(QString text)
{
    return text.replace(QLatin1Char('{'), QLatin1String("{{")).replace(QLatin1Char('}'), QLatin1String("}}"));
}

// Texts are measured as the screen paints them.
const QPaintDevice &screen()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const QScreen *s = QGuiApplication::primaryScreen();
        const double dpi = s ? s->logicalDotsPerInch() : 96;
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        return image;
    }();
    return device;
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
        if (std::holds_alternative<ReportTextItem>(item))
            m_extent |= m_layout->textRect(0, 0, screen());
    } catch (const Exception &e) {
        m_fault = e.Message();
    }
}

int ReportItemPainter::positionAt(const QPointF &point) const
{
    return m_layout ? m_layout->textPositionAt(0, 0, point, screen()) : -1;
}

QLineF ReportItemPainter::caret(int position) const
{
    return m_layout ? m_layout->textCaret(0, 0, position, screen()) : QLineF();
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
    // The engine scales millimetres to the device's pixels; the painter is
    // in millimetres already.
    const QPaintDevice *device = painter.device();
    painter.save();
    painter.scale(25.4 / device->logicalDpiX(), 25.4 / device->logicalDpiY());
    m_layout->paintPage(0, painter);
    painter.restore();
}

} // namespace lvr
