// The designer's edits as a user makes them (mouse and keys on the page,
// the menus, the panels and the field list), each one done, undone and
// redone through the undo stack's keys, the model compared each time with
// the starting model changed by hand.

#include "DesignerFixture.h"

#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportDesignerActions.h>
#include <lvr/reports/designer/ReportFieldList.h>
#include <lvr/reports/designer/ReportItemGeometry.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QPainter>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace lvr;

// Drives a report designer window through simulated mouse and key events and checks the report
// model, the selection and the painted page after them. QtTest calls init() before each test or
// data row, which opens a new window on the fixture's report, and cleanup() after it. The public
// helpers turn positions in millimetres or item references into events; they are not slots, so
// QtTest does not run them as tests. The table behind edits() pairs an action with a change made
// by hand to a copy of the model, and editsAreUndoneAndRedone() runs one entry per row. The other
// slots test behaviour that does not fit that pattern.
class DesignerEditsTest : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<designertest::DesignerFixture> f;
    // Borrowed from the fixture's edit(), set in init() and valid only until cleanup(); the
    // helpers use it without a check.
    ReportDesignerWindow *d = nullptr;

    // Gives a reference into `m`, so assigning to its fields changes the expected model in place.
    // std::get throws if the item at that place is not a text.
    ReportTextItem &text(ReportModel &m, int band, int item) { return std::get<ReportTextItem>(m.bands[band].items[item]); }

    // Uses the size of the item's own box, not its bounding rectangle, because a text that runs on
    // below its box has a taller one. Normalizing keeps the size positive for a line drawn
    // backwards. The result is in scene coordinates, which scrolling does not change, so it stays
    // right after ensureVisible().
    QPointF centre(const ReportItemRef &ref) const
    {
        ReportDesignItem *item = d->scene()->itemAt(ref);
        const QRectF box(QPointF(0, 0), ItemBox(item->value()).normalized().size());
        d->view()->ensureVisible(item->mapRectToScene(box), 20, 20);
        return item->mapToScene(box.center());
    }
    // `mm` counts from the band's top left corner. Negative values reach out of the band: (50,
    // -10) in the first band is a point in the top margin.
    QPointF inBand(int band, const QPointF &mm) const
    {
        d->view()->ensureVisible(QRectF(d->scene()->bandRect(band).topLeft() + mm, QSizeF(1, 1)), 40, 40);
        return d->scene()->bandRect(band).topLeft() + mm;
    }
    // The event goes to the viewport, since a graphics view gets its mouse events there and not on
    // its frame.
    void click(const QPointF &scenePoint, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(d->view()->viewport(), Qt::LeftButton, mods, designertest::onPage(d, scenePoint));
    }
    void select(const ReportItemRef &ref, Qt::KeyboardModifiers mods = {}) { click(centre(ref), mods); }
    // The pointer makes a stop halfway, so the page sees more than one move before the release.
    // Entries that drag and ask for one step thereby also check that the moves do not each leave a
    // command on the undo stack.
    void drag(const QPointF &from, const QPointF &to)
    {
        QWidget *port = d->view()->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, designertest::onPage(d, from));
        QTest::mouseMove(port, designertest::onPage(d, (from + to) / 2));
        QTest::mouseMove(port, designertest::onPage(d, to));
        QTest::mouseRelease(port, Qt::LeftButton, {}, designertest::onPage(d, to));
    }
    // Focus goes back to the page first: left in a text field after typing, Ctrl+Z could be taken
    // by that field's own undo instead of the designer's undo stack.
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key(k), mods);
    }
    // Finds a widget of the window by type and object name. A wrong name ends the run at once with
    // that name, as QVERIFY cannot be used in a function that returns a value.
    template<class T>
    T *w(const char *name) const
    {
        T *widget = d->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // With `replace`, Ctrl+A selects the old text so that the first key overwrites it; without it,
    // Ctrl+End puts the caret after the last character. Return is not sent: callers whose field
    // needs it, such as "fill" and "queryName", send it themselves.
    void typeInto(QWidget *field, const QString &typed, bool replace)
    {
        field->setFocus();
        if (replace)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
    }
    // The old number is selected so that typing replaces it, and Return commits the new one. Keep
    // to whole numbers: QString::number() writes a decimal point whatever the locale, while the
    // spin box reads by its own locale.
    void number(const char *spin, double value)
    {
        auto *box = w<QDoubleSpinBox>(spin);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Clicks the button the toolbar made for the action instead of triggering the action, so the
    // path from the button is tested too. The action has to be on the "tools" toolbar, or there is
    // no widget to click.
    void toolButton(QAction *action)
    {
        QTest::mouseClick(d->findChild<QToolBar *>(QStringLiteral("tools"))->widgetForAction(action), Qt::LeftButton);
    }
    // Makes the field current and presses Return on it, the keyboard's way of inserting a field.
    // QVERIFY2 leaves only this helper when the placeholder is not in the list: the failure is
    // recorded, but the caller goes on.
    void chooseField(const QString &placeholder)
    {
        ReportFieldList *list = d->fieldList();
        QTreeWidgetItem *item = list->itemFor(placeholder);
        QVERIFY2(item, qPrintable(placeholder));
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Return);
    }
    // The row's rectangle is in viewport coordinates, so the list has to be showing; entries that
    // use the queries panel call showDock() first.
    void chooseRow(const char *list, int row)
    {
        auto *l = w<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    // A field of the list dropped on the page at `scenePoint`.
    bool dropOnPage(const QString &placeholder, const QPointF &scenePoint)
    {
        // Scrolling comes before the point is turned into a pixel, as that pixel depends on where
        // the view is scrolled to.
        d->view()->ensureVisible(QRectF(scenePoint, QSizeF(1, 1)), 20, 20);
        return designertest::dropField(d->fieldList(), placeholder, d->view()->viewport(), designertest::onPage(d, scenePoint));
    }
    // Where text `ref` shows the caret before place `position`, on the page.
    QPointF caretOf(const ReportItemRef &ref, int position) const
    {
        // The middle of the caret's line is taken, so that the point lies well within the height
        // of its text line. Place 0 is before the first character.
        ReportDesignItem *item = d->scene()->itemAt(ref);
        const QLineF caret = item->painter().caret(position);
        return item->mapToScene((caret.p1() + caret.p2()) / 2);
    }

    // One row of the edit table. `act` works on the window, `expect` changes a copy of the model
    // as it was before. Both get the test as an argument because the table is static and outlives
    // each window: an entry must not hold on to one.
    struct Edit
    {
        const char *name;
        std::function<void(DesignerEditsTest &)> act;
        std::function<void(DesignerEditsTest &, ReportModel &)> expect;
        // At 0 any number of steps from one up will do, which suits typing, where the count is not
        // the point. Any other value must match exactly.
        int steps = 0; // of the undo stack, when it matters
    };
    static const std::vector<Edit> &edits();

private Q_SLOTS:
    void init()
    {
        // A new fixture for every row gives each edit an empty undo stack and an unmodified
        // window, which editsAreUndoneAndRedone() relies on when it takes the stack's index as the
        // number of steps the edit made.
        f = std::make_unique<designertest::DesignerFixture>();
        f->fillFields();
        d = f->edit();
        QVERIFY(d);
        d->view()->setZoom(2.0); // a pixel is an eighth of a millimetre
        // The expected positions count on this step: an arrow key takes x from 10 to 11, and
        // dragged items land on whole millimetres.
        d->scene()->setGridStep(1.0);
    }
    void cleanup()
    {
        // Cleared before the fixture goes, so that no pointer to a closed window is left over.
        d = nullptr;
        f.reset();
    }

    // Rows carry an index into edits() instead of the entry itself, which as a test data column
    // would have to be a registered metatype.
    void editsAreUndoneAndRedone_data()
    {
        QTest::addColumn<int>("edit");
        for (size_t i = 0; i < edits().size(); ++i)
            QTest::newRow(edits()[i].name) << int(i);
    }

    // Runs one entry: act on the window, compare with the expected model, undo all its steps,
    // compare with the start, redo them and compare again. The step count is read from the stack,
    // so an edit may take several commands as long as undoing them all restores the exact start.
    void editsAreUndoneAndRedone()
    {
        QFETCH(int, edit);
        const Edit &e = edits()[size_t(edit)];
        // A copy, not a reference: the document's model changes under the edit, and this one
        // serves as the base of `expected` and as the target of the undo.
        const ReportModel before = d->document()->model();
        QUndoStack *stack = d->document()->undoStack();
        QVERIFY(!d->isWindowModified());

        e.act(*this);
        ReportModel expected = before;
        e.expect(*this, expected);
        // Both models are printed as XML on a mismatch, since the QVERIFY after it would only say
        // that the comparison was false.
        if (!(d->document()->model() == expected))
            qWarning("%s\nexpected:\n%s", ReportXml::toXml(d->document()->model()).constData(), ReportXml::toXml(expected).constData());
        QVERIFY(d->document()->model() == expected);
        const int steps = stack->index();
        // An edit that changed the model without going through the undo stack would pass the
        // comparison above and be caught here.
        QVERIFY(steps >= 1);
        if (e.steps)
            QCOMPARE(steps, e.steps);
        QVERIFY(d->isWindowModified());
        // Qt shows the modified mark only where the title has the placeholder "[*]"; windowTitle()
        // returns it unreplaced.
        QVERIFY(d->windowTitle().contains(QStringLiteral("[*]")));
        QCOMPARE(f->s.presenter->messages.size(), 0);

        for (int i = 0; i < steps; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(d->document()->model() == before);
        // Undoing everything must also clear the modified mark, not just restore the content.
        QVERIFY(!d->isWindowModified());
        for (int i = 0; i < steps; ++i)
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(d->document()->model() == expected);
        // and the page shows the model again: every item where the model has it
        for (int b = 0; b < expected.bands.size(); ++b)
            for (int i = 0; i < expected.bands[b].items.size(); ++i)
                QCOMPARE(d->scene()->itemAt({b, i})->value(), expected.bands[b].items[i]);
    }

    // Overlapping items: a click takes the one on top, Alt+click the one
    // beneath (round to the top again), and a click on the selected one
    // keeps it, so that it can be dragged from under the other.
    void overlappingItems()
    {
        // The rectangle is 40 by 20 mm, so at (20, 8) it covers 20 to 60 across and 8 to 28 down.
        // The text covers 10 to 70 and 10 to 18, so the point (35, 14) lies in both.
        select({1, 3});
        number("x", 20); // the rectangle over the first text
        number("y", 8);
        const QPointF overlap = inBand(1, QPointF(35, 14));
        const ReportItemRefs rectangle{{1, 3}}, text{{1, 0}};
        click(overlap);
        QCOMPARE(d->scene()->selectedRefs(), rectangle);
        click(overlap, Qt::AltModifier);
        QCOMPARE(d->scene()->selectedRefs(), text);
        click(overlap, Qt::AltModifier);
        QCOMPARE(d->scene()->selectedRefs(), rectangle);
        click(overlap, Qt::AltModifier);
        QCOMPARE(d->scene()->selectedRefs(), text);
        // A plain click on the same point now keeps the text beneath, because it is the selected
        // one.
        click(overlap);
        QCOMPARE(d->scene()->selectedRefs(), text);
        // where the desktop takes Alt+click, the context menu lists the items under the pointer
        QStringList listed;
        // The context menu runs its own event loop, so sendEvent() further down does not return
        // until the menu closes. The timer is set beforehand and fires inside that loop, where it
        // can read the menu and close it.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Without a menu `listed` stays empty and the comparison below fails.
            if (!menu)
                return;
            QList<QAction *> picks;
            // The checkable entries are the items under the pointer, the checked one being
            // selected; the other actions of the menu are passed over.
            for (QAction *a : menu->actions())
                if (a->isCheckable()) {
                    picks.append(a);
                    listed.append(a->text() + (a->isChecked() ? QStringLiteral(" *") : QString()));
                }
            if (picks.size() > 1)
                picks[0]->trigger(); // the one on top
            // trigger() does not close the menu, and until it closes the test would hang in the
            // menu's loop.
            menu->close();
        });
        QContextMenuEvent menuAt(QContextMenuEvent::Mouse, designertest::onPage(d, overlap),
                                 d->view()->viewport()->mapToGlobal(designertest::onPage(d, overlap)));
        QApplication::sendEvent(d->view()->viewport(), &menuAt);
        // The star is on the text, as the list was read before the first entry was triggered. The
        // selection moves to the rectangle only afterwards.
        QCOMPARE(listed, (QStringList{QStringLiteral("Retângulo"), QStringLiteral("Texto: \u201cEmpresa {empresa.NMEMPRESA}\u201d *")}));
        QCOMPARE(d->scene()->selectedRefs(), rectangle);
        click(overlap, Qt::AltModifier);
        QCOMPARE(d->scene()->selectedRefs(), text);

        const ReportItem before = d->document()->item({1, 3});
        // The press lands where the rectangle is on top, yet the selected text has to be the one
        // that moves: its y goes from 10 to 15, and the rectangle stays equal to the copy.
        drag(overlap, overlap + QPointF(0, 5));
        QCOMPARE(std::get<ReportTextItem>(d->document()->item({1, 0})).y, 15.0);
        QCOMPARE(d->document()->item({1, 3}), before);
        QCOMPARE(d->scene()->selectedRefs(), text);
        QCOMPARE(f->s.presenter->messages.size(), 0);
    }

    // An item moved into another band takes the band list along: the band
    // it stands in now is the current one.
    void theBandListFollowsAnItemIntoAnotherBand()
    {
        // The text stands at y 30 in the detail band, and the title above is 30 mm high, so 45 mm
        // up puts it at 30 + 30 - 45 = 15 in the title. It becomes {0, 1}, after the title's only
        // item.
        const QPointF c = centre({1, 1});
        drag(c, c + QPointF(0, -45));
        QCOMPARE(d->scene()->selectedRefs(), (ReportItemRefs{{0, 1}}));
        QCOMPARE(d->scene()->currentBand(), 0);
        QCOMPARE(w<QListWidget>("bands")->currentRow(), 0);
        select({1, 0});
        QCOMPARE(w<QListWidget>("bands")->currentRow(), 1);
        // With items of several bands selected, the list goes to the first band.
        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w<QListWidget>("bands")->currentRow(), 0);
    }

    // A field goes only where the drop shows it: not into the margins or off the page.
    void fieldsAreRefusedOutsideEveryBand()
    {
        const ReportModel before = d->document()->model();
        const QRectF paper = d->scene()->sceneRect().adjusted(10, 10, -10, -10);
        // In turn: 10 mm above the first band, 10 mm left of the second, and 5 mm in from the
        // paper's bottom right corner.
        for (const QPointF &outside : {inBand(0, QPointF(50, -10)), inBand(1, QPointF(-10, 20)), paper.bottomRight() - QPointF(5, 5)})
            QVERIFY(!dropOnPage(QStringLiteral("{P_NRORDEM}"), outside));
        QCOMPARE(d->document()->model(), before);
        // A refused drop must not leave an empty command on the stack either.
        QCOMPARE(d->document()->undoStack()->count(), 0);

        // entering the page at a margin, then let go in a band: taken there
        const QPointF margin = inBand(0, QPointF(-10, 5)), band = inBand(0, QPointF(120, 16));
        QVERIFY(designertest::dropField(d->fieldList(), QStringLiteral("{P_NRORDEM}"), d->view()->viewport(),
                                        designertest::onPage(d, band), designertest::onPage(d, margin)));
        QCOMPARE(d->document()->model().bands[0].items.size(), before.bands[0].items.size() + 1);
    }

    // The bands' names are painted under the items, those of the band
    // above running into the band too: a black rectangle of the title that
    // reaches over the detail band's name leaves nothing of the name showing.
    void bandCaptionsAreUnderTheItems()
    {
        const double width = d->scene()->bandSize(0).width();
        click(inBand(0, QPointF(width - 40, 5)));
        toolButton(d->actions()->addRect);
        // A new rectangle is 60 by 20 mm, so it is made smaller before it is moved. At y 18 and 12
        // high it ends exactly at the title's 30 mm; only the last height, 18, takes it to 36.
        number("width", 40);
        number("height", 12);
        number("x", width - 40);
        number("y", 18);
        number("height", 18); // 6 mm into the detail band, over its name
        // With no outline and a black fill the whole box is one dark surface, which the pixel
        // count below needs.
        number("lineWidth", 0);
        typeInto(w<QLineEdit>("fill"), QStringLiteral("#000000"), true);
        QTest::keyClick(w<QLineEdit>("fill"), Qt::Key_Return);
        const ReportItem expected = WithBox(NewRect(), QRectF(width - 40, 18, 40, 18));
        auto rect = std::get<ReportRectItem>(d->document()->item({0, 1}));
        // Only the boxes are compared, since the fill and line width set above differ from those
        // of a new rectangle.
        QCOMPARE(ItemBox(rect), ItemBox(expected));
        click(inBand(1, QPointF(5, 70))); // nothing selected, no outline
        QVERIFY(d->scene()->selectedRefs().isEmpty());
        // The area starts 2 mm inside the rectangle's left edge (width - 38 against width - 40)
        // and, 36 mm wide, ends 2 mm before its right one. Down the band it runs from 0.3 to 5.3
        // mm, within the 6 mm that are covered.
        const QRectF name = d->scene()->bandRect(1).adjusted(width - 38, 0.3, 0, 0);
        const QRectF covered(name.topLeft(), QSizeF(36, 5));
        d->view()->ensureVisible(covered, 20, 20);
        const QImage shot = d->view()->viewport()->grab().toImage();
        const QRect inside = d->view()->mapFromScene(covered).boundingRect();
        // Counts the pixels clearly lighter than black. The limit of 40 leaves room for small
        // differences in shade, while any part of the name showing through would count.
        int light = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                light += qGray(shot.pixel(x, y)) > 40;
        QCOMPARE(light, 0);
    }

    // A text longer than its box runs on below it when printed: the page
    // shows it so, as tall as the engine lays it out, and marks the room
    // it takes.
    void aLongTextShowsAsItPrints()
    {
        select({1, 1});
        const QString words = QStringLiteral("Livro com um texto longo que passa da sua caixa de oito milimetros e continua");
        typeInto(w<QPlainTextEdit>("text"), words, true);
        ReportDesignItem *item = d->scene()->itemAt({1, 1});
        QVERIFY(item->runsOn());
        const QRectF shown = item->painter().extent();
        QCOMPARE(shown.top(), 0.0);
        // The box is 8 mm high, so more than 12 means the text really wrapped onto lines below it.
        QVERIFY2(shown.height() > 12, qPrintable(QString::number(shown.height())));
        QCOMPARE(shown.width(), 40.0); // wrapped at its width
        QVERIFY(item->boundingRect().contains(shown));
        QVERIFY(!item->toolTip().isEmpty());
        // as tall as the printed lines: the ink of the engine's page painted
        // at a printer's resolution ends where the page's ends
        ReportModel alone = d->document()->model();
        // With no margins and the text moved to (0, 0), a height measured on the printed page can
        // be compared directly with the item's own coordinates.
        alone.page.marginLeft = alone.page.marginTop = 0;
        alone.bands = {alone.bands[1]};
        // Made a title, the band prints with the empty ReportData passed below and needs no
        // records of a query.
        alone.bands[0].kind = ReportBandKind::Title;
        ReportTextItem printedText = std::get<ReportTextItem>(d->document()->item({1, 1}));
        printedText.x = printedText.y = 0;
        alone.bands[0].items = {printedText};
        // A sheet of 60 by 40 mm at 600 dots per inch, 1417 by 944 pixels: wide enough for the 40
        // mm text and high enough for its extra lines.
        QImage paper(int(60 * 600 / 25.4), int(40 * 600 / 25.4), QImage::Format_RGB32);
        // QImage keeps its resolution in dots per metre; 600 per inch is 23622. Without it the
        // painter would lay the page out at the default resolution, and the conversion back to
        // millimetres would be wrong.
        paper.setDotsPerMeterX(qRound(600 / 0.0254));
        paper.setDotsPerMeterY(qRound(600 / 0.0254));
        paper.fill(Qt::white);
        {
            // The painter has a block of its own so that it has ended before the image's pixels
            // are read.
            QPainter printer(&paper);
            ReportLayout(alone, ReportData()).paintPage(0, printer);
        }
        // Rows are scanned from the top, so the last assignment leaves the lowest row with ink.
        // Row 300, for instance, is 300 * 25.4 / 600 = 12.7 mm.
        int lowest = 0;
        for (int y = 0; y < paper.height(); ++y)
            for (int x = 0; x < paper.width(); ++x)
                if (qGray(paper.pixel(x, y)) < 128)
                    lowest = y;
        const double printedBottom = lowest * 25.4 / 600;
        // Also guards against a blank page, where `lowest` would stay 0.
        QVERIFY2(printedBottom > 12, qPrintable(QString::number(printedBottom)));
        // the page's extent is the lines' box, a little below the last ink
        QVERIFY2(shown.bottom() >= printedBottom && shown.bottom() < printedBottom + 3,
                 qPrintable(QStringLiteral("%1 %2").arg(printedBottom).arg(shown.bottom())));
        // and painted there: ink below the box
        d->view()->ensureVisible(item->sceneBoundingRect(), 10, 10);
        const QImage shot = d->view()->viewport()->grab().toImage();
        // Starts 1 mm under the 8 mm box, so that the box's edge does not count as ink, and stops
        // 1 mm short of the extent's bottom: for an extent of 16 mm, from 9 to 15.
        const QRectF below = item->mapRectToScene(QRectF(0, 9, 40, shown.height() - 10));
        const QRect area = d->view()->mapFromScene(below).boundingRect();
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(shot.pixel(x, y)) < 100;
        QVERIFY2(ink > 30, qPrintable(QString::number(ink)));
        // a text that fits is not marked
        QVERIFY(!d->scene()->itemAt({1, 0})->runsOn());

        // placeholders longer as written than what they print: the text
        // fits in print, is not marked, and shows within its box
        select({1, 0});
        typeInto(w<QPlainTextEdit>("text"), QStringLiteral("{maiusculas(P_NRORDEM)} {maiusculas(P_NRORDEM)} {maiusculas(P_NRORDEM)} {maiusculas(P_NRORDEM)}"), true);
        ReportDesignItem *filled = d->scene()->itemAt({1, 0});
        // Makes sure the model holds the four placeholders as typed before their layout is judged.
        QCOMPARE(std::get<ReportTextItem>(filled->value()).text.count(QLatin1Char('{')), 4);
        QVERIFY(!filled->runsOn());
        QCOMPARE(filled->painter().extent(), filled->box());
        // and one whose values are longer than it fits in print: marked
        typeInto(w<QPlainTextEdit>("text"), QStringLiteral("{empresa.NMEMPRESA} {empresa.NMEMPRESA} {empresa.NMEMPRESA} {empresa.NMEMPRESA}"), true);
        QVERIFY(d->scene()->itemAt({1, 0})->runsOn());
    }

    // Each press of an arrow is a step; a key held down adds to the last one.
    void heldKeysMergeIntoOneStep()
    {
        // The text starts at x 30. Two presses bring it to 32 and three repeats to 35, but the
        // repeats join the second press: the stack holds two commands, and one undo takes back 4
        // mm, to 31.
        select({1, 1});
        auto x = [&] { return std::get<ReportTextItem>(d->document()->model().bands[1].items[1]).x; };
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, which QTest::keyClick() has no
            // way to do; the event is therefore built by hand.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(d->view(), &repeat);
        }
        QCOMPARE(x(), 35.0);
        QCOMPARE(d->document()->undoStack()->count(), 2);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(x(), 31.0);
    }
};

namespace {
using T = DesignerEditsTest;
// Gives the item whatever its type, for lines and rectangles, where text() would throw.
ReportItem &at(ReportModel &m, int band, int item) { return m.bands[band].items[item]; }
} // namespace

// Defined after the class because the entries use at() and the short name T. An entry that drives
// a panel has to show its dock first, and one that expects a single command ends with 1.
const std::vector<DesignerEditsTest::Edit> &DesignerEditsTest::edits()
{
    // Built once, on the first call, so references to its entries stay valid for the whole run.
    // The expected values rest on the fixture's report: the first detail text is 60 by 8 mm at
    // (10, 10) in a band of 170 by 80. Dragged by (-50, 200) it is held at x 0 and y 80 - 8 = 72.
    static const std::vector<Edit> table = {
        {"arrow: a grid step", [](T &t) { t.select({1, 0}); t.key(Qt::Key_Right); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).x = 11; }},
        {"ctrl+arrow: the fine step", [](T &t) { t.select({1, 0}); t.key(Qt::Key_Down, Qt::ControlModifier); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).y = 10.1; }},
        {"shift+arrow: wider", [](T &t) { t.select({1, 0}); t.key(Qt::Key_Right, Qt::ShiftModifier); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).width = 61; }},
        {"shift+arrow: lower", [](T &t) { t.select({1, 0}); t.key(Qt::Key_Up, Qt::ShiftModifier); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).height = 7; }},
        {"arrows on two items", [](T &t) { t.select({1, 0}); t.select({1, 2}, Qt::ControlModifier); t.key(Qt::Key_Left); },
         [](T &t, ReportModel &m) {
             t.text(m, 1, 0).x = 9;
             // A line has two ends instead of a position and a size, so a move has to change both:
             // 10 and 90 become 9 and 89.
             auto &l = std::get<ReportLineItem>(at(m, 1, 2));
             l.x1 = 9, l.x2 = 89;
         }},
        {"mouse: dragged onto the grid", [](T &t) { const QPointF c = t.centre({1, 1}); t.drag(c, c + QPointF(12, 6)); },
         [](T &t, ReportModel &m) { t.text(m, 1, 1).x = 42, t.text(m, 1, 1).y = 36; }},
        {"mouse: the handle sizes", [](T &t) {
             t.select({1, 3});
             // The rectangle's bottom right corner: it is 40 by 20 mm at (100, 10). It is selected
             // first, as pressing there is meant to take hold of the handle and not of the item.
             const QPointF end = t.inBand(1, QPointF(140, 30));
             t.drag(end, end + QPointF(5, 3));
         },
         [](T &, ReportModel &m) { auto &r = std::get<ReportRectItem>(at(m, 1, 3)); r.width = 45, r.height = 23; }},
        {"mouse: a band's edge", [](T &t) {
             // The bottom edge of the 80 mm band, at an x to the right of the rectangle, which
             // ends at 140. Pulled 12 mm down, the band becomes 92 high.
             const QPointF edge = t.inBand(1, QPointF(150, 80));
             t.drag(edge, edge + QPointF(0, 12));
         },
         [](T &, ReportModel &m) { m.bands[1].height = 92; }},
        {"delete", [](T &t) { t.select({1, 3}); t.key(Qt::Key_Delete); },
         [](T &, ReportModel &m) { m.bands[1].items.removeAt(3); }},
        {"cut and paste", [](T &t) { t.select({1, 0}); t.key(Qt::Key_X, Qt::ControlModifier); t.key(Qt::Key_V, Qt::ControlModifier); },
         [](T &, ReportModel &m) { m.bands[1].items.append(m.bands[1].items.takeAt(0)); }},
        {"copy and paste: a step aside", [](T &t) { t.select({1, 0}); t.key(Qt::Key_C, Qt::ControlModifier); t.key(Qt::Key_V, Qt::ControlModifier); },
         [](T &, ReportModel &m) { m.bands[1].items.append(MovedBy(m.bands[1].items[0], QPointF(1, 1))); }},
        {"a text where the click was", [](T &t) { t.click(t.inBand(1, QPointF(100, 60))); t.toolButton(t.d->actions()->addText); },
         [](T &, ReportModel &m) {
             ReportTextItem added;
             // The click sets the new text's top left corner; the size and the word are what a new
             // text starts with.
             added.x = 100, added.y = 60, added.width = 60, added.height = 7, added.text = QStringLiteral("Texto");
             m.bands[1].items.append(added);
         }},
        {"a text clicked at the band's corner, inside the band", [](T &t) { t.click(t.inBand(1, QPointF(150, 77))); t.toolButton(t.d->actions()->addText); },
         [](T &, ReportModel &m) {
             ReportTextItem added; // the band is 170 mm by 80
             // Placed at the click it would stick out on both sides, so it is pushed back to 170 -
             // 60 = 110 and 80 - 7 = 73.
             added.x = 110, added.y = 73, added.width = 60, added.height = 7, added.text = QStringLiteral("Texto");
             m.bands[1].items.append(added);
         }},
        {"a line", [](T &t) { t.click(t.inBand(0, QPointF(20, 25))); t.toolButton(t.d->actions()->addLine); },
         [](T &, ReportModel &m) {
             ReportLineItem added;
             // A new line runs level from the click, 60 mm to the right.
             added.x1 = 20, added.y1 = 25, added.x2 = 80, added.y2 = 25;
             m.bands[0].items.append(added);
         }},
        {"a rectangle", [](T &t) { t.click(t.inBand(1, QPointF(5, 60))); t.toolButton(t.d->actions()->addRect); },
         [](T &, ReportModel &m) {
             ReportRectItem added;
             added.x = 5, added.y = 60, added.width = 60, added.height = 20;
             m.bands[1].items.append(added);
         }},
        {"a column from the field list", [](T &t) { t.click(t.inBand(1, QPointF(100, 40))); t.chooseField(QStringLiteral("{empresa.NMEMPRESA}")); },
         [](T &, ReportModel &m) {
             ReportTextItem added;
             added.x = 100, added.y = 40, added.width = 60, added.height = 7, added.text = QStringLiteral("{empresa.NMEMPRESA}");
             m.bands[1].items.append(added);
         }},
        {"a field dropped into the text editor, where it was let go", [](T &t) {
             t.select({1, 1});
             auto *editor = t.w<QPlainTextEdit>("text");
             // A cursor of the test's own, so the editor's caret stays where it was: the place of
             // the drop has to come from the pointer.
             QTextCursor end(editor->document());
             end.movePosition(QTextCursor::End);
             // Near the right edge and level with the last line, where the nearest place for a
             // caret is the end of the text.
             const QPoint at(editor->viewport()->width() - 4, editor->cursorRect(end).center().y());
             QVERIFY(designertest::dropField(t.d->fieldList(), QStringLiteral("{P_IMPOSTO}"), editor->viewport(), at));
         },
         [](T &t, ReportModel &m) {
             t.text(m, 1, 1).text += QStringLiteral("{P_IMPOSTO}");
             // The report did not list this parameter yet, so the drop adds it along with the
             // text, in the same step. The drops of P_EMPRESA and P_NRORDEM leave the list as it
             // is.
             m.parameters.append(QStringLiteral("P_IMPOSTO"));
         }, 1},
        {"a field dropped onto a text on the page, at its caret", [](T &t) {
             QVERIFY(t.dropOnPage(QStringLiteral("{P_EMPRESA}"), t.caretOf({1, 1}, 0)));
         },
         [](T &t, ReportModel &m) { t.text(m, 1, 1).text.prepend(QStringLiteral("{P_EMPRESA}")); }, 1},
        {"a field dropped inside a placeholder goes after it", [](T &t) {
             // Place 14 falls after "Empresa {empre", in the middle of the name. Inserting there
             // would break the placeholder, so the new one goes behind its closing brace, here the
             // end of the text.
             QVERIFY(t.dropOnPage(QStringLiteral("{P_NRORDEM}"), t.caretOf({1, 0}, 14))); // in {empresa.NMEMPRESA}
         },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).text += QStringLiteral("{P_NRORDEM}"); }, 1},
        {"a column dropped on the page: a text of its own there", [](T &t) {
             QVERIFY(t.dropOnPage(QStringLiteral("{empresa.NMEMPRESA}"), t.inBand(1, QPointF(100, 40))));
         },
         [](T &, ReportModel &m) {
             ReportTextItem added;
             // No text lies under the pointer, so the drop makes a new one with its top left
             // corner there, the same as a click followed by a choice from the list.
             added.x = 100, added.y = 40, added.width = 60, added.height = 7, added.text = QStringLiteral("{empresa.NMEMPRESA}");
             m.bands[1].items.append(added);
         }, 1},
        {"a double click with a text selected: a text of its own", [](T &t) {
             t.select({0, 0});
             ReportFieldList *list = t.d->fieldList();
             const QRect row = list->visualItemRect(list->itemFor(QStringLiteral("{P_INSCRICAOM}")));
             // A plain click comes first, as from a real mouse. It must insert nothing: with the
             // double click after it the edit may take one step only.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
         },
         [](T &, ReportModel &m) {
             ReportTextItem added; // where the click on the title was
             // Selecting the title's text clicked its centre, (60, 10) in the band, and that click
             // still decides where the new text goes. The selected text itself stays unchanged.
             added.x = 60, added.y = 10, added.width = 60, added.height = 7, added.text = QStringLiteral("{P_INSCRICAOM}");
             m.bands[0].items.append(added);
             m.parameters.append(QStringLiteral("P_INSCRICAOM"));
         }, 1},
        {"mouse: dragged into the band above, one step", [](T &t) { const QPointF c = t.centre({1, 1}); t.drag(c, c + QPointF(0, -45)); },
         [](T &, ReportModel &m) {
             // Taking the item out moves the later ones down by one, and it arrives as the last
             // item of the title. Leaving one band and joining the other must be a single command.
             ReportItem moved = m.bands[1].items.takeAt(1);
             std::get<ReportTextItem>(moved).y = 15; // 30 - 45 below the title's 30 mm
             m.bands[0].items.append(moved);
         }, 1},
        {"mouse: dragged off the page, kept inside the nearest band", [](T &t) { const QPointF c = t.centre({1, 0}); t.drag(c, c + QPointF(-50, 200)); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).x = 0, t.text(m, 1, 0).y = 72; }, 1},
        {"query renamed: its band and the texts' columns follow, one step", [](T &t) {
             designertest::showDock(t.d, "queriesDock");
             // Choosing the row makes this query the one that the name field edits.
             t.chooseRow("queries", 0);
             auto *name = t.w<QLineEdit>("queryName");
             t.typeInto(name, QStringLiteral("firma"), true);
             QTest::keyClick(name, Qt::Key_Return);
         },
         [](T &t, ReportModel &m) {
             // Three places name the query: the query itself, the band that runs it and the column
             // placeholder in the text. Undo must bring all three back together, hence the single
             // step.
             m.queries[0].name = QStringLiteral("firma");
             m.bands[1].query = QStringLiteral("firma");
             t.text(m, 1, 0).text = QStringLiteral("Empresa {firma.NMEMPRESA}");
         }, 1},
        {"align left", [](T &t) { t.select({1, 0}); t.select({1, 1}, Qt::ControlModifier); t.d->actions()->alignLeft->trigger(); },
         [](T &t, ReportModel &m) { t.text(m, 1, 1).x = 10; }},
        {"same width", [](T &t) { t.select({1, 0}); t.select({1, 1}, Qt::ControlModifier); t.d->actions()->sameWidth->trigger(); },
         [](T &t, ReportModel &m) { t.text(m, 1, 1).width = 60; }},
        {"bold off", [](T &t) { t.select({0, 0}); QTest::mouseClick(t.w<QCheckBox>("bold"), Qt::LeftButton); },
         [](T &t, ReportModel &m) { t.text(m, 0, 0).bold = false; }},
        {"font size", [](T &t) { t.select({1, 0}); t.number("fontSize", 14); },
         [](T &t, ReportModel &m) { t.text(m, 1, 0).fontSize = 14; }},
        {"text typed", [](T &t) { t.select({0, 0}); t.typeInto(t.w<QPlainTextEdit>("text"), QStringLiteral(" DO LIVRO"), false); },
         [](T &t, ReportModel &m) { t.text(m, 0, 0).text += QStringLiteral(" DO LIVRO"); }},
        {"position typed", [](T &t) { t.select({1, 2}); t.number("width", 95); },
         [](T &, ReportModel &m) { std::get<ReportLineItem>(at(m, 1, 2)).x2 = 95; }},
        {"band height", [](T &t) { t.chooseRow("bands", 1); t.number("bandHeight", 90); },
         [](T &, ReportModel &m) { m.bands[1].height = 90; }},
        {"band added", [](T &t) { t.chooseRow("bands", 1); t.d->findChild<QAction *>(QStringLiteral("addBand_summary"))->trigger(); },
         [](T &, ReportModel &m) {
             ReportBand band;
             band.kind = ReportBandKind::Summary, band.height = 20;
             // The new band goes in right after the detail band that was chosen, and is expected
             // empty and 20 mm high.
             m.bands.insert(2, band);
         }},
        {"band removed", [](T &t) { t.chooseRow("bands", 0); QTest::mouseClick(t.w<QPushButton>("removeBand"), Qt::LeftButton); },
         [](T &, ReportModel &m) { m.bands.removeAt(0); }},
        {"query statement", [](T &t) {
             designertest::showDock(t.d, "queriesDock");
             // No Return here, as in the report title below: the model has to follow the typing
             // itself.
             t.typeInto(t.w<QPlainTextEdit>("querySql"), QStringLiteral(" ORDER BY 1"), false);
         },
         [](T &, ReportModel &m) { m.queries[0].sql += QStringLiteral(" ORDER BY 1"); }},
        {"page margin", [](T &t) { designertest::showDock(t.d, "pageDock"); t.number("marginLeft", 25); },
         [](T &, ReportModel &m) { m.page.marginLeft = 25; }},
        {"report title", [](T &t) {
             designertest::showDock(t.d, "pageDock");
             t.typeInto(t.w<QLineEdit>("title"), QStringLiteral("Termo Novo"), true);
         },
         [](T &, ReportModel &m) { m.title = QStringLiteral("Termo Novo"); }},
    };
    return table;
}

// Supplies a main() with the QApplication that widgets need. As the class with Q_OBJECT is
// declared in a .cpp file, moc's output for it has to be included after it.
QTEST_MAIN(DesignerEditsTest)
#include "tst_report_designer_edits.moc"
