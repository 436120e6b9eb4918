// The report-definition reader on any bytes: it reads them or raises a
// definition fault naming the file and a line of them; a definition that
// reads is written, read again and compared, then laid out and painted.

#include "FuzzCheck.h"

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportXml.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>

namespace {
QString file;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // never destroyed: at exit the fonts it registered would outlive Qt's thread storage
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    // an empty folder of its own: no image a definition names is there
    static QTemporaryDir folder;
    file = QDir(folder.path()).filePath(QStringLiteral("fuzz.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    lvr::ReportModel model;
    try {
        model = lvr::ReportXml::parse(bytes, file);
    } catch (const EReportDefinitionError &e) {
        FUZZ_CHECK(e.Where().file == file);
        // lines as XML counts them: "\r\n", "\n" and a lone "\r"
        const qsizetype lines = QByteArray(bytes).replace("\r\n", "\n").count('\n') + bytes.count('\r') - bytes.count("\r\n") + 1;
        FUZZ_CHECK(e.Where().line >= 0 && e.Where().line <= lines);
        FUZZ_CHECK(e.Message().startsWith(file));
        return 0;
    }
    // written and read again, it is the same definition, and writes the same
    const QByteArray written = lvr::ReportXml::toXml(model);
    lvr::ReportModel again;
    try {
        again = lvr::ReportXml::parse(written, file);
    } catch (const EReportDefinitionError &e) {
        std::fprintf(stderr, "read, but its writing does not: %s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(again == model);
    FUZZ_CHECK(lvr::ReportXml::toXml(again) == written);

    // laid out on queries without rows and parameters without values, and painted
    lvr::ReportData reportData;
    for (const QString &name : model.parameterNames())
        reportData.setParameter(name, QVariant());
    for (const lvr::ReportQuery &q : model.queries)
        reportData.setTable(q.name, {});
    try {
        const lvr::ReportLayout layout(model, reportData);
        FUZZ_CHECK(layout.pageCount() >= 1);
        QImage page(60, 85, QImage::Format_RGB32);
        page.setDotsPerMeterX(300);
        page.setDotsPerMeterY(300);
        for (int i = 0; i < std::min(layout.pageCount(), 3); ++i) {
            QPainter painter(&page);
            layout.paintPage(i, painter);
        }
    } catch (const EReportDefinitionError &e) {
        FUZZ_CHECK(e.Where().file.isEmpty() || e.Where().file == file);
    }
    return 0;
}
