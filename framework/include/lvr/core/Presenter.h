#pragma once
// Every message to the user goes through one presenter: a modal message
// box in the window, a line on standard error in batch mode, a recorder in
// tests.

#include <lvr/core/Export.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// Contract names: none (the screens reach it through MensErro).
class LVR_FRAMEWORK_EXPORT TPresenter
{
public:
    enum class Kind { Error, Warning, Information };
    enum class Answer { Yes, No, Cancel };

    virtual ~TPresenter();
    virtual void ShowMessage(Kind kind, const QString &text) = 0;
    // A yes-or-no question; false unless the user says yes.
    virtual bool Confirm(const QString &text) = 0;
    // A question that can also be put off ("save the changes?"): cancel
    // unless the user says yes or no.
    virtual Answer AskYesNoCancel(const QString &text) = 0;
    // A line of text, `proposal` offered; nothing when the user cancels.
    virtual std::optional<QString> AskText(const QString &title, const QString &prompt, const QString &proposal) = 0;
    // A password or PIN, never shown as it is typed nor kept; nothing when
    // the user cancels.
    virtual std::optional<QString> AskPassword(const QString &title, const QString &prompt) = 0;
    // A file to write: Qt's name filters ("PDF (*.pdf)"), the proposed path
    // and suffix; nothing when the user cancels.
    virtual std::optional<QString> AskSaveFile(const QString &title, const QStringList &filters,
                                               const QString &proposal, const QString &suffix) = 0;

    // The program's title and main window, which windowed presenters use;
    // the application keeps them up to date.
    void SetContext(const QString &title, QWidget *mainWindow);

protected:
    QString m_title;
    QPointer<QWidget> m_mainWindow;
};

class LVR_FRAMEWORK_EXPORT TMessageBoxPresenter : public TPresenter
{
public:
    ~TMessageBoxPresenter() override;
    void ShowMessage(Kind kind, const QString &text) override;
    bool Confirm(const QString &text) override;
    Answer AskYesNoCancel(const QString &text) override;
    std::optional<QString> AskText(const QString &title, const QString &prompt, const QString &proposal) override;
    std::optional<QString> AskPassword(const QString &title, const QString &prompt) override;
    std::optional<QString> AskSaveFile(const QString &title, const QStringList &filters, const QString &proposal,
                                       const QString &suffix) override;
};

// Without a window nobody answers: questions get no, texts and files none.
class LVR_FRAMEWORK_EXPORT TStdErrPresenter : public TPresenter
{
public:
    ~TStdErrPresenter() override;
    void ShowMessage(Kind kind, const QString &text) override;
    bool Confirm(const QString &text) override;
    Answer AskYesNoCancel(const QString &text) override;
    std::optional<QString> AskText(const QString &title, const QString &prompt, const QString &proposal) override;
    std::optional<QString> AskPassword(const QString &title, const QString &prompt) override;
    std::optional<QString> AskSaveFile(const QString &title, const QStringList &filters, const QString &proposal,
                                       const QString &suffix) override;
};
