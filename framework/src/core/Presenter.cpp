/*
 * Puts messages and questions to the user, either in modal Qt dialogs or as lines on standard
 * error where nobody can answer. A dialog question picks its parent window, builds the dialog,
 * runs it through runOver and lvr::RunModal, and turns the outcome into a bool, an Answer or an
 * optional. An empty optional means that the user gave up, which differs from an accepted empty
 * text. On standard error the questions get the answer that refuses: false, Cancel or an empty
 * optional.
 */
#include <lvr/core/EventGuard.h>
#include <lvr/core/Presenter.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {
// Gives tr() the context TPresenter, under which the translation files must list the texts used
// here.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TPresenter)
};
} // namespace

TPresenter::~TPresenter() = default;

void TPresenter::SetContext(const QString &title, QWidget *mainWindow)
{
    m_title = title;
    // Only the fallback parent: a window of the application that is active comes first.
    m_mainWindow = mainWindow;
}

TMessageBoxPresenter::~TMessageBoxPresenter() = default;

void TMessageBoxPresenter::ShowMessage(Kind kind, const QString &text)
{
    QWidget *parent = QApplication::activeWindow();
    if (!parent)
        parent = m_mainWindow;
    const QString title = m_title;
    QMessageBox box(kind == Kind::Error         ? QMessageBox::Critical
                    : kind == Kind::Warning     ? QMessageBox::Warning
                                                : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent);
    // The focus comes back to the window the message was shown over, so the
    // guard that follows can put it on the field to be corrected.
    QPointer<QWidget> back = parent;
    lvr::RunModal([&] { box.exec(); });
    if (back)
        back->activateWindow();
}

namespace {
// The window a dialog is shown over, and which gets the focus back after it.
QWidget *dialogParent(QWidget *mainWindow)
{
    QWidget *parent = QApplication::activeWindow();
    return parent ? parent : mainWindow;
}

// The callable stores its result in a variable of the caller, so one helper serves dialogs that
// give a button and dialogs that give a bool.
template<class Run>
void runOver(QWidget *parent, Run &&run)
{
    // The modal loop handles events, so the parent may be destroyed before it ends; the QPointer
    // is then null and nothing is activated.
    QPointer<QWidget> back = parent;
    lvr::RunModal(run);
    if (back)
        back->activateWindow();
}
} // namespace

bool TMessageBoxPresenter::Confirm(const QString &text)
{
    QWidget *parent = dialogParent(m_mainWindow);
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Enter picks No, and so does Escape, as No is the one button with a rejecting role. Only a
    // chosen Yes gives true.
    box.setDefaultButton(QMessageBox::No);
    int answer = QMessageBox::No;
    runOver(parent, [&] { answer = box.exec(); });
    return answer == QMessageBox::Yes;
}

TPresenter::Answer TMessageBoxPresenter::AskYesNoCancel(const QString &text)
{
    QWidget *parent = dialogParent(m_mainWindow);
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Leaving the box without a choice means Cancel, never No: the caller can then stop instead of
    // going on as if refused.
    box.setEscapeButton(QMessageBox::Cancel);
    int answer = QMessageBox::Cancel;
    runOver(parent, [&] { answer = box.exec(); });
    return answer == QMessageBox::Yes ? Answer::Yes : answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> TMessageBoxPresenter::AskText(const QString &title, const QString &prompt,
                                                     const QString &proposal)
{
    QWidget *parent = dialogParent(m_mainWindow);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(proposal);
    // Wide enough to show the question and the whole proposal (Qt's own
    // size cuts a report's title off), within the screen.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        const QFontMetrics metrics(edit->font());
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // Eight tenths of the usable width, so 1536 on a screen of 1920; 1000 pixels when there is
        // no screen to ask.
        const int most = screen ? screen->availableGeometry().width() * 8 / 10 : 1000;
        // the window's own title too, which a window manager shows with its buttons
        const int caption = QFontMetrics(dialog.font()).horizontalAdvance(title + m_title) + 160;
        // The wider of caption and proposal, cut at the screen's share: with a caption of 400 and
        // a limit of 1536, a proposal of 700 gets 700 and one of 2000 gets 1536. The four letters
        // leave room to type after the proposal.
        edit->setMinimumWidth(std::min(most, std::max(caption, metrics.horizontalAdvance(proposal + QStringLiteral("MMMM")))));
    }
    bool accepted = false;
    runOver(parent, [&] { accepted = dialog.exec() == QDialog::Accepted; });
    if (!accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> TMessageBoxPresenter::AskPassword(const QString &title, const QString &prompt)
{
    QWidget *parent = dialogParent(m_mainWindow);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    bool accepted = false;
    runOver(parent, [&] { accepted = dialog.exec() == QDialog::Accepted; });
    // Read before the field is emptied, since the dialog gives its text from that field. The
    // emptying is done after a cancel as well.
    QString typed = dialog.textValue();
    dialog.setTextValue(QString());
    if (!accepted)
        return std::nullopt;
    return typed;
}

std::optional<QString> TMessageBoxPresenter::AskSaveFile(const QString &title, const QStringList &filters,
                                                         const QString &proposal, const QString &suffix)
{
    QWidget *parent = dialogParent(m_mainWindow);
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The dialog adds the suffix to a name typed without one; a name that has its own keeps it.
    dialog.setDefaultSuffix(suffix);
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    bool accepted = false;
    runOver(parent, [&] { accepted = dialog.exec() == QDialog::Accepted; });
    // constFirst needs a list that is not empty, hence the second test.
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

TStdErrPresenter::~TStdErrPresenter() = default;

bool TStdErrPresenter::Confirm(const QString &text)
{
    // The line shows the question with the answer it got: untranslated, "Apagar?" prints as
    // "aviso: Apagar? (não)".
    ShowMessage(Kind::Warning, Texts::tr("%1 (não)").arg(text));
    return false;
}

TPresenter::Answer TStdErrPresenter::AskYesNoCancel(const QString &text)
{
    // Nobody to answer: nothing is given up.
    ShowMessage(Kind::Warning, Texts::tr("%1 (cancelar)").arg(text));
    return Answer::Cancel;
}

std::optional<QString> TStdErrPresenter::AskText(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> TStdErrPresenter::AskPassword(const QString &, const QString &) { return std::nullopt; }

std::optional<QString> TStdErrPresenter::AskSaveFile(const QString &, const QStringList &, const QString &,
                                                     const QString &)
{
    return std::nullopt;
}

void TStdErrPresenter::ShowMessage(Kind kind, const QString &text)
{
    const QString prefix = kind == Kind::Error ? Texts::tr("erro") : kind == Kind::Warning ? Texts::tr("aviso") : Texts::tr("info");
    // The text is an argument and not the format, so a percent sign in it prints as it is. The
    // temporary byte arrays live until fprintf returns.
    std::fprintf(stderr, "%s: %s\n", qPrintable(prefix), text.toLocal8Bit().constData());
    std::fflush(stderr);
}
