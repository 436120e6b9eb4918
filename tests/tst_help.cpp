// The screen's help page: installed where the host's help folder points,
// opened by F1 and by the Ajuda menu in the program's own help window, and
// telling the bookkeeper about everything the screen and the command show.

#include "HelpWindow.h"
#include "ScreenFixture.h"
#include "TermList.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>

// Checks that the screen's help page is on disk where the form's help file and context lead, that
// F1 and the Ajuda menu open that same file in the main window's help view, and that its text
// holds captions, shortcuts and option names read from the live objects. init() puts a HelpRouter
// in charge of file links before the screen opens, and cleanup() takes it out again before
// anything it uses is destroyed. screenPage() gives the path the tests compare with, and
// pageText() reads it from disk without the help window.
class HelpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> s;
    // setUrlHandler() does not take ownership, so the router must live here until cleanup() has
    // unset the handler.
    std::unique_ptr<HelpRouter> router;

    // The page F1 opens for the screen: <help dir>/<help file>/<context>.html.
    QString screenPage() const
    {
        // The last suffix is dropped: LvrHelp.Hlp with context 11500400 gives
        // LvrHelp/11500400.html under the help folder.
        const QString book = QFileInfo(s->form->HelpFile()).completeBaseName();
        return QDir(s->app.HelpDir()).filePath(QStringLiteral("%1/%2.html").arg(book).arg(s->form->HelpContext()));
    }

    QString pageText() const
    {
        QFile f(screenPage());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // the words as read, without the markup
        QString text = QString::fromUtf8(f.readAll());
        // Tags go without leaving a space, so a shortcut split by inline markup still reads as one
        // word. Of the entities, &amp; alone is decoded.
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }

private Q_SLOTS:
    void init()
    {
        s = std::make_unique<ScreenFixture>();
        s->app.SetHelpDir(qEnvironmentVariable("LVR_HELP_DIR"));
        router = std::make_unique<HelpRouter>(s->app.HelpDir(), [this](const QString &page) { s->window.ShowHelpPage(page); });
        // Qt calls the slot by this name, so "Open" must match a method the router exposes to the
        // meta-object system. The registration holds for the whole process, not for one test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), router.get(), "Open");
        s->Open();
        QVERIFY(s->form);
    }

    void cleanup()
    {
        // Unset first: a file link opened later would otherwise reach a destroyed router.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (s->form)
            s->form->Close();
        ScreenFixture::FlushDeletes();
        s.reset();
        router.reset();
    }

    void installedWhereTheHelpFolderPoints()
    {
        QCOMPARE(s->form->HelpFile(), QStringLiteral("LvrHelp.Hlp"));
        QCOMPARE(s->form->HelpContext(), 11500400);
        QVERIFY2(QFileInfo::exists(screenPage()), qPrintable(screenPage()));
    }

    void f1OpensItInTheProgramsWindow()
    {
        auto *field = s->C<TMaskEdit>("medCdEmpresa");
        s->Enter(field);
        // No help window yet, so the one found after the key press was made by F1.
        QVERIFY(!s->window.Help());
        QTest::keyClick(field->Widget(), Qt::Key_F1);
        QVERIFY(s->window.Help());
        QTRY_VERIFY(s->window.Help()->isVisible());
        // Canonical paths make links or relative parts in the help folder irrelevant.
        QCOMPARE(QFileInfo(s->window.Help()->Page()).canonicalFilePath(), QFileInfo(screenPage()).canonicalFilePath());
        QCOMPARE(s->window.Help()->Browser()->documentTitle(), QStringLiteral("Termo de Abertura/Encerramento"));
        QVERIFY(s->window.Help()->windowTitle().contains(QStringLiteral("Termo de Abertura/Encerramento")));
        QVERIFY(s->window.Help()->Browser()->toPlainText().contains(QStringLiteral("Qual inscrição o termo usa")));
        QCOMPARE(s->presenter->Texts(), QStringList()); // no "not installed" note, nothing else
        // whole on the screen, however small the screen
        const QRect room = s->window.screen()->availableGeometry();
        QVERIFY2(room.contains(s->window.Help()->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(s->window.Help()->x()).arg(s->window.Help()->y())
                                .arg(s->window.Help()->width()).arg(s->window.Help()->height()).arg(room.width()).arg(room.height())));
    }

    void theAjudaMenuListsIt()
    {
        QMenu *menu = s->window.findChild<QMenu *>(QStringLiteral("helpMenu"));
        QVERIFY(menu);
        // The menu is never popped up here, so the signal is sent by hand for whatever prepares
        // its entries.
        Q_EMIT menu->aboutToShow();
        QAction *entry = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Termo de Abertura/Encerramento"))
                entry = a;
        QVERIFY2(entry, "no entry for the screen's page");
        entry->trigger();
        QVERIFY(s->window.Help());
        QCOMPARE(QFileInfo(s->window.Help()->Page()).canonicalFilePath(), QFileInfo(screenPage()).canonicalFilePath());
        QCOMPARE(ListHelpPages(s->app.HelpDir()).size(), 1);
    }

    // Everything the screen shows and the command reads has its words on the page.
    void tellsAboutEverythingTheScreenShows()
    {
        const QString text = pageText();
        QVERIFY(!text.isEmpty());
        QStringList words;
        for (const char *label : {"lblCdImposto", "lblEmpresa", "lblInscricao", "lblinscricaoM", "lblNrOrdem", "lblDtAbertura",
                                  "lblDtEncerramento", "lblIntervaloPagina"})
            words.append(s->C<TLabel>(label)->Caption());
        // the actions and their keys
        for (TSpeedButton *button : {s->form->sbtPrint, s->form->sbtPreview, s->form->sbtReportEdit, s->form->sbtSalvarComo})
            words += {button->text(), button->ShortCut()};
        const TMenuItem *exportItem = s->form->findChild<TMenuItem *>(QStringLiteral("mniExportarPdf"));
        words += {exportItem->Caption().remove(QStringLiteral("...")), exportItem->ShortCut()};
        words += {QStringLiteral("Registro de Inventário"), QStringLiteral("Inscrição Estadual"), QStringLiteral("Inscrição Municipal")};
        for (const char *key : {"Tab", "F2", "Enter", "Esc", "F1"})
            words.append(QString::fromLatin1(key));
        words += {QStringLiteral("lvr --terms"), QStringLiteral("--output-dir"), QStringLiteral("--output-pdf"), QStringLiteral("--printer")};
        // Each column needs both its name and its "--" option on the page, so a new column fails
        // here until it is documented.
        for (const TermColumnInfo &c : TermColumns())
            words += {c.name, QStringLiteral("--") + c.option};
        for (const QString &word : std::as_const(words))
            QVERIFY2(!word.isEmpty() && text.contains(word), qPrintable(QStringLiteral("the page does not say \"%1\"").arg(word)));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
