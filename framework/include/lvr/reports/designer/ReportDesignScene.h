#pragma once
// The page of a definition as a graphics scene, in millimetres: the paper
// with its margins, the bands in the order they print (page headers at the
// top, page footers at the bottom) and their items as they will print. It
// follows the document's signals and turns what the mouse did into
// commands on the document's undo stack.

#include <lvr/reports/designer/ReportDesignCanvas.h>

#include <lvr/reports/ReportData.h>

#include <QGraphicsScene>

#include <memory>

namespace lvr {

class ReportBandItem;
class ReportDesignItem;

// A field dropped on the page: into a text at a place of it, or as a text
// of its own at a point of a band.
struct LVR_FRAMEWORK_EXPORT ReportFieldDrop
{
    QString placeholder;
    QStringList parameters; // the names it needs declared
    ReportItemRef into;     // the text, or none
    int position = -1;      // in that text
    int band = -1;          // else here
    QPointF at;             // millimetres in the band
};

class LVR_FRAMEWORK_EXPORT ReportDesignScene : public QGraphicsScene, public ReportDesignCanvas
{
    Q_OBJECT
public:
    explicit ReportDesignScene(ReportDocument *document, std::shared_ptr<const ReportData> printedWith = {},
                               QObject *parent = nullptr);
    ~ReportDesignScene() override;

    ReportDocument *document() const { return m_document; }
    // What the texts would print with now (the screen's values, the
    // queries' rows): they take on the page the room they take in print.
    void setPrintedWith(std::shared_ptr<const ReportData> data);

    double gridStep() const { return m_gridStep; }
    void setGridStep(double millimetres);
    bool showsGrid() const { return m_showGrid; }
    void setShowsGrid(bool show);
    bool snaps() const { return m_snap; }
    void setSnaps(bool snap);
    // A position on the grid, when the grid snaps.
    QPointF snapped(const QPointF &position) const override;
    double snapped(double value) const override;
    // Millimetres of one pixel of the view. Handles and edges keep their
    // size in pixels, so the view sets it before it zooms: the scene's
    // index hears of the items' new bounds before they change.
    double pixelSize() const override { return m_pixelSize; }
    void setPixelSize(double millimetres);

    // The band new items go to: the last one clicked, or the band of the
    // selection; -1 when the report has no band.
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band) override;
    // Where in the current band the last click was, on the grid.
    QPointF insertPoint() const { return m_insertPoint; }
    QRectF bandRect(int band) const;
    // The band's width (inside the margins) and height.
    QSizeF bandSize(int band) const;
    int bandAt(const QPointF &scenePosition) const;
    // The band under the position, or the one nearest to it.
    int nearestBand(const QPointF &scenePosition) const;
    // The items under the position, the topmost first.
    QList<ReportDesignItem *> itemsUnder(const QPointF &scenePosition) const;

    ReportItemRefs selectedRefs() const;
    void selectRefs(const ReportItemRefs &refs);
    ReportDesignItem *itemAt(const ReportItemRef &ref) const;

    // What the mouse did, as commands.
    void setDragging(bool dragging) override { m_dragging = dragging; }
    bool dragging() const override { return m_dragging; }
    void commitResize(const ReportItemRef &ref, const ReportItem &value) override;
    void commitBandHeight(int band, double height) override;

Q_SIGNALS:
    void currentBandChanged(int band);
    void fieldDropped(const lvr::ReportFieldDrop &drop);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    // A field from the field list: the page shows where it goes.
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    // The items under the pointer, to pick one: where the desktop takes
    // Alt+click for itself, as most Linux desktops do, this is the way to
    // the item beneath.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // `keepPainters`: items whose values stay keep what they paint.
    void rebuild(bool keepPainters);
    void relayout();
    void updateItems(const ReportItemRefs &refs);
    void commitMoves();
    void raise(ReportDesignItem *item);
    void lowerRaised();
    // Where a field dropped at `scenePosition` goes; false when nowhere.
    bool dropAt(const QPointF &scenePosition, ReportFieldDrop &drop) const;
    void showDrop(const QRectF &box, const QLineF &caret);
    QRectF paperRect() const;

    ReportDocument *m_document;
    std::shared_ptr<const ReportData> m_printedWith;
    QList<ReportBandItem *> m_bands;
    QList<QList<ReportDesignItem *>> m_items;
    double m_pageHeight = 0; // the paper, or more when the bands need it
    double m_pixelSize = 1.0;
    double m_gridStep = 1.0;
    bool m_showGrid = true;
    bool m_snap = true;
    bool m_dragging = false;
    bool m_raised = false; // an item raised for the press being handled
    int m_currentBand = -1;
    QPointF m_insertPoint;
    // What a field being dragged will do, in scene millimetres: a new text's box or a caret.
    QRectF m_dropBox;
    QLineF m_dropCaret;
};

} // namespace lvr
