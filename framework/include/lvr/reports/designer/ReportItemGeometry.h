#pragma once
// Where an item of a band stands, in millimetres from the band's corner,
// whatever its kind: the designer moves and sizes every kind the same way.
// A line's box runs from its first point to its second, so it may have a
// negative width or height.

#include <lvr/reports/ReportModel.h>

#include <QRectF>

namespace lvr {

LVR_FRAMEWORK_EXPORT QRectF ItemBox(const ReportItem &item);
// The item with its box set (for a line: its two points).
LVR_FRAMEWORK_EXPORT ReportItem WithBox(ReportItem item, const QRectF &box);
LVR_FRAMEWORK_EXPORT ReportItem MovedBy(const ReportItem &item, const QPointF &delta);
// The item moved, its size kept, so that its box lies inside a band of
// `band` millimetres, as far as it fits: one larger than the band keeps
// its top or left edge at the band's.
LVR_FRAMEWORK_EXPORT ReportItem KeptIn(const ReportItem &item, const QSizeF &band);
// Millimetres as a definition keeps them: no float residue from arithmetic.
LVR_FRAMEWORK_EXPORT double RoundMm(double value);
// The items the designer adds, at the band's corner.
LVR_FRAMEWORK_EXPORT ReportItem NewText(const QString &text = QStringLiteral("Texto"));
LVR_FRAMEWORK_EXPORT ReportItem NewLine();
LVR_FRAMEWORK_EXPORT ReportItem NewRect();
LVR_FRAMEWORK_EXPORT ReportItem NewImage(const QString &file);
// What the user calls it: "Texto", "Linha", "Retângulo", "Imagem".
LVR_FRAMEWORK_EXPORT QString ItemKindName(const ReportItem &item);
// The smallest width and height a box may have.
inline constexpr double MinimumItemSize = 0.5;

} // namespace lvr
