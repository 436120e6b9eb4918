#pragma once
// What the designer's keys, menus and panels do to the selected items, each
// edit one command on the document's undo stack.

#include <lvr/reports/designer/ReportDocument.h>

#include <QObject>

#include <functional>

namespace lvr {

class ReportDesignScene;
struct ReportFieldDrop;

class LVR_FRAMEWORK_EXPORT ReportItemEditor : public QObject
{
    Q_OBJECT
public:
    // The fine step of Ctrl with the arrows.
    static constexpr double fineStep = 0.1;

    ReportItemEditor(ReportDocument *document, ReportDesignScene *scene, QObject *parent = nullptr);

    // The arrows: a grid step (or the fine step) in a direction, moving or,
    // with `resize`, sizing the selection. Keys held down make one step
    // of the undo stack.
    void nudge(int dx, int dy, bool resize, bool fine, bool repeated);

    // A new item in the current band, where the last click was; selected.
    void add(const ReportItem &item, const QString &text);
    // A placeholder from the field list as a text of its own; `parameters`
    // are declared when the definition does not know them yet.
    void addField(const QString &placeholder, const QStringList &parameters);
    // A field dropped on the page: into a text or as a text of its own,
    // with the parameters it needs, as one step; then selected.
    void dropField(const ReportFieldDrop &drop);
    void declareParameters(const QStringList &names);

    void removeSelected();
    void copy();
    void cut();
    void paste();
    void selectAll();

    enum class Edge { Left, Right, Top, Bottom, HorizontalCentre, VerticalCentre };
    void align(Edge edge);
    // The width, the height or both of the first selected item to the rest.
    void sameSize(Qt::Orientations orientations);

    // A property set on every selected item that `change` applies to.
    void changeSelected(const std::function<bool(ReportItem &)> &change, const QString &text, const QString &key);

private:
    void addAt(int band, const QPointF &at, const ReportItem &item, const QString &text);
    void apply(const ReportItemRefs &refs, const QList<ReportItem> &values, const QString &text, const QString &key);

    ReportDocument *m_document;
    ReportDesignScene *m_scene;
    int m_nudges = 0; // tells a new key press from one held down
};

} // namespace lvr
