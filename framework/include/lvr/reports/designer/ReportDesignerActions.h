#pragma once
// The designer window's actions, its menus and its tool bar. Their keys act
// while the focus is inside the window: several designers can be open in
// the same main window.

#include <lvr/core/Export.h>

#include <QKeySequence>
#include <QObject>

class QAction;
class QDoubleSpinBox;
class QMainWindow;
class QUndoStack;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportDesignerActions : public QObject
{
    Q_OBJECT
public:
    ReportDesignerActions(QMainWindow *window, QUndoStack *undoStack);

    QAction *save, *saveAs, *preview, *close;
    QAction *undo, *redo, *cut, *copy, *paste, *remove, *selectAll;
    QAction *addText, *addLine, *addRect, *addImage;
    QAction *alignLeft, *alignRight, *alignTop, *alignBottom, *alignHorizontalCentre, *alignVerticalCentre;
    QAction *sameWidth, *sameHeight, *sameSize;
    QAction *zoomIn, *zoomOut, *actualSize, *showGrid, *snapToGrid;
    QDoubleSpinBox *gridStep;

private:
    QAction *make(const QString &name, const QString &text, const QKeySequence &keys = {});

    QMainWindow *m_window;
};

} // namespace lvr
