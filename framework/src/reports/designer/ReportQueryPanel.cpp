/*
 * Edits the report's queries, with their names and SQL, and the parameters declared apart from
 * them. Edits are pushed on the document's undo stack, and the panel learns of them, as of undo
 * and redo, through propertiesChanged. refresh() then rebuilds the list, and showCurrent() fills
 * the fields for the current query. m_refreshing is set while the widgets are written to, so that
 * their signals aren't taken for edits.
 */
#include <lvr/reports/designer/ReportQueryPanel.h>

#include <lvr/core/EventGuard.h>
#include <lvr/data/Query.h>
#include <lvr/reports/ReportText.h>
#include <lvr/reports/designer/ReportBandCommand.h>
#include <lvr/reports/designer/ReportItemsCommand.h>
#include <lvr/reports/designer/ReportPropertiesCommand.h>
#include <lvr/reports/designer/ReportUndoKeys.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportQueryPanel)
};
} // namespace

namespace lvr {

ReportQueryPanel::ReportQueryPanel(ReportDocument *document, QWidget *parent)
    : QWidget(parent), m_document(document), m_list(new QListWidget(this)), m_name(new QLineEdit(this)),
      m_sql(new QPlainTextEdit(this)), m_markers(new QListWidget(this)), m_declared(new QLineEdit(this)),
      m_add(new QPushButton(Texts::tr("Adicionar"), this)), m_remove(new QPushButton(Texts::tr("Remover"), this)),
      m_fields(new QPushButton(Texts::tr("Atualizar campos"), this))
{
    m_list->setObjectName(QStringLiteral("queries"));
    m_name->setObjectName(QStringLiteral("queryName"));
    m_sql->setObjectName(QStringLiteral("querySql"));
    m_markers->setObjectName(QStringLiteral("queryMarkers"));
    m_declared->setObjectName(QStringLiteral("declaredParameters"));
    m_fields->setObjectName(QStringLiteral("refreshFields"));
    m_add->setObjectName(QStringLiteral("addQuery"));
    m_remove->setObjectName(QStringLiteral("removeQuery"));
    m_sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sql->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_markers->setMaximumHeight(90);
    m_list->setMaximumHeight(90);
    m_declared->setToolTip(Texts::tr("Parâmetros que os textos usam e nenhuma consulta cita, separados por espaço"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_sql, m_declared})
        RouteUndoKeys(w);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_remove);
    side->addStretch();
    top->addLayout(side);
    layout->addLayout(top);
    auto *form = new QFormLayout;
    form->addRow(Texts::tr("Nome:"), m_name);
    layout->addLayout(form);
    layout->addWidget(new QLabel(Texts::tr("Instrução SQL:"), this));
    layout->addWidget(m_sql, 1);
    layout->addWidget(new QLabel(Texts::tr("Parâmetros da instrução:"), this));
    layout->addWidget(m_markers);
    auto *declared = new QFormLayout;
    declared->addRow(Texts::tr("Outros parâmetros:"), m_declared);
    layout->addLayout(declared);
    layout->addWidget(m_fields);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        // refresh() clears and refills the list, which moves the current row; it calls
        // showCurrent() itself once the list is whole.
        if (!m_refreshing)
            showCurrent();
    });
    connect(m_sql, &QPlainTextEdit::textChanged, this, [this] {
        const int index = current();
        if (m_refreshing || index < 0)
            return;
        // The index in the key keeps typing in one query apart from typing in another.
        const QString sql = m_sql->toPlainText();
        changeProperties([&](ReportProperties &p) { p.queries[index].sql = sql; }, Texts::tr("Alterar consulta"),
                         QStringLiteral("sql%1").arg(index));
    });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (!m_refreshing)
            Dispatch([&] { renameCurrentQuery(m_name->text().trimmed()); });
    });
    connect(m_declared, &QLineEdit::editingFinished, this, [this] {
        // Spaces, commas and semicolons all separate: "a, b;c" gives a, b and c. Blank text gives
        // an empty list, not one empty name.
        const QStringList names = m_declared->text().split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
        changeProperties([&](ReportProperties &p) { p.parameters = names; }, Texts::tr("Parâmetros"), {});
    });
    connect(m_add, &QPushButton::clicked, this, [this] { Dispatch([&] { addQuery(); }); });
    connect(m_remove, &QPushButton::clicked, this, [this] { Dispatch([&] { removeCurrentQuery(); }); });
    // The panel passes the request on and leaves the fields to whoever listens.
    connect(m_fields, &QPushButton::clicked, this, &ReportQueryPanel::fieldsRequested);
    connect(document, &ReportDocument::propertiesChanged, this, &ReportQueryPanel::refresh);
    refresh();
}

int ReportQueryPanel::current() const
{
    const int row = m_list->currentRow();
    // The row is checked against the model as well as the list, which may hold more rows than the
    // model until refresh() runs.
    return row >= 0 && row < m_document->model().queries.size() ? row : -1;
}

void ReportQueryPanel::changeProperties(const std::function<void(ReportProperties &)> &change, const QString &text,
                                        const QString &key)
{
    if (m_refreshing)
        return;
    Dispatch([&] { ChangeProperties(m_document, change, text, key); });
}

void ReportQueryPanel::addQuery()
{
    // The first free name is taken: consulta, then consulta2, consulta3 and so on.
    QString name = QStringLiteral("consulta");
    for (int n = 2; m_document->model().findQuery(name); ++n)
        name = QStringLiteral("consulta%1").arg(n);
    ReportProperties properties = m_document->properties();
    properties.queries.append({name, QStringLiteral("SELECT "), {}});
    m_document->undoStack()->push(new ReportPropertiesCommand(m_document, properties, Texts::tr("Adicionar consulta")));
    // Comes after push(), which runs the command at once: the new row can be chosen when refresh()
    // has listed the query.
    m_list->setCurrentRow(int(properties.queries.size()) - 1);
}

void ReportQueryPanel::removeCurrentQuery()
{
    const int index = current();
    if (index < 0)
        return;
    const QString name = m_document->model().queries.at(index).name;
    // Detail bands refer to a query by name, ignoring case, so removing one in use would leave
    // them pointing at nothing.
    for (const ReportBand &band : m_document->model().bands)
        if (band.kind == ReportBandKind::Detail && band.query.compare(name, Qt::CaseInsensitive) == 0)
            throw Exception(Texts::tr("A consulta \"%1\" é usada por uma faixa de detalhe: mude ou remova a faixa antes.").arg(name));
    ReportProperties properties = m_document->properties();
    properties.queries.removeAt(index);
    m_document->undoStack()->push(new ReportPropertiesCommand(m_document, properties, Texts::tr("Remover consulta")));
}

void ReportQueryPanel::renameCurrentQuery(const QString &name)
{
    const int index = current();
    if (index < 0)
        return;
    // Copied, because the commands below replace the name in the model while the bands and texts
    // still have to be searched for it.
    const QString former = m_document->model().queries.at(index).name;
    if (name == former)
        return;
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const ReportQuery *other = m_document->model().findQuery(name);
    // A match that is this very query doesn't count, hence the comparison of addresses. The
    // pattern takes total_2 but not 2total, nor an empty name.
    if (!valid.match(name).hasMatch() || (other && other != &m_document->model().queries.at(index))) {
        m_name->setText(former);
        throw Exception(Texts::tr("\"%1\" não serve de nome de consulta: use letras, dígitos e _, e um nome que nenhuma outra consulta tenha.").arg(name));
    }
    QUndoStack *stack = m_document->undoStack();
    // The name, the bands and the texts change as one undo step. Commands in a macro still run as
    // they are pushed, so each part below reads a model that the former parts have updated.
    stack->beginMacro(Texts::tr("Renomear consulta"));
    ReportProperties properties = m_document->properties();
    properties.queries[index].name = name;
    stack->push(new ReportPropertiesCommand(m_document, properties, Texts::tr("Renomear consulta")));
    for (int b = 0; b < m_document->model().bands.size(); ++b) {
        // The band is read anew on each pass, as the push below changes the model.
        ReportBand band = m_document->model().bands.at(b);
        if (band.kind != ReportBandKind::Detail || band.query.compare(former, Qt::CaseInsensitive) != 0)
            continue;
        band.query = name;
        stack->push(new ReportBandCommand(m_document, b, band, Texts::tr("Consulta da faixa")));
    }
    // The texts' {former.COLUMN} now name the query by its new name.
    ReportItemRefs refs;
    QList<ReportItem> values;
    // The reference is good for the whole loop because nothing is pushed within it: changed texts
    // are gathered and pushed together afterwards.
    const QList<ReportBand> &bands = m_document->model().bands;
    for (int b = 0; b < bands.size(); ++b) {
        for (int i = 0; i < bands[b].items.size(); ++i) {
            const auto *text = std::get_if<ReportTextItem>(&bands[b].items[i]);
            if (!text)
                continue;
            ReportTextItem renamed = *text;
            renamed.text = ReportText::renamedQuery(text->text, former, name);
            // Texts that don't mention the query stay out of the command.
            if (renamed.text == text->text)
                continue;
            refs.append({b, i});
            values.append(renamed);
        }
    }
    if (!refs.isEmpty())
        stack->push(new ReportItemsCommand(m_document, refs, values, Texts::tr("Campos da consulta")));
    stack->endMacro();
}

void ReportQueryPanel::refresh()
{
    m_refreshing = true;
    const int row = m_list->currentRow();
    m_list->clear();
    for (const ReportQuery &q : m_document->model().queries)
        m_list->addItem(q.name);
    // The row is kept where possible: with row 2 and two queries left it becomes 1, with none
    // chosen it becomes 0, and with an empty list -1.
    m_list->setCurrentRow(std::min(std::max(row, 0), int(m_list->count()) - 1));
    m_declared->setText(m_document->model().parameters.join(QLatin1Char(' ')));
    m_refreshing = false;
    showCurrent();
}

void ReportQueryPanel::showCurrent()
{
    m_refreshing = true;
    const int index = current();
    const bool any = index >= 0;
    m_name->setEnabled(any);
    m_sql->setEnabled(any);
    m_remove->setEnabled(any);
    // With no current query a blank one empties the fields.
    const ReportQuery query = any ? m_document->model().queries.at(index) : ReportQuery();
    if (m_name->text() != query.name)
        m_name->setText(query.name);
    // Rewriting the same text would lose the cursor and the editor's undo history while the user
    // types.
    if (m_sql->toPlainText() != query.sql)
        m_sql->setPlainText(query.sql);
    m_markers->clear();
    // Taken from the SQL in the model, so the list follows the statement as it is typed; a
    // parameter id shows as :id.
    for (const QString &marker : ParseStatementMarkers(query.sql).names)
        m_markers->addItem(QStringLiteral(":%1").arg(marker));
    m_refreshing = false;
}

} // namespace lvr
