#include <lvr/Application.h>
#include <lvr/Presenter.h>

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

TPresenter::~TPresenter() = default;

TMessageBoxPresenter::~TMessageBoxPresenter() = default;

void TMessageBoxPresenter::ShowMessage(Kind kind, const QString &text)
{
    QWidget *parent = QApplication::activeWindow();
    if (!parent && Application)
        parent = Application->MainWindow();
    const QString title = Application ? Application->Title() : QString();
    QMessageBox box(kind == Kind::Error         ? QMessageBox::Critical
                    : kind == Kind::Warning     ? QMessageBox::Warning
                                                : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent);
    // The focus comes back to the window the message was shown over, so the
    // guard that follows can put it on the field to be corrected.
    QPointer<QWidget> back = parent;
    if (Application)
        Application->RunModal([&] { box.exec(); });
    else
        box.exec();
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
