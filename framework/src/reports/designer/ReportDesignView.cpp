/*
 * Shows the report scene, measured in millimetres, on screen pixels, and turns keys and the wheel
 * into moves and zoom. The zoom steps, the wheel and the fit to the page width all go through
 * setZoom(), which keeps the scene's pixel size and the view's transform in step before it signals
 * the new value. Arrow keys go to the item editor while something is selected, and to the base
 * view otherwise.
 */
#include <lvr/reports/designer/ReportDesignView.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportItemEditor.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace lvr {

ReportDesignView::ReportDesignView(ReportDesignScene *scene, ReportItemEditor *editor, QWidget *parent)
    : QGraphicsView(scene, parent), m_scene(scene), m_editor(editor)
{
    setDragMode(RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    // Fields dragged from the field list land on the page.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The scene paints every pixel of the page and around it: nothing to erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(1.0);
}

// Out of range values are clamped, and a zoom equal to the current one returns before any signal.
// At 96 dpi and zoom 1.0 the scale is 96 / 25.4 = 3.78 pixels a millimetre, so the scene is told
// that a pixel is 0.265 mm wide.
void ReportDesignView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.25, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // Millimetres to this screen's pixels.
    const double scale = zoom * logicalDpiX() / 25.4;
    m_scene->setPixelSize(1.0 / scale);
    setTransform(QTransform::fromScale(scale, zoom * logicalDpiY() / 25.4));
    Q_EMIT zoomChanged(zoom);
}

void ReportDesignView::zoomIn() { setZoom(m_zoom * 1.25); }
void ReportDesignView::zoomOut() { setZoom(m_zoom / 1.25); }

// The fit is an absolute zoom, whatever the current one: a 210 mm page at 96 dpi needs 794 pixels,
// so a 600 pixel viewport gives 0.76. A page that already fits at 1.0 is not enlarged.
void ReportDesignView::showPageTop()
{
    const QRectF page = scene()->sceneRect();
    const double fit = viewport()->width() / (page.width() * logicalDpiX() / 25.4);
    if (fit < 1.0)
        setZoom(fit);
    ensureVisible(QRectF(page.center().x(), page.top(), 1, 1), 0, 0);
}

void ReportDesignView::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: break;
    }
    // With nothing selected the arrows fall through to the base class, which scrolls. The
    // auto-repeat flag lets the editor tell a held key from a new press.
    if ((dx || dy) && !m_scene->selectedRefs().isEmpty()) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        Dispatch([&] {
            m_editor->nudge(dx, dy, mods & Qt::ShiftModifier, mods & Qt::ControlModifier, event->isAutoRepeat());
        });
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void ReportDesignView::wheelEvent(QWheelEvent *event)
{
    // One event is one zoom step, however large its delta. A sideways turn with Ctrl has y = 0: it
    // is accepted, but changes nothing.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

} // namespace lvr
