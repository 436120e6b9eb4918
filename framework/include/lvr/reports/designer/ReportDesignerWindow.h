#pragma once
// The report designer: one definition in a window of the program (an MDI
// child of the main window), titled with the report's title. The page in
// the middle, the properties and the field list at the right, the bands,
// queries and page set-up at the left; every edit a step of its undo
// stack, the title marked while changes are unsaved.

#include <lvr/reports/designer/ReportDesignerHost.h>

#include <QMainWindow>

#include <memory>

namespace lvr {

class ReportBandPanel;
class ReportDesignScene;
class ReportDesignView;
class ReportDesignerActions;
class ReportDocument;
class ReportFieldList;
class ReportItemEditor;
class ReportPagePanel;
class ReportPropertyPanel;
class ReportQueryPanel;
class ReportRecovery;

class LVR_FRAMEWORK_EXPORT ReportDesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    ReportDesignerWindow(ReportModel model, const QString &file, std::shared_ptr<ReportDesignerHost> host,
                         QWidget *parent = nullptr);
    ~ReportDesignerWindow() override;

    // The designer of `file` open in the main window, or null.
    static ReportDesignerWindow *find(const QString &file);
    void bringForward();

    ReportDocument *document() const { return m_document; }
    ReportDesignScene *scene() const { return m_scene; }
    ReportDesignView *view() const { return m_view; }
    ReportItemEditor *editor() const { return m_editor; }
    ReportDesignerActions *actions() const { return m_actions; }
    ReportFieldList *fieldList() const { return m_fields; }
    ReportPropertyPanel *propertyPanel() const { return m_properties; }
    ReportBandPanel *bandPanel() const { return m_bands; }
    // Made when their tabs are first shown; null until then.
    ReportQueryPanel *queryPanel() const { return m_queries; }
    ReportPagePanel *pagePanel() const { return m_page; }
    ReportRecovery *recovery() const { return m_recovery; }

    // Writes the definition to its file (atomically); false, with a
    // message, when the definition has a fault or the file cannot be
    // written: the former file stays as it was. A definition shared with
    // every user (one that comes with the program) is never written: it is
    // saved as the user's version, by the screen's rules.
    bool save();
    // The save-as rules of the report screen; false when not saved.
    bool saveAs();
    // The engine's preview, with the screen's current values.
    void preview();
    // The field list read again: the screen's values, the queries' columns;
    // the page lays its texts out with them.
    void loadFields();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDocks();
    void connectActions();
    void updateTitle();
    void updateActions();
    // Ctrl+S and the rest say, in the status bar, which file they wrote.
    void sayWhereSaved();
    // False when the user chose to stay.
    bool settleChanges();
    void checkDefinition() const;
    // Saves through the screen: under a new title it asks, or as the user's
    // version of a shared definition.
    bool saveThroughScreen(bool askTitle);

    std::shared_ptr<ReportDesignerHost> m_host;
    ReportDocument *m_document = nullptr;
    ReportDesignScene *m_scene = nullptr;
    ReportItemEditor *m_editor = nullptr;
    ReportDesignView *m_view = nullptr;
    ReportDesignerActions *m_actions = nullptr;
    ReportFieldList *m_fields = nullptr;
    ReportPropertyPanel *m_properties = nullptr;
    ReportBandPanel *m_bands = nullptr;
    ReportQueryPanel *m_queries = nullptr;
    ReportPagePanel *m_page = nullptr;
    ReportRecovery *m_recovery = nullptr;
    QString m_savedTitle; // as the report list knows it
    bool m_settled = false; // the question was answered for this close
};

// Opens `file` in a designer, or brings forward the one open on it. When
// its recovery copy holds changes the program never saved, offers them
// back: taken, they are one step of the undo stack, not yet saved.
// Raises EReportDefinitionError when the file cannot be read.
LVR_FRAMEWORK_EXPORT ReportDesignerWindow *OpenReportDesigner(const QString &file,
                                                              std::shared_ptr<ReportDesignerHost> host);

} // namespace lvr
