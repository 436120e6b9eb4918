#pragma once
// The definition a designer edits: the model, the file it is saved to and
// the undo stack that every edit goes through. Commands change it with the
// calls below; the views follow its signals.

#include <lvr/reports/ReportModel.h>

#include <QObject>
#include <QUndoStack>

#include <compare>

namespace lvr {

// An item of a band, by position.
struct LVR_FRAMEWORK_EXPORT ReportItemRef
{
    int band = -1;
    int item = -1;
    auto operator<=>(const ReportItemRef &) const = default;
};
using ReportItemRefs = QList<ReportItemRef>;

// What the report says besides its bands, edited as one.
struct LVR_FRAMEWORK_EXPORT ReportProperties
{
    QString title;
    ReportPage page;
    QStringList parameters;
    QList<ReportQuery> queries;
    bool operator==(const ReportProperties &) const = default;
};

class LVR_FRAMEWORK_EXPORT ReportDocument : public QObject
{
    Q_OBJECT
public:
    ReportDocument(ReportModel model, const QString &file, QObject *parent = nullptr);
    ~ReportDocument() override;

    const ReportModel &model() const { return m_model; }
    QString file() const { return m_file; }
    void setFile(const QString &file);
    QUndoStack *undoStack() { return &m_undo; }

    const ReportItem &item(const ReportItemRef &ref) const;
    ReportProperties properties() const;

    // The edits the commands make.
    void setItems(const ReportItemRefs &refs, const QList<ReportItem> &values);
    // Each ref is where its item ends up; taken in ascending order.
    void insertItems(const ReportItemRefs &refs, const QList<ReportItem> &values);
    void removeItems(const ReportItemRefs &refs);
    // The band's kind, height and query; its items stay.
    void setBandLayout(int index, const ReportBand &band);
    void insertBand(int index, const ReportBand &band);
    void removeBand(int index);
    void setProperties(const ReportProperties &properties);
    // Everything but the file it is saved to.
    void setModel(const ReportModel &model);

Q_SIGNALS:
    void itemsChanged(const lvr::ReportItemRefs &refs);
    // Items or bands came or went: positions changed.
    void structureChanged();
    void bandChanged(int index);
    void propertiesChanged();
    void fileChanged();

private:
    ReportModel m_model;
    QString m_file;
    QUndoStack m_undo;
};

} // namespace lvr
