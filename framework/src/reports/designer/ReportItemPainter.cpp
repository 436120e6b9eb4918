#include <lvr/reports/designer/ReportItemPainter.h>

#include <lvr/reports/ReportText.h>
#include <lvr/reports/designer/ReportItemGeometry.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

namespace lvr {
namespace {
// Braces doubled: the engine prints a placeholder as it is written.
QString literal(QString text)
{
    return text.replace(QLatin1Char('{'), QLatin1String("{{")).replace(QLatin1Char('}'), QLatin1String("}}"));
}

// A printer's resolution, to lay a text out as it prints.
const QPaintDevice &printer()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    return device;
}

// The screen's resolution, which a text is laid out at once.
const QPaintDevice &screen()
{
    static const QPicture device;
    return device;
}

} // namespace

ReportItemPainter::ReportItemPainter(const ReportItem &item, const ReportModel &model, const ReportData *printedWith)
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
    // A text is laid out once, at the screen's resolution, as the engine
    // prints it: the page paints it from there, and what it takes is its
    // extent. Lines, rectangles and images take no laying out.
    if (!std::holds_alternative<ReportTextItem>(item))
        return;
    m_text = m_layout->layText(0, 0, screen());
    const QRectF written = m_text ? m_text->rect() : m_box;
    // The room it takes is the room it takes in print: filled with the
    // screen's values (a placeholder is seldom as long as what it prints),
    // laid out at a printer's resolution. Where it cannot be filled, the
    // text as written tells.
    m_extent |= written;
    if (!printedWith)
        return;
    const ReportTextItem &text = std::get<ReportTextItem>(item);
    ReportModel printed = alone;
    std::get<ReportTextItem>(printed.bands[0].items[0]).text = text.text;
    try {
        const ReportLayout filled(printed, *printedWith);
        // Laid out again only when it could take more room than it shows:
        // a text that fits in its box on the screen (where hinting makes
        // letters wider than in print), and prints as written or with a
        // fifth fewer letters, fits in print.
        const QString shown = filled.pageTexts(0).value(0);
        const bool fits = written.bottom() <= m_box.bottom() + 0.01 && written.right() <= m_box.right() + 0.01;
        if (fits && (shown == text.text || shown.size() * 5 <= text.text.size() * 4))
            return;
        m_extent = m_box | filled.textRect(0, 0, printer());
    } catch (const Exception &) {
        // what the screen's values cannot fill is the text as written
    }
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
    // In the device's pixels (a text: the screen's, as laid out); the
    // painter is in millimetres.
    const QPaintDevice *device = m_text ? &screen() : painter.device();
    painter.save();
    painter.scale(25.4 / device->logicalDpiX(), 25.4 / device->logicalDpiY());
    if (m_text) {
        // As written, within the room the text takes in print.
        const double x = device->logicalDpiX() / 25.4, y = device->logicalDpiY() / 25.4;
        painter.setClipRect(QRectF(m_extent.left() * x, m_extent.top() * y, m_extent.width() * x, m_extent.height() * y),
                            Qt::IntersectClip);
        m_text->paint(painter);
    } else {
        m_layout->paintPage(0, painter);
    }
    painter.restore();
}

int ReportItemPainter::positionAt(const QPointF &point) const
{
    return m_text ? m_text->positionAt(point) : -1;
}

QLineF ReportItemPainter::caret(int position) const
{
    return m_text ? m_text->caret(position) : QLineF();
}

} // namespace lvr
