/*
 * Puts form widgets over a document's ReportProperties, an edit being a function that alters such
 * a value.
 */
#pragma once
// The report's title and page set-up: paper size, orientation, margins.

#include <lvr/reports/designer/ReportDocument.h>

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportPagePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPagePanel(ReportDocument *document, QWidget *parent = nullptr);

private:
    void refresh();
    void change(const std::function<void(ReportProperties &)> &change, const QString &text, const QString &key);

    ReportDocument *m_document;
    bool m_refreshing = false;
    // From here down the pointers have no initialiser: the constructor has to set them before
    // refresh() or a signal reads them.
    QLineEdit *m_title;
    QComboBox *m_size;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_margins[4];
};

} // namespace lvr
