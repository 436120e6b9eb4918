// The designer's panels, tool bar and keys as the user meets them: the
// property panel shows its labels and fields whole at any width of its dock
// and gives the text several lines, the tool bar's buttons stay where they
// are whatever step the undo button names, the font box takes only the
// families installed and says which one prints a family that is not, each
// key is one action's, and a save says that it saved.

#include "DesignerFixture.h"

#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportDesignerActions.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportPropertyPanel.h>

#include <QAbstractItemView>
#include <QDockWidget>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

using namespace lvr;

class DesignerPanelsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<designertest::DesignerFixture> f;
    ReportDesignerWindow *d = nullptr;

    void select(const ReportItemRef &ref)
    {
        ReportDesignItem *item = d->scene()->itemAt(ref);
        const QRectF box(QPointF(0, 0), ItemBox(item->value()).normalized().size());
        d->view()->ensureVisible(item->mapRectToScene(box), 20, 20);
        QTest::mouseClick(d->view()->viewport(), Qt::LeftButton, {}, designertest::onPage(d, item->mapToScene(box.center())));
    }
    // The labels and fields of the property panel that show, each whole
    // inside the dock; empty when they are.
    QString cutRows() const
    {
        auto *scroll = d->findChild<QDockWidget *>(QStringLiteral("propertiesDock"))->findChild<QScrollArea *>();
        QWidget *port = scroll->viewport();
        QStringList cut;
        for (QWidget *w : d->propertyPanel()->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->parentWidget() != d->propertyPanel())
                continue;
            const QRect r(w->mapTo(port, QPoint(0, 0)), w->size());
            const auto *label = qobject_cast<QLabel *>(w);
            if (r.left() < 0 || r.right() >= port->width() || (label && !label->wordWrap() && w->width() < label->sizeHint().width()))
                cut.append(QStringLiteral("%1 \"%2\" %3..%4 of %5")
                               .arg(QString::fromLatin1(w->metaObject()->className()), label ? label->text() : w->objectName())
                               .arg(r.left()).arg(r.right()).arg(port->width()));
        }
        return cut.join(QStringLiteral("; "));
    }
    // Typed into the font box, then Return.
    void typeIntoFontBox(QFontComboBox *box, const QString &typed)
    {
        QLineEdit *line = box->lineEdit();
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
    }
    QMap<QString, QRect> toolButtons() const
    {
        QMap<QString, QRect> buttons;
        auto *tools = d->findChild<QToolBar *>(QStringLiteral("tools"));
        for (QAction *a : tools->actions())
            if (QWidget *w = tools->widgetForAction(a); w && !a->isSeparator())
                buttons.insert(a->objectName() + a->iconText(), w->geometry());
        return buttons;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<designertest::DesignerFixture>();
        f->fillFields();
        d = f->edit();
        QVERIFY(d);
    }
    void cleanup()
    {
        d = nullptr;
        f.reset();
    }

    void thePropertiesShowEveryLabelWhole_data()
    {
        QTest::addColumn<int>("width"); // the dock's, as the user drags its edge
        QTest::newRow("as it opens") << 0;
        QTest::newRow("dragged narrow") << 40;
        QTest::newRow("dragged wide") << 700;
    }
    void thePropertiesShowEveryLabelWhole()
    {
        QFETCH(int, width);
        auto *dock = d->findChild<QDockWidget *>(QStringLiteral("propertiesDock"));
        if (width)
            d->resizeDocks({dock}, {width}, Qt::Horizontal);
        for (const ReportItemRef &ref : {ReportItemRef{0, 0}, ReportItemRef{1, 2}, ReportItemRef{1, 3}}) {
            select(ref);
            QCoreApplication::processEvents();
            const QString cut = cutRows();
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        select({0, 0});
        auto *text = d->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        QVERIFY(text->isVisible());
        QVERIFY2(text->viewport()->height() >= 5 * text->fontMetrics().lineSpacing(), qPrintable(QString::number(text->viewport()->height())));
        QVERIFY(text->lineWrapMode() != QPlainTextEdit::NoWrap);
    }

    void theToolBarKeepsItsButtonsInPlace()
    {
        const QMap<QString, QRect> before = toolButtons();
        // steps with long names: the undo button keeps its word, the tip names the step
        designertest::showDock(d, "queriesDock");
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("queryName"));
        d->findChild<QListWidget *>(QStringLiteral("queries"))->setCurrentRow(0);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("firma"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(d->document()->model().queries[0].name, QStringLiteral("firma"));
        QCoreApplication::processEvents();
        QCOMPARE(d->actions()->undo->iconText(), QStringLiteral("Desfazer"));
        QVERIFY2(d->actions()->undo->toolTip().contains(QStringLiteral("Renomear consulta")), qPrintable(d->actions()->undo->toolTip()));
        QCOMPARE(toolButtons(), before);
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(toolButtons(), before);
    }

    void theFontBoxTakesOnlyInstalledFamilies()
    {
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Serif")))
            QSKIP("DejaVu Serif is not installed");
        select({0, 0});
        auto *box = d->findChild<QFontComboBox *>(QStringLiteral("fontFamily"));
        auto family = [&] { return std::get<ReportTextItem>(d->document()->item({0, 0})).fontFamily; };
        typeIntoFontBox(box, QStringLiteral("DejaVu Serif"));
        QCOMPARE(family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(box->currentText(), QStringLiteral("DejaVu Serif"));
        typeIntoFontBox(box, QStringLiteral("liberation serif")); // as typed, whatever the case
        QCOMPARE(family(), QStringLiteral("Liberation Serif"));
        typeIntoFontBox(box, QStringLiteral("DejaVu Serif Que Nao Existe"));
        QCOMPARE(family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("Liberation Serif")); // the family in use, not the name typed
        QVERIFY(!d->findChild<QLabel *>(QStringLiteral("fontNote"))->isVisible());
        QCOMPARE(f->s.presenter->messages.size(), 0);
    }

    // A definition naming a family the machine lacks: the panel says which prints.
    void aFamilyNotInstalledIsNamedWithTheOneThatPrints()
    {
        QByteArray xml = designertest::definition(QStringLiteral("Outra Fonte"));
        xml.replace("font-size=\"16\"", "font-size=\"16\" font-family=\"Fonte Que Nao Existe\"");
        QVERIFY(reporttest::writeFile(QDir(f->folder).filePath(QStringLiteral("outra.xml")), xml));
        f->s.form->RefreshReportList();
        f->choose(QStringLiteral("Outra Fonte"));
        d = f->edit();
        select({0, 0});
        auto *note = d->findChild<QLabel *>(QStringLiteral("fontNote"));
        QVERIFY(note->isVisible());
        const QString printed = QFontInfo(QFont(QStringLiteral("Fonte Que Nao Existe"))).family();
        QVERIFY2(note->text().contains(QStringLiteral("Fonte Que Nao Existe")) && note->text().contains(printed), qPrintable(note->text()));
        QCOMPARE(std::get<ReportTextItem>(d->document()->item({0, 0})).fontFamily, QStringLiteral("Fonte Que Nao Existe"));
        QVERIFY(!d->isWindowModified()); // shown, not changed
        select({1, 0});
        QVERIFY(!note->isVisible());
    }

    // A detail band runs on a query: without one the kind is refused, said
    // why, and the definition stays one that can be saved.
    void aDetailBandNeedsAQuery()
    {
        auto row = [&](const char *list, int n) {
            auto *l = d->findChild<QListWidget *>(QLatin1String(list));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(n)).center());
        };
        row("bands", 1);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("removeBand")), Qt::LeftButton);
        designertest::showDock(d, "queriesDock");
        row("queries", 0);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("removeQuery")), Qt::LeftButton);
        designertest::showDock(d, "bandsDock");
        QVERIFY(d->document()->model().queries.isEmpty());
        const ReportModel before = d->document()->model();
        row("bands", 0);
        auto *kind = d->findChild<QComboBox *>(QStringLiteral("bandKind"));
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down); // from Título to Detalhe
        QCOMPARE(f->s.presenter->messages.size(), 1);
        QVERIFY(f->s.presenter->messages.first().text.contains(QStringLiteral("precisa de uma consulta")));
        QCOMPARE(d->document()->model(), before);
        QCOMPARE(kind->currentText(), QStringLiteral("Título"));
        QTest::keyClick(d->view(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->s.presenter->messages.size(), 1);
        QCOMPARE(ReportXml::read(f->file), before);
    }

    // Each key of the designer's window is one action's, the window's own
    // menu included; Ctrl+W closes the designer, Ctrl+S says it saved.
    void everyKeyIsOneActionsAndDoesWhatItSays()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        auto *sub = qobject_cast<QMdiSubWindow *>(d->parentWidget());
        QVERIFY(sub);
        QList<QAction *> all = d->QWidget::actions() + sub->QWidget::actions();
        if (sub->systemMenu())
            all += sub->systemMenu()->actions();
        QHash<QKeySequence, QStringList> owners;
        for (QAction *a : all)
            for (const QKeySequence &k : a->shortcuts())
                if (!owners[k].contains(a->objectName() + a->text()))
                    owners[k].append(a->objectName() + a->text());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key().toString() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "))));

        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key_Right, Qt::ShiftModifier); // with nothing selected: no change
        select({1, 0});
        QTest::keyClick(d->view(), Qt::Key_Right);
        QTest::keyClick(d->view(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!d->isWindowModified());
        const QString said = d->statusBar()->currentMessage();
        QVERIFY2(said.contains(QStringLiteral("salvo")) && said.contains(f->file), qPrintable(said));
        QCOMPARE(ReportXml::read(f->file), d->document()->model());

        QPointer<ReportDesignerWindow> closing = d;
        QTest::keyClick(d->view(), Qt::Key_W, Qt::ControlModifier);
        HostFixture::FlushDeletes();
        QVERIFY(closing.isNull());
        d = nullptr;
        QCOMPARE(f->s.presenter->messages.size(), 0);
    }
};

QTEST_MAIN(DesignerPanelsTest)
#include "tst_report_designer_panels.moc"
