/*
 * Lists the help pages of a folder by title, shows one in a text browser window, and divides file
 * links between that window and the desktop. A path from ListHelpPages can go straight to
 * ShowPage. HelpRouter knows nothing of the window: it hands the page's path to the callback it
 * was built with.
 */
#include "HelpWindow.h"

#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(HelpWindow)
};
} // namespace

namespace {
// Searches the first 64 KiB, read as UTF-8, and puts a title broken over lines on one line. A page
// that cannot be opened, or has no title there, goes by its file name: a.b.html becomes a.b.
QString TitleOf(const QString &file)
{
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return QFileInfo(file).completeBaseName();
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = title.match(QString::fromUtf8(page.read(64 * 1024)));
    return m.hasMatch() ? m.captured(1).simplified() : QFileInfo(file).completeBaseName();
}
} // namespace

QList<HelpPage> ListHelpPages(const QString &helpDir)
{
    QList<HelpPage> pages;
    // QDir takes an empty path for the working directory, whose folders would be listed as help.
    if (helpDir.isEmpty())
        return pages;
    const QDir root(helpDir);
    for (const QString &book : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(book));
        for (const QString &name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
            pages.append({TitleOf(folder.filePath(name)), folder.filePath(name)});
    }
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Equal titles keep the order of folder and file name they were gathered in.
    std::stable_sort(pages.begin(), pages.end(), [&](const HelpPage &a, const HelpPage &b) { return collator.compare(a.title, b.title) < 0; });
    return pages;
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(Texts::tr("Ajuda — %1").arg(m_browser->documentTitle())); });
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    PlaceOver(parent);
}

// The browser's source keeps the fragment of the last link followed, so it is cut before
// comparing: page.html#x counts as page.html.
void HelpWindow::ShowPage(const QString &file)
{
    const QUrl page = QUrl::fromLocalFile(file);
    // the same page again is read again: it may have been installed anew
    if (m_browser->source().adjusted(QUrl::RemoveFragment) == page)
        m_browser->reload();
    m_browser->setSource(page);
    m_browser->setFocus();
}

void HelpWindow::PlaceOver(const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // room for the window manager's frame, whose size is known only once shown
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect room = screen->availableGeometry().adjusted(8, titleBar + 8, -8, -8);
    QRect place(QPoint(), QSize(760, 640).boundedTo(room.size()));
    place.moveCenter(owner ? owner->frameGeometry().center() : room.center());
    // Right and bottom are held first, left and top last; the size already fits the room, so the
    // later moves do not undo the earlier. With a room from x = 8 to 1911 and an owner centred
    // near 1900, a window 760 wide is pulled back to end at 1911 and begin at 1152.
    place.moveRight(qMin(place.right(), room.right()));
    place.moveBottom(qMin(place.bottom(), room.bottom()));
    place.moveLeft(qMax(place.left(), room.left()));
    place.moveTop(qMax(place.top(), room.top()));
    setGeometry(place);
}

QString HelpWindow::Page() const { return m_browser->source().toLocalFile(); }

HelpRouter::HelpRouter(QString helpDir, std::function<void(const QString &)> show, QObject *parent)
    : QObject(parent), m_helpDir(std::move(helpDir)), m_show(std::move(show))
{
}

void HelpRouter::Open(const QUrl &url)
{
    // The canonical path is empty for a file that does not exist, so such a link goes to the
    // desktop. The slash added to the root keeps /x/help2 from counting as inside /x/help.
    const QString file = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
    const QString root = QFileInfo(m_helpDir).canonicalFilePath();
    if (!file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'))
        && file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
        m_show(file);
        return;
    }
    // inside this handler Qt hands the link to the desktop
    QDesktopServices::openUrl(url);
}
