#pragma once
// The properties of the selected items: position and size in millimetres,
// and as their kinds have them the font, alignment, text, line width, fill
// and image file. A change applies to every selected item that has the
// property, as one command.

#include <lvr/reports/designer/ReportDocument.h>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lvr {

class ReportDesignScene;
class ReportItemEditor;

class LVR_FRAMEWORK_EXPORT ReportPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    ReportPropertyPanel(ReportDocument *document, ReportDesignScene *scene, ReportItemEditor *editor,
                        QWidget *parent = nullptr);

Q_SIGNALS:
    // Its rows are there: made when the first item was chosen.
    void built();

protected:
    // A field dropped into the text goes where the drop's caret showed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refresh();
    void showRows(const QList<QWidget *> &fields, bool show);
    void change(const std::function<bool(ReportItem &)> &change, const QString &text, const QString &key);
    void setGeometry(int which, double value);
    void chooseImage();

    ReportDocument *m_document;
    ReportDesignScene *m_scene;
    ReportItemEditor *m_editor;
    bool m_refreshing = false;

    QFormLayout *m_form = nullptr;
    QLabel *m_kind = nullptr;
    QDoubleSpinBox *m_geometry[4] = {};
    QDoubleSpinBox *m_lineWidth = nullptr;
    QLineEdit *m_fill = nullptr;
    QFontComboBox *m_family = nullptr;
    QLabel *m_fontNote = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QComboBox *m_align = nullptr;
    QCheckBox *m_wordWrap = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
};

// Asks for an image file; beside the definition's `folder` it comes back
// relative, so the folder can move. Empty when the user cancels.
LVR_FRAMEWORK_EXPORT QString ChooseReportImage(QWidget *parent, const QString &folder);

} // namespace lvr
