#include <lvr/core/EventGuard.h>
#include <lvr/core/Presenter.h>

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

TPresenter::~TPresenter() = default;

void TPresenter::SetContext(const QString &title, QWidget *mainWindow)
{
    m_title = title;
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

TStdErrPresenter::~TStdErrPresenter() = default;

void TStdErrPresenter::ShowMessage(Kind kind, const QString &text)
{
    const char *prefix = kind == Kind::Error ? "erro" : kind == Kind::Warning ? "aviso" : "info";
    std::fprintf(stderr, "%s: %s\n", prefix, text.toLocal8Bit().constData());
    std::fflush(stderr);
}
