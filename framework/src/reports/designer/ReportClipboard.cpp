/*
 * Carries report items over the clipboard as report XML. Writing wraps them in the single band of
 * a small carrier report, and reading takes them back out of the first band.
 */
#include <lvr/reports/designer/ReportClipboard.h>

#include <lvr/reports/ReportXml.h>

#include <QMimeData>

namespace lvr {

QString ReportItemsMimeType() { return QStringLiteral("application/x-lvr-report-items"); }

QMimeData *ReportItemsToMime(const QList<ReportItem> &items, const ReportModel &source)
{
    ReportModel carrier;
    carrier.code = source.code;
    carrier.title = QStringLiteral("Área de transferência");
    carrier.parameters = source.parameterNames();
    carrier.queries = source.queries;
    ReportBand band;
    band.kind = ReportBandKind::Title;
    band.height = 1; // a band needs one; where the items stand is theirs
    band.items = items;
    carrier.bands.append(band);
    // It has no parent: the caller must delete it or hand it on.
    auto *mime = new QMimeData;
    mime->setData(ReportItemsMimeType(), ReportXml::toXml(carrier));
    QStringList texts;
    for (const ReportItem &item : items)
        if (const auto *t = std::get_if<ReportTextItem>(&item))
            texts.append(t->text);
    // Plain text for programs that do not know the items' own format.
    mime->setText(texts.join(QLatin1Char('\n')));
    return mime;
}

// Gives an empty list for no data, another format or XML that does not parse, so the caller cannot
// tell these apart.
QList<ReportItem> ReportItemsFromMime(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(ReportItemsMimeType()))
        return {};
    try {
        const ReportModel carrier = ReportXml::parse(mime->data(ReportItemsMimeType()), QString());
        return carrier.bands.isEmpty() ? QList<ReportItem>() : carrier.bands.first().items;
    } catch (const Exception &) {
        return {};
    }
}

} // namespace lvr
