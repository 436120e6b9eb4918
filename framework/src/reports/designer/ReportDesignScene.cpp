/*
 * Shows the report as a page of bands with items on them and turns gestures into undo commands.
 * Moves, resizes and new band heights are pushed on the document's undo stack, and the document's
 * signals lead back to rebuild(), updateItems() or relayout(). m_bands and m_items follow the
 * model's bands and items index by index, which is how a ReportItemRef finds its graphics item. A
 * dragged field is placed by dropAt(), both for the mark on each move and for the drop itself.
 * Panels follow the current band and the selection through signals.
 */
#include <lvr/reports/designer/ReportDesignScene.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/ReportText.h>
#include <lvr/reports/designer/ReportBandCommand.h>
#include <lvr/reports/designer/ReportBandItem.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportFieldList.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportItemListCommand.h>
#include <lvr/reports/designer/ReportItemsCommand.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMultiHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportDesignScene)
};
} // namespace

namespace lvr {
namespace {
constexpr double around = 10; // grey millimetres around the paper
}

ReportDesignScene::ReportDesignScene(ReportDocument *document, std::shared_ptr<const ReportData> printedWith,
                                     QObject *parent)
    : QGraphicsScene(parent), m_document(document), m_printedWith(std::move(printedWith))
{
    // Bands or items came or went: unchanged items keep their painters.
    connect(document, &ReportDocument::structureChanged, this, [this] { rebuild(true); });
    // Images are read beside the file: everything is painted again.
    connect(document, &ReportDocument::fileChanged, this, [this] { rebuild(false); });
    connect(document, &ReportDocument::itemsChanged, this, &ReportDesignScene::updateItems);
    // A band's height or kind and the page's measures move things about but lay no item out again,
    // so placing the bands is enough.
    connect(document, &ReportDocument::bandChanged, this, &ReportDesignScene::relayout);
    connect(document, &ReportDocument::propertiesChanged, this, &ReportDesignScene::relayout);
    rebuild(false);
}

ReportDesignScene::~ReportDesignScene()
{
    // Items leaving a scene change its selection: nobody is told any more.
    blockSignals(true);
    // Done here and not left to QGraphicsScene's destructor: by then this class's part, which the
    // items use as their canvas, is gone.
    clear();
}

// Lays the texts out again with the new values; other kinds of item keep their painters.
void ReportDesignScene::setPrintedWith(std::shared_ptr<const ReportData> data)
{
    m_printedWith = std::move(data);
    const ReportModel &model = m_document->model();
    for (const auto &band : std::as_const(m_items))
        for (ReportDesignItem *item : band)
            if (std::holds_alternative<ReportTextItem>(item->value()))
                item->setValue(item->value(), model, m_printedWith.get());
}

void ReportDesignScene::setGridStep(double millimetres)
{
    // The lower limit keeps snapped() from dividing by zero and lets the loop that widens the grid
    // in drawBackground() come to an end.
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
    // With a step of 5, 12.4 becomes 10 and 12.6 becomes 15. Without snapping the value is merely
    // rounded by RoundMm().
    return m_snap ? RoundMm(std::round(value / m_gridStep) * m_gridStep) : RoundMm(value);
}

QPointF ReportDesignScene::snapped(const QPointF &position) const
{
    return {snapped(position.x()), snapped(position.y())};
}

void ReportDesignScene::setPixelSize(double millimetres)
{
    // Written this way round, the test turns away NaN as well as zero and negative sizes.
    if (!(millimetres > 0) || millimetres == m_pixelSize)
        return;
    // Bands and items are told while m_pixelSize still has the old value: the bounds of the items
    // depend on it, and Qt must learn of a change before it happens.
    for (ReportBandItem *band : std::as_const(m_bands))
        band->pixelSizeChanged();
    for (const auto &band : std::as_const(m_items))
        for (ReportDesignItem *item : band)
            item->pixelSizeChanged();
    m_pixelSize = millimetres;
    update();
}

// An index past the end means the last band, or -1 when there are none: with three bands, 5
// becomes 2. Setting the band that is already current does nothing, which also stops the round
// trip between scene and panel.
void ReportDesignScene::setCurrentBand(int band)
{
    if (band >= m_bands.size())
        band = int(m_bands.size()) - 1;
    if (band == m_currentBand)
        return;
    if (m_currentBand >= 0 && m_currentBand < m_bands.size())
        m_bands[m_currentBand]->setCurrent(false);
    m_currentBand = band;
    // The insertion point was in the coordinates of the former band.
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

// Gives -1 off the bands. The edges count as inside, so on the border of two bands the one with
// the lower index wins.
int ReportDesignScene::bandAt(const QPointF &scenePosition) const
{
    for (int i = 0; i < m_bands.size(); ++i)
        if (bandRect(i).contains(scenePosition))
            return i;
    return -1;
}

// Adds up how far the point lies outside a band across and down: 4 mm to the right and 3 mm below
// make 7, and inside makes 0. The first of equals wins, and -1 comes back only when there are no
// bands.
int ReportDesignScene::nearestBand(const QPointF &scenePosition) const
{
    int nearest = -1;
    double distance = 0;
    for (int i = 0; i < m_bands.size(); ++i) {
        const QRectF r = bandRect(i);
        const double dy = std::max({r.top() - scenePosition.y(), scenePosition.y() - r.bottom(), 0.0});
        const double dx = std::max({r.left() - scenePosition.x(), scenePosition.x() - r.right(), 0.0});
        if (nearest < 0 || dx + dy < distance) {
            nearest = i;
            distance = dx + dy;
        }
    }
    return nearest;
}

// Measured from the model, as the space between the side margins: paper 210 wide with margins of
// 10 and 10 gives 190.
QSizeF ReportDesignScene::bandSize(int band) const
{
    const ReportModel &model = m_document->model();
    if (band < 0 || band >= model.bands.size())
        return {};
    return {model.page.sizeMm().width() - model.page.marginLeft - model.page.marginRight, model.bands.at(band).height};
}

// In order of band and then of item, whatever order they were selected in.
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
    // Clearing and selecting one by one would emit for each step; the panels hear a single
    // selectionChanged at the end. Refs without an item are passed over.
    QSignalBlocker quiet(this);
    clearSelection();
    for (const ReportItemRef &ref : refs)
        if (ReportDesignItem *item = itemAt(ref))
            item->setSelected(true);
    // Lifted before setCurrentBand(), whose signal has to get out.
    quiet.unblock();
    // The panels hear of the band too.
    if (!refs.isEmpty())
        setCurrentBand(refs.first().band);
    Q_EMIT selectionChanged();
}

// Null for a ref outside the current bands and items; callers test for it.
ReportDesignItem *ReportDesignScene::itemAt(const ReportItemRef &ref) const
{
    if (ref.band < 0 || ref.band >= m_items.size() || ref.item < 0 || ref.item >= m_items[ref.band].size())
        return nullptr;
    return m_items[ref.band][ref.item];
}

QRectF ReportDesignScene::paperRect() const
{
    // Uses the laid out height, which exceeds the paper's when the bands need more room.
    return QRectF(QPointF(0, 0), QSizeF(m_document->model().page.sizeMm().width(), m_pageHeight));
}

namespace {
// Tells items apart cheaply; equal values are then compared whole.
QString paintedKey(const ReportItem &item)
{
    const QRectF box = ItemBox(item);
    // The numbers are written with few digits, so boxes that differ slightly can share a key;
    // rebuild() compares the whole values. Text and file name are appended, not passed through
    // arg(), where a %1 inside them could be replaced.
    QString key = QStringLiteral("%1 %2 %3 %4 %5 ").arg(item.index()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    if (const auto *t = std::get_if<ReportTextItem>(&item))
        key += t->text;
    else if (const auto *i = std::get_if<ReportImageItem>(&item))
        key += i->file;
    return key;
}
} // namespace

// Deletes the graphics items and makes new ones from the model. With keepPainters, painters of
// equal values are carried over: after adding one item to forty, forty are reused and one is made.
// Pointers to the old bands and items are invalid afterwards, and the selection is gone.
void ReportDesignScene::rebuild(bool keepPainters)
{
    // Asked before the items go. Their removal is silent, so the lost selection is reported once
    // at the end, when m_bands and m_items are whole again.
    const bool hadSelection = !selectedItems().isEmpty();
    {
        const QSignalBlocker quiet(this);
        // Items that stay as they were keep what they paint: one added or
        // taken out is the only one laid out again.
        QMultiHash<QString, std::pair<ReportItem, ReportItemPainter>> kept;
        if (keepPainters)
            for (const auto &band : std::as_const(m_items))
                for (const ReportDesignItem *item : band)
                    kept.insert(paintedKey(item->value()), {item->value(), item->painter()});
        // The kept values and painters are copies, so they outlive the items deleted here.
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
            for (int i = 0; i < model.bands[b].items.size(); ++i) {
                const ReportItem &value = model.bands[b].items[i];
                std::optional<ReportItemPainter> painter;
                const QString key = keepPainters ? paintedKey(value) : QString();
                for (auto it = kept.find(key); it != kept.end() && it.key() == key; ++it)
                    if (it->first == value) {
                        painter = it->second;
                        // Each entry serves one item, so two equal items need two entries. erase()
                        // ends the iterator's life, hence the break.
                        kept.erase(it);
                        break;
                    }
                if (!painter)
                    painter.emplace(value, model, m_printedWith.get());
                items.append(new ReportDesignItem(this, {b, i}, value, std::move(*painter), band));
            }
            m_items.append(items);
        }
    }
    const int current = m_currentBand;
    // Makes setCurrentBand() see a change even for the same index, so that the new band item is
    // marked and the signal goes out. If no band was current the first one is taken, and an index
    // now past the end is clamped there.
    m_currentBand = -1;
    setCurrentBand(current < 0 && !m_bands.isEmpty() ? 0 : current);
    // The new bands have no place on the page until this has run.
    relayout();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

// Stacks the bands in printing order, whatever their order in the model: page headers, titles,
// details, summaries, page footers. Bands of one kind keep the model's order. On paper 297 high
// with margins of 10, a header of 20 and a detail of 30 end at 60; a footer of 15 starts at 297 -
// 10 - 15 = 272.
void ReportDesignScene::relayout()
{
    const ReportModel &model = m_document->model();
    const ReportPage &page = model.page;
    const QSizeF paper = page.sizeMm();
    const double width = paper.width() - page.marginLeft - page.marginRight;
    double y = page.marginTop;
    // Each call moves y down, so the order of the calls is the order on the page.
    auto place = [&](int index) {
        m_bands[index]->setBand(model.bands[index], width);
        m_bands[index]->setPos(page.marginLeft, y);
        y += model.bands[index].height;
    };
    // The heights of the footers are added up first, since the first footer's place depends on
    // them all.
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
    // If the other bands end at 300, that footer runs from 300 to 315 and the page grows to 325
    // with the bottom margin.
    m_pageHeight = std::max(paper.height(), y + page.marginBottom);
    setSceneRect(paperRect().adjusted(-around, -around, around, around));
    update();
}

void ReportDesignScene::updateItems(const ReportItemRefs &refs)
{
    // Refs that have no graphics item are skipped.
    for (const ReportItemRef &ref : refs)
        if (ReportDesignItem *item = itemAt(ref))
            item->setValue(m_document->item(ref), m_document->model(), m_printedWith.get());
    Q_EMIT selectionChanged(); // the panels show the new values
}

// Paints what lies under the items, from the back: grey, shadow and paper, band tints, grid,
// margins, band marks, item outlines. The tints must come before the grid, or they would cover the
// dots.
void ReportDesignScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Rectangles on whole millimetres and solid lines: no antialiasing, no
    // blending, no dashes, so that the page paints fast.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF paper = paperRect();
    const double px = pixelSize();
    // The grey around the paper, the paper's shadow, the paper: each pixel once.
    const QRectF shadow = paper.translated(3 * px, 3 * px);
    const QRectF grey = rect;
    // Four strips surround paper and shadow, and two small squares fill the corners that the
    // shifted shadow leaves open.
    for (const QRectF &side : {QRectF(grey.topLeft(), QPointF(grey.right(), paper.top())),
                               QRectF(QPointF(grey.left(), shadow.bottom()), grey.bottomRight()),
                               QRectF(QPointF(grey.left(), paper.top()), QPointF(paper.left(), shadow.bottom())),
                               QRectF(QPointF(shadow.right(), paper.top()), QPointF(grey.right(), shadow.bottom())),
                               QRectF(QPointF(paper.right(), paper.top()), QPointF(shadow.right(), shadow.top())),
                               QRectF(QPointF(paper.left(), paper.bottom()), QPointF(shadow.left(), shadow.bottom()))})
        if (const QRectF part = side.intersected(rect); !part.isEmpty())
            painter->fillRect(part, QColor(0x9a, 0x9a, 0x9a));
    painter->fillRect(QRectF(QPointF(paper.right(), shadow.top()), shadow.bottomRight()).intersected(rect), QColor(0x60, 0x60, 0x60));
    painter->fillRect(QRectF(QPointF(shadow.left(), paper.bottom()), QPointF(paper.right(), shadow.bottom())).intersected(rect), QColor(0x60, 0x60, 0x60));
    painter->fillRect(paper.intersected(rect), Qt::white);
    // Only bands that touch the area to paint; both passes below use this list.
    QList<const ReportBandItem *> shown;
    for (const ReportBandItem *band : std::as_const(m_bands))
        if (band->sceneBoundingRect().intersects(rect))
            shown.append(band);
    for (const ReportBandItem *band : std::as_const(shown))
        band->paintTint(painter);
    const ReportPage &page = m_document->model().page;
    const QRectF inside = paper.adjusted(page.marginLeft, page.marginTop, -page.marginRight, -page.marginBottom);
    if (m_showGrid) {
        // No denser than a dot every four pixels.
        double step = m_gridStep;
        // At 0.5 mm a pixel a step of 1 mm is two pixels, so it becomes 5 mm, which is ten.
        // Multiplying by a whole number keeps the coarse dots on places of the fine grid.
        while (step / px < 4)
            step *= 5;
        painter->setPen(QPen(QColor(0xc8, 0xc8, 0xd8), 0));
        const QRectF area = inside.intersected(rect);
        // The first dot inside the area, counted from the margin and not from the area, so that
        // partial repaints meet. With the margin at 10, a step of 5 and an area from 23, it is 10
        // + 3 * 5 = 25.
        const double x0 = inside.left() + std::ceil((area.left() - inside.left()) / step) * step;
        const double y0 = inside.top() + std::ceil((area.top() - inside.top()) / step) * step;
        QList<QPointF> dots;
        for (double y = y0; y <= area.bottom(); y += step)
            for (double x = x0; x <= area.right(); x += step)
                dots.append({x, y});
        painter->drawPoints(dots.constData(), int(dots.size()));
    }
    painter->setPen(QPen(QColor(0xb4, 0xc4, 0xe0), 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(inside);
    for (const ReportBandItem *band : std::as_const(shown))
        band->paintMarks(painter);
    // Not printed: where each text, rectangle or image can go, all in one go.
    QList<QRectF> outlines;
    for (const auto &band : std::as_const(m_items))
        for (const ReportDesignItem *item : band)
            if (!std::holds_alternative<ReportLineItem>(item->value()))
                if (const QRectF box = item->mapRectToScene(item->box()); box.intersects(rect))
                    outlines.append(box);
    painter->setPen(QPen(QColor(0xd4, 0xd9, 0xe3), 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRects(outlines.constData(), int(outlines.size()));
    painter->restore();
}

// Topmost first. Alt+click, drops and the context menu rely on that order. The bands are graphics
// items too and are filtered out by the cast.
QList<ReportDesignItem *> ReportDesignScene::itemsUnder(const QPointF &scenePosition) const
{
    const QList<QGraphicsView *> shown = views();
    QList<ReportDesignItem *> under;
    for (QGraphicsItem *item : items(scenePosition, Qt::IntersectsItemShape, Qt::DescendingOrder,
                                     shown.isEmpty() ? QTransform() : shown.first()->transform()))
        if (auto *design = dynamic_cast<ReportDesignItem *>(item))
            under.append(design);
    return under;
}

void ReportDesignScene::raise(ReportDesignItem *item)
{
    // For this press only: Qt gives it to the topmost item under the mouse.
    item->setZValue(1);
    // An item's z value counts only among its siblings, so the band has to rise as well to pass
    // the items of other bands.
    item->parentItem()->setZValue(1);
    m_raised = true;
}

void ReportDesignScene::lowerRaised()
{
    // Without a raised item there is nothing to reset; the flag is cleared in the same step.
    if (!std::exchange(m_raised, false))
        return;
    for (int b = 0; b < m_bands.size(); ++b) {
        m_bands[b]->setZValue(0);
        for (ReportDesignItem *item : std::as_const(m_items[b]))
            item->setZValue(0);
    }
}

// Sets the current band and the insertion point, then decides which of several stacked items gets
// the press. The choice is made by raising that item before the base class looks for the topmost
// one.
void ReportDesignScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const int band = bandAt(event->scenePos());
    if (band >= 0) {
        setCurrentBand(band);
        // Set after setCurrentBand(), which clears the point when the band changes. It is in band
        // coordinates.
        m_insertPoint = snapped(m_bands[band]->mapFromScene(event->scenePos()));
    }
    // Other buttons leave the list empty, so neither branch below applies to them.
    const QList<ReportDesignItem *> under =
        event->button() == Qt::LeftButton ? itemsUnder(event->scenePos()) : QList<ReportDesignItem *>();
    if (under.size() > 1 && (event->modifiers() & Qt::AltModifier)) {
        // Alt+click: the item beneath the one chosen here, round to the top.
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < under.size() && chosen < 0; ++i)
            if (under[i]->isSelected())
                chosen = i;
        // With three items, a chosen 0 leads to 1 and a chosen 2 back to 0. If none is selected,
        // -1 leads to 0, the topmost.
        ReportDesignItem *beneath = under[(chosen + 1) % under.size()];
        {
            // Quiet, because the press that follows selects the other item and reports it.
            const QSignalBlocker quiet(this);
            clearSelection();
        }
        raise(beneath);
        // Alt has done its work, and the press goes on without it.
        event->setModifiers(event->modifiers() & ~Qt::AltModifier);
    } else if (under.size() > 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A click on the selected item keeps it, whatever lies over it.
        for (ReportDesignItem *item : under)
            if (item->isSelected()) {
                raise(item);
                break;
            }
    }
    QGraphicsScene::mousePressEvent(event);
}

void ReportDesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // First the base class, so that the item under the mouse ends its own move or resize before
    // anything is committed.
    QGraphicsScene::mouseReleaseEvent(event);
    lowerRaised();
    if (m_dragging) {
        // Cleared before commitMoves(): while it is set itemChange() snaps every position, and
        // items put back at their place in the model would land on the grid instead.
        m_dragging = false;
        commitMoves();
    }
}

void ReportDesignScene::commitMoves()
{
    // Each moved item lands in the band under its top left corner (or the
    // nearest band), inside it as far as it fits.
    ReportItemRefs stay, leave;
    // Matched by index: stayValues belongs to stay; leaveValues and targets belong to leave.
    QList<ReportItem> stayValues, leaveValues;
    QList<int> targets;
    for (const auto &band : std::as_const(m_items)) {
        for (ReportDesignItem *item : band) {
            // The view has moved and the model has not, so the difference tells which items were
            // dragged.
            const QPointF delta = item->pos() - item->modelPosition();
            if (qFuzzyIsNull(delta.x()) && qFuzzyIsNull(delta.y()))
                continue;
            // The item's origin is its box's top left corner, so this is the corner in scene
            // coordinates.
            const QPointF corner = item->scenePos();
            // Always a valid band: there is an item, so there is at least one band for
            // nearestBand() to find.
            const int target = bandAt(corner) >= 0 ? bandAt(corner) : nearestBand(corner);
            const QPointF inTarget = m_bands[target]->mapFromScene(corner);
            const QRectF box = ItemBox(item->value());
            // The box is shifted, not built anew, so a line keeps its direction. A box with its
            // corner at (10,5) that lands at (30,8) moves by (20,3).
            ReportItem value = WithBox(item->value(), box.translated(inTarget - box.normalized().topLeft()));
            value = KeptIn(value, bandSize(target));
            if (target == item->ref().band) {
                // KeptIn() may have pushed the item back to where it was; that is no step to undo.
                if (value == item->value())
                    continue;
                stay.append(item->ref());
                stayValues.append(value);
            } else {
                leave.append(item->ref());
                leaveValues.append(value);
                targets.append(target);
            }
        }
    }
    // Positions are reset before the push. An item whose value did not change gets no update from
    // the document and would otherwise stay where it was dropped.
    if (leave.isEmpty()) {
        // An item held at the band's edge goes back where the model has it.
        for (const auto &band : std::as_const(m_items))
            for (ReportDesignItem *item : band)
                item->setPos(item->modelPosition());
        if (!stay.isEmpty())
            m_document->undoStack()->push(new ReportItemsCommand(m_document, stay, stayValues, Texts::tr("Mover")));
        return;
    }

    // Into another band: one step that takes the items out of their bands
    // and adds them at the end of their new ones.
    const ReportModel &model = m_document->model();
    // Works out where the items arrive. The departures are all taken off first, because the
    // removal runs before the insertion. With 3 items in band 0 and 2 in band 1, moving two from 0
    // to 1 leaves counts of 1 and 2, and they arrive as items 2 and 3 of band 1.
    QList<int> counts;
    for (const ReportBand &band : model.bands)
        counts.append(int(band.items.size()));
    for (const ReportItemRef &ref : std::as_const(leave))
        --counts[ref.band];
    ReportItemRefs arrived;
    for (int target : std::as_const(targets))
        arrived.append({target, counts[target]++});
    // Where the items that stayed are once the others have left.
    ReportItemRefs selection = arrived;
    for (const ReportItemRef &ref : std::as_const(stay)) {
        // Each item that leaves from before a staying one moves it up a place: if item 0 leaves,
        // item 1 becomes item 0.
        const auto before = std::count_if(leave.cbegin(), leave.cend(),
                                          [&](const ReportItemRef &l) { return l.band == ref.band && l.item < ref.item; });
        selection.append({ref.band, ref.item - int(before)});
    }
    QUndoStack *stack = m_document->undoStack();
    // One undo step for the three commands, whose order matters. The refs in stay and leave count
    // from before the removal, so the moves within a band come first; the refs in arrived count
    // from after it.
    stack->beginMacro(Texts::tr("Mover para outra faixa"));
    if (!stay.isEmpty())
        stack->push(new ReportItemsCommand(m_document, stay, stayValues, Texts::tr("Mover")));
    stack->push(ReportItemListCommand::removal(m_document, leave, Texts::tr("Tirar da faixa")));
    stack->push(ReportItemListCommand::insertion(m_document, arrived, leaveValues, Texts::tr("Pôr na faixa")));
    stack->endMacro();
    std::sort(selection.begin(), selection.end());
    // Selects by ref, since the graphics items selected before do not survive a rebuild.
    selectRefs(selection);
}

// Finds where a field would go and fills in either the text and the position in it, or a band and
// a point. False means the point is on neither. Items that are not texts are looked through, so a
// text beneath an image can still be hit.
bool ReportDesignScene::dropAt(const QPointF &scenePosition, ReportFieldDrop &drop) const
{
    // Onto a text: into it, where its caret shows.
    for (ReportDesignItem *item : itemsUnder(scenePosition)) {
        const auto *text = std::get_if<ReportTextItem>(&item->value());
        if (!text)
            continue;
        const int hit = item->painter().positionAt(item->mapFromScene(scenePosition));
        // Within the item but not on its text: the search ends and the field becomes a text of its
        // own in the band.
        if (hit < 0)
            break;
        drop.into = item->ref();
        drop.position = int(ReportText::outsidePlaceholders(text->text, hit));
        return true;
    }
    // Elsewhere in a band: a text of its own.
    const int band = bandAt(scenePosition);
    if (band < 0)
        return false;
    drop.band = band;
    drop.at = snapped(m_bands[band]->mapFromScene(scenePosition));
    return true;
}

// Keeps one mark at a time, a box or a caret; empty values remove it. Moves that change nothing
// repaint nothing.
void ReportDesignScene::showDrop(const QRectF &box, const QLineF &caret)
{
    if (box == m_dropBox && caret == m_dropCaret)
        return;
    // Both the old and the new place are repainted, 1 mm wider all round. An upright caret has no
    // width, so its bare rectangle would be empty: one at x 50 from 20 to 25 repaints 49 to 51 by
    // 19 to 26.
    update(m_dropBox.adjusted(-1, -1, 1, 1));
    update(QRectF(m_dropCaret.p1(), m_dropCaret.p2()).normalized().adjusted(-1, -1, 1, 1));
    m_dropBox = box;
    m_dropCaret = caret;
    update(m_dropBox.adjusted(-1, -1, 1, 1));
    update(QRectF(m_dropCaret.p1(), m_dropCaret.p2()).normalized().adjusted(-1, -1, 1, 1));
}

void ReportDesignScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // Any field is taken in, wherever it enters the page: refused here, the
    // drag would not be heard of again; each move tells where it may go.
    QString placeholder;
    QStringList parameters;
    if (!ReportFieldList::fieldFromMime(event->mimeData(), placeholder, parameters)) {
        event->ignore();
        return;
    }
    // Shows the mark at once. It may ignore the event, which is accepted below all the same.
    dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ReportDesignScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    ReportFieldDrop drop;
    if (!ReportFieldList::fieldFromMime(event->mimeData(), drop.placeholder, drop.parameters)
        || !dropAt(event->scenePos(), drop)) {
        // A mark from the last allowed place must not stay where a drop is refused.
        showDrop({}, {});
        event->ignore();
        return;
    }
    if (drop.into.band >= 0) {
        const ReportDesignItem *text = itemAt(drop.into);
        const QLineF caret = text->painter().caret(drop.position);
        showDrop({}, QLineF(text->mapToScene(caret.p1()), text->mapToScene(caret.p2())));
    } else {
        // The preview box is that of a new text moved to the drop point and kept within the band.
        const ReportItem added = KeptIn(MovedBy(NewText(drop.placeholder), drop.at), bandSize(drop.band));
        showDrop(m_bands[drop.band]->mapRectToScene(ItemBox(added)), {});
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ReportDesignScene::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    showDrop({}, {});
    event->accept();
}

void ReportDesignScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    showDrop({}, {});
    // Worked out anew from the drop's own position, not taken over from the last move.
    ReportFieldDrop drop;
    if (!ReportFieldList::fieldFromMime(event->mimeData(), drop.placeholder, drop.parameters)
        || !dropAt(event->scenePos(), drop)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The scene only announces the drop and changes nothing in the document here.
    Dispatch([&] { Q_EMIT fieldDropped(drop); });
}

// Offers each item under the mouse, topmost first, so that covered ones can be selected too. With
// none there the event is ignored and can be handled elsewhere.
void ReportDesignScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    const QList<ReportDesignItem *> under = itemsUnder(event->scenePos());
    if (under.isEmpty()) {
        event->ignore();
        return;
    }
    QMenu menu(event->widget());
    menu.setObjectName(QStringLiteral("itemsUnder"));
    menu.addSection(Texts::tr("Selecionar"));
    for (const ReportDesignItem *item : under) {
        QString name = ItemKindName(item->value());
        if (const auto *t = std::get_if<ReportTextItem>(&item->value()))
            name += QStringLiteral(": \u201c%1\u201d").arg(QFontMetrics(menu.font()).elidedText(t->text.simplified(), Qt::ElideRight, 260));
        else if (const auto *i = std::get_if<ReportImageItem>(&item->value()))
            name += QStringLiteral(": %1").arg(i->file);
        QAction *pick = menu.addAction(name);
        pick->setCheckable(true);
        pick->setChecked(item->isSelected());
        // The action holds the ref and not the item, whose pointer would dangle after a rebuild.
        const ReportItemRef ref = item->ref();
        connect(pick, &QAction::triggered, this, [this, ref] { selectRefs({ref}); });
    }
    event->accept();
    RunModal([&] { menu.exec(event->screenPos()); });
}

// Draws the drop mark above the items; the box and the caret come from showDrop() in scene
// coordinates.
void ReportDesignScene::drawForeground(QPainter *painter, const QRectF &)
{
    if (m_dropBox.isNull() && m_dropCaret.isNull())
        return;
    painter->save();
    const QColor mark(0x20, 0x60, 0xe0);
    if (!m_dropBox.isNull()) {
        painter->setPen(QPen(mark, 0, Qt::DashLine));
        painter->setBrush(QColor(0x20, 0x60, 0xe0, 30));
        painter->drawRect(m_dropBox);
    }
    if (!m_dropCaret.isNull()) {
        // Two pixels wide at any zoom, whereas width 0 is Qt's one pixel pen.
        painter->setPen(QPen(mark, 2 * pixelSize()));
        painter->drawLine(m_dropCaret);
    }
    painter->restore();
}

void ReportDesignScene::commitResize(const ReportItemRef &ref, const ReportItem &value)
{
    // A handle let go with the box as it was adds no undo step.
    if (value == m_document->item(ref))
        return;
    m_document->undoStack()->push(new ReportItemsCommand(m_document, {ref}, {value}, Texts::tr("Redimensionar")));
}

void ReportDesignScene::commitBandHeight(int band, double height)
{
    ReportBand layout = m_document->model().bands.at(band);
    // The same lower limit as the height box of the band panel.
    height = std::max(RoundMm(height), MinimumItemSize);
    if (qFuzzyCompare(layout.height, height))
        return;
    // The height is changed in a copy; the model changes when the command runs.
    layout.height = height;
    m_document->undoStack()->push(new ReportBandCommand(m_document, band, layout, Texts::tr("Altura da faixa")));
}

} // namespace lvr
