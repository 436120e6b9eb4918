#pragma once
// What the user chose last for a report's pages while the program runs: the
// print dialog's printer or file, and the folder a PDF went to, so that the
// next print or export starts from there instead of the system's defaults.

#include <QString>

class QPrinter;

namespace lvr {

// The folder proposed for a new PDF: the last one a PDF went to while it
// still exists, else the user's documents folder if there is one, else the
// home folder.
QString ProposedPdfFolder();
// A PDF was written (or is to be written) to `file`.
void NotePdfFile(const QString &file);

// Sets `printer` up as the print dialog was left last: the same printer, or
// a file named `fileStem`.pdf in the PDF folder. With no printer at all the
// file is proposed too, as Qt would offer a folder for a name.
void RestorePrinterChoice(QPrinter &printer, const QString &fileStem);
// The print dialog was accepted with `printer`.
void NotePrinterChoice(const QPrinter &printer);

} // namespace lvr
