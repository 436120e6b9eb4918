/*
 * Holds the report model being edited, and every setter here ends with a signal for the kind of
 * change: file, items, one band, structure or properties. Setters write to the model at once and
 * record no undo step themselves. Indexes and refs are used as given, so callers must pass ones
 * that exist.
 */
#include <lvr/reports/designer/ReportDocument.h>

#include <algorithm>
#include <numeric>

namespace lvr {

ReportDocument::ReportDocument(ReportModel model, const QString &file, QObject *parent)
    : QObject(parent), m_model(std::move(model)), m_file(file)
{
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::setFile(const QString &file)
{
    m_file = file;
    m_model.origin.where.file = file; // images are read beside it
    Q_EMIT fileChanged();
}

const ReportItem &ReportDocument::item(const ReportItemRef &ref) const
{
    return m_model.bands.at(ref.band).items.at(ref.item);
}

ReportProperties ReportDocument::properties() const
{
    return {m_model.title, m_model.page, m_model.parameters, m_model.queries};
}

// Replaces items in place, values.at(i) going to refs[i]. No index shifts, so the same refs stay
// good after the call.
void ReportDocument::setItems(const ReportItemRefs &refs, const QList<ReportItem> &values)
{
    for (qsizetype i = 0; i < refs.size(); ++i)
        m_model.bands[refs[i].band].items[refs[i].item] = values.at(i);
    Q_EMIT itemsChanged(refs);
}

void ReportDocument::insertItems(const ReportItemRefs &refs, const QList<ReportItem> &values)
{
    QList<qsizetype> order(refs.size());
    std::iota(order.begin(), order.end(), 0);
    // Lowest ref first, so each ref is the item's final index: for refs 3 and 1, the one for 1
    // goes in first and the other then lands at 3. Indexes are sorted rather than refs, to keep
    // each value with its ref.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return refs[a] < refs[b]; });
    for (qsizetype i : order)
        m_model.bands[refs[i].band].items.insert(refs[i].item, values.at(i));
    Q_EMIT structureChanged();
}

void ReportDocument::removeItems(const ReportItemRefs &refs)
{
    ReportItemRefs sorted = refs;
    // Highest ref first: removing item 1 before item 3 would shift the latter to 2 and the wrong
    // one would go.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const ReportItemRef &ref : sorted)
        m_model.bands[ref.band].items.removeAt(ref.item);
    Q_EMIT structureChanged();
}

// Copies kind, height and query only. The band's items are left alone, so refs into them still
// hold.
void ReportDocument::setBandLayout(int index, const ReportBand &band)
{
    ReportBand &target = m_model.bands[index];
    target.kind = band.kind;
    target.height = band.height;
    target.query = band.query;
    Q_EMIT bandChanged(index);
}

void ReportDocument::insertBand(int index, const ReportBand &band)
{
    m_model.bands.insert(index, band);
    Q_EMIT structureChanged();
}

void ReportDocument::removeBand(int index)
{
    m_model.bands.removeAt(index);
    Q_EMIT structureChanged();
}

void ReportDocument::setProperties(const ReportProperties &properties)
{
    m_model.title = properties.title;
    m_model.page = properties.page;
    m_model.parameters = properties.parameters;
    m_model.queries = properties.queries;
    Q_EMIT propertiesChanged();
}

void ReportDocument::setModel(const ReportModel &model)
{
    // The origin stays with the document when its content is replaced. It is copied, as the
    // assignment below overwrites it.
    const ReportOrigin origin = m_model.origin;
    m_model = model;
    m_model.origin = origin;
    Q_EMIT propertiesChanged();
    Q_EMIT structureChanged();
}

} // namespace lvr
