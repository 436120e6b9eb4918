/*
 * Lists the report's bands and lets the user add, remove and edit them. The scene owns the notion
 * of a current band: the list sets it there, and the fields edit the band it names. Edits become
 * commands on the document's undo stack, and signals of the document and the scene lead back to
 * refresh(), which fills the widgets from the model. While it does so m_refreshing is set, so that
 * the widgets' own signals are not taken for edits.
 */
#include <lvr/reports/designer/ReportBandPanel.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/designer/ReportBandCommand.h>
#include <lvr/reports/designer/ReportBandItem.h>
#include <lvr/reports/designer/ReportBandListCommand.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportUndoKeys.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct Texts
{
    // tr() looks texts up under the context named here; with another name the translations filed
    // under it are not found.
    Q_DECLARE_TR_FUNCTIONS(ReportBandPanel)
};
} // namespace

namespace lvr {
namespace {
// The order of the entries in the kind box and in the add menu. refresh() finds a kind by its
// data, not by its place, so the order is free.
const ReportBandKind kinds[] = {ReportBandKind::PageHeader, ReportBandKind::Title, ReportBandKind::Detail,
                                ReportBandKind::Summary, ReportBandKind::PageFooter};
}

ReportBandPanel::ReportBandPanel(ReportDocument *document, ReportDesignScene *scene, QWidget *parent)
    : QWidget(parent), m_document(document), m_scene(scene), m_list(new QListWidget(this)),
      m_kind(new QComboBox(this)), m_height(new QDoubleSpinBox(this)), m_query(new QComboBox(this)),
      m_add(new QToolButton(this)), m_remove(new QPushButton(Texts::tr("Remover"), this))
{
    m_list->setObjectName(QStringLiteral("bands"));
    m_list->setUniformItemSizes(true); // one line each
    m_kind->setObjectName(QStringLiteral("bandKind"));
    m_height->setObjectName(QStringLiteral("bandHeight"));
    m_query->setObjectName(QStringLiteral("bandQuery"));
    m_add->setObjectName(QStringLiteral("addBand"));
    m_remove->setObjectName(QStringLiteral("removeBand"));
    for (ReportBandKind kind : kinds)
        m_kind->addItem(ReportBandKindTitle(kind), int(kind));
    m_height->setRange(MinimumItemSize, 2000);
    m_height->setDecimals(2);
    m_height->setSuffix(QStringLiteral(" mm"));
    // valueChanged then waits until typing ends: entering 120 gives one edit, not 1, 12 and 120.
    m_height->setKeyboardTracking(false);
    RouteUndoKeys(m_height);

    m_add->setText(Texts::tr("Adicionar"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_add);
    for (ReportBandKind kind : kinds) {
        QAction *action = menu->addAction(ReportBandKindTitle(kind));
        action->setObjectName(QStringLiteral("addBand_%1").arg(ReportBandKindName(kind)));
        // The kind is captured by value: the loop variable is gone when the action fires.
        connect(action, &QAction::triggered, this, [this, kind] { Dispatch([&] { addBand(kind); }); });
    }
    m_add->setMenu(menu);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto *form = new QFormLayout;
    form->addRow(Texts::tr("Tipo:"), m_kind);
    form->addRow(Texts::tr("Altura:"), m_height);
    form->addRow(Texts::tr("Consulta:"), m_query);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing)
            m_scene->setCurrentBand(row);
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto kind = ReportBandKind(m_kind->itemData(index).toInt());
        const QList<ReportQuery> &queries = m_document->model().queries;
        if (!m_refreshing && kind == ReportBandKind::Detail && queries.isEmpty() && m_scene->currentBand() >= 0) {
            // No definition has a detail band without its query: the kind stays.
            Dispatch([this] {
                // The box already shows the refused kind; refresh() sets it back to the stored one
                // before the error is raised.
                refresh();
                throw Exception(Texts::tr("Uma faixa de detalhe precisa de uma consulta: crie a consulta antes."));
            });
            return;
        }
        // Kind and query change in one command, so one undo restores both. A band that turns into
        // a detail keeps a query the model still has and otherwise takes the first one; any other
        // kind loses its query. Going from detail to title and back therefore ends on the first
        // query.
        changeCurrent([&](ReportBand &band) {
            band.kind = kind;
            if (kind == ReportBandKind::Detail && !m_document->model().findQuery(band.query) && !queries.isEmpty())
                band.query = queries.first().name;
            if (kind != ReportBandKind::Detail)
                band.query.clear();
        }, Texts::tr("Tipo da faixa"), {});
    });
    connect(m_height, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        changeCurrent([height](ReportBand &band) { band.height = RoundMm(height); }, Texts::tr("Altura da faixa"),
                      QStringLiteral("height"));
    });
    connect(m_query, &QComboBox::currentTextChanged, this, [this](const QString &query) {
        changeCurrent([&](ReportBand &band) { band.query = query; }, Texts::tr("Consulta da faixa"), {});
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { Dispatch([&] { removeCurrentBand(); }); });

    connect(document, &ReportDocument::structureChanged, this, &ReportBandPanel::refresh);
    connect(document, &ReportDocument::bandChanged, this, &ReportBandPanel::refresh);
    connect(document, &ReportDocument::propertiesChanged, this, &ReportBandPanel::refresh);
    connect(scene, &ReportDesignScene::currentBandChanged, this, &ReportBandPanel::refresh);
    refresh();
}

// Common path of the kind, height and query edits. The change is made on a copy, and the model is
// altered only through the command that carries the copy. Does nothing during refresh() or without
// a current band. The key is handed on to the command; the height edit is the one that gives one.
void ReportBandPanel::changeCurrent(const std::function<void(ReportBand &)> &change, const QString &text,
                                    const QString &key)
{
    const int index = m_scene->currentBand();
    if (m_refreshing || index < 0)
        return;
    ReportBand band = m_document->model().bands.at(index);
    const ReportBand before = band;
    change(band);
    // These are the fields the panel edits. An edit that leaves them equal adds no undo step.
    if (band.kind == before.kind && band.height == before.height && band.query == before.query)
        return;
    Dispatch([&] { m_document->undoStack()->push(new ReportBandCommand(m_document, index, band, text, key)); });
}

void ReportBandPanel::addBand(ReportBandKind kind)
{
    ReportBand band;
    band.kind = kind;
    band.height = 20;
    if (kind == ReportBandKind::Detail) {
        // Checked before anything is pushed, so a refusal leaves the document and the undo stack
        // as they were.
        if (m_document->model().queries.isEmpty())
            throw Exception(Texts::tr("Uma faixa de detalhe precisa de uma consulta: crie a consulta antes."));
        band.query = m_document->model().queries.first().name;
    }
    // Below the current band: with band 2 current the new one becomes band 3, and with none (-1)
    // it becomes band 0.
    const int at = m_scene->currentBand() + 1;
    m_document->undoStack()->push(ReportBandListCommand::insertion(m_document, at, band, Texts::tr("Adicionar faixa")));
    // push() has run redo() by now, so the index names the new band.
    m_scene->setCurrentBand(at);
}

void ReportBandPanel::removeCurrentBand()
{
    const int index = m_scene->currentBand();
    if (index < 0)
        return;
    m_document->undoStack()->push(ReportBandListCommand::removal(m_document, index, Texts::tr("Remover faixa")));
}

// Rebuilds the list and the fields from the model. Clearing and filling the widgets makes them
// emit: the list reports row -1, the query box its first name. Without the flag these would change
// the current band or push commands in the middle of the update.
void ReportBandPanel::refresh()
{
    m_refreshing = true;
    const ReportModel &model = m_document->model();
    m_list->clear();
    for (const ReportBand &band : model.bands)
        m_list->addItem(QStringLiteral("%1 (%2 mm)").arg(ReportBandTitle(band)).arg(band.height));
    const int current = m_scene->currentBand();
    m_list->setCurrentRow(current);
    m_query->clear();
    for (const ReportQuery &q : model.queries)
        m_query->addItem(q.name);
    // An index the model does not have counts as no band, and the fields are disabled.
    const bool any = current >= 0 && current < model.bands.size();
    for (QWidget *w : std::initializer_list<QWidget *>{m_kind, m_height, m_remove})
        w->setEnabled(any);
    if (any) {
        const ReportBand &band = model.bands.at(current);
        m_kind->setCurrentIndex(m_kind->findData(int(band.kind)));
        // A height outside the box's range shows clamped; the flag keeps the clamped value out of
        // the model.
        m_height->setValue(band.height);
        // A query name not in the box gives -1, which leaves it without a choice.
        m_query->setCurrentIndex(m_query->findText(band.query));
        m_query->setEnabled(band.kind == ReportBandKind::Detail);
    } else {
        m_query->setEnabled(false);
    }
    m_refreshing = false;
}

} // namespace lvr
