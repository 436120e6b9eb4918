#pragma once
// Shared pieces of the tests: a presenter that records, and the host's real
// main window and loader around the application object.

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>
#include <lvr/controls/Controls.h>
#include <lvr/core/Forms.h>

#include "MainWindow.h"
#include "PackageLoader.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

class RecordingPresenter : public TPresenter
{
public:
    struct Entry
    {
        Kind kind;
        QString text;
    };
    void ShowMessage(Kind kind, const QString &text) override { messages.append({kind, text}); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &m : messages)
            texts.append(m.text);
        return texts;
    }
    QList<Entry> messages;
};

// The host as the program runs it: application object, shared data module,
// package loader and MDI main window, shown and active.
struct HostFixture
{
    explicit HostFixture(const QString &packageDir = qEnvironmentVariable("LVR_PACKAGE_DIR"))
        : loader(packageDir), window(loader)
    {
        auto recorder = std::make_unique<RecordingPresenter>();
        presenter = recorder.get();
        app.SetPresenter(std::move(recorder));
        app.SetReportDir(qEnvironmentVariable("LVR_REPORT_DIR"));
        app.SetMainWindow(&window, window.MdiArea());
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("main window did not become active");
    }

    // Runs the deferred deletions, as the event loop would after the current event.
    static void FlushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TApplication app;
    TdtmDBGeral module; // as in the host: there before any screen, connected when a test needs it
    PackageLoader loader;
    MainWindow window;
    RecordingPresenter *presenter = nullptr;
};
