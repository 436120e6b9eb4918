/*
 * Paints the pages of successive layouts through one QPainter, which begins with the first page
 * and stays active from one add() to the next until end(). Page count, current paper and text
 * cache therefore span all the reports added. PDF writers get their settings from SetUpPdfWriter
 * before the painter begins.
 */
#include "reports/ReportPainter_p.h"

#include <lvr/core/Exceptions.h>
#include <lvr/core/Interruption.h>
#include <lvr/reports/ReportPdfOptions.h>

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportPainter)
};
} // namespace

namespace lvr {

ReportPainter::ReportPainter(QPagedPaintDevice &device, bool interruptible) : m_device(device), m_interruptible(interruptible) {}

ReportPainter::~ReportPainter()
{
    // Reached when an exception or an early exit skipped end(); the result is ignored because a
    // destructor must not throw.
    if (m_painter.isActive())
        m_painter.end();
}

void ReportPainter::add(const ReportLayout &layout)
{
    // The page layout is taken for the page that begins next: set before
    // the painter begins, then before each new page.
    const QPageLayout paper = layout.pageLayout();
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (!m_painter.isActive()) {
            m_device.setPageLayout(paper);
            m_paper = paper;
            if (!m_painter.begin(&m_device))
                throw Exception(Texts::tr("Não foi possível começar a impressão do relatório %1.").arg(layout.title()));
            m_first = layout.title();
        } else {
            // a stop request ends a long report between its pages
            if (m_interruptible && InterruptionRequested()) {
                // The painter is now inactive, and another add() would begin the device afresh, so
                // callers stop after an exception.
                m_painter.end();
                throw Exception(Texts::tr("A impressão do relatório %1 foi interrompida.").arg(layout.title()));
            }
            // Two upright A4 reports in a row leave the layout alone; a landscape one after them
            // sets it.
            if (!paper.isEquivalentTo(m_paper) || paper.orientation() != m_paper.orientation()) {
                m_device.setPageLayout(paper);
                m_paper = paper;
            }
            if (!m_device.newPage()) {
                m_painter.end();
                throw Exception(Texts::tr("Não foi possível passar à página seguinte do relatório %1.").arg(layout.title()));
            }
        }
        layout.paintPage(page, m_painter, &m_texts);
        // Counted after painting, so a page that throws is not included.
        ++m_pages;
    }
}

void ReportPainter::end()
{
    // Does nothing when no page was painted or the painting has already ended.
    if (m_painter.isActive() && !m_painter.end())
        throw Exception(Texts::tr("Não foi possível terminar a impressão do relatório %1.").arg(m_first));
}

void SetUpPdfWriter(QPdfWriter &writer, const ReportPdfOptions &options, const QString &title)
{
    writer.setResolution(options.resolution);
    writer.setTitle(options.title.isEmpty() ? title : options.title);
    writer.setCreator(options.creator);
    if (options.archive)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
}

} // namespace lvr
