/*
 * Lets callers read and change an item's place through one rectangle, though a line is stored as
 * two ends and the other kinds as a corner and a size. Moves are worked out on the normalized box
 * but applied to the box as stored, which keeps a line's direction. Changes of place go through
 * WithBox(), which rounds and allows no negative position, and come back as a new item.
 */
#include <lvr/reports/designer/ReportItemGeometry.h>

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportItemGeometry)
};
} // namespace

namespace lvr {

// A line's box runs from its first end to its second, so its sides can be negative: from 50,10 to
// 20,10 the width is -30. Normalize it before comparing edges.
QRectF ItemBox(const ReportItem &item)
{
    return std::visit(
        [](const auto &i) -> QRectF {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, ReportLineItem>)
                return QRectF(QPointF(i.x1, i.y1), QPointF(i.x2, i.y2));
            else
                return QRectF(i.x, i.y, i.width, i.height);
        },
        item);
}

// Keeps three decimals: 12.34567 becomes 12.346. A tiny negative such as -0.0002 rounds to -0,
// which equals 0 and is replaced by it.
double RoundMm(double value)
{
    const double r = std::round(value * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r; // no "-0" in a file
}

ReportItem WithBox(ReportItem item, const QRectF &box)
{
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            // A line has no minimum size, as a level or upright one has a side of 0.
            if constexpr (std::is_same_v<T, ReportLineItem>) {
                i.x1 = RoundMm(std::max(box.left(), 0.0));
                i.y1 = RoundMm(std::max(box.top(), 0.0));
                i.x2 = RoundMm(std::max(box.right(), 0.0));
                i.y2 = RoundMm(std::max(box.bottom(), 0.0));
            } else {
                i.x = RoundMm(std::max(box.left(), 0.0));
                i.y = RoundMm(std::max(box.top(), 0.0));
                // A box dragged inside out, with a width of -5 say, gets the minimum size.
                i.width = RoundMm(std::max(box.width(), MinimumItemSize));
                i.height = RoundMm(std::max(box.height(), MinimumItemSize));
            }
        },
        item);
    return item;
}

ReportItem MovedBy(const ReportItem &item, const QPointF &delta)
{
    // Definitions have no negative positions: an item stops at the band's edge.
    const QRectF box = ItemBox(item);
    const QRectF normal = box.normalized();
    // The shift is cut before WithBox() sees it; holding each end of a line at 0 there would
    // shorten the line. With the left at 3, a move of -10 becomes -3.
    const QPointF allowed(std::max(delta.x(), -normal.left()), std::max(delta.y(), -normal.top()));
    return WithBox(item, box.translated(allowed));
}

ReportItem KeptIn(const ReportItem &item, const QSizeF &band)
{
    const QRectF box = ItemBox(item);
    const QRectF normal = box.normalized();
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    // An item 80 wide in a band of 60 gets the range 0 to 0 and starts at the left edge.
    const double x = std::clamp(normal.left(), 0.0, std::max(0.0, band.width() - normal.width()));
    const double y = std::clamp(normal.top(), 0.0, std::max(0.0, band.height() - normal.height()));
    // An item that fits is returned as it is, without rounding, so it still compares equal to the
    // original.
    if (x == normal.left() && y == normal.top())
        return item;
    return WithBox(item, box.translated(x - normal.left(), y - normal.top()));
}

ReportItem NewText(const QString &text)
{
    ReportTextItem t;
    t.width = 60;
    t.height = 7;
    t.text = text;
    return t;
}

ReportItem NewLine()
{
    ReportLineItem l;
    l.x2 = 60;
    return l;
}

ReportItem NewRect()
{
    ReportRectItem r;
    r.width = 60;
    r.height = 20;
    return r;
}

ReportItem NewImage(const QString &file)
{
    ReportImageItem i;
    i.width = 30;
    i.height = 20;
    i.file = file;
    return i;
}

QString ItemKindName(const ReportItem &item)
{
    // The numbers are positions in the ReportItem variant, so a new order of its types must be
    // followed here.
    switch (item.index()) {
    case 0: return Texts::tr("Texto");
    case 1: return Texts::tr("Linha");
    case 2: return Texts::tr("Retângulo");
    default: return Texts::tr("Imagem");
    }
}

} // namespace lvr
