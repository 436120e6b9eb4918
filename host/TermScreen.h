#pragma once
// The screen of the terms driven as its user drives it, for terms made
// without a window: the report chosen in its list, every field typed key by
// key and left with Tab (so its exit handler runs), then its print action,
// whose checks decide. What the screen shows goes to the application's
// presenter and comes back as the term's messages.

#include "TermList.h"

#include <lvr/reports/ReportLayout.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class BatchPresenter;
class MainWindow;
class PackageLoader;
class TfrmDadosGerRel;
class TMaskEdit;

// What a printed term is about, as the screen holds it after its checks.
struct TermIdentity
{
    QString report;
    QString company;
    QString companyName;
    QString tax;
    QString taxName; // empty for a report that takes no tax
    QString stateRegistration;     // empty when the term does not use it
    QString municipalRegistration; // empty when the term does not use it
    QString order;
};

class TermScreen
{
public:
    static const QString packageName;

    // The screen opens in `window`, which must be shown; its messages must
    // reach `presenter`.
    TermScreen(PackageLoader &loader, MainWindow &window, BatchPresenter &presenter);
    ~TermScreen();

    // The titles the screen's report list offers.
    QStringList ReportTitles();

    struct Outcome
    {
        bool made = false;
        QStringList messages; // what the screen showed, or why the row was not typed
    };
    // Types `row` into the screen and runs its print action, whose pages go
    // to `print` once the checks have passed, painting `stamps` (a signed
    // term's). Raises nothing: a failure of the screen or of `print` is the
    // outcome's message.
    Outcome Print(const TermRow &row, const std::function<void(const lvr::ReportLayout &)> &print,
                  const lvr::ReportStamps &stamps = {});

    // The screen's fields as they stand (inside `print`: checked and normalised).
    TermIdentity Identity() const;

private:
    // A field of the open screen and the column it takes.
    struct Field
    {
        const TermColumnInfo *column;
        TMaskEdit *edit;
    };

    const lvr::TermsEntry &entry();
    TfrmDadosGerRel *open();
    void close();
    bool chooseReport(const QString &title, QStringList &messages);
    bool fill(const Field &field, const QString &value, QStringList &messages);
    QStringList takeMessages();

    PackageLoader &m_loader;
    MainWindow &m_window;
    BatchPresenter &m_presenter;
    const lvr::TermsEntry *m_entry = nullptr;
    QPointer<TfrmDadosGerRel> m_form;
    QList<Field> m_fields; // of m_form, in the order they are typed
    bool m_fresh = false; // the screen as it opened, or after a term that was made
    bool m_touched = false; // the row in hand has reached the screen
    int m_termsOnForm = 0;
};
