#include <lvr/reports/designer/ReportDesignScene.h>

#include <lvr/reports/designer/ReportBandCommand.h>
#include <lvr/reports/designer/ReportBandItem.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportItemsCommand.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

#include <cmath>

namespace lvr {
namespace {
constexpr double around = 10; // grey millimetres around the paper
}

ReportDesignScene::ReportDesignScene(ReportDocument *document, QObject *parent)
    : QGraphicsScene(parent), m_document(document)
{
    connect(document, &ReportDocument::structureChanged, this, &ReportDesignScene::rebuild);
    connect(document, &ReportDocument::fileChanged, this, &ReportDesignScene::rebuild);
    connect(document, &ReportDocument::itemsChanged, this, &ReportDesignScene::updateItems);
    connect(document, &ReportDocument::bandChanged, this, &ReportDesignScene::relayout);
    connect(document, &ReportDocument::propertiesChanged, this, &ReportDesignScene::relayout);
    rebuild();
}

ReportDesignScene::~ReportDesignScene()
{
    // Items leaving a scene change its selection: nobody is told any more.
    blockSignals(true);
    clear();
}

void ReportDesignScene::setGridStep(double millimetres)
{
    m_gridStep = std::max(millimetres, 0.1);
    update();
}

void ReportDesignScene::setShowsGrid(bool show)
{
    m_showGrid = show;
    update();
}

void ReportDesignScene::setSnaps(bool snap) { m_snap = snap; }

double ReportDesignScene::snapped(double value) const
{
    return m_snap ? RoundMm(std::round(value / m_gridStep) * m_gridStep) : RoundMm(value);
}

QPointF ReportDesignScene::snapped(const QPointF &position) const
{
    return {snapped(position.x()), snapped(position.y())};
}

void ReportDesignScene::setPixelSize(double millimetres)
{
    if (!(millimetres > 0) || millimetres == m_pixelSize)
        return;
    for (ReportBandItem *band : std::as_const(m_bands))
        band->pixelSizeChanged();
    for (const auto &band : std::as_const(m_items))
        for (ReportDesignItem *item : band)
            item->pixelSizeChanged();
    m_pixelSize = millimetres;
    update();
}

void ReportDesignScene::setCurrentBand(int band)
{
    if (band >= m_bands.size())
        band = int(m_bands.size()) - 1;
    if (band == m_currentBand)
        return;
    if (m_currentBand >= 0 && m_currentBand < m_bands.size())
        m_bands[m_currentBand]->setCurrent(false);
    m_currentBand = band;
    m_insertPoint = {};
    if (band >= 0)
        m_bands[band]->setCurrent(true);
    Q_EMIT currentBandChanged(band);
}

QRectF ReportDesignScene::bandRect(int band) const
{
    if (band < 0 || band >= m_bands.size())
        return {};
    const ReportBandItem *item = m_bands.at(band);
    return item->mapRectToScene(QRectF(0, 0, item->boundingRect().width(), item->height()));
}

int ReportDesignScene::bandAt(const QPointF &scenePosition) const
{
    for (int i = 0; i < m_bands.size(); ++i)
        if (bandRect(i).contains(scenePosition))
            return i;
    return -1;
}

ReportItemRefs ReportDesignScene::selectedRefs() const
{
    ReportItemRefs refs;
    for (const auto &band : m_items)
        for (const ReportDesignItem *item : band)
            if (item->isSelected())
                refs.append(item->ref());
    return refs;
}

void ReportDesignScene::selectRefs(const ReportItemRefs &refs)
{
    QSignalBlocker quiet(this);
    clearSelection();
    for (const ReportItemRef &ref : refs)
        if (ReportDesignItem *item = itemAt(ref))
            item->setSelected(true);
    if (!refs.isEmpty())
        setCurrentBand(refs.first().band);
    quiet.unblock();
    Q_EMIT selectionChanged();
}

ReportDesignItem *ReportDesignScene::itemAt(const ReportItemRef &ref) const
{
    if (ref.band < 0 || ref.band >= m_items.size() || ref.item < 0 || ref.item >= m_items[ref.band].size())
        return nullptr;
    return m_items[ref.band][ref.item];
}

QRectF ReportDesignScene::paperRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_document->model().page.sizeMm().width(), m_pageHeight));
}

void ReportDesignScene::rebuild()
{
    const bool hadSelection = !selectedItems().isEmpty();
    {
        const QSignalBlocker quiet(this);
        for (ReportBandItem *band : std::as_const(m_bands))
            delete band; // and its items
        m_bands.clear();
        m_items.clear();
        const ReportModel &model = m_document->model();
        const double width = model.page.sizeMm().width() - model.page.marginLeft - model.page.marginRight;
        for (int b = 0; b < model.bands.size(); ++b) {
            auto *band = new ReportBandItem(this, b, model.bands[b], width);
            addItem(band);
            m_bands.append(band);
            QList<ReportDesignItem *> items;
            for (int i = 0; i < model.bands[b].items.size(); ++i)
                items.append(new ReportDesignItem(this, {b, i}, model.bands[b].items[i], model, band));
            m_items.append(items);
        }
    }
    const int current = m_currentBand;
    m_currentBand = -1;
    setCurrentBand(current < 0 && !m_bands.isEmpty() ? 0 : current);
    relayout();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

void ReportDesignScene::relayout()
{
    const ReportModel &model = m_document->model();
    const ReportPage &page = model.page;
    const QSizeF paper = page.sizeMm();
    const double width = paper.width() - page.marginLeft - page.marginRight;
    double y = page.marginTop;
    auto place = [&](int index) {
        m_bands[index]->setBand(model.bands[index], width);
        m_bands[index]->setPos(page.marginLeft, y);
        y += model.bands[index].height;
    };
    double footers = 0;
    for (int i = 0; i < model.bands.size(); ++i) {
        if (model.bands[i].kind == ReportBandKind::PageHeader)
            place(i);
        else if (model.bands[i].kind == ReportBandKind::PageFooter)
            footers += model.bands[i].height;
    }
    for (ReportBandKind kind : {ReportBandKind::Title, ReportBandKind::Detail, ReportBandKind::Summary})
        for (int i = 0; i < model.bands.size(); ++i)
            if (model.bands[i].kind == kind)
                place(i);
    // Footers stand at the foot of the paper, or below the rest when it runs longer.
    y = std::max(y, paper.height() - page.marginBottom - footers);
    for (int i = 0; i < model.bands.size(); ++i)
        if (model.bands[i].kind == ReportBandKind::PageFooter)
            place(i);
    m_pageHeight = std::max(paper.height(), y + page.marginBottom);
    setSceneRect(paperRect().adjusted(-around, -around, around, around));
    update();
}

void ReportDesignScene::updateItems(const ReportItemRefs &refs)
{
    for (const ReportItemRef &ref : refs)
        if (ReportDesignItem *item = itemAt(ref))
            item->setValue(m_document->item(ref), m_document->model());
    Q_EMIT selectionChanged(); // the panels show the new values
}

void ReportDesignScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(0x9a, 0x9a, 0x9a));
    const QRectF paper = paperRect();
    const double px = pixelSize();
    painter->fillRect(paper.translated(1.5 * px * 2, 1.5 * px * 2), QColor(0x60, 0x60, 0x60));
    painter->fillRect(paper, Qt::white);
    const ReportPage &page = m_document->model().page;
    const QRectF inside = paper.adjusted(page.marginLeft, page.marginTop, -page.marginRight, -page.marginBottom);
    if (m_showGrid) {
        // No denser than a dot every four pixels.
        double step = m_gridStep;
        while (step / px < 4)
            step *= 5;
        painter->setPen(QPen(QColor(0xc8, 0xc8, 0xd8), 0));
        const QRectF area = inside.intersected(rect);
        const double x0 = inside.left() + std::ceil((area.left() - inside.left()) / step) * step;
        const double y0 = inside.top() + std::ceil((area.top() - inside.top()) / step) * step;
        QList<QPointF> dots;
        for (double y = y0; y <= area.bottom(); y += step)
            for (double x = x0; x <= area.right(); x += step)
                dots.append({x, y});
        painter->drawPoints(dots.constData(), int(dots.size()));
    }
    painter->setPen(QPen(QColor(0x70, 0x90, 0xc0), 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(inside);
}

void ReportDesignScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const int band = bandAt(event->scenePos());
    if (band >= 0) {
        setCurrentBand(band);
        m_insertPoint = snapped(m_bands[band]->mapFromScene(event->scenePos()));
    }
    QGraphicsScene::mousePressEvent(event);
}

void ReportDesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (m_dragging) {
        m_dragging = false;
        commitMoves();
    }
}

void ReportDesignScene::commitMoves()
{
    ReportItemRefs refs;
    QList<ReportItem> values;
    for (const auto &band : std::as_const(m_items)) {
        for (ReportDesignItem *item : band) {
            const QPointF delta = item->pos() - item->modelPosition();
            if (qFuzzyIsNull(delta.x()) && qFuzzyIsNull(delta.y()))
                continue;
            refs.append(item->ref());
            values.append(MovedBy(item->value(), delta));
        }
    }
    if (refs.isEmpty())
        return;
    m_document->undoStack()->push(new ReportItemsCommand(m_document, refs, values, QStringLiteral("Mover")));
    // An item held at the band's edge goes back where the model has it.
    for (const ReportItemRef &ref : std::as_const(refs))
        itemAt(ref)->setPos(itemAt(ref)->modelPosition());
}

void ReportDesignScene::commitResize(const ReportItemRef &ref, const ReportItem &value)
{
    if (value == m_document->item(ref))
        return;
    m_document->undoStack()->push(new ReportItemsCommand(m_document, {ref}, {value}, QStringLiteral("Redimensionar")));
}

void ReportDesignScene::commitBandHeight(int band, double height)
{
    ReportBand layout = m_document->model().bands.at(band);
    height = std::max(RoundMm(height), MinimumItemSize);
    if (qFuzzyCompare(layout.height, height))
        return;
    layout.height = height;
    m_document->undoStack()->push(new ReportBandCommand(m_document, band, layout, QStringLiteral("Altura da faixa")));
}

} // namespace lvr
