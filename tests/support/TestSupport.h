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
#include <QTemporaryDir>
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
    // Questions are recorded as messages and answered from the lists below,
    // first to last; an empty list answers no, or cancels.
    bool Confirm(const QString &text) override
    {
        questions.append(text);
        return !confirmations.isEmpty() && confirmations.takeFirst();
    }
    Answer AskYesNoCancel(const QString &text) override
    {
        questions.append(text);
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    std::optional<QString> AskText(const QString &title, const QString &prompt, const QString &proposal) override
    {
        questions.append(title + QLatin1Char('|') + prompt + QLatin1Char('|') + proposal);
        if (texts.isEmpty())
            return std::nullopt;
        return texts.takeFirst();
    }
    // The prompt is recorded, never the password.
    std::optional<QString> AskPassword(const QString &title, const QString &prompt) override
    {
        questions.append(title + QLatin1Char('|') + prompt);
        if (passwords.isEmpty())
            return std::nullopt;
        return passwords.takeFirst();
    }
    std::optional<QString> AskSaveFile(const QString &title, const QStringList &, const QString &proposal,
                                       const QString &) override
    {
        questions.append(title + QLatin1Char('|') + proposal);
        if (files.isEmpty())
            return std::nullopt;
        return files.takeFirst();
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &m : messages)
            texts.append(m.text);
        return texts;
    }
    QList<Entry> messages;
    QStringList questions;
    QList<bool> confirmations;
    QList<Answer> answers;
    QList<std::optional<QString>> texts;
    QList<std::optional<QString>> passwords;
    QStringList files;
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
        // the user's own report folder, never the real one in the home folder
        app.SetUserReportDir(userReports.path());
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

    QTemporaryDir userReports;
    TApplication app;
    TdtmDBGeral module; // as in the host: there before any screen, connected when a test needs it
    PackageLoader loader;
    MainWindow window;
    RecordingPresenter *presenter = nullptr;
};
