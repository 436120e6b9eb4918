#pragma once
// Messages without a window: those shown while a term is made are kept for
// it, so that the command can tell them with the term's row; nobody answers
// questions, so they get no and texts and files none.

#include <lvr/core/Presenter.h>

#include <QList>

class BatchPresenter : public TPresenter
{
public:
    struct Entry
    {
        Kind kind;
        QString text;
    };

    ~BatchPresenter() override;
    void ShowMessage(Kind kind, const QString &text) override;
    bool Confirm(const QString &text) override;
    // Nobody answers in a batch: nothing is decided for the user.
    Answer AskYesNoCancel(const QString &text) override;
    std::optional<QString> AskText(const QString &title, const QString &prompt, const QString &proposal) override;
    std::optional<QString> AskSaveFile(const QString &title, const QStringList &filters, const QString &proposal,
                                       const QString &suffix) override;

    // The messages since the last call, first to last.
    QList<Entry> Take();
    bool HasError() const;

private:
    QList<Entry> m_entries;
};
