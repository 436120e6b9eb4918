#pragma once
// The designer's page on screen: zoomed (100% is the paper's real size),
// a rubber band to select, and the arrows to move and size the selection.

#include <lvr/core/Export.h>

#include <QGraphicsView>

namespace lvr {

class ReportDesignScene;
class ReportItemEditor;

class LVR_FRAMEWORK_EXPORT ReportDesignView : public QGraphicsView
{
    Q_OBJECT
public:
    ReportDesignView(ReportDesignScene *scene, ReportItemEditor *editor, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The top of the page in sight, the paper's width fitted when it is wider than the view.
    void showPageTop();

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ReportDesignScene *m_scene;
    ReportItemEditor *m_editor;
    double m_zoom = 0;
};

} // namespace lvr
