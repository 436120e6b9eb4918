/*
 * Shows and edits the properties of the items selected in the scene. refresh() runs when the
 * selection or the document's items change: it has build() make the rows the first time, then
 * shows those that suit the first selected item and fills them in. An edit goes the other way,
 * through change() to the item editor, as a function that alters one item and returns false for a
 * kind without that property. m_refreshing is set while the rows are filled, so that the values
 * written there aren't taken for edits.
 */
#include <lvr/reports/designer/ReportPropertyPanel.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportText.h>
#include <lvr/reports/designer/ReportFieldList.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportItemEditor.h>
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportUndoKeys.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDropEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Gives tr() the panel's context in free functions too, such as ChooseReportImage().
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportPropertyPanel)
};
} // namespace

namespace lvr {
namespace {

QDoubleSpinBox *millimetres(QWidget *parent, const char *name, double minimum)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, 2000);
    spin->setDecimals(2);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" mm"));
    // valueChanged waits until typing is done: 12.5 isn't applied as 1 and then 12 on the way.
    spin->setKeyboardTracking(false);
    return spin;
}

template<class T>
T *itemAs(ReportItem &item)
{
    // Null when the item is of another kind, which the edit functions below turn into a false
    // result.
    return std::get_if<T>(&item);
}

} // namespace

ReportPropertyPanel::ReportPropertyPanel(ReportDocument *document, ReportDesignScene *scene, ReportItemEditor *editor,
                                         QWidget *parent)
    : QWidget(parent), m_document(document), m_scene(scene), m_editor(editor)
{
    m_form = new QFormLayout(this);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_kind = new QLabel(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_form->addRow(Texts::tr("Item:"), m_kind);
    connect(scene, &QGraphicsScene::selectionChanged, this, &ReportPropertyPanel::refresh);
    connect(document, &ReportDocument::itemsChanged, this, &ReportPropertyPanel::refresh);
    connect(document, &ReportDocument::structureChanged, this, &ReportPropertyPanel::refresh);
    refresh();
}

void ReportPropertyPanel::change(const std::function<bool(ReportItem &)> &change, const QString &text,
                                 const QString &key)
{
    if (m_refreshing)
        return;
    Dispatch([&] { m_editor->changeSelected(change, text, key); });
}

void ReportPropertyPanel::build()
{

    const char *names[] = {"x", "y", "width", "height"};
    // Labels to start with: refresh() replaces them, as a line shows X2 and Y2 where a box shows
    // width and height.
    const char *labels[] = {"X:", "Y:", "Largura:", "Altura:"};
    for (int i = 0; i < 4; ++i) {
        // Positions start at 0, sizes at the smallest an item may have.
        m_geometry[i] = millimetres(this, names[i], i < 2 ? 0 : MinimumItemSize);
        m_form->addRow(QString::fromLatin1(labels[i]), m_geometry[i]);
        connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) { setGeometry(i, v); });
    }

    m_lineWidth = millimetres(this, "lineWidth", 0);
    m_lineWidth->setMaximum(100); // as a definition may have it
    m_lineWidth->setSingleStep(0.1);
    m_form->addRow(Texts::tr("Espessura:"), m_lineWidth);
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // One field serves a line's thickness and a rectangle's border. The comma operator assigns
        // and then yields true.
        change([v](ReportItem &item) {
            if (auto *l = itemAs<ReportLineItem>(item))
                return l->width = RoundMm(v), true;
            if (auto *r = itemAs<ReportRectItem>(item))
                return r->lineWidth = RoundMm(v), true;
            return false;
        }, Texts::tr("Espessura da linha"), QStringLiteral("lineWidth"));
    });

    m_fill = new QLineEdit(this);
    m_fill->setObjectName(QStringLiteral("fill"));
    m_fill->setPlaceholderText(Texts::tr("sem preenchimento (#rrggbb)"));
    m_form->addRow(Texts::tr("Preenchimento:"), m_fill);
    connect(m_fill, &QLineEdit::editingFinished, this, [this] {
        // An empty text clears the fill by way of an invalid colour. A text that names no colour
        // changes nothing, and refresh() puts back the fill in use.
        const QString name = m_fill->text().trimmed();
        const QColor colour = name.isEmpty() ? QColor() : QColor::fromString(name);
        if (!name.isEmpty() && !colour.isValid())
            return refresh();
        change([colour](ReportItem &item) {
            auto *r = itemAs<ReportRectItem>(item);
            return r ? (r->fill = colour, true) : false;
        }, Texts::tr("Preenchimento"), {});
    });

    // Only a family installed is taken: the names typed are offered in a
    // list, never completed inside the text being typed, and a name that
    // is none of them gives way to the family in use.
    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("fontFamily"));
    m_family->setInsertPolicy(QComboBox::NoInsert);
    m_family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_family->setMinimumContentsLength(12);
    m_family->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_family->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_form->addRow(Texts::tr("Fonte:"), m_family);
    connect(m_family->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // MatchFixedString ignores case, so arial finds Arial. With no match, or the family
        // already in use, the entry's own spelling is put back over what was typed.
        const int typed = m_family->findText(m_family->lineEdit()->text().trimmed(), Qt::MatchFixedString);
        if (typed >= 0 && typed != m_family->currentIndex())
            m_family->setCurrentIndex(typed);
        else
            m_family->lineEdit()->setText(m_family->itemText(m_family->currentIndex()));
    });
    // A definition may name a family this machine lacks: the one printed is said.
    m_fontNote = new QLabel(this);
    m_fontNote->setObjectName(QStringLiteral("fontNote"));
    m_fontNote->setWordWrap(true);
    m_fontNote->setStyleSheet(QStringLiteral("color: #a03020"));
    m_form->addRow(QString(), m_fontNote);
    // Its font changes with every letter typed; its entry, once one is chosen.
    connect(m_family, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const QString chosen = m_family->itemText(index);
        // The default family is stored as an empty name, so such a text follows the default;
        // refresh() turns empty back into that family for display.
        const QString family = chosen == ReportLayout::defaultFontFamily() ? QString() : chosen;
        change([family](ReportItem &item) {
            auto *t = itemAs<ReportTextItem>(item);
            return t ? (t->fontFamily = family, true) : false;
        }, Texts::tr("Fonte"), {});
    });

    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setRange(1, 500);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_form->addRow(Texts::tr("Tamanho:"), m_fontSize);
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        change([v](ReportItem &item) {
            auto *t = itemAs<ReportTextItem>(item);
            return t ? (t->fontSize = v, true) : false;
        }, Texts::tr("Tamanho da fonte"), QStringLiteral("fontSize"));
    });

    auto *style = new QWidget(this);
    auto *styleRow = new QHBoxLayout(style);
    styleRow->setContentsMargins(0, 0, 0, 0);
    m_bold = new QCheckBox(Texts::tr("Negrito"), style);
    m_bold->setObjectName(QStringLiteral("bold"));
    m_italic = new QCheckBox(Texts::tr("Itálico"), style);
    m_italic->setObjectName(QStringLiteral("italic"));
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    styleRow->addStretch();
    m_form->addRow(Texts::tr("Estilo:"), style);
    m_wordWrap = new QCheckBox(Texts::tr("quebrar na largura"), this);
    m_wordWrap->setObjectName(QStringLiteral("wordWrap"));
    m_form->addRow(Texts::tr("Linhas:"), m_wordWrap);
    // Ties a check box to one bool of a text item. Toggles pass no merge key, unlike the font
    // size, whose steps share one.
    auto flag = [this](QCheckBox *box, bool ReportTextItem::*member, const QString &text) {
        connect(box, &QCheckBox::toggled, this, [this, member, text](bool on) {
            change([member, on](ReportItem &item) {
                auto *t = itemAs<ReportTextItem>(item);
                return t ? (t->*member = on, true) : false;
            }, text, {});
        });
    };
    flag(m_bold, &ReportTextItem::bold, Texts::tr("Negrito"));
    flag(m_italic, &ReportTextItem::italic, Texts::tr("Itálico"));
    flag(m_wordWrap, &ReportTextItem::wordWrap, Texts::tr("Quebra de linhas"));

    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("align"));
    // The enum value travels as item data; refresh() finds the row by it.
    m_align->addItem(Texts::tr("À esquerda"), int(ReportAlign::Left));
    m_align->addItem(Texts::tr("Centralizado"), int(ReportAlign::Center));
    m_align->addItem(Texts::tr("À direita"), int(ReportAlign::Right));
    m_align->addItem(Texts::tr("Justificado"), int(ReportAlign::Justify));
    m_form->addRow(Texts::tr("Alinhamento:"), m_align);
    connect(m_align, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto align = ReportAlign(m_align->itemData(index).toInt());
        change([align](ReportItem &item) {
            auto *t = itemAs<ReportTextItem>(item);
            return t ? (t->align = align, true) : false;
        }, Texts::tr("Alinhamento"), {});
    });

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTabChangesFocus(true);
    // Several lines in sight, and the room the panel has to spare.
    m_text->setMinimumHeight(m_text->fontMetrics().lineSpacing() * 6 + 2 * m_text->frameWidth() + 8);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_form->addRow(Texts::tr("Texto:"), m_text);
    // Drops on a text edit arrive at its viewport, so that is where eventFilter() must listen.
    m_text->viewport()->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made by code come this way too: those of refresh() are stopped in change(),
        // while a field inserted by eventFilter() is recorded like typed text.
        const QString text = m_text->toPlainText();
        change([text](ReportItem &item) {
            auto *t = itemAs<ReportTextItem>(item);
            return t ? (t->text = text, true) : false;
        }, Texts::tr("Alterar texto"), QStringLiteral("text"));
    });

    auto *fileRow = new QWidget(this);
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_file = new QLineEdit(fileRow);
    m_file->setObjectName(QStringLiteral("file"));
    m_browse = new QPushButton(Texts::tr("Procurar..."), fileRow);
    fileLayout->addWidget(m_file);
    fileLayout->addWidget(m_browse);
    m_form->addRow(Texts::tr("Arquivo:"), fileRow);
    connect(m_file, &QLineEdit::editingFinished, this, [this] {
        const QString file = m_file->text().trimmed();
        change([file](ReportItem &item) {
            auto *i = itemAs<ReportImageItem>(item);
            return i ? (i->file = file, true) : false;
        }, Texts::tr("Arquivo da imagem"), {});
    });
    connect(m_browse, &QPushButton::clicked, this, &ReportPropertyPanel::chooseImage);

    for (QWidget *w : std::initializer_list<QWidget *>{m_geometry[0], m_geometry[1], m_geometry[2], m_geometry[3],
                                                       m_lineWidth, m_fill, m_family, m_fontSize, m_text, m_file})
        RouteUndoKeys(w);
    // As wide as its widest rows need, whichever are shown: no label is cut.
    // (Rows added to a panel in sight show only later: they show now, to be measured.)
    for (int row = 0; row < m_form->rowCount(); ++row)
        m_form->setRowVisible(row, true);
    setMinimumWidth(minimumSizeHint().width());
    // Sent once, since refresh() builds only while m_lineWidth is still null.
    Q_EMIT built();
}

void ReportPropertyPanel::setGeometry(int which, double value)
{
    // The key differs by field, geometry0 to geometry3, which keeps edits of X apart from edits of
    // Y.
    change([which, value](ReportItem &item) {
        if (auto *l = itemAs<ReportLineItem>(item)) {
            // A line is edited by its ends: which picks a coordinate, 0 and 1 for the first end, 2
            // and 3 for the second.
            double *points[] = {&l->x1, &l->y1, &l->x2, &l->y2};
            *points[which] = RoundMm(value);
            return true;
        }
        QRectF box = ItemBox(item);
        // Moving keeps the size and resizing keeps the top left corner. With left 10 and width 40,
        // setting X to 15 gives 15 to 55, while setting the width to 50 gives 10 to 60.
        switch (which) {
        case 0: box.moveLeft(value); break;
        case 1: box.moveTop(value); break;
        case 2: box.setWidth(value); break;
        default: box.setHeight(value); break;
        }
        item = WithBox(item, box);
        return true;
    }, Texts::tr("Posição e tamanho"), QStringLiteral("geometry%1").arg(which));
}

void ReportPropertyPanel::showRows(const QList<QWidget *> &fields, bool show)
{
    // setRowVisible() looks the row up by the widget given to addRow(). Fields nested in a
    // container, such as m_bold and m_file, must therefore be passed as their parent widget.
    for (QWidget *field : fields)
        m_form->setRowVisible(field, show);
}

void ReportPropertyPanel::refresh()
{
    const ReportItemRefs refs = m_scene->selectedRefs();
    const bool any = !refs.isEmpty();
    // A copy of the first selected item speaks for the whole selection. The pointers below point
    // into it and last until refresh() returns; each is null unless the item is of its kind.
    const ReportItem item = any ? m_document->item(refs.first()) : ReportItem();
    const bool line = any && std::holds_alternative<ReportLineItem>(item);
    const auto *text = any ? std::get_if<ReportTextItem>(&item) : nullptr;
    const auto *rect = any ? std::get_if<ReportRectItem>(&item) : nullptr;
    const auto *image = any ? std::get_if<ReportImageItem>(&item) : nullptr;

    // Its rows are made for the first item chosen: the designer opens with none.
    if (!m_lineWidth) {
        // m_lineWidth stands for all the rows build() makes: while it is null there is nothing to
        // fill or hide.
        if (!any) {
            m_kind->setText(Texts::tr("nenhum selecionado"));
            return;
        }
        build();
    }
    // Set after the early return above, which would otherwise leave the panel deaf to edits. The
    // setters from here on may signal a change, down to where the flag is cleared.
    m_refreshing = true;
    m_kind->setText(!any ? Texts::tr("nenhum selecionado")
                         : refs.size() == 1 ? ItemKindName(item)
                                            : Texts::tr("%1 itens").arg(refs.size()));
    const QStringList labels = line ? QStringList{QStringLiteral("X1:"), QStringLiteral("Y1:"), QStringLiteral("X2:"), QStringLiteral("Y2:")}
                                    : QStringList{Texts::tr("X:"), Texts::tr("Y:"), Texts::tr("Largura:"), Texts::tr("Altura:")};
    const QRectF box = any ? ItemBox(item) : QRectF();
    // A line shows its end point and other items their size: left 10 and width 30 read as X2 40
    // for a line, as width 30 for a rectangle.
    const double values[] = {box.left(), box.top(), line ? box.right() : box.width(), line ? box.bottom() : box.height()};
    for (int i = 0; i < 4; ++i) {
        if (auto *label = qobject_cast<QLabel *>(m_form->labelForField(m_geometry[i])))
            label->setText(labels[i]);
        // The minimum goes first, or setValue() would clamp to that of the item shown before: a
        // line's Y2 of 0 would be raised to MinimumItemSize after a rectangle.
        m_geometry[i]->setMinimum(line || i < 2 ? 0 : MinimumItemSize);
        m_geometry[i]->setValue(values[i]);
    }
    showRows({m_geometry[0], m_geometry[1], m_geometry[2], m_geometry[3]}, any);
    // Here and below a pointer serves as the flag: null hides the row.
    showRows({m_lineWidth}, line || rect);
    showRows({m_fill}, rect);
    showRows({m_family, m_fontSize, m_bold->parentWidget(), m_wordWrap, m_align, m_text}, text);
    const QString named = text ? text->fontFamily : QString();
    // An empty name means the default family, so it isn't reported as missing.
    const bool missing = text && !named.isEmpty() && !QFontDatabase::hasFamily(named);
    showRows({m_fontNote}, missing);
    // QFontInfo tells which family Qt puts in place of the one asked for.
    if (missing)
        m_fontNote->setText(Texts::tr("\"%1\" não está instalada: o texto sai em %2.")
                                .arg(named, QFontInfo(QFont(named)).family()));
    showRows({m_file->parentWidget()}, image);
    if (line)
        m_lineWidth->setValue(std::get<ReportLineItem>(item).width);
    if (rect) {
        m_lineWidth->setValue(rect->lineWidth);
        // No fill reads as empty, the same text the handler takes to clear it.
        m_fill->setText(rect->fill.isValid() ? rect->fill.name() : QString());
    }
    if (text) {
        m_family->setCurrentFont(QFont(text->fontFamily.isEmpty() ? ReportLayout::defaultFontFamily() : text->fontFamily));
        m_fontSize->setValue(text->fontSize);
        m_bold->setChecked(text->bold);
        m_italic->setChecked(text->italic);
        m_wordWrap->setChecked(text->wordWrap);
        m_align->setCurrentIndex(m_align->findData(int(text->align)));
        // Only when it differs: the cursor of someone typing stays put.
        if (m_text->toPlainText() != text->text)
            m_text->setPlainText(text->text);
    }
    if (image)
        m_file->setText(image->file);
    m_refreshing = false;
}

bool ReportPropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed in build(), after m_text is made, so m_text isn't null here.
    if (watched == m_text->viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        QString placeholder;
        QStringList parameters;
        // A drop that carries no report field falls through to the text edit, which handles it as
        // usual.
        if (ReportFieldList::fieldFromMime(drop->mimeData(), placeholder, parameters)) {
            QTextCursor at = m_text->cursorForPosition(drop->position().toPoint());
            // A field dropped onto a placeholder is moved clear of it, so that neither is split.
            at.setPosition(int(ReportText::outsidePlaceholders(m_text->toPlainText(), at.position())));
            QDragLeaveEvent leave; // the editor's drop caret goes
            QCoreApplication::sendEvent(m_text->viewport(), &leave);
            // Reported as a copy, so the source of the drag has no reason to remove its entry.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            Dispatch([&] {
                // Declaring the parameters and inserting the text undo together. insertPlainText()
                // fires textChanged at once, so its edit is pushed before endMacro().
                QUndoStack *stack = m_document->undoStack();
                stack->beginMacro(Texts::tr("Inserir campo"));
                m_editor->declareParameters(parameters);
                m_text->setTextCursor(at);
                m_text->insertPlainText(placeholder);
                stack->endMacro();
            });
            m_text->setFocus();
            // Handled here: passing it on would let the text edit act on the drop as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString ChooseReportImage(QWidget *parent, const QString &folder)
{
    QString file;
    RunModal([&] {
        file = QFileDialog::getOpenFileName(parent, Texts::tr("Escolher imagem"), folder,
                                            Texts::tr("Imagens (*.png *.jpg *.jpeg)"));
    });
    // Empty when the dialog is cancelled, which chooseImage() takes as no choice.
    if (file.isEmpty())
        return {};
    // A file under the report's folder is kept relative to it: with folder /r, /r/img/a.png
    // becomes img/a.png. /x/a.png would become ../x/a.png, so its full path stays, as it does when
    // there is no folder.
    const QString relative = QDir(folder).relativeFilePath(file);
    return folder.isEmpty() || relative.startsWith(QLatin1String("..")) ? file : relative;
}

void ReportPropertyPanel::chooseImage()
{
    const QString file = ChooseReportImage(this, m_document->model().folder());
    if (file.isEmpty())
        return;
    m_file->setText(file);
    // setText() doesn't emit editingFinished, and it is that signal's handler that records the
    // change.
    Q_EMIT m_file->editingFinished();
}

} // namespace lvr
