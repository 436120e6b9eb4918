#pragma once
// One item of a definition painted by the engine, as it will print: the
// item laid out alone on a page of its own, its placeholders shown as
// written. The painter's coordinates are millimetres from the item's box.

#include <lvr/reports/ReportLayout.h>

#include <QRectF>

#include <optional>

class QPainter;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportItemPainter
{
public:
    // `model` gives the folder its image is read from; a text takes the
    // room it takes when printed with `printedWith` (the screen's values
    // and the queries' rows), when given.
    ReportItemPainter(const ReportItem &item, const ReportModel &model, const ReportData *printedWith = nullptr);

    void paint(QPainter &painter) const;
    // What it takes, from the item's top left: its box, and below or
    // beside it the lines of a text that takes more room than its box has
    // in print. A text as written is painted within it.
    QRectF extent() const { return m_extent; }
    // The place in a text, as written, nearest `point` (from the item's
    // top left), and the caret drawn before a place; -1 and a null line
    // when the item is no text.
    int positionAt(const QPointF &point) const;
    QLineF caret(int position) const;
    // Why the engine could not lay the item out (an image that cannot be
    // read); empty when it could.
    QString fault() const { return m_fault; }

private:
    std::optional<ReportLayout> m_layout;
    std::optional<ReportLayout::Text> m_text; // laid out once, in the screen's pixels
    QRectF m_box; // normalised, from the item's top left
    QRectF m_extent;
    QString m_fault;
};

} // namespace lvr
