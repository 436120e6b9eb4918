#pragma once
// Every message to the user goes through one presenter: a modal message
// box in the window, a line on standard error in batch mode, a recorder in
// tests.

#include <lvr/core/Export.h>

#include <QPointer>
#include <QString>
#include <QWidget>

// Contract names: none (the screens reach it through MensErro).
class LVR_FRAMEWORK_EXPORT TPresenter
{
public:
    enum class Kind { Error, Warning, Information };

    virtual ~TPresenter();
    virtual void ShowMessage(Kind kind, const QString &text) = 0;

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
};

class LVR_FRAMEWORK_EXPORT TStdErrPresenter : public TPresenter
{
public:
    ~TStdErrPresenter() override;
    void ShowMessage(Kind kind, const QString &text) override;
};
