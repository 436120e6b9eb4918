#pragma once
// Messages without a window: those shown while a term is made are kept for
// it, so that the command can tell them with the term's row. Nobody answers
// questions, as on standard error: they get no, texts and files none.

#include <lvr/core/Presenter.h>

#include <QList>

class BatchPresenter : public TStdErrPresenter
{
public:
    struct Entry
    {
        Kind kind;
        QString text;
    };

    ~BatchPresenter() override;
    void ShowMessage(Kind kind, const QString &text) override;

    // The messages since the last call, first to last.
    QList<Entry> Take();
    bool HasError() const;

private:
    QList<Entry> m_entries;
};
