/*
 * Paints report after report into one PDF through a chain: the painter draws on the writer, which
 * writes to the replacing file. The chain is set up at the first page, not in the constructor, and
 * is taken down in the opposite order. A failure raised through fail() marks the book lost, and
 * later calls to Add and Close then fail too.
 */
#include "PdfBook.h"

#include <lvr/core/Exceptions.h>

#include <QPdfWriter>

PdfBook::PdfBook(const QString &file, const lvr::ReportPdfOptions &options) : m_file(file), m_options(options), m_out(file) {}

PdfBook::~PdfBook()
{
    // The painter must let go of the writer before the writer is destroyed, and the writer of its
    // device before the file is cancelled.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_out.cancel();
}

void PdfBook::fail(const QString &reason)
{
    m_lost = true;
    throw Exception(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(m_file, reason));
}

void PdfBook::Add(const lvr::ReportLayout &layout)
{
    if (m_lost)
        fail(QStringLiteral("uma página anterior não foi gravada"));
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QPageLayout paper = layout.pageLayout();
        if (!m_painter.isActive()) {
            // the paper of the first page is set before the painter begins
            if (!m_out.open())
                fail(m_out.errorString());
            m_writer = std::make_unique<QPdfWriter>(m_out.device());
            m_writer->setResolution(m_options.resolution);
            m_writer->setTitle(m_options.title.isEmpty() ? layout.title() : m_options.title);
            m_writer->setCreator(m_options.creator);
            if (m_options.archive)
                m_writer->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            m_writer->setPageLayout(paper);
            m_paper = paper;
            if (!m_painter.begin(m_writer.get()))
                fail(QStringLiteral("o PDF não pôde ser começado"));
        } else {
            // A new layout applies from the next page on, so it is set before newPage.
            if (!paper.isEquivalentTo(m_paper) || paper.orientation() != m_paper.orientation()) {
                m_writer->setPageLayout(paper);
                m_paper = paper;
            }
            if (!m_writer->newPage())
                fail(QStringLiteral("não se passou à página seguinte"));
        }
        layout.paintPage(page, m_painter);
        ++m_pages;
    }
}

void PdfBook::Close()
{
    if (m_lost)
        fail(QStringLiteral("uma página não foi gravada"));
    // No page was painted, or the book is already closed: there is nothing to write.
    if (!m_painter.isActive())
        return;
    if (!m_painter.end())
        fail(QStringLiteral("o PDF não pôde ser terminado"));
    m_writer.reset();
    if (!m_out.commit())
        fail(m_out.errorString());
}
