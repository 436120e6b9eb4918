#pragma once
// Every message to the user goes through one presenter: a modal message
// box in the window, a line on standard error in batch mode, a recorder in
// tests.

#include <lvr/Export.h>

#include <QString>

class QWidget;

class LVR_FRAMEWORK_EXPORT TPresenter
{
public:
    enum class Kind { Error, Warning, Information };

    virtual ~TPresenter();
    virtual void ShowMessage(Kind kind, const QString &text) = 0;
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
