/*
 * Keeps the parameters, query tables and stamps a report is filled from. Names are folded before
 * they are stored or looked up, so "Total" and "TOTAL" are one entry and the later setter replaces
 * the earlier. Unknown names give empty values rather than errors.
 */
#include <lvr/reports/ReportData.h>

namespace lvr {
namespace {
QString key(const QString &name) { return name.toCaseFolded(); }
} // namespace

int ReportData::Table::columnIndex(const QString &name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The spelling given is stored beside the value, because parameterNames() could not recover it
// from the folded key.
void ReportData::setParameter(const QString &name, const QVariant &value) { m_parameters.insert(key(name), {name, value}); }

bool ReportData::hasParameter(const QString &name) const { return m_parameters.contains(key(name)); }

QVariant ReportData::parameter(const QString &name) const { return m_parameters.value(key(name)).value; }

QStringList ReportData::parameterNames() const
{
    QStringList names;
    for (const Named &p : m_parameters)
        names.append(p.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

void ReportData::setTable(const QString &query, Table table) { m_tables.insert(key(query), std::move(table)); }

const ReportData::Table *ReportData::table(const QString &query) const
{
    // Null means the query was not set, unlike a table without rows. The pointer leads into
    // m_tables, so don't keep it past a setTable().
    const auto it = m_tables.constFind(key(query));
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

void ReportData::setStamp(const QString &role, const ReportStamp &stamp) { m_stamps.insert(role.toLower(), stamp); }

ReportStamp ReportData::stamp(const QString &role) const { return m_stamps.value(role.toLower()); }

} // namespace lvr
