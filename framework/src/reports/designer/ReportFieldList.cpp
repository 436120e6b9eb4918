/*
 * Fills a two-column tree with what can be put into a report's text: parameters, sample function
 * calls and the columns of each query, with a value or meaning beside each. load() asks the host
 * for names and values, runs the queries once, builds the groups aside in m_groups, gives them to
 * the tree together and keeps the values in m_data. Field rows carry their placeholder and
 * parameter names as item data, which activation, dragging and the look-ups read back. Rows
 * without a placeholder, such as titles and notes, count as no field.
 */
#include <lvr/reports/designer/ReportFieldList.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/designer/ReportDesignerHost.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QMimeData>

#include <utility>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportFieldList)
};
} // namespace

namespace lvr {
namespace {

// Both are stored on column 0, whichever column the user clicks.
enum Role { PlaceholderRole = Qt::UserRole, ParametersRole };

const QString fieldType = QStringLiteral("application/x-lvr-report-field");

// Text for the second column. Dates lose any time part, and other values are quoted, so an empty
// string that is not null shows as a pair of quotes and can be told from a missing value.
QString shown(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(vazio)");
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("\"%1\"").arg(value.toString());
}

// The engine's functions, with the arguments the format's documentation
// gives them; the user changes them in the text.
struct Function
{
    // Read as Latin-1, so it keeps to plain characters; the meaning has accents and is read as
    // UTF-8.
    const char *call;
    const char *meaning;
    // Names the call uses, handed on with the field so that the item editor can declare them in
    // the report.
    QStringList parameters;
};

} // namespace

ReportFieldList::ReportFieldList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({Texts::tr("Campo"), Texts::tr("Valor na tela")});
    // Sized once its rows are in: sized to its contents, it measured every row at every row added.
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setRootIsDecorated(true);
    // One line a row: the rows' height is measured once, not from each row's text.
    setUniformRowHeights(true);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QString placeholder = item->data(0, PlaceholderRole).toString();
        if (!placeholder.isEmpty())
            Dispatch([&] { Q_EMIT fieldChosen(placeholder, item->data(0, ParametersRole).toStringList()); });
    });
}

QTreeWidgetItem *ReportFieldList::group(const QString &title)
{
    // Filled apart from the list, which takes all the groups at once.
    auto *item = new QTreeWidgetItem(QStringList{title});
    // Enabled and nothing more: a title can be neither selected nor dragged.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    // The item belongs to no tree until load() passes m_groups to addTopLevelItems(), which takes
    // ownership.
    m_groups.append(item);
    return item;
}

void ReportFieldList::addField(QTreeWidgetItem *group, const QString &label, const QString &detail,
                               const QString &placeholder, const QStringList &parameters)
{
    auto *item = new QTreeWidgetItem(group, {label, detail});
    item->setData(0, PlaceholderRole, placeholder);
    item->setData(0, ParametersRole, parameters);
    item->setToolTip(0, placeholder);
}

void ReportFieldList::load(const ReportModel &model, ReportDesignerHost &host)
{
    clear();
    QString failure;
    // Runs one step and turns an exception into the text in failure, so the list is still built
    // from what the other steps gave. A later failure replaces the text of an earlier one.
    auto guarded = [&](auto &&run) {
        try {
            run();
        } catch (const Exception &e) {
            failure = e.Message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    };

    QStringList names;
    // The host's names come first, and case does not tell names apart: with P_NRORDEM from the
    // host, p_nrordem from the model is not added. If the host fails here, the model's names are
    // still listed.
    guarded([&] { names = host.parameterNames(); });
    for (const QString &name : model.parameterNames())
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    TParams values;
    // The parameters exist, with no type yet, before the host is asked for their values.
    for (const QString &name : std::as_const(names))
        values.CreateParam(ftUnknown, name, ptUnknown);
    bool proceed = true;
    guarded([&] { host.giveParameters(values, proceed); });
    QTreeWidgetItem *parameters = group(Texts::tr("Parâmetros da tela"));
    for (int i = 0; i < values.Count(); ++i) {
        const TParam *p = values.Items(i);
        addField(parameters, p->Name(), shown(p->Value()), QStringLiteral("{%1}").arg(p->Name()), {p->Name()});
    }

    const Function functions[] = {
        {"folhas(P_PAGINICIAL, P_PAGFINAL)", "número de folhas", {QStringLiteral("P_PAGINICIAL"), QStringLiteral("P_PAGFINAL")}},
        {"extenso(folhas(P_PAGINICIAL, P_PAGFINAL))", "número por extenso", {QStringLiteral("P_PAGINICIAL"), QStringLiteral("P_PAGFINAL")}},
        {"numero(P_PAGFINAL)", "folha sem zeros à esquerda", {QStringLiteral("P_PAGFINAL")}},
        {"data_extenso(P_DTABERTURA)", "data por extenso", {QStringLiteral("P_DTABERTURA")}},
        {"maiusculas(P_NRORDEM)", "texto em maiúsculas", {QStringLiteral("P_NRORDEM")}},
        {"pagina()", "número da página", {}},
        {"paginas()", "número de páginas", {}},
    };
    QTreeWidgetItem *calls = group(Texts::tr("Funções"));
    for (const Function &f : functions)
        addField(calls, QString::fromLatin1(f.call), QString::fromUtf8(f.meaning),
                 QStringLiteral("{%1}").arg(QString::fromLatin1(f.call)), f.parameters);

    // The columns, from one run of the queries with the screen's values.
    std::optional<ReportData> data;
    // Forgets errors from the parameter steps, so that a query's note tells only what went wrong
    // in the run.
    failure.clear();
    // The run asks the host for values again through the callback; it does not use the ones
    // gathered above. If it throws, data stays empty and each query below gets a note in place of
    // its columns.
    if (!model.queries.isEmpty())
        guarded([&] { data = ReportRunner(model).run([&](TParams &p, bool &go) { host.giveParameters(p, go); }); });
    for (const ReportQuery &q : model.queries) {
        QTreeWidgetItem *query = group(QStringLiteral("Consulta %1").arg(q.name));
        // Null when there was no result and also when the result has no table of this name. The
        // note then shows the run's error, or a plain text if there was none.
        const ReportData::Table *table = data ? data->table(q.name) : nullptr;
        if (!table) {
            auto *note = new QTreeWidgetItem(query, {failure.isEmpty() ? Texts::tr("(a consulta não foi executada)") : failure});
            // Like a title, a note cannot be selected or dragged.
            note->setFlags(Qt::ItemIsEnabled);
            note->setToolTip(0, note->text(0));
            continue;
        }
        // The value shown is a sample from the first row, found by the column's position. A query
        // without rows still lists its columns, since their names alone are enough to place a
        // field.
        for (const QString &column : table->columns)
            addField(query, QStringLiteral("%1.%2").arg(q.name, column),
                     table->rows.isEmpty() ? Texts::tr("(sem linhas)") : shown(table->rows.first().value(table->columns.indexOf(column))),
                     QStringLiteral("{%1.%2}").arg(q.name, column), {});
    }
    // The tree takes ownership of the groups, and m_groups is left empty for the next load().
    addTopLevelItems(std::exchange(m_groups, {}));
    expandAll();
    // Measured after expanding, because rows under a collapsed group would not count towards the
    // width.
    resizeColumnToContents(0);

    // What the texts print with now, which the page lays them out with.
    if (!data)
        data.emplace();
    // Values from the run win; the ones gathered for the list only fill in names it lacks. Without
    // a run they are all there is.
    for (int i = 0; i < values.Count(); ++i)
        if (!data->hasParameter(values.Items(i)->Name()))
            data->setParameter(values.Items(i)->Name(), values.Items(i)->Value());
    // A new object at each load, constant from here on: whoever still holds the previous pointer
    // keeps unchanged data.
    m_data = std::make_shared<const ReportData>(std::move(*data));
}

// Carries the field twice: the placeholder as plain text, for other text targets, and a format of
// its own with the placeholder on the first line and one parameter name on each further line.
// {numero(P_PAGFINAL)} is thus followed by the line P_PAGFINAL. Neither part may hold a line
// break. The caller takes ownership.
QMimeData *ReportFieldList::fieldMime(const QString &placeholder, const QStringList &parameters)
{
    auto *mime = new QMimeData;
    mime->setText(placeholder);
    mime->setData(fieldType, QStringList(QStringList{placeholder} + parameters).join(QLatin1Char('\n')).toUtf8());
    return mime;
}

// Reverses fieldMime(). Splitting gives at least one line even for empty data, so takeFirst() has
// something to take, and an empty first line gives false. Without the format, the two outputs are
// left untouched.
bool ReportFieldList::fieldFromMime(const QMimeData *mime, QString &placeholder, QStringList &parameters)
{
    if (!mime || !mime->hasFormat(fieldType))
        return false;
    QStringList lines = QString::fromUtf8(mime->data(fieldType)).split(QLatin1Char('\n'));
    placeholder = lines.takeFirst();
    parameters = lines;
    return !placeholder.isEmpty();
}

QStringList ReportFieldList::mimeTypes() const { return {fieldType, QStringLiteral("text/plain")}; }

// One field per drag: the first item with a placeholder is used and the rest are ignored. With
// none, the null result means that no drag starts.
QMimeData *ReportFieldList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    for (const QTreeWidgetItem *item : items)
        if (const QString placeholder = item->data(0, PlaceholderRole).toString(); !placeholder.isEmpty())
            return fieldMime(placeholder, item->data(0, ParametersRole).toStringList());
    return nullptr;
}

QStringList ReportFieldList::placeholders() const
{
    QStringList list;
    // The iterator wants a non-const tree, hence the cast; the walk changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<ReportFieldList *>(this)); *it; ++it)
        if (const QString p = (*it)->data(0, PlaceholderRole).toString(); !p.isEmpty())
            list.append(p);
    return list;
}

// First match from top to bottom, case included, or null. Pass a real placeholder: an empty one
// would match a group's title.
QTreeWidgetItem *ReportFieldList::itemFor(const QString &placeholder) const
{
    for (QTreeWidgetItemIterator it(const_cast<ReportFieldList *>(this)); *it; ++it)
        if ((*it)->data(0, PlaceholderRole).toString() == placeholder)
            return *it;
    return nullptr;
}

} // namespace lvr
