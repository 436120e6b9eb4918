/*
 * Maps the names that stand in report definitions to enum values and back, and answers questions
 * about a loaded model. Each pair of public name functions shares one table, so a row added there
 * extends both directions at once. The model's own methods compute their answers from its fields
 * at every call and store nothing.
 */
#include <lvr/reports/ReportModel.h>

#include <lvr/data/Statement.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportModel)
};
} // namespace

namespace lvr {
namespace {

// The comparison is exact, case included, so "a4" does not match "A4". On false `value` keeps what
// it held, which lets a caller set a default first.
template<class E, size_t N>
bool fromName(const std::pair<const char *, E> (&names)[N], const QString &name, E &value)
{
    for (const auto &[text, v] : names) {
        if (name == QLatin1String(text)) {
            value = v;
            return true;
        }
    }
    return false;
}

// A value without a row gives an empty string.
template<class E, size_t N>
QString nameOf(const std::pair<const char *, E> (&names)[N], E value)
{
    for (const auto &[text, v] : names)
        if (v == value)
            return QString::fromLatin1(text);
    return {};
}

const std::pair<const char *, ReportBandKind> bandKinds[] = {
    {"title", ReportBandKind::Title},     {"pageHeader", ReportBandKind::PageHeader},
    {"detail", ReportBandKind::Detail},   {"summary", ReportBandKind::Summary},
    {"pageFooter", ReportBandKind::PageFooter},
};
const std::pair<const char *, ReportAlign> aligns[] = {
    {"left", ReportAlign::Left}, {"center", ReportAlign::Center},
    {"right", ReportAlign::Right}, {"justify", ReportAlign::Justify},
};
const std::pair<const char *, QPageSize::PageSizeId> pageSizes[] = {
    {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
};

} // namespace

QSizeF ReportPage::sizeMm() const
{
    // QPageSize gives these papers upright, so landscape swaps the sides: A4 is 210 x 297 mm and
    // becomes 297 x 210.
    const QSizeF paper = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? paper.transposed() : paper;
}

const ReportQuery *ReportModel::findQuery(const QString &name) const
{
    // The first match wins, and the pointer goes into `queries`, so it holds only while that list
    // is unchanged.
    for (const ReportQuery &q : queries)
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return &q;
    return nullptr;
}

QStringList ReportModel::parameterNames() const
{
    QStringList names;
    // The first spelling met is kept: a declared "Id" hides a marker "ID" in a query. Declared
    // parameters come first, then the markers in query order.
    auto add = [&](const QString &name) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    };
    for (const QString &name : parameters)
        add(name);
    for (const ReportQuery &q : queries)
        for (const QString &name : ParseStatementMarkers(q.sql).names)
            add(name);
    return names;
}

QString ReportModel::folder() const
{
    return origin.where.file.isEmpty() ? QString() : QFileInfo(origin.where.file).absolutePath();
}

QString ReportTitleProblem(const QString &title)
{
    // Stops at the first control character, shown with four hex digits: a tab gives U+0009.
    for (const QChar c : title)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            return Texts::tr("o título tem caracteres de controle (U+%1)").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    return {};
}

QString ReportBandKindName(ReportBandKind kind) { return nameOf(bandKinds, kind); }
bool ReportBandKindFromName(const QString &name, ReportBandKind &kind) { return fromName(bandKinds, name, kind); }
QString ReportAlignName(ReportAlign align) { return nameOf(aligns, align); }
bool ReportAlignFromName(const QString &name, ReportAlign &align) { return fromName(aligns, name, align); }
QString ReportPageSizeName(QPageSize::PageSizeId size) { return nameOf(pageSizes, size); }
bool ReportPageSizeFromName(const QString &name, QPageSize::PageSizeId &size) { return fromName(pageSizes, name, size); }

} // namespace lvr
