/*
 * Turns draws of a generator into lines of text and the lines into events on the designer's
 * widgets, then compares the outcome with the document's model. The caller opens the designer
 * once, then takes next() and perform() by turns, because a line is made from what the page, the
 * panels and the selection show at that moment. Making a step only reads the designer, and doing
 * one draws no random number, so a stored line can be performed without the generator. A step that
 * closes the window first undoes and redoes the whole stack, then opens a new designer and takes a
 * new starting model.
 */
#pragma once
// A random walk through the real designer: the mouse on the page, the keys,
// the panels, the field list, bands and queries, save, save as and reopen.
// Every step is one line of text made from a seeded generator, so a walk
// replays from its seed, and a sequence it found failing is kept as a list
// of lines. After every step the page, the panels and the undo stack are
// held against the model.

#include "DesignerFixture.h"

#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportBandItem.h>
#include <lvr/reports/designer/ReportDesignItem.h>
#include <lvr/reports/designer/ReportDesignerActions.h>
#include <lvr/reports/designer/ReportFieldList.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportRecovery.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace designertest {

// A kind of step has two halves: a make function with its weight in next(), and a verb in
// perform() with the function that does it. Both halves must agree on the order of the words in
// the line, since perform() reads them by position and a missing word reads as empty or zero.
class DesignerWalk
{
public:
    // Keeps a reference, so the fixture has to outlive the walk.
    explicit DesignerWalk(DesignerFixture &fixture) : f(fixture) {}

    // Opens the designer as the user does; false when it did not open.
    bool open()
    {
        d = f.edit();
        if (!d)
            return false;
        startSegment();
        return true;
    }

    // Null before open() succeeds, and after a "reopen" whose new designer did not come up. The
    // pointer changes with each such step, so fetch it again rather than keep it.
    lvr::ReportDesignerWindow *designer() const { return d; }

    // One step made from `rng`, as a line that perform() replays.
    QString next(QRandomGenerator &rng)
    {
        // The make functions draw through this pointer. It is set on each call and belongs to the
        // caller, so none of them may run outside next().
        r = &rng;
        const int pick = int(rng.bounded(1000));
        struct Kind
        {
            int weight;
            QString (DesignerWalk::*make)();
        };
        // The weights are shares of their sum, not of 1000: they add up to 1090, so a click comes
        // up in about 150 of 1090 steps. A new row or a changed weight shifts what later draws
        // mean, and a seed then gives another walk, while stored lines keep their meaning.
        static const Kind kinds[] = {
            {150, &DesignerWalk::makeClick},   {130, &DesignerWalk::makeDrag},    {30, &DesignerWalk::makeDoubleClick},
            {120, &DesignerWalk::makeKey},     {90, &DesignerWalk::makeSpin},     {50, &DesignerWalk::makePlain},
            {35, &DesignerWalk::makeLine},     {30, &DesignerWalk::makeCheck},    {40, &DesignerWalk::makeCombo},
            {30, &DesignerWalk::makeFont},     {70, &DesignerWalk::makeField},    {60, &DesignerWalk::makeTool},
            {40, &DesignerWalk::makeAction},   {25, &DesignerWalk::makeBand},     {30, &DesignerWalk::makeRow},
            {20, &DesignerWalk::makeButton},   {12, &DesignerWalk::makeReopen},   {5, &DesignerWalk::makeSaveAs},
            {3, &DesignerWalk::makePreview},   {30, &DesignerWalk::makeTab},     {60, &DesignerWalk::makeDrop},
            {15, &DesignerWalk::makeRecover},  {15, &DesignerWalk::makeMenu},
        };
        int total = 0;
        for (const Kind &k : kinds)
            total += k.weight;
        // Scales the draw to the sum of the weights. With a sum of 1090, a pick of 137 gives 149,
        // still a click, and 138 gives 150, the first drag. The largest pick, 999, gives 1088, so
        // the loop below finds a row for each pick.
        int at = pick * total / 1000;
        for (const Kind &k : kinds) {
            if (at < k.weight)
                return (this->*k.make)();
            at -= k.weight;
        }
        return makeClick();
    }

    // Does what `line` says; an empty answer when it went well, else what is wrong.
    QString perform(const QString &line)
    {
        // Empty parts are dropped, so an empty text has to travel as a token of its own, which
        // encoded() sees to.
        const QStringList t = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty())
            return {};
        const QString &verb = t.first();
        // Only messages that this step adds are judged; earlier ones stay in the presenter's list
        // and are skipped by starting from this count.
        const qsizetype before = f.s.presenter->messages.size();
        if (verb == QLatin1String("click"))
            mouseClick(point(t, 1), mods(t.value(3)), false);
        else if (verb == QLatin1String("dclick"))
            mouseClick(point(t, 1), {}, true);
        else if (verb == QLatin1String("drag"))
            mouseDrag(point(t, 1), point(t, 3), mods(t.value(5)));
        else if (verb == QLatin1String("key"))
            key(t.value(1), mods(t.value(2)), t.value(3) == QLatin1String("auto"));
        else if (verb == QLatin1String("spin"))
            typeSpin(t.value(1), decoded(t.value(2)), t.value(3));
        else if (verb == QLatin1String("plain"))
            typePlain(t.value(1), decoded(t.value(2)), t.value(3));
        else if (verb == QLatin1String("line"))
            typeLine(t.value(1), decoded(t.value(2)), t.value(3));
        else if (verb == QLatin1String("check"))
            clickWidget(widget<QCheckBox>(t.value(1)));
        else if (verb == QLatin1String("combo"))
            chooseInCombo(t.value(1), t.value(2).toInt());
        else if (verb == QLatin1String("font"))
            typeFont(decoded(t.value(1)));
        else if (verb == QLatin1String("field"))
            useField(t.value(1).toInt(), t.value(2));
        else if (verb == QLatin1String("drop"))
            dropOnPage(t.value(1).toInt(), point(t, 2));
        else if (verb == QLatin1String("dropedit"))
            dropInEditor(t.value(1).toInt(), t.value(2).toDouble(), t.value(3).toDouble());
        else if (verb == QLatin1String("menu"))
            pickFromMenu(point(t, 1), t.value(3).toInt());
        else if (verb == QLatin1String("recover")) {
            // A step with a check of its own hands its problem back at once, and the general
            // checks below run only when it found none.
            if (QString problem = recover(); !problem.isEmpty())
                return problem;
        }
        else if (verb == QLatin1String("tool"))
            clickTool(t.value(1));
        else if (verb == QLatin1String("action"))
            trigger(t.value(1));
        else if (verb == QLatin1String("band"))
            addBand(t.value(1));
        else if (verb == QLatin1String("row"))
            clickRow(t.value(1), t.value(2).toInt());
        else if (verb == QLatin1String("button"))
            clickWidget(widget<QPushButton>(t.value(1)));
        else if (verb == QLatin1String("tab"))
            raiseDock(t.value(1));
        else if (verb == QLatin1String("reopen")) {
            if (QString problem = reopen(t.value(1)); !problem.isEmpty())
                return problem;
        } else if (verb == QLatin1String("saveas"))
            saveAs(decoded(t.value(1)));
        else if (verb == QLatin1String("preview"))
            preview();
        else
            return QStringLiteral("unknown step");
        for (qsizetype i = before; i < f.s.presenter->messages.size(); ++i)
            if (!expected(f.s.presenter->messages.at(i).text))
                return QStringLiteral("unexpected message: %1").arg(f.s.presenter->messages.at(i).text);
        // Saved without a word against it: the file reads back as the page has it.
        const bool saving = line == QLatin1String("key S ctrl once") || line == QLatin1String("tool save");
        // The file is compared only when the save left the stack clean and brought no message. A
        // save that was refused, or a Ctrl+S that went to a widget which did nothing with it,
        // leaves unsaved changes and is passed over here.
        if (saving && d && f.s.presenter->messages.size() == before && d->document()->undoStack()->isClean()) {
            try {
                if (!(lvr::ReportXml::read(d->document()->file()) == asWritten(d->document()->model())))
                    return QStringLiteral("saved, the file reads back otherwise");
            } catch (const Exception &e) {
                return QStringLiteral("saved, the file cannot be read: %1").arg(e.Message());
            }
        }
        return verify();
    }

    // The page, the panels and the window as the model has them.
    QString verify() const
    {
        if (!d)
            return QStringLiteral("no designer");
        const lvr::ReportModel &m = d->document()->model();
        lvr::ReportDesignScene *scene = d->scene();
        // Goes by the model's indexes: each band and item must be on the page at its own place,
        // with an equal value and a reference naming that place. An item left with an old index
        // after a removal before it is caught by the ref() comparison.
        for (int b = 0; b < m.bands.size(); ++b) {
            if (scene->bandRect(b).isNull())
                return QStringLiteral("band %1 is not on the page").arg(b);
            for (int i = 0; i < m.bands[b].items.size(); ++i) {
                lvr::ReportDesignItem *item = scene->itemAt({b, i});
                if (!item)
                    return QStringLiteral("item %1.%2 is not on the page").arg(b).arg(i);
                if (!(item->value() == m.bands[b].items[i]) || item->ref() != lvr::ReportItemRef{b, i})
                    return QStringLiteral("item %1.%2 differs from the model").arg(b).arg(i);
            }
            // One index past the end must find nothing, which catches an item that stayed on the
            // page after its removal from the model.
            if (scene->itemAt({b, int(m.bands[b].items.size())}))
                return QStringLiteral("band %1 shows an item the model lacks").arg(b);
        }
        if (!scene->bandRect(int(m.bands.size())).isNull())
            return QStringLiteral("the page shows a band the model lacks");
        // With two bands the current one must be 0 or 1. With no bands only a negative index
        // passes, since 0 is already as large as the count.
        if (scene->currentBand() >= m.bands.size() || (scene->currentBand() < 0 && !m.bands.isEmpty()))
            return QStringLiteral("current band %1 of %2").arg(scene->currentBand()).arg(m.bands.size());
        // Counts the items in the scene itself, whatever index they claim. A stray or doubled item
        // that itemAt() does not return shows up only in this sum.
        int designItems = 0;
        for (QGraphicsItem *item : scene->items())
            if (dynamic_cast<lvr::ReportDesignItem *>(item))
                ++designItems;
        int modelItems = 0;
        for (const lvr::ReportBand &band : m.bands)
            modelItems += int(band.items.size());
        if (designItems != modelItems)
            return QStringLiteral("%1 items on the page, %2 in the model").arg(designItems).arg(modelItems);
        // The two flags must be opposites: a clean stack goes with an unmodified window. Equal
        // values mean the mark was not updated.
        if (d->isWindowModified() == d->document()->undoStack()->isClean())
            return QStringLiteral("the title's mark does not follow the undo stack");
        return {};
    }

    // The model as a definition keeps it: names and statements without the
    // blanks around them.
    static lvr::ReportModel asWritten(lvr::ReportModel m)
    {
        // Works on its own copy of the model, so the document is left as it is. Both the saved
        // file and the recovery copy are compared with this form, because the page may still hold
        // blanks that reading a definition does not give back.
        m.title = m.title.trimmed();
        m.code = m.code.trimmed();
        for (QString &p : m.parameters)
            p = p.trimmed();
        for (lvr::ReportQuery &q : m.queries)
            q.name = q.name.trimmed(), q.sql = q.sql.trimmed();
        for (lvr::ReportBand &b : m.bands) {
            b.query = b.query.trimmed();
            // Of an item only the font family and the image file are trimmed. The text of a text
            // item is kept as typed, so a blank lost from it in writing or reading counts as a
            // difference.
            for (lvr::ReportItem &item : b.items) {
                if (auto *t = std::get_if<lvr::ReportTextItem>(&item))
                    t->fontFamily = t->fontFamily.trimmed();
                if (auto *i = std::get_if<lvr::ReportImageItem>(&item))
                    i->file = i->file.trimmed();
            }
        }
        return m;
    }

    // Undone to where the designer opened, then redone: the model and the
    // page the same each way.
    QString undoAndRedoAll()
    {
        if (!d)
            return {};
        // The end state and its index are noted before the stack is moved. Nothing may push a
        // command between the two setIndex() calls, since a push at index 0 would discard the
        // commands to be redone.
        QUndoStack *stack = d->document()->undoStack();
        const lvr::ReportModel end = d->document()->model();
        const int index = stack->index();
        // Index 0 matches m_start only because startSegment() copies the model right after the
        // designer opens, before any step is done.
        stack->setIndex(0);
        if (!(d->document()->model() == m_start))
            return QStringLiteral("undone to the start, the model differs from the one opened");
        if (QString problem = verify(); !problem.isEmpty())
            return QStringLiteral("undone to the start: ") + problem;
        stack->setIndex(index);
        if (!(d->document()->model() == end))
            return QStringLiteral("redone to the end, the model differs");
        if (QString problem = verify(); !problem.isEmpty())
            return QStringLiteral("redone to the end: ") + problem;
        return {};
    }

    // What the user may be told in a walk: faults of what was typed and
    // of the definition made, in the program's words; never a fault of the
    // program itself, which shows as a library's message.
    static bool expected(const QString &message)
    {
        // Fragments of exception texts and of a general unknown error. A message containing one of
        // them fails the step even when the rest of it reads well.
        static const char *const faults[] = {"std::", "bad_", "out of range", "out_of_range", "Erro desconhecido", "nullptr"};
        for (const char *fault : faults)
            if (message.contains(QLatin1String(fault)))
                return false;
        // A message that is empty or only blanks counts as unexpected too, as it tells the user
        // nothing.
        return !message.trimmed().isEmpty();
    }

private:
    // --- making steps --------------------------------------------------------
    // One draw of the generator a statement: the order a call's arguments
    // are computed in differs between compilers, and a seed must replay.

    double uniform(double low, double high) { return low + r->generateDouble() * (high - low); }
    // Gives 0 to n - 1. For an empty range it gives 0 and draws nothing, so how many numbers a
    // step uses depends on the state of the page.
    int below(int n) { return n > 0 ? int(r->bounded(n)) : 0; }
    bool chance(double p) { return r->generateDouble() < p; }
    // Picks evenly among the entries, so an entry written twice is twice as likely. The list must
    // not be empty, since the first entry is read in any case.
    template<class T>
    T oneOf(std::initializer_list<T> list) { return *(list.begin() + below(int(list.size()))); }
    // Lines carry two decimals. The walk performs the rounded text and never the exact number
    // drawn, so a replay works with the same coordinates.
    static QString mm(double v) { return QString::number(lvr::RoundMm(v), 'f', 2); }
    static QString at(const QPointF &p) { return mm(p.x()) + QLatin1Char(' ') + mm(p.y()); }
    // Percent encoding leaves no blanks in a token, so the split in perform() keeps it whole: "a
    // b" becomes "a%20b". An empty text is written as a lone "%", which cannot be mistaken for a
    // typed percent sign, as that becomes "%25".
    static QString encoded(const QString &text)
    {
        return text.isEmpty() ? QStringLiteral("%") : QString::fromLatin1(text.toUtf8().toPercentEncoding());
    }
    static QString decoded(const QString &token)
    {
        return token == QLatin1String("%") ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(token.toLatin1()));
    }

    // Lists the items by band and index rather than in the scene's own order, so that the same
    // draw picks the same item when a seed is replayed.
    QList<lvr::ReportDesignItem *> items() const
    {
        QList<lvr::ReportDesignItem *> all;
        const lvr::ReportModel &m = d->document()->model();
        for (int b = 0; b < m.bands.size(); ++b)
            for (int i = 0; i < m.bands[b].items.size(); ++i)
                if (lvr::ReportDesignItem *item = d->scene()->itemAt({b, i}))
                    all.append(item);
        return all;
    }

    // About 55 in 100 points fall on an item, 20 in a band and the rest anywhere in the scene. On
    // a page without items the first share goes to the bands, and without bands every point is
    // drawn from the whole scene.
    QPointF randomPoint()
    {
        const QList<lvr::ReportDesignItem *> all = items();
        const int bands = int(d->document()->model().bands.size());
        const int pick = below(100);
        if (pick < 55 && !all.isEmpty()) {
            lvr::ReportDesignItem *item = all.at(below(int(all.size())));
            // The box is normalized because a line may run right to left or upwards, which would
            // give a negative width or height. Its size is laid at the item's own origin and then
            // mapped to the scene.
            const QRectF box = item->mapRectToScene(QRectF(QPointF(0, 0), lvr::ItemBox(item->value()).normalized().size()));
            // At most 1 unit off the centre each way, so the point still meets something as thin
            // as a horizontal line, or only just misses it.
            const double dx = uniform(-1, 1);
            const double dy = uniform(-1, 1);
            return box.center() + QPointF(dx, dy);
        }
        if (pick < 75 && bands > 0) {
            const QRectF band = d->scene()->bandRect(below(bands));
            const double x = uniform(band.left(), band.right());
            return {x, uniform(band.top(), band.bottom())};
        }
        const QRectF scene = d->scene()->sceneRect();
        const double x = uniform(scene.left(), scene.right());
        return {x, uniform(scene.top(), scene.bottom())};
    }

    // Out of 100 draws about 65 hold nothing, 15 Ctrl, 8 Shift and 12 Alt.
    QString modifiers()
    {
        const int pick = below(100);
        return pick < 65 ? QStringLiteral("-") : pick < 80 ? QStringLiteral("ctrl") : pick < 88 ? QStringLiteral("shift")
                                                                                                 : QStringLiteral("alt");
    }

    QString makeClick()
    {
        const QPointF p = randomPoint();
        return QStringLiteral("click %1 %2").arg(at(p), modifiers());
    }
    QString makeDoubleClick() { return QStringLiteral("dclick %1").arg(at(randomPoint())); }

    // A quarter of the drags start at the handle of a selected item and 15 in 100 at the bottom
    // edge of a band; the others start at a random point. Without a selection the first quarter
    // goes to the band edges as well.
    QString makeDrag()
    {
        QPointF from = randomPoint();
        const lvr::ReportItemRefs selected = d->scene()->selectedRefs();
        const int pick = below(100);
        if (pick < 25 && !selected.isEmpty()) {
            // the handle at the end of a selected item
            lvr::ReportDesignItem *item = d->scene()->itemAt(selected.at(below(int(selected.size()))));
            from = item->mapToScene(item->handleRect().center());
        } else if (pick < 40 && !d->document()->model().bands.isEmpty()) {
            // a band's bottom edge
            const QRectF band = d->scene()->bandRect(below(int(d->document()->model().bands.size())));
            from = QPointF(uniform(band.left(), band.right()), band.bottom());
        }
        // One drag in five may go up to 120 units each way, far enough to cross bands or leave the
        // page. The others stay within 30.
        const double reach = chance(0.2) ? 120 : 30;
        const double dx = uniform(-reach, reach);
        const double dy = uniform(-reach, reach);
        const QString held = chance(0.85) ? QStringLiteral("-") : modifiers();
        return QStringLiteral("drag %1 %2 %3").arg(at(from), at(from + QPointF(dx, dy)), held);
    }

    // Of 100 keys about 45 are arrows, 10 Delete, 15 Ctrl+Z, 8 Ctrl+Shift+Z and 22 another key
    // with Ctrl. Only arrows are ever made as "auto", a key held down. The words "key S ctrl once"
    // are also what perform() compares with to know a save, so a change of form here must be made
    // there too.
    QString makeKey()
    {
        const int pick = below(100);
        if (pick < 45) {
            const QString arrow = oneOf({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Up"), QStringLiteral("Down")});
            // The bare arrow stands twice, so half of the arrow keys carry no modifier.
            const QString held = oneOf({QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("ctrl"), QStringLiteral("shift")});
            return QStringLiteral("key %1 %2 %3").arg(arrow, held, chance(0.3) ? QStringLiteral("auto") : QStringLiteral("once"));
        }
        if (pick < 55)
            return QStringLiteral("key Delete - once");
        if (pick < 70)
            return QStringLiteral("key Z ctrl once");
        if (pick < 78)
            return QStringLiteral("key Z ctrl+shift once");
        const QString letter = oneOf({QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("V"), QStringLiteral("V"),
                                      QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("Y"), QStringLiteral("Plus"),
                                      QStringLiteral("Minus"), QStringLiteral("0")});
        return QStringLiteral("key %1 ctrl once").arg(letter);
    }

    // Of 100 texts about 70 are numbers from 0 to 200, 10 are negative, 10 are large and 10 are
    // odd forms such as "--1" or an empty text. They go through the keyboard, so what a field
    // refuses or corrects is part of the test.
    QString number()
    {
        const int pick = below(100);
        if (pick < 70) {
            const double value = uniform(0, 200);
            const int decimals = below(3);
            // The decimal sign is a comma or a point with equal chance, as a user may type either:
            // 12.5 can be typed as "12,5". A number without decimals comes out the same both ways.
            const QChar point = chance(0.5) ? QLatin1Char(',') : QLatin1Char('.');
            return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), point);
        }
        if (pick < 80)
            return QString::number(uniform(-50, 0), 'f', 1);
        if (pick < 90)
            return QString::number(uniform(500, 100000), 'f', 0);
        return oneOf({QStringLiteral("abc"), QStringLiteral(",5"), QStringLiteral("1e9"), QStringLiteral(""), QStringLiteral("--1"), QStringLiteral("0")});
    }

    // Joins one to `most` pieces. Whole placeholders stand beside lone braces, doubled braces and
    // unfinished calls, so the joined text is often a broken expression that the designer has to
    // live with.
    QString words(int most)
    {
        static const char *const pieces[] = {
            "TERMO", " ", "de ", "abertura", "{P_NRORDEM}", "{empresa.NMEMPRESA}", "{", "}", "{{", "}}", "ção", "Ü",
            "\n", "{folhas(P_PAGINICIAL, P_PAGFINAL)}", "{P_DTABERTURA:dd 'de' MMMM}", "{nada}", "'", "\t", "😀",
            "{pagina()}", "x", "1", "{extenso(", "SELECT ", ":P_EMPRESA", "FROM EMPRESA", " WHERE ", "--", ";", "é"};
        QString text;
        const int n = below(most) + 1;
        for (int i = 0; i < n; ++i)
            text += QString::fromUtf8(pieces[below(int(std::size(pieces)))]);
        return text;
    }

    QString makeSpin()
    {
        const QString name = oneOf({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height"),
                                    QStringLiteral("lineWidth"), QStringLiteral("fontSize"), QStringLiteral("bandHeight"),
                                    QStringLiteral("gridStep"), QStringLiteral("marginLeft"), QStringLiteral("marginTop"),
                                    QStringLiteral("marginRight"), QStringLiteral("marginBottom")});
        const QString typed = number();
        return QStringLiteral("spin %1 %2 %3").arg(name, encoded(typed), chance(0.5) ? QStringLiteral("ret") : QStringLiteral("tab"));
    }

    QString makePlain()
    {
        const QString name = chance(0.75) ? QStringLiteral("text") : QStringLiteral("querySql");
        const QString typed = words(5);
        // The last word tells where the typing goes: "all" replaces the text, "home" and "end" add
        // to it.
        return QStringLiteral("plain %1 %2 %3").arg(name, encoded(typed), oneOf({QStringLiteral("end"), QStringLiteral("all"), QStringLiteral("home")}));
    }

    QString makeLine()
    {
        const QString name = oneOf({QStringLiteral("fill"), QStringLiteral("file"), QStringLiteral("title"),
                                    QStringLiteral("queryName"), QStringLiteral("declaredParameters")});
        QString typed;
        if (name == QLatin1String("fill"))
            typed = oneOf({QStringLiteral("#eeeeee"), QStringLiteral("red"), QStringLiteral("#12"), QStringLiteral(""), QStringLiteral("azul")});
        else if (name == QLatin1String("queryName"))
            typed = oneOf({QStringLiteral("empresa"), QStringLiteral("firma"), QStringLiteral("Empresa"), QStringLiteral("1x"),
                           QStringLiteral("consulta"), QStringLiteral("a b"), QStringLiteral("ção")});
        else if (name == QLatin1String("declaredParameters"))
            typed = oneOf({QStringLiteral("P_NRORDEM"), QStringLiteral("P_NRORDEM P_IMPOSTO"), QStringLiteral(""), QStringLiteral("P_X, P_Y")});
        else
            typed = words(3).remove(QLatin1Char('\n'));
        return QStringLiteral("line %1 %2 %3").arg(name, encoded(typed), chance(0.5) ? QStringLiteral("ret") : QStringLiteral("tab"));
    }

    QString makeCheck()
    {
        return QStringLiteral("check %1").arg(oneOf({QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("wordWrap")}));
    }

    QString makeCombo()
    {
        const QString name = oneOf({QStringLiteral("align"), QStringLiteral("bandKind"), QStringLiteral("bandQuery"),
                                    QStringLiteral("pageSize"), QStringLiteral("orientation")});
        // Gives -3 to 3: the number of key presses, upwards when negative. A 0 only moves the
        // focus to the box.
        return QStringLiteral("combo %1 %2").arg(name).arg(below(7) - 3);
    }

    QString makeFont()
    {
        return QStringLiteral("font %1").arg(encoded(oneOf({QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                                            QStringLiteral("Liberation Serif"), QStringLiteral("Nenhuma Fonte"),
                                                            QStringLiteral("Lib"), QStringLiteral("D"), QStringLiteral("")})));
    }

    // The index counts the rows of the tree as the iterator visits them, group headings included,
    // and fieldItem() counts the same way. Headings are therefore double-clicked too, which should
    // add nothing worse than an open or closed group.
    QString makeField()
    {
        int count = 0;
        for (QTreeWidgetItemIterator it(d->fieldList()); *it; ++it)
            ++count;
        const QString how = oneOf({QStringLiteral("dclick"), QStringLiteral("enter"), QStringLiteral("dclick")});
        return QStringLiteral("field %1 %2").arg(below(count)).arg(how);
    }

    QString makeTool()
    {
        return QStringLiteral("tool %1").arg(oneOf({QStringLiteral("save"), QStringLiteral("undo"), QStringLiteral("redo"),
                                                    QStringLiteral("addText"), QStringLiteral("addLine"), QStringLiteral("addRect"),
                                                    QStringLiteral("zoomIn"), QStringLiteral("zoomOut")}));
    }

    QString makeAction()
    {
        return QStringLiteral("action %1").arg(oneOf({QStringLiteral("alignLeft"), QStringLiteral("alignRight"), QStringLiteral("alignTop"),
                                                      QStringLiteral("alignBottom"), QStringLiteral("alignHorizontalCentre"),
                                                      QStringLiteral("alignVerticalCentre"), QStringLiteral("sameWidth"),
                                                      QStringLiteral("sameHeight"), QStringLiteral("sameSize"), QStringLiteral("selectAll"),
                                                      QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("paste"),
                                                      QStringLiteral("remove"), QStringLiteral("showGrid"), QStringLiteral("snapToGrid"),
                                                      QStringLiteral("actualSize")}));
    }

    QString makeBand()
    {
        return QStringLiteral("band %1").arg(oneOf({QStringLiteral("pageHeader"), QStringLiteral("title"), QStringLiteral("detail"),
                                                    QStringLiteral("summary"), QStringLiteral("pageFooter")}));
    }

    QString makeRow()
    {
        const bool bands = chance(0.7);
        const int n = bands ? int(d->document()->model().bands.size()) : int(d->document()->model().queries.size());
        // Gives 0 to n, and n is one past the last row. It also means that with no rows at all the
        // step can still be written, and clickRow() leaves it alone.
        return QStringLiteral("row %1 %2").arg(bands ? QStringLiteral("bands") : QStringLiteral("queries")).arg(below(n + 1));
    }

    QString makeButton()
    {
        return QStringLiteral("button %1").arg(oneOf({QStringLiteral("removeBand"), QStringLiteral("addQuery"),
                                                      QStringLiteral("removeQuery"), QStringLiteral("refreshFields")}));
    }

    QString makeTab()
    {
        return QStringLiteral("tab %1").arg(oneOf({QStringLiteral("bandsDock"), QStringLiteral("queriesDock"), QStringLiteral("pageDock")}));
    }

    QString makeDrop()
    {
        int count = 0;
        for (QTreeWidgetItemIterator it(d->fieldList()); *it; ++it)
            ++count;
        const int field = below(count);
        // A quarter of the drops go into the text editor. Their position is a fraction of its size
        // from 0 to 1, not a point of the page, so the line still fits when the panel has another
        // size.
        if (chance(0.25)) {
            const double x = uniform(0, 1);
            return QStringLiteral("dropedit %1 %2 %3").arg(field).arg(x, 0, 'f', 2).arg(uniform(0, 1), 0, 'f', 2);
        }
        const QPointF p = randomPoint();
        return QStringLiteral("drop %1 %2").arg(field).arg(at(p));
    }
    QString makeRecover() { return QStringLiteral("recover"); }
    QString makeMenu()
    {
        const QPointF p = randomPoint();
        // The last number picks among the first three checkable entries of the menu.
        return QStringLiteral("menu %1 %2").arg(at(p)).arg(below(3));
    }

    QString makeReopen() { return QStringLiteral("reopen %1").arg(oneOf({QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("cancel")})); }
    QString makeSaveAs() { return QStringLiteral("saveas %1").arg(encoded(oneOf({QStringLiteral("Cópia"), QStringLiteral("Termo de Teste"), QStringLiteral("")}))); }
    QString makePreview() { return QStringLiteral("preview"); }

    // --- doing steps ---------------------------------------------------------

    static QPointF point(const QStringList &t, int from) { return {t.value(from).toDouble(), t.value(from + 1).toDouble()}; }
    // Looks for the names anywhere in the token, so "ctrl+shift" sets both, while "-" and a
    // missing token set none.
    static Qt::KeyboardModifiers mods(const QString &token)
    {
        Qt::KeyboardModifiers m;
        if (token.contains(QLatin1String("ctrl")))
            m |= Qt::ControlModifier;
        if (token.contains(QLatin1String("shift")))
            m |= Qt::ShiftModifier;
        if (token.contains(QLatin1String("alt")))
            m |= Qt::AltModifier;
        return m;
    }

    // Null when the widget is hidden or disabled, as a user could not work it either. The callers
    // then do nothing, so a line stays valid in any state, also after lines before it were taken
    // out of a failing list.
    template<class T>
    T *widget(const QString &name) const
    {
        T *w = d->findChild<T *>(name);
        return w && w->isVisible() && w->isEnabled() ? w : nullptr;
    }

    // Scrolls first and maps afterwards, since scrolling changes where the scene point lies in the
    // viewport. The point can still end up outside, so the mouse steps check it against the
    // viewport.
    QPoint onView(const QPointF &scenePoint)
    {
        d->view()->ensureVisible(QRectF(scenePoint, QSizeF(0.1, 0.1)), 10, 10);
        return d->view()->mapFromScene(scenePoint);
    }

    void mouseClick(const QPointF &scenePoint, Qt::KeyboardModifiers m, bool twice)
    {
        QWidget *port = d->view()->viewport();
        const QPoint p = onView(scenePoint);
        if (!port->rect().contains(p))
            return;
        if (twice)
            QTest::mouseDClick(port, Qt::LeftButton, m, p);
        else
            QTest::mouseClick(port, Qt::LeftButton, m, p);
    }

    void mouseDrag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers m)
    {
        QWidget *port = d->view()->viewport();
        const QPoint a = onView(from);
        if (!port->rect().contains(a))
            return;
        // Mapped without scrolling. Bringing the end into view with onView() would move the page
        // under `a`, and the press would land somewhere else than the line says. The end may
        // therefore lie outside the viewport, as in a drag beyond the edge.
        const QPoint b = d->view()->mapFromScene(to);
        QTest::mousePress(port, Qt::LeftButton, m, a);
        // Four moves, the last one exactly on `b`: from (0,0) to (40,20) they are (10,5), (20,10),
        // (30,15) and (40,20). The page sees a drag in progress before the release, not a single
        // jump.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(port, a + (b - a) * i / 4);
        QTest::mouseRelease(port, Qt::LeftButton, m, b);
    }

    void key(const QString &name, Qt::KeyboardModifiers m, bool repeated)
    {
        // W is known here though makeKey() never draws it, so only a line written by hand can
        // press it. A name not in the table gives key 0, so a new key must be added here as well
        // as in makeKey().
        static const QHash<QString, Qt::Key> keys = {
            {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right}, {QStringLiteral("Up"), Qt::Key_Up},
            {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Z"), Qt::Key_Z},
            {QStringLiteral("Y"), Qt::Key_Y},           {QStringLiteral("X"), Qt::Key_X},         {QStringLiteral("C"), Qt::Key_C},
            {QStringLiteral("V"), Qt::Key_V},           {QStringLiteral("A"), Qt::Key_A},         {QStringLiteral("S"), Qt::Key_S},
            {QStringLiteral("W"), Qt::Key_W},           {QStringLiteral("Plus"), Qt::Key_Plus},   {QStringLiteral("Minus"), Qt::Key_Minus},
            {QStringLiteral("0"), Qt::Key_0}};
        // Where the focus is, as the user's keys go; the page when it is elsewhere.
        QWidget *target = QApplication::focusWidget();
        if (!target || !d->isAncestorOf(target))
            target = d->view();
        // QTest has no auto-repeat in its key clicks, so the events are made here with that flag
        // set. They are sent straight to the widget and do not pass through the shortcut handling
        // that a QTest click goes through.
        if (repeated) {
            QKeyEvent press(QEvent::KeyPress, keys.value(name), m, QString(), true);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, keys.value(name), m, QString(), true);
            QApplication::sendEvent(target, &release);
        } else {
            QTest::keyClick(target, keys.value(name), m);
        }
    }

    // Clicked into, as the user gives a field the focus.
    void clickWidget(QWidget *w, QPoint at = {})
    {
        if (!w)
            return;
        // The dock is raised before the visibility is tested, since a panel may be behind another
        // that shares its place.
        raiseDockOf(w);
        if (!w->isVisible())
            return;
        // To the child under the pointer, as the window system sends it.
        QPoint p = at.isNull() ? w->rect().center() : at;
        // In a compound widget such as a spin box the text lies in a child. The point is
        // translated to that child before the click is sent to it, or it would be off by the
        // child's position.
        if (QWidget *child = w->childAt(p)) {
            p = child->mapFrom(w, p);
            w = child;
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }

    // Typed key by key; a letter beyond ASCII as the keyboard sends it, with its text.
    static void typeKeys(QWidget *w, const QString &text)
    {
        // Goes by code points, so an emoji, which takes two UTF-16 units, is sent as one key event
        // with its whole text and not as two halves.
        for (const uint code : text.toUcs4()) {
            if (code == '\n' || code == '\t') {
                // A newline becomes Return and a tab the Tab key. The later keys still go to `w`,
                // even when one of these moved the focus away.
                QTest::keyClick(w, code == '\n' ? Qt::Key_Return : Qt::Key_Tab);
            } else if (code >= 32 && code < 127) {
                QTest::keyClick(w, char(code));
            } else {
                const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, one, Qt::NoModifier);
            }
        }
    }

    // Return or Tab ends the entry as a user would, so that the field takes what was typed. Any
    // word other than "ret" means Tab.
    void leave(QWidget *w, const QString &how)
    {
        if (how == QLatin1String("ret"))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, Qt::Key_Tab);
    }

    void typeSpin(const QString &name, const QString &typed, const QString &how)
    {
        auto *spin = widget<QDoubleSpinBox>(name);
        if (!spin)
            return;
        // Near the left edge and at half height, to land in the text and keep away from the step
        // buttons.
        clickWidget(spin, QPoint(8, spin->height() / 2));
        // Selects the old value, so that the typed text replaces it. With an empty text nothing is
        // typed and the old value stays selected when the field is left.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        typeKeys(spin, typed);
        leave(spin, how);
    }

    // Does not call leave(), so the editor can keep the focus and a following key step, such as an
    // undo, meets it there.
    void typePlain(const QString &name, const QString &typed, const QString &how)
    {
        auto *edit = widget<QPlainTextEdit>(name);
        if (!edit)
            return;
        // Clicked on the viewport, where a text editor takes its mouse events, while the keys go
        // to the editor itself.
        clickWidget(edit->viewport());
        if (how == QLatin1String("all"))
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(edit, how == QLatin1String("home") ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
        typeKeys(edit, typed);
    }

    void typeLine(const QString &name, const QString &typed, const QString &how)
    {
        auto *edit = widget<QLineEdit>(name);
        if (!edit)
            return;
        clickWidget(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeKeys(edit, typed);
        leave(edit, how);
    }

    void chooseInCombo(const QString &name, int steps)
    {
        auto *combo = widget<QComboBox>(name);
        if (!combo)
            return;
        raiseDockOf(combo);
        // Given the focus without a click, which would open the list of choices and send the arrow
        // keys into a popup.
        combo->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    void typeFont(const QString &typed)
    {
        auto *combo = widget<QComboBox>(QStringLiteral("fontFamily"));
        if (!combo)
            return;
        raiseDockOf(combo);
        // An editable box is typed into through its line edit and ended with Return. One without a
        // line edit gets the letters itself and searches its entries by them.
        if (QLineEdit *edit = combo->lineEdit()) {
            clickWidget(edit);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            typeKeys(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            combo->setFocus(Qt::TabFocusReason);
            typeKeys(combo, typed);
        }
    }

    QTreeWidgetItem *fieldItem(int index) const
    {
        int n = 0;
        for (QTreeWidgetItemIterator it(d->fieldList()); *it; ++it, ++n)
            if (n == index)
                return *it;
        return nullptr;
    }

    // The placeholder of field `index`, empty for a group's heading.
    QString placeholderOf(int index) const
    {
        QTreeWidgetItem *item = fieldItem(index);
        if (!item)
            return {};
        // The list offers a way from placeholder to item only, so each placeholder is tried until
        // one leads to this item. Rows that none leads to, the headings, give an empty text, and
        // the drop steps skip them.
        for (const QString &p : d->fieldList()->placeholders())
            if (d->fieldList()->itemFor(p) == item)
                return p;
        return {};
    }

    void dropOnPage(int index, const QPointF &scenePoint)
    {
        const QString placeholder = placeholderOf(index);
        if (placeholder.isEmpty())
            return;
        raiseDockOf(d->fieldList());
        // The answer of dropField() is not looked at: a drop that the page refuses is a valid
        // outcome, and verify() judges what it left behind.
        designertest::dropField(d->fieldList(), placeholder, d->view()->viewport(), onView(scenePoint));
    }

    void dropInEditor(int index, double fx, double fy)
    {
        const QString placeholder = placeholderOf(index);
        auto *edit = widget<QPlainTextEdit>(QStringLiteral("text"));
        if (placeholder.isEmpty() || !edit)
            return;
        QWidget *port = edit->viewport();
        // The factor is the size less one, so that 1 falls on the last pixel and not beyond it: in
        // a viewport 201 wide, 0.5 gives 100 and 1 gives 200.
        designertest::dropField(d->fieldList(), placeholder, port, QPoint(int(fx * (port->width() - 1)), int(fy * (port->height() - 1))));
    }

    // The copy written now reads back as the work, blanks around names aside.
    QString recover()
    {
        // Written at once rather than waited for, so that the copy and the model compared below
        // are from the same moment.
        d->recovery()->writeNow();
        const QString file = d->document()->file();
        std::optional<lvr::ReportRecovery::Kept> kept;
        try {
            kept = lvr::ReportRecovery::kept(file);
        } catch (const Exception &e) {
            return QStringLiteral("the recovery copy cannot be read: %1").arg(e.Message());
        }
        // A copy must exist exactly when there are unsaved changes. With a clean stack any copy is
        // a problem, and with a changed one a missing copy is.
        if (d->document()->undoStack()->isClean())
            return kept ? QStringLiteral("a recovery copy of a definition with nothing unsaved") : QString();
        if (!kept)
            return QStringLiteral("no recovery copy of unsaved changes");
        if (!(kept->model == asWritten(d->document()->model())))
            return QStringLiteral("the recovery copy differs from the work:\n%1\n%2")
                .arg(QString::fromUtf8(lvr::ReportXml::toXml(kept->model)), QString::fromUtf8(lvr::ReportXml::toXml(d->document()->model())));
        return {};
    }

    void useField(int index, const QString &how)
    {
        lvr::ReportFieldList *list = d->fieldList();
        QTreeWidgetItem *item = fieldItem(index);
        if (!item)
            return;
        raiseDockOf(list);
        // An item out of sight has no usable place in the viewport, so the list is scrolled first.
        // A rectangle that is still not valid, as for an item inside a closed group, ends the
        // step.
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        if (!rect.isValid())
            return;
        if (how == QLatin1String("dclick")) {
            // The single click comes first in both ways and makes the item the current one, which
            // the double click and the Return key then act on.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::keyClick(list, Qt::Key_Return);
        }
    }

    // The page's context menu at `scenePoint`, entry `pick` of its list of items taken.
    void pickFromMenu(const QPointF &scenePoint, int pick)
    {
        QWidget *port = d->view()->viewport();
        const QPoint p = onView(scenePoint);
        if (!port->rect().contains(p))
            return;
        // Set before the event is sent, because a menu that runs its own event loop keeps
        // sendEvent() from returning until it is closed. The timer fires inside that loop and
        // takes the entry. It holds only a copy of `pick`, so it does not depend on this call
        // still running.
        QTimer::singleShot(0, [pick] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Only checkable entries count, so plain commands in the same menu do not shift the
            // numbering. A number past the last one takes nothing.
            QList<QAction *> picks;
            for (QAction *a : menu->actions())
                if (a->isCheckable())
                    picks.append(a);
            if (pick < picks.size())
                picks[pick]->trigger();
            // Triggering an action from code does not close its menu. Without this the menu's loop
            // would go on and the step would hang.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, port->mapToGlobal(p));
        QApplication::sendEvent(port, &event);
    }

    QAction *action(const QString &name) const { return d->findChild<QAction *>(name); }

    void clickTool(const QString &name)
    {
        QAction *a = action(name);
        auto *tools = d->findChild<QToolBar *>(QStringLiteral("tools"));
        // The toolbar's button for the action is clicked, not the action triggered, so a button
        // that does not follow its action shows up. A disabled button is left alone.
        QWidget *button = a && tools ? tools->widgetForAction(a) : nullptr;
        if (button && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
    }

    void trigger(const QString &name)
    {
        if (QAction *a = action(name); a && a->isEnabled())
            a->trigger(); // as its menu entry does
    }

    void addBand(const QString &kind)
    {
        auto *button = widget<QToolButton>(QStringLiteral("addBand"));
        if (!button)
            return;
        raiseDockOf(button);
        // The actions are named after the kind, as in "addBand_detail". The menu is not opened,
        // since that could block until someone closes it.
        if (QAction *a = action(QStringLiteral("addBand_") + kind))
            a->trigger(); // the entry of the button's menu
    }

    void clickRow(const QString &name, int row)
    {
        auto *list = d->findChild<QListWidget *>(name);
        if (!list)
            return;
        raiseDockOf(list);
        // Tested after raising the dock, as only then is the list sure to have had its chance to
        // show. A row past the end does nothing.
        if (!list->isVisible() || row >= list->count())
            return;
        const QRect rect = row < 0 ? QRect() : list->visualItemRect(list->item(row));
        // A negative row, which makeRow() never writes, means the empty space near the bottom of
        // the list. The same point is used when a row has no valid rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.isValid() ? rect.center() : QPoint(5, list->viewport()->height() - 3));
    }

    void raiseDock(const QString &name) { showDock(d, qPrintable(name)); }

    // Walks up to the nearest enclosing dock and brings its tab to the front. A widget outside any
    // dock is left as it is.
    void raiseDockOf(QWidget *w)
    {
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *dock = qobject_cast<QDockWidget *>(p)) {
                raiseDock(dock->objectName());
                return;
            }
    }

    // The whole undo history is checked before the window goes, since the stack goes with it. The
    // answer is used only if the designer asks about unsaved changes; with none it closes without
    // a question.
    QString reopen(const QString &answer)
    {
        RecordingPresenter *presenter = f.s.presenter;
        presenter->answers.clear();
        presenter->answers.append(answer == QLatin1String("yes") ? TPresenter::Answer::Yes
                                  : answer == QLatin1String("no") ? TPresenter::Answer::No
                                                                  : TPresenter::Answer::Cancel);
        if (QString problem = undoAndRedoAll(); !problem.isEmpty())
            return problem;
        // Turns null by itself when the window is destroyed, which is how the code below tells a
        // real close from a refused one. The plain pointer `d` would still hold the old address.
        QPointer<lvr::ReportDesignerWindow> closing = d;
        d->actions()->close->trigger();
        // The window may only be marked for deletion when it closes, so pending deletes are
        // carried out before the QPointer is read.
        HostFixture::FlushDeletes();
        // An answer that was not asked for must not be left to answer a question of a later step.
        presenter->answers.clear();
        if (closing)
            return {}; // the user stayed
        // Cleared before the new designer is asked for. Should that fail, designer() gives null
        // and not the address of a deleted window.
        d = nullptr;
        // The report list may show another title now: the file the designer had.
        f.s.form->RefreshReportList();
        d = f.edit();
        if (!d)
            return QStringLiteral("the designer did not open again");
        // The model just read from the file becomes the new start, whether the changes were saved
        // or dropped. When the user stayed this is not reached, and the old start remains right
        // for the stack that lives on.
        startSegment();
        return {};
    }

    void saveAs(const QString &title)
    {
        f.s.presenter->texts.clear();
        f.s.presenter->texts.append(title);
        f.s.presenter->confirmations.clear();
        // A question the command puts is answered with no, so that saving under a title already in
        // use has to be given up cleanly. Both lists are emptied afterwards, lest an unused answer
        // serve a later step.
        f.s.presenter->confirmations.append(false);
        d->actions()->saveAs->trigger();
        f.s.presenter->texts.clear();
        f.s.presenter->confirmations.clear();
    }

    void preview()
    {
        QTimer closer;
        // Repeats until the dialog is there. A single shot could fire before it is shown, and
        // trigger() would then wait for a user who never comes.
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        // Started before the action, which does not return while the modal dialog is open. The
        // timer stops when it goes out of scope at the end of the step.
        closer.start();
        d->actions()->preview->trigger();
    }

    void startSegment()
    {
        // The zoom is not part of the model, yet it decides where scene points fall in the view.
        // Each stretch between two openings starts from the same scale, so its lines can be
        // replayed alone.
        d->view()->setZoom(1.0);
        m_start = d->document()->model();
    }

    DesignerFixture &f;
    lvr::ReportDesignerWindow *d = nullptr;
    // Set by next(); perform() does not use it and works without a generator.
    QRandomGenerator *r = nullptr;
    lvr::ReportModel m_start; // as the designer opened
};

} // namespace designertest
