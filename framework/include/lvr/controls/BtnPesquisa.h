#pragma once
// The search button: offers the rows of its data source in a pick list and
// hands the picked row to the screen. Contract names: TBtnPesquisa and its
// PascalCase members.

#include <lvr/controls/Controls.h>
#include <lvr/data/Data.h>

#include <QPointer>

class LVR_FRAMEWORK_EXPORT TBtnPesquisa : public TSpeedButton
{
    Q_OBJECT
    Q_PROPERTY(QWidget *Associate READ Associate WRITE SetAssociate)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString EmptyError READ EmptyError WRITE SetEmptyError)
public:
    // The pick list is a modal dialog of this object name, holding a line
    // edit "filtro" and a table "registros"; while it is up it is
    // QApplication::activeModalWidget().
    static constexpr const char *ListObjectName = "lvrListaPesquisa";

    explicit TBtnPesquisa(QWidget *parent = nullptr);
    ~TBtnPesquisa() override;

    // The field the button serves: the focus goes back to it after a pick.
    QWidget *Associate() const { return m_associate; }
    // F2 in the field presses the button, as the button takes no focus.
    void SetAssociate(QWidget *control);
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    TDataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource *source) { m_dataSource = source; }
    // The text shown instead of an empty list.
    QString EmptyError() const { return m_emptyError; }
    void SetEmptyError(const QString &text) { m_emptyError = text; }

    // Before the list (sender, and a flag that starts true: a handler that
    // makes it false ends the search quietly, with no list).
    TEvent<QObject *, bool &> OnBeforePesq;
    // After a pick, with the data source's dataset on the picked row.
    TNotifyEvent OnAfterPesq;

protected:
    void DoClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The source row the user picked, -1 when the list was closed without one.
    int runList(TDataSet *dataSet);
    void focusAssociate();

    QPointer<QWidget> m_associate;
    QString m_title;
    QPointer<TDataSource> m_dataSource;
    QString m_emptyError;
};
