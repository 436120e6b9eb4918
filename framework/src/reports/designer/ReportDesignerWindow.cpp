#include <lvr/reports/designer/ReportDesignerWindow.h>

#include <lvr/core/Application.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/designer/ReportBandPanel.h>
#include <lvr/reports/designer/ReportClipboard.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportDesignView.h>
#include <lvr/reports/designer/ReportDesignerActions.h>
#include <lvr/reports/designer/ReportDocument.h>
#include <lvr/reports/designer/ReportFieldList.h>
#include <lvr/reports/designer/ReportItemEditor.h>
#include <lvr/reports/designer/ReportPagePanel.h>
#include <lvr/reports/designer/ReportPropertiesCommand.h>
#include <lvr/reports/designer/ReportPropertyPanel.h>
#include <lvr/reports/designer/ReportQueryPanel.h>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace lvr {
namespace {

QString samePath(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

template<class F>
void onTriggered(QAction *action, QObject *context, F &&run)
{
    QObject::connect(action, &QAction::triggered, context, [run = std::forward<F>(run)] { Dispatch(run); });
}

QDockWidget *dock(QMainWindow *window, const QString &title, const char *name, QWidget *content, bool scrolled)
{
    auto *d = new QDockWidget(title, window);
    d->setObjectName(QLatin1String(name));
    d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    if (scrolled) {
        auto *scroll = new QScrollArea(d);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        d->setWidget(scroll);
    } else {
        d->setWidget(content);
    }
    return d;
}

} // namespace

ReportDesignerWindow::ReportDesignerWindow(ReportModel model, const QString &file,
                                           std::shared_ptr<ReportDesignerHost> host, QWidget *parent)
    : QMainWindow(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("reportDesigner"));
    model.origin.where.file = file;
    m_savedTitle = model.title;
    m_document = new ReportDocument(std::move(model), file, this);
    m_scene = new ReportDesignScene(m_document, this);
    m_editor = new ReportItemEditor(m_document, m_scene, this);
    m_view = new ReportDesignView(m_scene, m_editor, this);
    m_view->setObjectName(QStringLiteral("page"));
    setCentralWidget(m_view);
    m_actions = new ReportDesignerActions(this, m_document->undoStack());
    buildDocks();
    connectActions();
    statusBar()->showMessage(QStringLiteral("Setas movem a seleção um passo da grade, Ctrl+setas 0,1 mm; "
                                            "Shift+setas mudam o tamanho."));
    updateTitle();
    updateActions();
    if (QWidget *main = Application ? Application->MainWindow() : nullptr)
        main->installEventFilter(this);
}

ReportDesignerWindow::~ReportDesignerWindow()
{
    // The children go after this window's own part is gone, and some signal
    // as they go (the undo stack's cleanChanged, the scene's selection):
    // none may reach this window's slots then.
    for (QObject *sender : std::initializer_list<QObject *>{m_document->undoStack(), m_document, m_scene, m_view,
                                                             m_fields, m_queries})
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
}

void ReportDesignerWindow::buildDocks()
{
    m_properties = new ReportPropertyPanel(m_document, m_scene, m_editor);
    m_fields = new ReportFieldList;
    m_fields->setObjectName(QStringLiteral("fields"));
    m_bands = new ReportBandPanel(m_document, m_scene);
    m_queries = new ReportQueryPanel(m_document);
    m_page = new ReportPagePanel(m_document);

    QDockWidget *properties = dock(this, QStringLiteral("Propriedades"), "propertiesDock", m_properties, true);
    QDockWidget *fields = dock(this, QStringLiteral("Campos"), "fieldsDock", m_fields, false);
    QDockWidget *bands = dock(this, QStringLiteral("Faixas"), "bandsDock", m_bands, false);
    QDockWidget *queries = dock(this, QStringLiteral("Consultas"), "queriesDock", m_queries, false);
    QDockWidget *page = dock(this, QStringLiteral("Página"), "pageDock", m_page, true);
    addDockWidget(Qt::RightDockWidgetArea, properties);
    addDockWidget(Qt::RightDockWidgetArea, fields);
    addDockWidget(Qt::LeftDockWidgetArea, bands);
    addDockWidget(Qt::LeftDockWidgetArea, page);
    tabifyDockWidget(bands, queries);
    tabifyDockWidget(queries, page);
    bands->raise();
    resizeDocks({properties, bands}, {320, 260}, Qt::Horizontal);
    resizeDocks({properties, fields}, {330, 300}, Qt::Vertical);

    connect(m_fields, &ReportFieldList::fieldChosen, this, &ReportDesignerWindow::chooseField);
    connect(m_queries, &ReportQueryPanel::fieldsRequested, this, [this] { Dispatch([this] { loadFields(); }); });
}

void ReportDesignerWindow::connectActions()
{
    ReportDesignerActions *a = m_actions;
    onTriggered(a->save, this, [this] { save(); });
    onTriggered(a->saveAs, this, [this] { saveAs(); });
    onTriggered(a->preview, this, [this] { preview(); });
    onTriggered(a->close, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    onTriggered(a->cut, this, [this] { m_editor->cut(); });
    onTriggered(a->copy, this, [this] { m_editor->copy(); });
    onTriggered(a->paste, this, [this] { m_editor->paste(); });
    onTriggered(a->remove, this, [this] { m_editor->removeSelected(); });
    onTriggered(a->selectAll, this, [this] { m_editor->selectAll(); });
    onTriggered(a->addText, this, [this] { m_editor->add(ReportItemEditor::newText(), QStringLiteral("Inserir texto")); });
    onTriggered(a->addLine, this, [this] { m_editor->add(ReportItemEditor::newLine(), QStringLiteral("Inserir linha")); });
    onTriggered(a->addRect, this, [this] { m_editor->add(ReportItemEditor::newRect(), QStringLiteral("Inserir retângulo")); });
    onTriggered(a->addImage, this, [this] {
        const QString file = ChooseReportImage(this, m_document->model().folder());
        if (!file.isEmpty())
            m_editor->add(ReportItemEditor::newImage(file), QStringLiteral("Inserir imagem"));
    });
    const std::pair<QAction *, ReportItemEditor::Edge> edges[] = {
        {a->alignLeft, ReportItemEditor::Edge::Left},       {a->alignRight, ReportItemEditor::Edge::Right},
        {a->alignTop, ReportItemEditor::Edge::Top},         {a->alignBottom, ReportItemEditor::Edge::Bottom},
        {a->alignHorizontalCentre, ReportItemEditor::Edge::HorizontalCentre},
        {a->alignVerticalCentre, ReportItemEditor::Edge::VerticalCentre}};
    for (const auto &[action, edge] : edges)
        onTriggered(action, this, [this, edge = edge] { m_editor->align(edge); });
    onTriggered(a->sameWidth, this, [this] { m_editor->sameSize(Qt::Horizontal); });
    onTriggered(a->sameHeight, this, [this] { m_editor->sameSize(Qt::Vertical); });
    onTriggered(a->sameSize, this, [this] { m_editor->sameSize(Qt::Horizontal | Qt::Vertical); });
    onTriggered(a->zoomIn, this, [this] { m_view->zoomIn(); });
    onTriggered(a->zoomOut, this, [this] { m_view->zoomOut(); });
    onTriggered(a->actualSize, this, [this] { m_view->setZoom(1.0); });
    connect(a->showGrid, &QAction::toggled, m_scene, &ReportDesignScene::setShowsGrid);
    connect(a->snapToGrid, &QAction::toggled, m_scene, &ReportDesignScene::setSnaps);
    connect(a->gridStep, &QDoubleSpinBox::valueChanged, m_scene, &ReportDesignScene::setGridStep);
    connect(m_view, &ReportDesignView::zoomChanged, this, [this](double zoom) {
        statusBar()->showMessage(QStringLiteral("Zoom: %1%").arg(qRound(zoom * 100)), 3000);
    });

    QUndoStack *stack = m_document->undoStack();
    connect(stack, &QUndoStack::cleanChanged, this, &ReportDesignerWindow::updateTitle);
    connect(m_document, &ReportDocument::propertiesChanged, this, &ReportDesignerWindow::updateTitle);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ReportDesignerWindow::updateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ReportDesignerWindow::updateActions);
}

void ReportDesignerWindow::updateTitle()
{
    setWindowTitle(QStringLiteral("%1[*] - Editor de relatórios").arg(m_document->model().title));
    setWindowModified(!m_document->undoStack()->isClean());
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->setWindowTitle(windowTitle());
        sub->setWindowModified(isWindowModified());
    }
}

void ReportDesignerWindow::updateActions()
{
    const int selected = int(m_scene->selectedRefs().size());
    for (QAction *action : {m_actions->cut, m_actions->copy, m_actions->remove})
        action->setEnabled(selected > 0);
    for (QAction *action : {m_actions->alignLeft, m_actions->alignRight, m_actions->alignTop, m_actions->alignBottom,
                            m_actions->alignHorizontalCentre, m_actions->alignVerticalCentre, m_actions->sameWidth,
                            m_actions->sameHeight, m_actions->sameSize})
        action->setEnabled(selected > 1);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    m_actions->paste->setEnabled(mime && mime->hasFormat(ReportItemsMimeType()));
}

ReportDesignerWindow *ReportDesignerWindow::find(const QString &file)
{
    QMdiArea *area = Application ? Application->MdiArea() : nullptr;
    if (!area)
        return nullptr;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (auto *designer = qobject_cast<ReportDesignerWindow *>(sub->widget()))
            if (samePath(designer->m_document->file()) == samePath(file))
                return designer;
    return nullptr;
}

void ReportDesignerWindow::bringForward()
{
    updateTitle();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->raise();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    m_view->setFocus();
}

void ReportDesignerWindow::checkDefinition() const
{
    // Checked as a save checks it: a fault is found now, not by the next reader.
    try {
        ReportXml::toCheckedXml(m_document->model(), m_document->file());
    } catch (const EReportDefinitionError &e) {
        throw Exception(QStringLiteral("O relatório \"%1\" não foi salvo: %2").arg(m_document->model().title, e.Message()));
    }
}

bool ReportDesignerWindow::save()
{
    if (IsSharedReport(m_document->file()))
        return saveThroughScreen(false);
    try {
        checkDefinition();
        try {
            ReportXml::write(m_document->model(), m_document->file());
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("O relatório \"%1\" não foi salvo; o arquivo anterior continua como estava.\n%2")
                                .arg(m_document->model().title, e.Message()));
        }
    } catch (const Exception &e) {
        Application->ShowException(e);
        return false;
    }
    m_document->undoStack()->setClean();
    const QString former = std::exchange(m_savedTitle, m_document->model().title);
    if (m_host)
        m_host->saved(former, m_savedTitle);
    return true;
}

bool ReportDesignerWindow::saveAs() { return saveThroughScreen(true); }

bool ReportDesignerWindow::saveThroughScreen(bool askTitle)
{
    try {
        checkDefinition();
        if (!m_host || !m_host->isOpen())
            throw Exception(askTitle ? QStringLiteral("A tela que abriu o editor foi fechada: salve com Salvar ou abra o editor de novo.")
                                     : QStringLiteral("\"%1\" é um relatório distribuído com o programa, que não é alterado; a tela "
                                                      "que abriu o editor foi fechada: abra o editor de novo para salvar a sua versão dele.")
                                           .arg(m_document->model().title));
        const TReportInfo saved = askTitle ? m_host->saveAs(m_document->model()) : m_host->saveVersion(m_document->model());
        if (saved.file.isEmpty())
            return false;
        if (saved.title != m_document->model().title) {
            ReportProperties properties = m_document->properties();
            properties.title = saved.title;
            m_document->undoStack()->push(new ReportPropertiesCommand(m_document, properties, QStringLiteral("Título do relatório")));
        }
        m_document->setFile(saved.file);
    } catch (const Exception &e) {
        Application->ShowException(e);
        return false;
    }
    m_document->undoStack()->setClean();
    m_savedTitle = m_document->model().title;
    updateTitle();
    return true;
}

void ReportDesignerWindow::preview()
{
    if (!m_host || !m_host->isOpen())
        throw Exception(QStringLiteral("A tela que abriu o editor foi fechada: a visualização precisa dos valores dela."));
    m_host->preview(m_document->model());
}

void ReportDesignerWindow::loadFields()
{
    if (!m_host)
        return;
    Screen->SetCursor(crHourGlass);
    m_fields->load(m_document->model(), *m_host);
    Screen->SetCursor(crDefault);
}

void ReportDesignerWindow::chooseField(const QString &placeholder, const QStringList &parameters)
{
    if (!m_properties->editsOneText()) {
        m_editor->addField(placeholder, parameters);
        return;
    }
    QUndoStack *stack = m_document->undoStack();
    stack->beginMacro(QStringLiteral("Inserir campo"));
    m_editor->declareParameters(parameters);
    m_properties->insertIntoText(placeholder);
    stack->endMacro();
}

bool ReportDesignerWindow::settleChanges()
{
    if (m_settled || m_document->undoStack()->isClean())
        return true;
    switch (Application->Presenter()->AskYesNoCancel(
        QStringLiteral("O relatório \"%1\" tem alterações que não foram salvas. Deseja salvá-las?").arg(m_document->model().title))) {
    case TPresenter::Answer::Yes:
        m_settled = save();
        break;
    case TPresenter::Answer::No:
        m_settled = true;
        break;
    case TPresenter::Answer::Cancel:
        break;
    }
    return m_settled;
}

void ReportDesignerWindow::closeEvent(QCloseEvent *event)
{
    if (settleChanges())
        event->accept();
    else
        event->ignore();
}

bool ReportDesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The program is closing: its designers' changes are asked about first.
    if (event->type() == QEvent::Close && Application && watched == Application->MainWindow() && !settleChanges()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

ReportDesignerWindow *OpenReportDesigner(const QString &file, std::shared_ptr<ReportDesignerHost> host)
{
    if (ReportDesignerWindow *open = ReportDesignerWindow::find(file)) {
        open->bringForward();
        return open;
    }
    QMdiArea *area = Application ? Application->MdiArea() : nullptr;
    if (!area)
        throw EInvalidOperation(QStringLiteral("Não é possível abrir o editor de relatórios: não há janela principal."));
    auto *designer = new ReportDesignerWindow(ReportXml::read(file), file, std::move(host));
    QMdiSubWindow *sub = area->addSubWindow(designer);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(area->window()->windowIcon());
    sub->resize(area->size() * 0.95);
    designer->bringForward();
    sub->show();
    designer->loadFields();
    designer->view()->showPageTop();
    designer->view()->setFocus();
    return designer;
}

} // namespace lvr
