#pragma once
// The bands of the report: the list in the file's order, the chosen band's
// kind, height and (for a detail band) query; bands added and removed.
// The chosen band is the scene's current band.

#include <lvr/reports/designer/ReportDocument.h>

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace lvr {

class ReportDesignScene;

class LVR_FRAMEWORK_EXPORT ReportBandPanel : public QWidget
{
    Q_OBJECT
public:
    ReportBandPanel(ReportDocument *document, ReportDesignScene *scene, QWidget *parent = nullptr);

    // A band of that kind after the current one (a detail band on the first query).
    void addBand(ReportBandKind kind);
    void removeCurrentBand();

private:
    void refresh();
    void changeCurrent(const std::function<void(ReportBand &)> &change, const QString &text, const QString &key);

    ReportDocument *m_document;
    ReportDesignScene *m_scene;
    bool m_refreshing = false;
    QListWidget *m_list;
    QComboBox *m_kind;
    QDoubleSpinBox *m_height;
    QComboBox *m_query;
    QToolButton *m_add;
    QPushButton *m_remove;
};

} // namespace lvr
