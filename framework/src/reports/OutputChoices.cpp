#include "reports/OutputChoices_p.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace lvr {

namespace {
// For the run of the program, shared by every report screen.
struct Choices
{
    QString pdfFolder;
    QString printer; // the printer chosen last; empty with toFile
    bool toFile = false;
};

Choices &choices()
{
    static Choices last;
    return last;
}
} // namespace

QString ProposedPdfFolder()
{
    const QString last = choices().pdfFolder;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // a new account may have no documents folder yet: Qt names it all the same
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void NotePdfFile(const QString &file)
{
    if (!file.isEmpty())
        choices().pdfFolder = QFileInfo(file).absolutePath();
}

void RestorePrinterChoice(QPrinter &printer, const QString &fileStem)
{
    const Choices &last = choices();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!last.toFile && !last.printer.isEmpty() && printers.contains(last.printer)) {
        printer.setPrinterName(last.printer);
        return;
    }
    if (last.toFile || printers.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(ProposedPdfFolder()).filePath(fileStem + QStringLiteral(".pdf")));
    }
}

void NotePrinterChoice(const QPrinter &printer)
{
    Choices &last = choices();
    last.toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (last.toFile) {
        last.printer.clear();
        NotePdfFile(printer.outputFileName());
    } else {
        last.printer = printer.printerName();
    }
}

} // namespace lvr
