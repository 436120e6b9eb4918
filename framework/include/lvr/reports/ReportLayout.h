#pragma once
// A report laid out on pages: the bands of a model placed with the rows of
// its data, their texts filled. It paints any page on any painter, so the
// printer, the preview and the PDF draw through paintPage; it knows no widget.
//
// Pages: the page header bands at the top of every page, the page footer
// bands at its bottom, and between them the title bands once, a detail band
// for every row of its query, then the summary bands; a band that does not
// fit in what is left of a page starts the next one.
// Contract names: none.

#include <lvr/reports/ReportData.h>
#include <lvr/reports/ReportModel.h>

#include <QLineF>
#include <QPageLayout>
#include <QRectF>

#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

namespace lvr {

// Texts laid out for one device, kept while it is painted on, so that a
// text painted again (a label that every term of a run repeats) is not laid
// out again. For one thread: a painter of a run of pages holds one.
class LVR_FRAMEWORK_EXPORT ReportTextCache
{
public:
    ReportTextCache();
    ~ReportTextCache();
    ReportTextCache(const ReportTextCache &) = delete;
    ReportTextCache &operator=(const ReportTextCache &) = delete;

    struct Private; // the layout's own

private:
    friend class ReportLayout;
    std::unique_ptr<Private> d;
};

class LVR_FRAMEWORK_EXPORT ReportLayout
{
public:
    // The family of texts that name none.
    static QString defaultFontFamily();

    // Lays out the pages and fills every text. Raises EReportDefinitionError
    // for a band taller than a page, a placeholder the data cannot fill or an
    // image that cannot be read: nothing is printed then.
    ReportLayout(const ReportModel &model, const ReportData &data);
    ReportLayout(const ReportLayout &);
    ReportLayout &operator=(const ReportLayout &);
    ~ReportLayout();

    QString title() const;
    int pageCount() const;
    // The paper, without margins: paintPage draws from its top left corner.
    QPageLayout pageLayout() const;

    // Paints page `index` (from 0) in the painter's coordinates, taking the
    // page's millimetres to pixels of the painter's device. Gives the room
    // it took, in millimetres from the paper's corner: the items' boxes,
    // and the lines of a text that runs on past its box.
    // With `texts`, those laid out before for the same device are reused.
    QRectF paintPage(int index, QPainter &painter, ReportTextCache *texts = nullptr) const;

    // The filled texts of a page, in the order they are painted.
    QStringList pageTexts(int index) const;

    // Text `text` of page `page` (counted as pageTexts counts them), laid
    // out as it paints on `device`: the room it takes, as paintPage tells
    // it (null when there is no such text); the place in its filled string
    // nearest `point` (millimetres from the paper's corner), -1 when there
    // is no such text; and the caret before place `position`, in millimetres.
    QRectF textRect(int page, int text, const QPaintDevice &device) const;
    int textPositionAt(int page, int text, const QPointF &point, const QPaintDevice &device) const;
    QLineF textCaret(int page, int text, int position, const QPaintDevice &device) const;

    // A text laid out once for a device, to be painted again and again
    // (the designer's page) without being laid out anew; what textRect,
    // textPositionAt and textCaret tell, it tells without laying out.
    class LVR_FRAMEWORK_EXPORT Text
    {
    public:
        // Paints it as paintPage does, on a painter of the device it was
        // laid out for (or scaled to that device's pixels).
        void paint(QPainter &painter) const;
        QRectF rect() const;
        int positionAt(const QPointF &point) const;
        QLineF caret(int position) const;
        struct Laid;
        explicit Text(std::shared_ptr<const Laid> laid) : d(std::move(laid)) {}

    private:
        std::shared_ptr<const Laid> d;
    };
    // Text `text` of page `page` laid out for `device`; none when there
    // is no such text.
    std::optional<Text> layText(int page, int text, const QPaintDevice &device) const;

    struct Page;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

} // namespace lvr
