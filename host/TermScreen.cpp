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

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TermScreen)
};
} // namespace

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

// A screen kept for a whole list keeps what each term leaves on it; opened
// anew after this many terms, the memory of a long list stays flat for the
// cost of one opening.
constexpr int termsPerForm = 200;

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

const lvr::TermsEntry &TermScreen::entry()
{
    if (m_entry)
        return *m_entry;
    auto function = reinterpret_cast<LvrTermsEntryFunction>(m_loader.Resolve(packageName, LVR_TERMS_ENTRY));
    if (!function)
        throw Exception(Texts::tr("O pacote %1 não exporta a entrada %2 dos termos sem janela.")
                            .arg(packageName, QLatin1String(LVR_TERMS_ENTRY)));
    const lvr::TermsEntry *entry = function();
    if (!entry)
        throw Exception(Texts::tr("O pacote %1 não deu a entrada dos termos sem janela.").arg(packageName));
    // nothing but the version is read of a table of another version
    if (entry->version != lvr::TermsEntryVersion)
        throw Exception(Texts::tr("O pacote %1 traz a entrada dos termos na versão %2, e este programa lê a versão %3: "
                                       "instale o pacote da mesma versão do programa.")
                            .arg(packageName)
                            .arg(entry->version)
                            .arg(lvr::TermsEntryVersion));
    if (!entry->open || !entry->field || !entry->name || entry->fieldCount < 0 || (entry->fieldCount > 0 && !entry->fields))
        throw Exception(Texts::tr("O pacote %1 deu uma entrada dos termos incompleta.").arg(packageName));
    m_entry = entry;
    return *m_entry;
}

TfrmDadosGerRel *TermScreen::open()
{
    if (m_form)
        return m_form;
    const lvr::TermsEntry &screen = entry();
    TfrmDadosGerRel *form = screen.open();
    if (!form)
        throw Exception(Texts::tr("O pacote %1 não abriu a tela dos termos.").arg(packageName));
    QList<Field> fields;
    for (int i = 0; i < screen.fieldCount; ++i) {
        const TermColumnInfo *column = FindTermColumn(screen.fields[i]);
        TMaskEdit *edit = column ? screen.field(form, screen.fields[i]) : nullptr;
        if (!edit)
            throw Exception(Texts::tr("O pacote %1 não deu o %2.º campo da entrada dos termos.")
                                .arg(packageName)
                                .arg(i + 1));
        fields.append({column, edit});
    }
    m_form = form;
    m_fields = fields;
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
    m_fields.clear();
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
        messages.append(Texts::tr("relatório desconhecido: \"%1\" (a lista da tela tem: \"%2\")")
                            .arg(title, titles.join(QStringLiteral("\", \""))));
        return false;
    }
    if (index == list->ItemIndex())
        return true; // already chosen, and its fields switched for it
    m_touched = true;
    list->setFocus(Qt::MouseFocusReason);
    list->SetItemIndex(index);
    // chosen by the user: the screen switches its fields for it
    Q_EMIT list->activated(index);
    messages += takeMessages();
    return messages.isEmpty();
}

bool TermScreen::fill(const Field &entered, const QString &value, QStringList &messages)
{
    const TermColumnInfo &column = *entered.column;
    TMaskEdit *field = entered.edit;
    // a field the screen disables for this report and tax takes nothing
    if (!field->isEnabled())
        return true;
    m_touched = true; // leaving the field before runs its exit handler
    field->setFocus(Qt::MouseFocusReason);
    messages += takeMessages(); // the field left may have refused its value
    if (!messages.isEmpty())
        return false;
    if (QApplication::focusWidget() != field) {
        messages.append(Texts::tr("o campo %1 não recebeu o foco").arg(column.Caption()));
        return false;
    }
    const bool date = IsDateField(field);
    const std::optional<QString> dateKeys = date ? DateKeys(value) : std::nullopt;
    if (date && !dateKeys && !value.trimmed().isEmpty()) {
        messages.append(Texts::tr("o valor %1 da coluna %2 não é uma data em dd/mm/aaaa").arg(Quoted(value), column.name));
        return false;
    }
    const QString keys = dateKeys.value_or(value);
    // what cannot fit is said before a key is typed, whatever its length
    const int room = field->MaxLength();
    if (room > 0 && (date ? InputsOf(keys) : keys).size() > room) {
        messages.append(Texts::tr("o valor %1 da coluna %2 não cabe no campo %3: tem %4 caracteres, e o campo, %5")
                            .arg(Quoted(value), column.name, column.Caption())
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
        messages.append(Texts::tr("o valor %1 da coluna %2 não cabe no campo %3, que ficou com \"%4\"")
                            .arg(Quoted(value), column.name, column.Caption(), field->Text().trimmed()));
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
        m_touched = false;
        bool typed = chooseReport(row.Value(TermColumn::Relatorio), outcome.messages);
        for (const Field &field : std::as_const(m_fields)) {
            if (!typed)
                break;
            typed = fill(field, row.Value(field.column->column), outcome.messages);
        }
        if (typed) {
            m_touched = true;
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
        outcome.messages.append(Texts::tr("o termo não foi impresso"));
    if (outcome.made)
        m_fresh = ++m_termsOnForm % termsPerForm != 0;
    else if (m_touched)
        m_fresh = false;
    // a row refused before a key reached the screen leaves it as it was
    return outcome;
}

TermIdentity TermScreen::Identity() const
{
    TermIdentity identity;
    if (!m_form || !m_entry)
        return identity;
    auto field = [this](lvr::TermField which) { return m_entry->field(m_form, which); };
    auto text = [](const TEdit *edit) { return edit ? edit->Text().trimmed() : QString(); };
    auto used = [](const TEdit *edit) { return edit && edit->isEnabled() ? edit->Text().trimmed() : QString(); };
    identity.report = m_form->cbbReportNames->Text();
    identity.company = text(field(lvr::TermField::Empresa));
    identity.companyName = text(m_entry->name(m_form, lvr::TermName::Empresa));
    identity.tax = used(field(lvr::TermField::Imposto));
    identity.taxName = identity.tax.isEmpty() ? QString() : text(m_entry->name(m_form, lvr::TermName::Imposto));
    identity.stateRegistration = used(field(lvr::TermField::InscricaoEstadual));
    identity.municipalRegistration = used(field(lvr::TermField::InscricaoMunicipal));
    identity.order = text(field(lvr::TermField::NumeroOrdem));
    return identity;
}
