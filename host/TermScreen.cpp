#include "TermScreen.h"

#include "BatchPresenter.h"
#include "MainWindow.h"
#include "PackageLoader.h"

#include <lvr/controls/Controls.h>
#include <lvr/core/Application.h>
#include <lvr/core/Folding.h>
#include <lvr/reports/DadosGerRel.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QRegularExpression>

#include <optional>

const QString TermScreen::packageName = QStringLiteral("Pkg_Lvr00400");

namespace {
// The key a character is typed with, as Qt names it.
int KeyOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return Qt::Key_A + (u - 'a');
    if (u >= 0x20 && u < 0x7f)
        return u; // digits, capitals and punctuation carry their own code
    return Qt::Key_unknown;
}

void SendKey(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// A date as its field is typed: digits only, day and month of two; none for
// a text that is no date in dd/mm/aaaa (nor aaaa-mm-dd, nor ddmmaaaa). Whether
// the day exists is the screen's to tell.
std::optional<QString> DateKeys(const QString &value)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression local(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (const auto m = iso.match(value); m.hasMatch())
        return m.captured(3).rightJustified(2, QLatin1Char('0')) + m.captured(2).rightJustified(2, QLatin1Char('0'))
            + m.captured(1);
    if (const auto m = local.match(value); m.hasMatch())
        return m.captured(1).rightJustified(2, QLatin1Char('0')) + m.captured(2).rightJustified(2, QLatin1Char('0'))
            + m.captured(3);
    if (digits.match(value).hasMatch())
        return value;
    return std::nullopt;
}

// What a masked field holds, without its blanks and literals.
QString InputsOf(const QString &text)
{
    static const QRegularExpression literals(QStringLiteral("[ /:\\-.,()]"));
    return QString(text).remove(literals);
}

bool IsDateField(const TMaskEdit *field) { return field->inherits("TDateEditPlus"); }

// A value for a message: a few dozen characters at most.
QString Quoted(const QString &value)
{
    return QLatin1Char('"') + (value.size() > 40 ? value.left(40) + QStringLiteral("…") : value) + QLatin1Char('"');
}

// The screen's titles compared the way a person reads them.
QString TitleKey(const QString &title) { return lvr::Folded(title.simplified()); }
} // namespace

TermScreen::TermScreen(PackageLoader &loader, MainWindow &window, BatchPresenter &presenter)
    : m_loader(loader), m_window(window), m_presenter(presenter)
{
}

TermScreen::~TermScreen()
{
    try {
        close();
    } catch (...) {
    }
}

TfrmDadosGerRel *TermScreen::open()
{
    if (m_form)
        return m_form;
    m_loader.Open(packageName);
    auto **instance = static_cast<TfrmDadosGerRel **>(m_loader.Resolve(packageName, "frmTermoAbertEncerramento"));
    if (!instance || !*instance)
        throw Exception(QStringLiteral("O pacote %1 não abriu a tela dos termos.").arg(packageName));
    m_form = *instance;
    // Focus given to an inactive window arrives only once it is active.
    m_window.activateWindow();
    const QDeadlineTimer deadline(5000);
    while (QApplication::activeWindow() != &m_window && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_fresh = true;
    return m_form;
}

void TermScreen::close()
{
    if (!m_form)
        return;
    m_form->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form = nullptr;
}

QStringList TermScreen::ReportTitles()
{
    open();
    return m_form->cbbReportNames->Items();
}

QStringList TermScreen::takeMessages()
{
    QStringList texts;
    for (const BatchPresenter::Entry &e : m_presenter.Take())
        texts.append(e.text);
    return texts;
}

bool TermScreen::chooseReport(const QString &title, QStringList &messages)
{
    TComboBox *list = m_form->cbbReportNames;
    const QStringList titles = list->Items();
    int index = int(titles.indexOf(title));
    if (index < 0) {
        // the list holds the exact titles; a row may spell one otherwise
        for (int i = 0; i < titles.size(); ++i) {
            if (TitleKey(titles.at(i)) != TitleKey(title))
                continue;
            if (index >= 0) {
                index = -1;
                break;
            }
            index = i;
        }
    }
    if (index < 0) {
        messages.append(QStringLiteral("relatório desconhecido: \"%1\" (a lista da tela tem: \"%2\")")
                            .arg(title, titles.join(QStringLiteral("\", \""))));
        return false;
    }
    if (index == list->ItemIndex())
        return true; // already chosen, and its fields switched for it
    list->setFocus(Qt::MouseFocusReason);
    list->SetItemIndex(index);
    // chosen by the user: the screen switches its fields for it
    Q_EMIT list->activated(index);
    messages += takeMessages();
    return messages.isEmpty();
}

bool TermScreen::fill(const TermColumnInfo &column, const QString &value, QStringList &messages)
{
    auto *field = m_form->findChild<TMaskEdit *>(column.field);
    if (!field) {
        messages.append(QStringLiteral("a tela não tem o campo %1").arg(column.field));
        return false;
    }
    // a field the screen disables for this report and tax takes nothing
    if (!field->isEnabled())
        return true;
    field->setFocus(Qt::MouseFocusReason);
    messages += takeMessages(); // the field left may have refused its value
    if (!messages.isEmpty())
        return false;
    if (QApplication::focusWidget() != field) {
        messages.append(QStringLiteral("o campo %1 não recebeu o foco").arg(column.caption));
        return false;
    }
    const bool date = IsDateField(field);
    const std::optional<QString> dateKeys = date ? DateKeys(value) : std::nullopt;
    if (date && !dateKeys && !value.trimmed().isEmpty()) {
        messages.append(QStringLiteral("o valor %1 da coluna %2 não é uma data em dd/mm/aaaa").arg(Quoted(value), column.name));
        return false;
    }
    const QString keys = dateKeys.value_or(value);
    // what cannot fit is said before a key is typed, whatever its length
    const int room = field->MaxLength();
    if (room > 0 && (date ? InputsOf(keys) : keys).size() > room) {
        messages.append(QStringLiteral("o valor %1 da coluna %2 não cabe no campo %3: tem %4 caracteres, e o campo, %5")
                            .arg(Quoted(value), column.name, column.caption)
                            .arg(keys.size())
                            .arg(room));
        return false;
    }
    field->selectAll();
    SendKey(field, Qt::Key_Backspace);
    for (const QChar c : keys)
        SendKey(field, KeyOf(c), QString(c));
    messages += takeMessages();
    if (!messages.isEmpty())
        return false;
    // a mask drops what it refuses ("-1" in a field of digits): the row must
    // not lose a character unseen
    const bool masked = !field->EditMask().isEmpty();
    const QString held = masked ? InputsOf(field->TMaskEdit::Text()) : field->Text();
    if (held != (date ? InputsOf(keys) : keys)) {
        messages.append(QStringLiteral("o valor %1 da coluna %2 não cabe no campo %3, que ficou com \"%4\"")
                            .arg(Quoted(value), column.name, column.caption, field->Text().trimmed()));
        return false;
    }
    SendKey(field, Qt::Key_Tab);
    messages += takeMessages();
    return messages.isEmpty();
}

TermScreen::Outcome TermScreen::Print(const TermRow &row, const std::function<void(const lvr::ReportLayout &)> &print,
                                      const lvr::ReportStamps &stamps)
{
    Outcome outcome;
    bool printed = false;
    try {
        // after a term that was not made, a screen of its own for the next
        if (m_form && !m_fresh)
            close();
        open();
        m_presenter.Take(); // what opening said concerns no row
        bool typed = chooseReport(row.Value(TermColumn::Relatorio), outcome.messages);
        for (const TermColumnInfo &column : TermColumns()) {
            if (!typed || column.field.isEmpty())
                continue;
            typed = fill(column, row.Value(column.column), outcome.messages);
        }
        m_fresh = false;
        if (typed) {
            m_form->PrintTo(lvr::ReportDestination::function([&](const lvr::ReportLayout &layout) {
                print(layout);
                printed = true;
            }).withStamps(stamps));
        }
    } catch (const EAbort &) {
        // its message has been shown
    } catch (const std::exception &e) {
        Application->ShowException(e);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
    outcome.messages += takeMessages();
    outcome.made = printed && outcome.messages.isEmpty();
    if (!outcome.made && outcome.messages.isEmpty())
        outcome.messages.append(QStringLiteral("o termo não foi impresso"));
    m_fresh = outcome.made && ++m_termsOnForm % 200 != 0;
    return outcome;
}

TermIdentity TermScreen::Identity() const
{
    TermIdentity identity;
    if (!m_form)
        return identity;
    auto text = [this](const char *name) {
        const auto *edit = m_form->findChild<TEdit *>(QLatin1String(name));
        return edit ? edit->Text().trimmed() : QString();
    };
    auto used = [this](const char *name) {
        const auto *edit = m_form->findChild<TEdit *>(QLatin1String(name));
        return edit && edit->isEnabled() ? edit->Text().trimmed() : QString();
    };
    identity.report = m_form->cbbReportNames->Text();
    identity.company = text("medCdEmpresa");
    identity.companyName = text("edtNmEmpresa");
    identity.tax = used("medCdImposto");
    identity.taxName = identity.tax.isEmpty() ? QString() : text("edtNmImposto");
    identity.stateRegistration = used("edtNrInscricao");
    identity.municipalRegistration = used("edtNrInscricaoM");
    identity.order = text("medNumOrdem");
    return identity;
}
