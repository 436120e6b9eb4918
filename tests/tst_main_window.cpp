// The host's main window as the user meets it: the Telas menu names the
// screens by their captions, Janela lists the open windows as their title
// bars show them, each menu has a letter of its own, and a fixed-size screen
// keeps its size and frame beside a maximized window.

#include "ScreenFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

class MainWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> s;

    QMenu *menu(const char *name) const
    {
        auto *m = s->window.findChild<QMenu *>(QLatin1String(name));
        if (!m)
            qFatal("no menu %s", name);
        Q_EMIT m->aboutToShow();
        return m;
    }
    static QStringList texts(const QMenu *m)
    {
        QStringList all;
        for (const QAction *a : m->actions())
            if (!a->isSeparator())
                all.append(a->text());
        return all;
    }

private Q_SLOTS:
    void init() { s = std::make_unique<ScreenFixture>(); }
    void cleanup()
    {
        if (s->form)
            s->form->Close();
        ScreenFixture::FlushDeletes();
        s.reset();
    }

    void telasNamesTheScreenByItsCaption()
    {
        QMenu *telas = menu("packageMenu");
        QCOMPARE(texts(telas), (QStringList{QStringLiteral("Termo de Abertura/Encerramento"), QStringLiteral("&Sair")}));
        // the item opens the package it names
        telas->actions().first()->trigger();
        s->form = *s->instance;
        QVERIFY(s->form);
        QCOMPARE(s->form->Caption(), telas->actions().first()->text());
    }

    void eachMenuHasALetterOfItsOwn()
    {
        QStringList letters;
        for (const QAction *a : s->window.menuBar()->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(a->text()));
            letters.append(mnemonic.toString());
        }
        QCOMPARE(letters, (QStringList{QStringLiteral("Alt+T"), QStringLiteral("Alt+J"), QStringLiteral("Alt+A")}));
    }

    void janelaListsTheWindowsAsTheirTitleBarsShowThem()
    {
        s->Open();
        auto *document = new QWidget;
        document->setWindowTitle(QStringLiteral("Termo de Abertura[*] - Editor de relatórios"));
        QMdiSubWindow *sub = s->window.MdiArea()->addSubWindow(document);
        sub->show();
        const QString screen = s->form->Caption();
        QCOMPARE(texts(menu("windowMenu")).mid(2),
                 (QStringList{screen, QStringLiteral("Termo de Abertura - Editor de relatórios")}));
        document->setWindowModified(true);
        QCOMPARE(texts(menu("windowMenu")).mid(2),
                 (QStringList{screen, QStringLiteral("Termo de Abertura* - Editor de relatórios")}));
        // a "[*]" of the title itself, and an ampersand, read as written
        document->setWindowTitle(QStringLiteral("Sócios & Cia [*][*] [*]"));
        QCOMPARE(texts(menu("windowMenu")).last(), QStringLiteral("Sócios && Cia [*] *"));
    }

    // The main window opens whole on the desktop, however small.
    void theWindowFitsTheDesktop()
    {
        QVERIFY(QTest::qWaitForWindowExposed(&s->window));
        const QRect room = s->window.screen()->availableGeometry();
        QVERIFY2(room.contains(s->window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(s->window.frameGeometry().x()).arg(s->window.frameGeometry().y()).arg(s->window.frameGeometry().width()).arg(s->window.frameGeometry().height()).arg(room.width()).arg(room.height())));
    }

    // After a maximized window, the fixed-size screen comes forward at its
    // own size and with its frame, not stretched frameless over the area.
    void fixedSizeScreenBesideAMaximizedWindow()
    {
        s->Open();
        QMdiSubWindow *screen = s->form->SubWindow();
        const QRect normal = screen->geometry();
        QVERIFY(!(screen->windowFlags() & Qt::WindowMaximizeButtonHint));

        auto *document = new QWidget;
        document->setWindowTitle(QStringLiteral("Editor"));
        QMdiSubWindow *other = s->window.MdiArea()->addSubWindow(document);
        other->showMaximized();
        s->window.MdiArea()->setActiveSubWindow(other);
        QTRY_VERIFY(other->isMaximized());

        s->window.MdiArea()->setActiveSubWindow(screen);
        QTRY_COMPARE(s->window.MdiArea()->activeSubWindow(), screen);
        QTRY_VERIFY(!screen->isMaximized());
        QCOMPARE(screen->geometry().size(), normal.size());
        QCOMPARE(s->form->size(), QSize(413, 307));
        // opening it again from the menu does the same
        lvr::Dispatch([&] { s->loader.Open(QStringLiteral("Pkg_Lvr00400")); });
        QTRY_VERIFY(!screen->isMaximized());
        QCOMPARE(screen->geometry().size(), normal.size());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
