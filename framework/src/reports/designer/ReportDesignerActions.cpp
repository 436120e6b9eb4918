/*
 * Creates the designer window's actions and grid step box, gives them names, texts and keys, and
 * lays them out in the menus and the tool bar. Nothing is run from here: the window connects the
 * public members to its editor, view and scene afterwards. Most actions come from make(), while
 * undo and redo come from the undo stack, which keeps their state. Menus and tool bar share the
 * same action objects, so enabling or checking one shows in both places.
 */
#include <lvr/reports/designer/ReportDesignerActions.h>

#include <QAction>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

namespace {
// Gives tr() the context "ReportDesignerActions", under which the translations of these strings
// are looked up. Changing the name would lose them.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportDesignerActions)
};
} // namespace

namespace lvr {

// The action belongs to the window and is also added to it, because a widget shortcut only works
// from widgets that hold the action. With this context the key acts only while the focus is in the
// window or its children, so two designers open side by side do not compete for Ctrl+S.
QAction *ReportDesignerActions::make(const QString &name, const QString &text, const QKeySequence &keys)
{
    auto *action = new QAction(text, m_window);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_window->addAction(action);
    return action;
}

ReportDesignerActions::ReportDesignerActions(QMainWindow *window, QUndoStack *undoStack)
    : QObject(window), m_window(window)
{
    save = make(QStringLiteral("save"), Texts::tr("&Salvar"), QKeySequence::Save);
    saveAs = make(QStringLiteral("saveAs"), Texts::tr("Salvar &como..."));
    // Some desktops give save as no key of their own.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    // Added only when missing, so that a key is not listed twice, and at the end, so that the
    // desktop's own choice stays first: the first key is the one menus show.
    if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
        saveAsKeys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAs->setShortcuts(saveAsKeys);
    preview = make(QStringLiteral("preview"), Texts::tr("&Visualizar"), Qt::CTRL | Qt::Key_R);
    close = make(QStringLiteral("close"), Texts::tr("&Fechar"), QKeySequence::Close);

    // The stack enables these two and words them with the step they would undo or redo, so no
    // other code has to update them. They do not pass through make(), which is why their name,
    // keys and context are set by hand.
    undo = undoStack->createUndoAction(window, Texts::tr("&Desfazer"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    redo = undoStack->createRedoAction(window, Texts::tr("&Refazer"));
    redo->setObjectName(QStringLiteral("redo"));
    // Both usual keys, whatever the desktop's own choice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &usual : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(usual))
            redoKeys.append(usual);
    redo->setShortcuts(redoKeys);
    // The buttons keep their words, and their place in the tool bar, as
    // the step named grows; the tip names it.
    undo->setIconText(Texts::tr("Desfazer"));
    redo->setIconText(Texts::tr("Refazer"));
    // The same two steps make() does for the others: without them these keys would have the wider
    // window context, and the window's own action list would lack them.
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);
    }
    cut = make(QStringLiteral("cut"), Texts::tr("Recor&tar"), QKeySequence::Cut);
    copy = make(QStringLiteral("copy"), Texts::tr("&Copiar"), QKeySequence::Copy);
    paste = make(QStringLiteral("paste"), Texts::tr("C&olar"), QKeySequence::Paste);
    // Delete is a key that text fields use as well; the context set in make() keeps it from acting
    // while the focus is outside this window.
    remove = make(QStringLiteral("remove"), Texts::tr("&Excluir"), QKeySequence::Delete);
    selectAll = make(QStringLiteral("selectAll"), Texts::tr("Selecionar &tudo"), QKeySequence::SelectAll);

    addText = make(QStringLiteral("addText"), Texts::tr("&Texto"));
    addLine = make(QStringLiteral("addLine"), Texts::tr("&Linha"));
    addRect = make(QStringLiteral("addRect"), Texts::tr("&Retângulo"));
    addImage = make(QStringLiteral("addImage"), Texts::tr("&Imagem..."));

    alignLeft = make(QStringLiteral("alignLeft"), Texts::tr("Alinhar à &esquerda"));
    alignRight = make(QStringLiteral("alignRight"), Texts::tr("Alinhar à &direita"));
    alignTop = make(QStringLiteral("alignTop"), Texts::tr("Alinhar pelo &topo"));
    alignBottom = make(QStringLiteral("alignBottom"), Texts::tr("Alinhar pela &base"));
    alignHorizontalCentre = make(QStringLiteral("alignHorizontalCentre"), Texts::tr("Centralizar na &horizontal"));
    alignVerticalCentre = make(QStringLiteral("alignVerticalCentre"), Texts::tr("Centralizar na &vertical"));
    sameWidth = make(QStringLiteral("sameWidth"), Texts::tr("Mesma &largura"));
    sameHeight = make(QStringLiteral("sameHeight"), Texts::tr("Mesma &altura"));
    sameSize = make(QStringLiteral("sameSize"), Texts::tr("Mesmo &tamanho"));

    zoomIn = make(QStringLiteral("zoomIn"), Texts::tr("&Ampliar"), QKeySequence::ZoomIn);
    zoomOut = make(QStringLiteral("zoomOut"), Texts::tr("&Reduzir"), QKeySequence::ZoomOut);
    actualSize = make(QStringLiteral("actualSize"), Texts::tr("Tamanho &real"), Qt::CTRL | Qt::Key_0);
    showGrid = make(QStringLiteral("showGrid"), Texts::tr("Mostrar a &grade"));
    // Checked before the window connects toggled(), so the scene gets no signal for this first
    // state. The scene's own starting values have to agree with what is set here, and the same
    // goes for the grid step below.
    showGrid->setCheckable(true);
    showGrid->setChecked(true);
    snapToGrid = make(QStringLiteral("snapToGrid"), Texts::tr("&Encaixar na grade"));
    snapToGrid->setCheckable(true);
    snapToGrid->setChecked(true);
    gridStep = new QDoubleSpinBox(window);
    gridStep->setObjectName(QStringLiteral("gridStep"));
    // The lower limit is the smallest step that one decimal can show, so the box can never round a
    // valid step to zero. Values are millimetres.
    gridStep->setRange(0.1, 50);
    gridStep->setDecimals(1);
    gridStep->setValue(1.0);
    gridStep->setSuffix(QStringLiteral(" mm"));
    gridStep->setToolTip(Texts::tr("Passo da grade: as setas movem um passo, Ctrl+setas 0,1 mm, Shift+setas redimensionam"));

    QMenuBar *bar = window->menuBar();
    QMenu *file = bar->addMenu(Texts::tr("&Arquivo"));
    file->addActions({save, saveAs});
    file->addSeparator();
    file->addAction(preview);
    file->addSeparator();
    file->addAction(close);
    QMenu *edit = bar->addMenu(Texts::tr("&Editar"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({cut, copy, paste, remove});
    edit->addSeparator();
    edit->addAction(selectAll);
    QMenu *insert = bar->addMenu(Texts::tr("&Inserir"));
    insert->addActions({addText, addLine, addRect, addImage});
    QMenu *format = bar->addMenu(Texts::tr("&Formatar"));
    format->addActions({alignLeft, alignRight, alignTop, alignBottom, alignHorizontalCentre, alignVerticalCentre});
    format->addSeparator();
    format->addActions({sameWidth, sameHeight, sameSize});
    QMenu *view = bar->addMenu(Texts::tr("E&xibir"));
    view->addActions({zoomIn, zoomOut, actualSize});
    view->addSeparator();
    view->addActions({showGrid, snapToGrid});

    QToolBar *tools = window->addToolBar(Texts::tr("Ferramentas"));
    // The object name is what QMainWindow's saveState() and restoreState() know a tool bar by; the
    // visible title is translated and could not serve.
    tools->setObjectName(QStringLiteral("tools"));
    tools->addActions({save, preview});
    tools->addSeparator();
    // Tool buttons show the icon text set above, not the growing action text that the Editar menu
    // shows.
    tools->addActions({undo, redo});
    tools->addSeparator();
    tools->addActions({addText, addLine, addRect, addImage});
    tools->addSeparator();
    tools->addActions({zoomOut, zoomIn});
    tools->addSeparator();
    // A tool bar gives a plain label no margin of its own, so the spaces keep the word off its
    // neighbours.
    tools->addWidget(new QLabel(QLatin1Char(' ') + Texts::tr("Grade:") + QLatin1Char(' '), tools));
    tools->addWidget(gridStep);
}

} // namespace lvr
