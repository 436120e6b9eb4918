#pragma once
// The host as the program runs it, for the benchmarks: application object,
// shared data module, package loader and MDI main window, shown.

#include "MainWindow.h"
#include "PackageLoader.h"

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>

#include <QCoreApplication>

namespace bench {

struct Host
{
    Host() : loader(QStringLiteral(LVR_PACKAGE_DIR)), window(loader)
    {
        app.SetReportDir(QStringLiteral(LVR_REPORT_DIR));
        app.SetMainWindow(&window, window.MdiArea());
        window.show();
        QCoreApplication::processEvents();
    }

    TApplication app;
    TdtmDBGeral module; // the screen's queries refer to it
    PackageLoader loader;
    MainWindow window;
};

// The benchmarks run where there is no display too.
inline void UseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench
