#pragma once
// The report's queries: their names, their statements in a text editor
// with the :P_... markers each one binds listed beside it, and the
// parameters the texts use that no statement names.

#include <lvr/reports/designer/ReportDocument.h>

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportQueryPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReportQueryPanel(ReportDocument *document, QWidget *parent = nullptr);

    void addQuery();
    void removeCurrentQuery();
    // Renames the current query, the detail bands that run on it and the
    // texts' columns of it ({former.COLUMN}), as one step.
    void renameCurrentQuery(const QString &name);

Q_SIGNALS:
    // The user asks for the field list to run the queries again.
    void fieldsRequested();

private:
    void refresh();
    void showCurrent();
    int current() const;
    void changeProperties(const std::function<void(ReportProperties &)> &change, const QString &text, const QString &key);

    ReportDocument *m_document;
    bool m_refreshing = false;
    QListWidget *m_list;
    QLineEdit *m_name;
    QPlainTextEdit *m_sql;
    QListWidget *m_markers;
    QLineEdit *m_declared;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_fields;
};

} // namespace lvr
