#include <lvr/reports/designer/ReportDesignerActions.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

namespace lvr {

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
    save = make(QStringLiteral("save"), QStringLiteral("&Salvar"), QKeySequence::Save);
    saveAs = make(QStringLiteral("saveAs"), QStringLiteral("Salvar &como..."));
    // Some desktops give save as no key of their own.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
        saveAsKeys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAs->setShortcuts(saveAsKeys);
    preview = make(QStringLiteral("preview"), QStringLiteral("&Visualizar"), Qt::CTRL | Qt::Key_R);
    close = make(QStringLiteral("close"), QStringLiteral("&Fechar"), QKeySequence::Close);

    undo = undoStack->createUndoAction(window, QStringLiteral("&Desfazer"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    redo = undoStack->createRedoAction(window, QStringLiteral("&Refazer"));
    redo->setObjectName(QStringLiteral("redo"));
    // Both usual keys, whatever the desktop's own choice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &usual : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(usual))
            redoKeys.append(usual);
    redo->setShortcuts(redoKeys);
    // The buttons keep their words, and their place in the tool bar, as
    // the step named grows; the tip names it.
    undo->setIconText(QStringLiteral("Desfazer"));
    redo->setIconText(QStringLiteral("Refazer"));
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);
    }
    cut = make(QStringLiteral("cut"), QStringLiteral("Recor&tar"), QKeySequence::Cut);
    copy = make(QStringLiteral("copy"), QStringLiteral("&Copiar"), QKeySequence::Copy);
    paste = make(QStringLiteral("paste"), QStringLiteral("C&olar"), QKeySequence::Paste);
    remove = make(QStringLiteral("remove"), QStringLiteral("&Excluir"), QKeySequence::Delete);
    selectAll = make(QStringLiteral("selectAll"), QStringLiteral("Selecionar &tudo"), QKeySequence::SelectAll);

    addText = make(QStringLiteral("addText"), QStringLiteral("&Texto"));
    addLine = make(QStringLiteral("addLine"), QStringLiteral("&Linha"));
    addRect = make(QStringLiteral("addRect"), QStringLiteral("&Retângulo"));
    addImage = make(QStringLiteral("addImage"), QStringLiteral("&Imagem..."));

    alignLeft = make(QStringLiteral("alignLeft"), QStringLiteral("Alinhar à &esquerda"));
    alignRight = make(QStringLiteral("alignRight"), QStringLiteral("Alinhar à &direita"));
    alignTop = make(QStringLiteral("alignTop"), QStringLiteral("Alinhar pelo &topo"));
    alignBottom = make(QStringLiteral("alignBottom"), QStringLiteral("Alinhar pela &base"));
    alignHorizontalCentre = make(QStringLiteral("alignHorizontalCentre"), QStringLiteral("Centralizar na &horizontal"));
    alignVerticalCentre = make(QStringLiteral("alignVerticalCentre"), QStringLiteral("Centralizar na &vertical"));
    sameWidth = make(QStringLiteral("sameWidth"), QStringLiteral("Mesma &largura"));
    sameHeight = make(QStringLiteral("sameHeight"), QStringLiteral("Mesma &altura"));
    sameSize = make(QStringLiteral("sameSize"), QStringLiteral("Mesmo &tamanho"));

    zoomIn = make(QStringLiteral("zoomIn"), QStringLiteral("&Ampliar"), QKeySequence::ZoomIn);
    zoomOut = make(QStringLiteral("zoomOut"), QStringLiteral("&Reduzir"), QKeySequence::ZoomOut);
    actualSize = make(QStringLiteral("actualSize"), QStringLiteral("Tamanho &real"), Qt::CTRL | Qt::Key_0);
    showGrid = make(QStringLiteral("showGrid"), QStringLiteral("Mostrar a &grade"));
    showGrid->setCheckable(true);
    showGrid->setChecked(true);
    snapToGrid = make(QStringLiteral("snapToGrid"), QStringLiteral("&Encaixar na grade"));
    snapToGrid->setCheckable(true);
    snapToGrid->setChecked(true);
    gridStep = new QDoubleSpinBox(window);
    gridStep->setObjectName(QStringLiteral("gridStep"));
    gridStep->setRange(0.1, 50);
    gridStep->setDecimals(1);
    gridStep->setValue(1.0);
    gridStep->setSuffix(QStringLiteral(" mm"));
    gridStep->setToolTip(QStringLiteral("Passo da grade: as setas movem um passo, Ctrl+setas 0,1 mm, Shift+setas redimensionam"));

    QMenuBar *bar = window->menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&Arquivo"));
    file->addActions({save, saveAs});
    file->addSeparator();
    file->addAction(preview);
    file->addSeparator();
    file->addAction(close);
    QMenu *edit = bar->addMenu(QStringLiteral("&Editar"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({cut, copy, paste, remove});
    edit->addSeparator();
    edit->addAction(selectAll);
    QMenu *insert = bar->addMenu(QStringLiteral("&Inserir"));
    insert->addActions({addText, addLine, addRect, addImage});
    QMenu *format = bar->addMenu(QStringLiteral("&Formatar"));
    format->addActions({alignLeft, alignRight, alignTop, alignBottom, alignHorizontalCentre, alignVerticalCentre});
    format->addSeparator();
    format->addActions({sameWidth, sameHeight, sameSize});
    QMenu *view = bar->addMenu(QStringLiteral("E&xibir"));
    view->addActions({zoomIn, zoomOut, actualSize});
    view->addSeparator();
    view->addActions({showGrid, snapToGrid});

    QToolBar *tools = window->addToolBar(QStringLiteral("Ferramentas"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->addActions({save, preview});
    tools->addSeparator();
    tools->addActions({undo, redo});
    tools->addSeparator();
    tools->addActions({addText, addLine, addRect, addImage});
    tools->addSeparator();
    tools->addActions({zoomOut, zoomIn});
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral(" Grade: "), tools));
    tools->addWidget(gridStep);
}

} // namespace lvr
