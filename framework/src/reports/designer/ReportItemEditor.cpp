/*
 * Turns editing actions on a report's items into commands on the document's undo stack, without
 * writing to the model directly. An action takes the scene's selection or current band, computes
 * changed copies of the items with the geometry functions and pushes a command; placing a field
 * opens a macro, as it may also declare parameters. Changes to existing items mostly go through
 * apply(), which drops those without effect. New items are appended to their band and then
 * selected.
 */
#include <lvr/reports/designer/ReportItemEditor.h>

#include <lvr/reports/designer/ReportClipboard.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportItemListCommand.h>
#include <lvr/reports/designer/ReportItemsCommand.h>
#include <lvr/reports/designer/ReportPropertiesCommand.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportItemEditor)
};
} // namespace

namespace lvr {

ReportItemEditor::ReportItemEditor(ReportDocument *document, ReportDesignScene *scene, QObject *parent)
    : QObject(parent), m_document(document), m_scene(scene)
{
}

// Values pair with refs by position. When they equal what the document already holds, nothing is
// pushed, so the user never meets an undo step that does nothing.
void ReportItemEditor::apply(const ReportItemRefs &refs, const QList<ReportItem> &values, const QString &text,
                             const QString &key)
{
    QList<ReportItem> before;
    for (const ReportItemRef &ref : refs)
        before.append(m_document->item(ref));
    if (refs.isEmpty() || values == before)
        return;
    m_document->undoStack()->push(new ReportItemsCommand(m_document, refs, values, text, key));
}

void ReportItemEditor::nudge(int dx, int dy, bool resize, bool fine, bool repeated)
{
    const ReportItemRefs refs = m_scene->selectedRefs();
    // Repeats from a key held down keep the number, so the whole press shares one key such as
    // "move3", and the next press gets "move4". This tells the commands of one press from those of
    // another.
    if (!repeated)
        ++m_nudges;
    const double step = fine ? fineStep : m_scene->gridStep();
    // A fine step is added to the exact position, while a normal one also goes through the grid:
    // at 12.3 with a grid step of 5, one nudge right asks for snapped(17.3). An axis with d at 0
    // does not come here, so a sideways nudge does not snap the height.
    auto place = [&](double v, int d) { return fine ? RoundMm(v + d * step) : m_scene->snapped(v + d * step); };
    QList<ReportItem> values;
    for (const ReportItemRef &ref : refs) {
        const ReportItem &item = m_document->item(ref);
        const QRectF box = ItemBox(item);
        if (resize) {
            // Uses the box as stored, not normalized: for a line, right and bottom are its second
            // end, so the first end stays where it is.
            const QPointF end(dx ? place(box.right(), dx) : box.right(), dy ? place(box.bottom(), dy) : box.bottom());
            values.append(WithBox(item, QRectF(box.topLeft(), end)));
        } else {
            // A move starts from the normalized corner, as a line's second end may lie left of or
            // above its first: one from x 50 to x 10 has its left at 10. The difference then
            // shifts the item as a whole.
            const QPointF start(dx ? place(box.normalized().left(), dx) : box.normalized().left(),
                                dy ? place(box.normalized().top(), dy) : box.normalized().top());
            values.append(KeptIn(MovedBy(item, start - box.normalized().topLeft()), m_scene->bandSize(ref.band)));
        }
    }
    apply(refs, values, resize ? Texts::tr("Redimensionar") : Texts::tr("Mover"),
          QStringLiteral("%1%2").arg(resize ? QLatin1String("size") : QLatin1String("move")).arg(m_nudges));
}

void ReportItemEditor::add(const ReportItem &item, const QString &text)
{
    addAt(m_scene->currentBand(), m_scene->insertPoint(), item, text);
}

// The item's own position is added to the given point, so an item at 0,0 lands exactly there
// unless it has to be pushed back into the band.
void ReportItemEditor::addAt(int band, const QPointF &at, const ReportItem &item, const QString &text)
{
    if (band < 0 || band >= m_document->model().bands.size())
        return;
    // The count before the push is the index the new item will get. Being last, it shifts no
    // existing ref.
    const ReportItemRef ref{band, int(m_document->model().bands.at(band).items.size())};
    m_document->undoStack()->push(
        ReportItemListCommand::insertion(m_document, {ref}, {KeptIn(MovedBy(item, at), m_scene->bandSize(band))}, text));
    // push() has already carried out the command, so the ref exists by now.
    m_scene->selectRefs({ref});
}

void ReportItemEditor::dropField(const ReportFieldDrop &drop)
{
    const ReportModel &model = m_document->model();
    // The tests run in this order because item() needs indexes that exist. A target that is no
    // text item counts as a drop on the band.
    const bool into = drop.into.band >= 0 && drop.into.band < model.bands.size() && drop.into.item >= 0
                      && drop.into.item < model.bands[drop.into.band].items.size()
                      && std::holds_alternative<ReportTextItem>(m_document->item(drop.into));
    // Leaves before the macro is opened, so that a drop outside every band adds no empty undo
    // step.
    if (!into && (drop.band < 0 || drop.band >= model.bands.size()))
        return;
    QUndoStack *stack = m_document->undoStack();
    // One undo takes back the declared parameters and the text together.
    stack->beginMacro(Texts::tr("Inserir campo"));
    declareParameters(drop.parameters);
    if (into) {
        ReportTextItem text = std::get<ReportTextItem>(m_document->item(drop.into));
        // The position is held within the text: for a text of 7 characters, 20 becomes 7, which is
        // its end.
        text.text.insert(std::clamp(drop.position, 0, int(text.text.size())), drop.placeholder);
        stack->push(new ReportItemsCommand(m_document, {drop.into}, {text}, Texts::tr("Inserir campo")));
        m_scene->selectRefs({drop.into});
    } else {
        addAt(drop.band, drop.at, NewText(drop.placeholder), Texts::tr("Inserir campo"));
    }
    stack->endMacro();
}

// Adds the names the report does not know yet, ignoring case. The list being built is tested too,
// so P_A and p_a in one call add only P_A.
void ReportItemEditor::declareParameters(const QStringList &names)
{
    ReportProperties properties = m_document->properties();
    const QStringList known = m_document->model().parameterNames();
    for (const QString &name : names)
        if (!known.contains(name, Qt::CaseInsensitive) && !properties.parameters.contains(name, Qt::CaseInsensitive))
            properties.parameters.append(name);
    // With nothing new there is no command, and a surrounding macro holds only the one for the
    // item.
    if (properties == m_document->properties())
        return;
    m_document->undoStack()->push(new ReportPropertiesCommand(m_document, properties, Texts::tr("Declarar parâmetro")));
}

void ReportItemEditor::addField(const QString &placeholder, const QStringList &parameters)
{
    // Tested before the macro opens: addAt() would give up without a band, but the parameters
    // would have been declared by then.
    if (m_scene->currentBand() < 0)
        return;
    QUndoStack *stack = m_document->undoStack();
    stack->beginMacro(Texts::tr("Inserir campo"));
    declareParameters(parameters);
    add(NewText(placeholder), Texts::tr("Inserir campo"));
    stack->endMacro();
}

void ReportItemEditor::removeSelected()
{
    const ReportItemRefs refs = m_scene->selectedRefs();
    if (refs.isEmpty())
        return;
    m_document->undoStack()->push(ReportItemListCommand::removal(m_document, refs, Texts::tr("Excluir")));
}

void ReportItemEditor::copy()
{
    // With nothing selected, the clipboard keeps what it had.
    const ReportItemRefs refs = m_scene->selectedRefs();
    if (refs.isEmpty())
        return;
    QList<ReportItem> items;
    for (const ReportItemRef &ref : refs)
        items.append(m_document->item(ref));
    QGuiApplication::clipboard()->setMimeData(ReportItemsToMime(items, m_document->model()));
}

void ReportItemEditor::cut()
{
    if (m_scene->selectedRefs().isEmpty())
        return;
    copy();
    const ReportItemRefs refs = m_scene->selectedRefs();
    m_document->undoStack()->push(ReportItemListCommand::removal(m_document, refs, Texts::tr("Recortar")));
}

void ReportItemEditor::paste()
{
    const int band = m_scene->currentBand();
    QList<ReportItem> items = ReportItemsFromMime(QGuiApplication::clipboard()->mimeData());
    if (band < 0 || items.isEmpty())
        return;
    // Fitted first, since the items may come from a larger band; the test for covering then
    // compares the places they would really take.
    for (ReportItem &item : items)
        item = KeptIn(item, m_scene->bandSize(band));
    // Where a copy would cover its original, it goes a grid step aside.
    const QList<ReportItem> &present = m_document->model().bands.at(band).items;
    // True as soon as one pasted box equals a present one in both place and size. The whole group
    // then moves, which keeps the items' distances: with a grid step of 5, a copy over an original
    // at 10,10 goes to 15,15, or on to 20,20 if an equal box is already there.
    auto covers = [&] {
        return std::any_of(items.cbegin(), items.cend(), [&](const ReportItem &p) {
            return std::any_of(present.cbegin(), present.cend(), [&](const ReportItem &q) { return ItemBox(p) == ItemBox(q); });
        });
    };
    // The limit ends the loop even where moving changes nothing, as with a grid step of 0.
    for (int tries = 0; tries < 100 && covers(); ++tries)
        for (ReportItem &item : items)
            item = MovedBy(item, QPointF(m_scene->gridStep(), m_scene->gridStep()));
    // Numbered from the present count, read before the push makes the list longer: with 3 items
    // there, 2 pasted ones get 3 and 4.
    ReportItemRefs refs;
    for (int i = 0; i < items.size(); ++i)
        refs.append({band, int(present.size()) + i});
    m_document->undoStack()->push(ReportItemListCommand::insertion(m_document, refs, items, Texts::tr("Colar")));
    m_scene->selectRefs(refs);
}

void ReportItemEditor::selectAll()
{
    ReportItemRefs refs;
    const ReportModel &model = m_document->model();
    for (int b = 0; b < model.bands.size(); ++b)
        for (int i = 0; i < model.bands[b].items.size(); ++i)
            refs.append({b, i});
    m_scene->selectRefs(refs);
}

// Lines the items up with the box around the whole selection, not with one chosen item. With left
// edges at 10 and 25, Edge::Left leaves the first and moves the second by -15.
void ReportItemEditor::align(Edge edge)
{
    const ReportItemRefs refs = m_scene->selectedRefs();
    if (refs.size() < 2)
        return;
    // Starts null, and uniting a null rectangle with a box gives that box, so the point 0,0 does
    // not count as part of the selection.
    QRectF all;
    for (const ReportItemRef &ref : refs)
        all |= ItemBox(m_document->item(ref)).normalized();
    QList<ReportItem> values;
    for (const ReportItemRef &ref : refs) {
        const ReportItem &item = m_document->item(ref);
        const QRectF box = ItemBox(item).normalized();
        // Starts at 0,0 and each case sets one axis, so the other position is kept.
        QPointF delta;
        switch (edge) {
        case Edge::Left: delta.setX(all.left() - box.left()); break;
        case Edge::Right: delta.setX(all.right() - box.right()); break;
        case Edge::Top: delta.setY(all.top() - box.top()); break;
        case Edge::Bottom: delta.setY(all.bottom() - box.bottom()); break;
        case Edge::HorizontalCentre: delta.setX(all.center().x() - box.center().x()); break;
        case Edge::VerticalCentre: delta.setY(all.center().y() - box.center().y()); break;
        }
        values.append(MovedBy(item, delta));
    }
    apply(refs, values, Texts::tr("Alinhar"), {});
}

// The first ref of the selection gives the size. Each item keeps its own starting point, and only
// the sides asked for change.
void ReportItemEditor::sameSize(Qt::Orientations orientations)
{
    const ReportItemRefs refs = m_scene->selectedRefs();
    if (refs.size() < 2)
        return;
    const QRectF model = ItemBox(m_document->item(refs.first()));
    QList<ReportItem> values;
    for (const ReportItemRef &ref : refs) {
        const ReportItem &item = m_document->item(ref);
        QRectF box = ItemBox(item);
        if (orientations & Qt::Horizontal)
            box.setWidth(model.width());
        if (orientations & Qt::Vertical)
            box.setHeight(model.height());
        values.append(WithBox(item, box));
    }
    apply(refs, values, Texts::tr("Mesmo tamanho"), {});
}

// The callback gets a copy and returns whether it changed it; items it refuses are left out of the
// command. The rest go into a single undo step.
void ReportItemEditor::changeSelected(const std::function<bool(ReportItem &)> &change, const QString &text,
                                      const QString &key)
{
    ReportItemRefs refs;
    QList<ReportItem> values;
    for (const ReportItemRef &ref : m_scene->selectedRefs()) {
        ReportItem item = m_document->item(ref);
        // Noted before the change, so that an item already reaching outside its band is not moved
        // by an edit that has nothing to do with its place.
        const QPointF corner = ItemBox(item).normalized().topLeft();
        if (!change(item))
            continue;
        // Moved, it stays inside its band.
        if (ItemBox(item).normalized().topLeft() != corner)
            item = KeptIn(item, m_scene->bandSize(ref.band));
        refs.append(ref);
        values.append(item);
    }
    apply(refs, values, text, key);
}

} // namespace lvr
