#pragma once
// A report definition in memory: page set-up, queries and bands with their
// items, in the page's unit (millimetres). Read and written by ReportXml,
// filled by ReportRunner, laid out by ReportLayout; it knows no widget.
// Contract names: none.

#include <lvr/reports/ReportError.h>

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <variant>

namespace lvr {

// Where a piece of a definition came from: kept for messages, and equal to
// any other, since the place in a file is not what the definition says.
struct LVR_FRAMEWORK_EXPORT ReportOrigin
{
    ReportLocation where;
    bool operator==(const ReportOrigin &) const { return true; }
};

enum class ReportBandKind { Title, PageHeader, Detail, Summary, PageFooter };
enum class ReportAlign { Left, Center, Right, Justify };

struct LVR_FRAMEWORK_EXPORT ReportPage
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;

    // The paper in millimetres, turned by the orientation.
    QSizeF sizeMm() const;
    bool operator==(const ReportPage &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportQuery
{
    QString name;
    QString sql;
    ReportOrigin origin;
    bool operator==(const ReportQuery &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportTextItem
{
    double x = 0, y = 0, width = 0, height = 0;
    QString fontFamily; // empty: the engine's default family
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    ReportAlign align = ReportAlign::Left;
    bool wordWrap = true;
    QString text; // with placeholders, see ReportText
    ReportOrigin origin;
    bool operator==(const ReportTextItem &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportLineItem
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.3;
    ReportOrigin origin;
    bool operator==(const ReportLineItem &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportRectItem
{
    double x = 0, y = 0, width = 0, height = 0;
    double lineWidth = 0.3; // 0: no outline
    QColor fill;            // invalid: not filled
    ReportOrigin origin;
    bool operator==(const ReportRectItem &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportImageItem
{
    double x = 0, y = 0, width = 0, height = 0;
    QString file; // relative to the definition's folder
    ReportOrigin origin;
    bool operator==(const ReportImageItem &) const = default;
};

using ReportItem = std::variant<ReportTextItem, ReportLineItem, ReportRectItem, ReportImageItem>;

struct LVR_FRAMEWORK_EXPORT ReportBand
{
    ReportBandKind kind = ReportBandKind::Detail;
    double height = 0;
    QString query; // detail bands: one band per row of this query
    QList<ReportItem> items;
    ReportOrigin origin;
    bool operator==(const ReportBand &) const = default;
};

struct LVR_FRAMEWORK_EXPORT ReportModel
{
    QString code;
    QString title;
    int format = 1;
    ReportPage page;
    // Parameters the texts use that no statement names: the screen is asked
    // for them too.
    QStringList parameters;
    QList<ReportQuery> queries;
    QList<ReportBand> bands;
    // The file it was read from (images are found beside it).
    ReportOrigin origin;

    // Names compare without case, as the parameters' do.
    const ReportQuery *findQuery(const QString &name) const;
    // The parameter names of the definition: those declared, then the
    // markers of each statement, each name once, as first written.
    QStringList parameterNames() const;
    // The folder relative image files are read from.
    QString folder() const;
    bool operator==(const ReportModel &) const = default;
};

// The names the definition format uses.
LVR_FRAMEWORK_EXPORT QString ReportBandKindName(ReportBandKind kind);
LVR_FRAMEWORK_EXPORT bool ReportBandKindFromName(const QString &name, ReportBandKind &kind);
LVR_FRAMEWORK_EXPORT QString ReportAlignName(ReportAlign align);
LVR_FRAMEWORK_EXPORT bool ReportAlignFromName(const QString &name, ReportAlign &align);
LVR_FRAMEWORK_EXPORT QString ReportPageSizeName(QPageSize::PageSizeId size);
LVR_FRAMEWORK_EXPORT bool ReportPageSizeFromName(const QString &name, QPageSize::PageSizeId &size);

// Why `title` cannot be a report's title (a control character: the list,
// a file and the screen would each show it otherwise), or empty when it can.
LVR_FRAMEWORK_EXPORT QString ReportTitleProblem(const QString &title);

} // namespace lvr
