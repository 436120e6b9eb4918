#pragma once
// Many reports as the pages of one PDF, added as they come, so that a long
// run holds one report at a time. The file is written whole or not at all:
// it takes its name only when the book is closed.

#include <lvr/core/ReplacingFile.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>

#include <QPageLayout>
#include <QPainter>

#include <memory>

class QPdfWriter;

class PdfBook
{
public:
    PdfBook(const QString &file, const lvr::ReportPdfOptions &options);
    // Drops what was added unless closed.
    ~PdfBook();

    // Paints every page of `layout` after the ones before. Raises Exception
    // naming the file; the book is lost then.
    void Add(const lvr::ReportLayout &layout);
    // Writes the file; nothing when no page was added. Raises Exception
    // naming the file.
    void Close();
    int Pages() const { return m_pages; }

private:
    [[noreturn]] void fail(const QString &reason);

    QString m_file;
    lvr::ReportPdfOptions m_options;
    lvr::ReplacingFile m_out;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QPageLayout m_paper;
    int m_pages = 0;
    bool m_lost = false;
};
