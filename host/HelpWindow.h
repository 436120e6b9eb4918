#pragma once
// The help pages, shown in a window of the program: F1 on a screen and the
// Ajuda menu open them there, so that no browser is needed.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QTextBrowser;

struct HelpPage
{
    QString title;
    QString file;
};

// The pages under `helpDir` (<help dir>/<help file>/<context>.html), by title.
QList<HelpPage> ListHelpPages(const QString &helpDir);

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void ShowPage(const QString &file);
    // Its size and place on the screen of `owner`, over it: never larger
    // than the screen leaves room for, never partly off it.
    void PlaceOver(const QWidget *owner);
    QString Page() const;
    QTextBrowser *Browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// Where file links go, for QDesktopServices: the help pages under the help
// folder to `show`, any other file to the desktop's own program.
class HelpRouter : public QObject
{
    Q_OBJECT
public:
    HelpRouter(QString helpDir, std::function<void(const QString &)> show, QObject *parent = nullptr);

public Q_SLOTS:
    void Open(const QUrl &url);

private:
    QString m_helpDir;
    std::function<void(const QString &)> m_show;
};
