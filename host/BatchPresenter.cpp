/*
 * Collects messages in order until Take hands them over and empties the list.
 */
#include "BatchPresenter.h"

BatchPresenter::~BatchPresenter() = default;

void BatchPresenter::ShowMessage(Kind kind, const QString &text) { m_entries.append({kind, text}); }

QList<BatchPresenter::Entry> BatchPresenter::Take() { return std::exchange(m_entries, {}); }

bool BatchPresenter::HasError() const
{
    // Any kind but Information counts; Take resets the answer to false.
    for (const Entry &e : m_entries)
        if (e.kind != Kind::Information)
            return true;
    return false;
}
