// The form-definition reader on any text: it reads it or raises a
// definition fault with a line, never crashes, hangs or overflows its stack.

#include "FuzzCheck.h"

#include <lvr/core/Application.h>
#include <lvr/core/FormReader.h>

#include <QApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // The application object registers the framework's classes.
    static TApplication lvrApp;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TForm form;
    try {
        lvr::ReadFormDefinitionText(&form, text, QStringLiteral("fuzz.dfm"));
    } catch (const EFormDefinitionError &e) {
        FUZZ_CHECK(e.File() == QLatin1String("fuzz.dfm"));
        FUZZ_CHECK(e.Line() >= 0 && e.Line() <= text.count(QLatin1Char('\n')) + 1);
    } catch (const Exception &) {
    }
    return 0;
}
