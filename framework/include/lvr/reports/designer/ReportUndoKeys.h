#pragma once
// The designer's undo and redo keys reach its undo stack from every field
// of its panels: line edits, spin boxes and text editors would otherwise
// take them for an undo of their own.

class QWidget;

namespace lvr {

void RouteUndoKeys(QWidget *editor);

} // namespace lvr
