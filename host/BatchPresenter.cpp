#include "BatchPresenter.h"

BatchPresenter::~BatchPresenter() = default;

void BatchPresenter::ShowMessage(Kind kind, const QString &text) { m_entries.append({kind, text}); }

bool BatchPresenter::Confirm(const QString &text)
{
    m_entries.append({Kind::Warning, text});
    return false;
}

TPresenter::Answer BatchPresenter::AskYesNoCancel(const QString &text)
{
    m_entries.append({Kind::Warning, text});
    return Answer::Cancel;
}

std::optional<QString> BatchPresenter::AskText(const QString &, const QString &, const QString &) { return std::nullopt; }

std::optional<QString> BatchPresenter::AskSaveFile(const QString &, const QStringList &, const QString &, const QString &)
{
    return std::nullopt;
}

QList<BatchPresenter::Entry> BatchPresenter::Take() { return std::exchange(m_entries, {}); }

bool BatchPresenter::HasError() const
{
    for (const Entry &e : m_entries)
        if (e.kind != Kind::Information)
            return true;
    return false;
}
