#pragma once
// The pages of reports painted one after the other on a paged device, each
// on its own paper: the one painting the printer, the preview and every PDF
// share. Begins the device with the first page.

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportPdfOptions.h>

#include <QPageLayout>
#include <QPainter>

class QPagedPaintDevice;
class QPdfWriter;

namespace lvr {

class ReportPainter
{
public:
    // `interruptible`: a stop request ends the painting between two pages.
    ReportPainter(QPagedPaintDevice &device, bool interruptible);
    ~ReportPainter();
    ReportPainter(const ReportPainter &) = delete;
    ReportPainter &operator=(const ReportPainter &) = delete;

    // Raises Exception; the device is ended then.
    void add(const ReportLayout &layout);
    // Raises Exception.
    void end();
    int pages() const { return m_pages; }

private:
    QPagedPaintDevice &m_device;
    bool m_interruptible;
    QPainter m_painter;
    QPageLayout m_paper;
    QString m_first; // the first report's title
    ReportTextCache m_texts;
    int m_pages = 0;
};

// The writer's title, creator, resolution and PDF/A, as `options` say;
// `title` when they name none.
void SetUpPdfWriter(QPdfWriter &writer, const ReportPdfOptions &options, const QString &title);

} // namespace lvr
