#pragma once
// One PDF of many reports split into a PDF per report with libqpdf: each
// file takes its pages and what they use (fonts, images, the colour profile
// of PDF/A), copied as they are, nothing decoded or compressed again, with
// a title, metadata and identifier of its own. The work is libqpdf's, so it
// is done in the module that holds it (signing/SigningModule_p.h).

#include <QByteArray>
#include <QList>
#include <QString>

namespace lvr {

struct PdfPart
{
    int pages = 0;
    QString title;
};

// The files of `parts`, which take the pages of `pdf` in turn. Raises
// Exception when `pdf` cannot be read or does not hold those pages.
QList<QByteArray> SplitPdf(const QByteArray &pdf, const QList<PdfPart> &parts);

using SplitPdfFunction = QList<QByteArray> (*)(const QByteArray &pdf, const QList<PdfPart> &parts);

} // namespace lvr

// The module's export that hands out its split, by this name.
#define LVR_SPLIT_PDF "lvrSplitPdf"
using LvrSplitPdfEntry = lvr::SplitPdfFunction (*)();
