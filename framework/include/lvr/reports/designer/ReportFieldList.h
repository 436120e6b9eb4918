#pragma once
// The fields a text can show: the parameters the screen gives (with their
// current values), the engine's functions, and the columns of each query,
// read by running the queries once with the screen's values. Choosing one
// (a double click, Enter) offers its placeholder; a field dragged carries
// it to the page or into a text.

#include <lvr/reports/ReportData.h>
#include <lvr/reports/ReportModel.h>

#include <QTreeWidget>

#include <memory>

namespace lvr {

class ReportDesignerHost;

class LVR_FRAMEWORK_EXPORT ReportFieldList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ReportFieldList(QWidget *parent = nullptr);

    void load(const ReportModel &model, ReportDesignerHost &host);
    // The screen's values and the queries' rows of the last load; the
    // screen's values alone where the queries did not run.
    std::shared_ptr<const ReportData> data() const { return m_data; }
    // The placeholders the list offers, in its order.
    QStringList placeholders() const;
    // The item that offers `placeholder`; null when there is none.
    QTreeWidgetItem *itemFor(const QString &placeholder) const;

    // A field as it is dragged: its placeholder as plain text too.
    static QMimeData *fieldMime(const QString &placeholder, const QStringList &parameters);
    // False when `mime` carries no field of the list.
    static bool fieldFromMime(const QMimeData *mime, QString &placeholder, QStringList &parameters);

Q_SIGNALS:
    // `parameters`: the names the placeholder needs declared.
    void fieldChosen(const QString &placeholder, const QStringList &parameters);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;

private:
    QTreeWidgetItem *group(const QString &title);

    QList<QTreeWidgetItem *> m_groups; // while the list is filled
    std::shared_ptr<const ReportData> m_data;
    void addField(QTreeWidgetItem *group, const QString &label, const QString &detail, const QString &placeholder,
                  const QStringList &parameters);
};

} // namespace lvr
