#pragma once
// For the start benchmark (bench/bench_start): with LVR_QUIT_WHEN_IDLE set,
// the first time the event loop would wait with `window` exposed and every
// sub-window of `area` shown, "idle" goes to standard output and the program
// quits. Header-only and Qt-only, so the bare Qt program it is measured
// against stops by the same rule.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

#include <cstdio>

inline void QuitWhenIdle(QWidget &window, QMdiArea &area)
{
    if (!qEnvironmentVariableIsSet("LVR_QUIT_WHEN_IDLE"))
        return;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &window, [&window, &area] {
        static bool told = false;
        if (told || !window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        for (const QMdiSubWindow *sub : area.subWindowList())
            if (!sub->isVisible())
                return;
        told = true;
        std::fputs("idle\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
