/*
 * Runs the report designer's window: it joins document, scene, view, editor, panels and actions,
 * and handles saving, preview, recovery and closing. OpenReportDesigner() is the way in: it brings
 * forward a designer already open on the file, or reads the report, offers back unsaved changes
 * and places a new window in the MDI area. Edits go through the document's undo stack, whose clean
 * state drives the title's modified mark and the question asked on closing. The host stands for
 * the screen that opened the designer; it supplies values for fields and preview and receives some
 * of the saves.
 */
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
#include <lvr/reports/designer/ReportItemGeometry.h>
#include <lvr/reports/designer/ReportModelCommand.h>
#include <lvr/reports/designer/ReportPagePanel.h>
#include <lvr/reports/designer/ReportPropertiesCommand.h>
#include <lvr/reports/designer/ReportPropertyPanel.h>
#include <lvr/reports/designer/ReportQueryPanel.h>
#include <lvr/reports/designer/ReportRecovery.h>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
// The free functions below have no class to take tr() from, so they and the window share this
// context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportDesignerWindow)
};
} // namespace

namespace lvr {
namespace {

// Makes relative and absolute spellings of a path comparable. Symbolic links are not resolved, so
// a file reached through a link counts as another file.
QString samePath(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

// Ties an action to a callable, run inside Dispatch. The signal's checked flag is dropped, and the
// connection ends when `context` is destroyed.
template<class F>
void onTriggered(QAction *action, QObject *context, F &&run)
{
    QObject::connect(action, &QAction::triggered, context, [run = std::forward<F>(run)] { Dispatch(run); });
}

// Scrolled up and down only: the panel is never narrower than its rows.
void fitScrolled(QWidget *content)
{
    // The content's direct parent is the scroll area's viewport, not the area itself, so the
    // search climbs until it meets one. Content without a scroll area is left alone.
    for (QWidget *p = content->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            // The scroll bar's width is added even when the bar is hidden; otherwise its
            // appearance would cover the right end of the rows, with no sideways scrolling to
            // reach them.
            scroll->setMinimumWidth(std::max(content->minimumWidth(), content->minimumSizeHint().width())
                                    + scroll->verticalScrollBar()->sizeHint().width());
            return;
        }
}

// Both ways hand the content to the dock, which from then on owns it, directly or through the
// scroll area.
void setContent(QDockWidget *d, QWidget *content, bool scrolled)
{
    if (!scrolled) {
        d->setWidget(content);
        return;
    }
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    d->setWidget(scroll);
    fitScrolled(content);
}

// A dock of the window; its content may come later.
QDockWidget *dock(QMainWindow *window, const QString &title, const char *name, QWidget *content, bool scrolled)
{
    // The object name identifies the dock when a layout is saved or restored. The features leave
    // out closing, since no menu here could bring a closed dock back.
    auto *d = new QDockWidget(title, window);
    d->setObjectName(QLatin1String(name));
    d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    if (content)
        setContent(d, content, scrolled);
    return d;
}

} // namespace

// The order matters. The field list loads before the scene is made, because the scene takes its
// data. The editor needs the scene, and the view needs both. Docks and connections use all of
// these, and updateActions() also reads the actions, so it comes last.
ReportDesignerWindow::ReportDesignerWindow(ReportModel model, const QString &file,
                                           std::shared_ptr<ReportDesignerHost> host, QWidget *parent)
    : QMainWindow(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("reportDesigner"));
    model.origin.where.file = file;
    // Read before the model is moved into the document. save() later hands this to the host as the
    // title the report had until then.
    m_savedTitle = model.title;
    m_document = new ReportDocument(std::move(model), file, this);
    // The queries run once with the screen's values, for the field list
    // and for the page, which lays its texts out as they print.
    m_fields = new ReportFieldList;
    m_fields->setObjectName(QStringLiteral("fields"));
    loadFields();
    m_scene = new ReportDesignScene(m_document, m_fields->data(), this);
    m_editor = new ReportItemEditor(m_document, m_scene, this);
    m_view = new ReportDesignView(m_scene, m_editor, this);
    m_view->setObjectName(QStringLiteral("page"));
    setCentralWidget(m_view);
    m_actions = new ReportDesignerActions(this, m_document->undoStack());
    m_recovery = new ReportRecovery(m_document, this);
    connect(m_recovery, &ReportRecovery::failed, this, [this](const QString &reason) { statusBar()->showMessage(reason, 15000); });
    buildDocks();
    connectActions();
    statusBar()->showMessage(Texts::tr("Setas movem a seleção um passo da grade, Ctrl+setas 0,1 mm; "
                                            "Shift+setas mudam o tamanho."));
    updateTitle();
    updateActions();
    // The main window's close event reaches eventFilter() through this, so that unsaved changes
    // can stop the whole program from closing.
    if (QWidget *main = Application ? Application->MainWindow() : nullptr)
        main->installEventFilter(this);
}

// m_queries is still null when its tab was never shown, hence the test before each disconnect.
ReportDesignerWindow::~ReportDesignerWindow()
{
    // The children go after this window's own part is gone, and some signal
    // as they go (the undo stack's cleanChanged, the scene's selection):
    // none may reach this window's slots then.
    for (QObject *sender : std::initializer_list<QObject *>{m_document->undoStack(), m_document, m_scene, m_view,
                                                             m_fields, m_queries, m_recovery})
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
}

void ReportDesignerWindow::buildDocks()
{
    m_properties = new ReportPropertyPanel(m_document, m_scene, m_editor);
    m_bands = new ReportBandPanel(m_document, m_scene);

    QDockWidget *properties = dock(this, Texts::tr("Propriedades"), "propertiesDock", m_properties, true);
    QDockWidget *fields = dock(this, Texts::tr("Campos"), "fieldsDock", m_fields, false);
    QDockWidget *bands = dock(this, Texts::tr("Faixas"), "bandsDock", m_bands, false);
    // The panels behind a tab are made when the tab is first shown.
    QDockWidget *queries = dock(this, Texts::tr("Consultas"), "queriesDock", nullptr, false);
    QDockWidget *page = dock(this, Texts::tr("Página"), "pageDock", nullptr, true);
    // The property panel's rows change as it is rebuilt, and with them its smallest width, so the
    // scroll area is measured again each time.
    connect(m_properties, &ReportPropertyPanel::built, this, [this] { fitScrolled(m_properties); });
    // visibilityChanged comes at every switch of tabs. The test on m_queries makes the panel once,
    // at the first showing, and ignores the later ones.
    connect(queries, &QDockWidget::visibilityChanged, this, [this, queries](bool visible) {
        if (!visible || m_queries)
            return;
        m_queries = new ReportQueryPanel(m_document);
        setContent(queries, m_queries, false);
        // The panel can ask for the fields again, for instance after queries change; loadFields()
        // then refreshes both the list and the page.
        connect(m_queries, &ReportQueryPanel::fieldsRequested, this, [this] { Dispatch([this] { loadFields(); }); });
    });
    connect(page, &QDockWidget::visibilityChanged, this, [this, page](bool visible) {
        if (!visible || m_page)
            return;
        m_page = new ReportPagePanel(m_document);
        setContent(page, m_page, true);
    });
    addDockWidget(Qt::RightDockWidgetArea, properties);
    addDockWidget(Qt::RightDockWidgetArea, fields);
    addDockWidget(Qt::LeftDockWidgetArea, bands);
    addDockWidget(Qt::LeftDockWidgetArea, page);
    // Each call puts the second dock behind the first, giving the tabs Faixas, Consultas, Página.
    // raise() then leaves Faixas in front, so the two lazy panels are not built by the opening
    // itself.
    tabifyDockWidget(bands, queries);
    tabifyDockWidget(queries, page);
    bands->raise();
    resizeDocks({properties, bands}, {320, 260}, Qt::Horizontal);
    resizeDocks({properties, fields}, {330, 300}, Qt::Vertical);

    // Chosen, a field is a text of its own whatever is selected; into a text it goes by a drag.
    connect(m_fields, &ReportFieldList::fieldChosen, m_editor, &ReportItemEditor::addField);
    connect(m_scene, &ReportDesignScene::fieldDropped, m_editor, &ReportItemEditor::dropField);
}

void ReportDesignerWindow::connectActions()
{
    ReportDesignerActions *a = m_actions;
    onTriggered(a->save, this, [this] { save(); });
    onTriggered(a->saveAs, this, [this] { saveAs(); });
    onTriggered(a->preview, this, [this] { preview(); });
    // Inside the MDI area the frame has to close along with its content; closing only this widget
    // would leave an empty frame behind.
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
    onTriggered(a->addText, this, [this] { m_editor->add(NewText(), Texts::tr("Inserir texto")); });
    onTriggered(a->addLine, this, [this] { m_editor->add(NewLine(), Texts::tr("Inserir linha")); });
    onTriggered(a->addRect, this, [this] { m_editor->add(NewRect(), Texts::tr("Inserir retângulo")); });
    onTriggered(a->addImage, this, [this] {
        // An empty name means no image was chosen, and nothing is added.
        const QString file = ChooseReportImage(this, m_document->model().folder());
        if (!file.isEmpty())
            m_editor->add(NewImage(file), Texts::tr("Inserir imagem"));
    });
    const std::pair<QAction *, ReportItemEditor::Edge> edges[] = {
        {a->alignLeft, ReportItemEditor::Edge::Left},       {a->alignRight, ReportItemEditor::Edge::Right},
        {a->alignTop, ReportItemEditor::Edge::Top},         {a->alignBottom, ReportItemEditor::Edge::Bottom},
        {a->alignHorizontalCentre, ReportItemEditor::Edge::HorizontalCentre},
        {a->alignVerticalCentre, ReportItemEditor::Edge::VerticalCentre}};
    // The edge is copied into a capture of its own, because the lambda outlives this loop and its
    // array.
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
    // The factor is shown as a rounded percentage: 0.756 reads "Zoom: 76%", for three seconds.
    connect(m_view, &ReportDesignView::zoomChanged, this, [this](double zoom) {
        statusBar()->showMessage(Texts::tr("Zoom: %1%").arg(qRound(zoom * 100)), 3000);
    });

    QUndoStack *stack = m_document->undoStack();
    connect(stack, &QUndoStack::cleanChanged, this, &ReportDesignerWindow::updateTitle);
    connect(m_document, &ReportDocument::propertiesChanged, this, &ReportDesignerWindow::updateTitle);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ReportDesignerWindow::updateActions);
    // The clipboard can change from outside the program, so Colar is reconsidered at each change,
    // not only after a copy made here.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ReportDesignerWindow::updateActions);
}

// Qt replaces [*] with the modified mark, or with nothing when the window is unmodified. The MDI
// frame has a title and a flag of its own, so both are copied to it when there is one.
void ReportDesignerWindow::updateTitle()
{
    setWindowTitle(Texts::tr("%1[*] - Editor de relatórios").arg(m_document->model().title));
    setWindowModified(!m_document->undoStack()->isClean());
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->setWindowTitle(windowTitle());
        sub->setWindowModified(isWindowModified());
    }
}

void ReportDesignerWindow::updateActions()
{
    // Cutting, copying and removing need one item; aligning and equal sizes compare items, so they
    // need two.
    const int selected = int(m_scene->selectedRefs().size());
    for (QAction *action : {m_actions->cut, m_actions->copy, m_actions->remove})
        action->setEnabled(selected > 0);
    for (QAction *action : {m_actions->alignLeft, m_actions->alignRight, m_actions->alignTop, m_actions->alignBottom,
                            m_actions->alignHorizontalCentre, m_actions->alignVerticalCentre, m_actions->sameWidth,
                            m_actions->sameHeight, m_actions->sameSize})
        action->setEnabled(selected > 1);
    // The clipboard may hand back no data at all, so the pointer is tested before its format.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    m_actions->paste->setEnabled(mime && mime->hasFormat(ReportItemsMimeType()));
}

// Finds the open designer of a file by its document's current path, which saveThroughScreen() can
// change. Returns null when there is none, or no MDI area.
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
    // The constructor ran before the window had its MDI frame, so the title is set again here,
    // where the frame exists and can take it.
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

// Builds the XML only for its checks and drops the result. A definition error is reworded with the
// report's title; other exceptions pass through unchanged.
void ReportDesignerWindow::checkDefinition() const
{
    // Checked as a save checks it: a fault is found now, not by the next reader.
    try {
        ReportXml::toCheckedXml(m_document->model(), m_document->file());
    } catch (const EReportDefinitionError &e) {
        throw Exception(Texts::tr("O relatório \"%1\" não foi salvo: %2").arg(m_document->model().title, e.Message()));
    }
}

// Returns true only when the report was written, which settleChanges() relies on before it lets
// the window close. Shared reports are not written in place: the host saves a version of its own.
// Failures are shown here and do not reach the caller.
bool ReportDesignerWindow::save()
{
    if (IsSharedReport(m_document->file()))
        return saveThroughScreen(false);
    try {
        checkDefinition();
        // The inner try covers the writing alone, as its message speaks of the earlier file. A
        // fault found by checkDefinition() already carries its own wording and goes straight to
        // the outer catch.
        try {
            ReportXml::write(m_document->model(), m_document->file());
        } catch (const Exception &e) {
            throw Exception(Texts::tr("O relatório \"%1\" não foi salvo; o arquivo anterior continua como estava.\n%2")
                                .arg(m_document->model().title, e.Message()));
        }
    } catch (const Exception &e) {
        Application->ShowException(e);
        return false;
    }
    // Marks the present undo position as the saved one: undoing past it makes the document
    // modified again, and redoing back to it makes it clean.
    m_document->undoStack()->setClean();
    // exchange() stores the new title and returns the old one, so the host learns both and can
    // follow a renamed report.
    const QString former = std::exchange(m_savedTitle, m_document->model().title);
    if (m_host)
        m_host->saved(former, m_savedTitle);
    sayWhereSaved();
    return true;
}

void ReportDesignerWindow::sayWhereSaved()
{
    statusBar()->showMessage(Texts::tr("Relatório \"%1\" salvo em %2.").arg(m_savedTitle, QDir::toNativeSeparators(m_document->file())), 8000);
}

bool ReportDesignerWindow::saveAs() { return saveThroughScreen(true); }

// Saves through the host, either under a title asked for (true) or as a version of the report
// (false). All that can fail comes before setClean(), so a failed or abandoned save leaves the
// changes marked as unsaved.
bool ReportDesignerWindow::saveThroughScreen(bool askTitle)
{
    try {
        checkDefinition();
        if (!m_host || !m_host->isOpen())
            throw Exception(askTitle ? Texts::tr("A tela que abriu o editor foi fechada: salve com Salvar ou abra o editor de novo.")
                                     : Texts::tr("\"%1\" é um relatório distribuído com o programa, que não é alterado; a tela "
                                                      "que abriu o editor foi fechada: abra o editor de novo para salvar a sua versão dele.")
                                           .arg(m_document->model().title));
        const TReportInfo saved = askTitle ? m_host->saveAs(m_document->model()) : m_host->saveVersion(m_document->model());
        // No file means the host saved nothing; the return is silent, without an error message.
        if (saved.file.isEmpty())
            return false;
        // The host may have saved under another title, which the document then takes on. It goes
        // in as an undo command and must come before setClean(); pushed after it, the report would
        // show as modified right after being saved.
        if (saved.title != m_document->model().title) {
            ReportProperties properties = m_document->properties();
            properties.title = saved.title;
            m_document->undoStack()->push(new ReportPropertiesCommand(m_document, properties, Texts::tr("Título do relatório")));
        }
        // From here on save(), find() and the status message use the new file.
        m_document->setFile(saved.file);
    } catch (const Exception &e) {
        Application->ShowException(e);
        return false;
    }
    m_document->undoStack()->setClean();
    m_savedTitle = m_document->model().title;
    updateTitle();
    sayWhereSaved();
    return true;
}

// Throws where save() would show the message itself; the menu action runs this inside Dispatch.
// The model is passed as it stands, so unsaved changes are previewed too.
void ReportDesignerWindow::preview()
{
    if (!m_host || !m_host->isOpen())
        throw Exception(Texts::tr("A tela que abriu o editor foi fechada: a visualização precisa dos valores dela."));
    m_host->preview(m_document->model());
}

void ReportDesignerWindow::loadFields()
{
    // Without a host there are no values to run the queries with, and the list stays as it was.
    if (!m_host)
        return;
    Screen->SetCursor(crHourGlass);
    m_fields->load(m_document->model(), *m_host);
    Screen->SetCursor(crDefault);
    // The constructor's call comes before the scene exists, and the scene is then made with the
    // data. Later calls have to pass it on here.
    if (m_scene)
        m_scene->setPrintedWith(m_fields->data());
}

// Tells whether the window may close. Yes depends on the save, so a failed save keeps the window
// open; No lets it close and drops the recovery copy; Cancel keeps it open. When the program
// closes, both the event filter and closeEvent() come here, and m_settled spares the user a second
// question.
bool ReportDesignerWindow::settleChanges()
{
    if (m_settled || m_document->undoStack()->isClean())
        return true;
    switch (Application->Presenter()->AskYesNoCancel(
        Texts::tr("O relatório \"%1\" tem alterações que não foram salvas. Deseja salvá-las?").arg(m_document->model().title))) {
    case TPresenter::Answer::Yes:
        m_settled = save();
        break;
    case TPresenter::Answer::No:
        m_settled = true;
        m_recovery->discard(); // thrown away, not to be offered back
        break;
    case TPresenter::Answer::Cancel:
        break;
    }
    return m_settled;
}

void ReportDesignerWindow::closeEvent(QCloseEvent *event)
{
    if (settleChanges()) {
        // Once the closing is settled the recovery copy has no more use. When the close is refused
        // it is kept, as the edits are still unsaved.
        m_recovery->discard();
        event->accept();
    } else {
        event->ignore();
    }
}

// settleChanges() stands last in the condition, so the question is put only for the main window's
// own close event. Returning true stops the event there: neither the main window nor the remaining
// filters see it.
bool ReportDesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The program is closing: its designers' changes are asked about first.
    if (event->type() == QEvent::Close && Application && watched == Application->MainWindow() && !settleChanges()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {
// The changes a recovery copy kept of `file`, when the user takes them.
std::optional<ReportModel> offerRecovered(const QString &file, const QString &title)
{
    std::optional<ReportRecovery::Kept> kept;
    // A copy that cannot be read does not stop the report from opening: the user is warned, the
    // copy stays on disk and the saved report is used.
    try {
        kept = ReportRecovery::kept(file);
    } catch (const EReportDefinitionError &e) {
        Application->Presenter()->ShowMessage(
            TPresenter::Kind::Warning,
            Texts::tr("A cópia de recuperação do relatório \"%1\" não pôde ser lida e ficou onde estava: %2")
                .arg(title, e.Message()));
        return std::nullopt;
    }
    if (!kept)
        return std::nullopt;
    const bool take = Application->Presenter()->Confirm(
        Texts::tr("O relatório \"%1\" tem alterações de %2 que não foram salvas: o programa terminou antes de "
                       "salvá-las. Deseja recuperá-las?")
            .arg(title, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kept->written, Texts::tr("dd/MM/yyyy 'às' HH:mm"))));
    if (!take) {
        // Refused changes are removed, or the same question would come back at the next opening.
        ReportRecovery::remove(file);
        return std::nullopt;
    }
    return kept->model;
}
} // namespace

// Returns the designer open on `file`, old or new. A missing MDI area or a failure to read throws
// before any window is made.
ReportDesignerWindow *OpenReportDesigner(const QString &file, std::shared_ptr<ReportDesignerHost> host)
{
    if (ReportDesignerWindow *open = ReportDesignerWindow::find(file)) {
        open->bringForward();
        return open;
    }
    QMdiArea *area = Application ? Application->MdiArea() : nullptr;
    if (!area)
        throw EInvalidOperation(Texts::tr("Não é possível abrir o editor de relatórios: não há janela principal."));
    ReportModel model = ReportXml::read(file);
    // Asked while `model` still has its title, since the next line moves the model away.
    const std::optional<ReportModel> recovered = offerRecovered(file, model.title);
    auto *designer = new ReportDesignerWindow(std::move(model), file, std::move(host));
    // Pushed as a step on top of the saved report: the stack is no longer clean, so the title
    // shows the changes and closing asks about them, and one undo returns to what is on disk.
    if (recovered)
        designer->document()->undoStack()->push(
            new ReportModelCommand(designer->document(), *recovered, Texts::tr("Recuperar alterações")));
    QMdiSubWindow *sub = area->addSubWindow(designer);
    // Closing the frame deletes it together with the designer inside it, which ends the designer's
    // share in the host.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // One action a key: the window's menu gives up the keys the designer's
    // actions have (Ctrl+W closes through the designer's Fechar).
    QList<QKeySequence> taken;
    // The widget's own action list, filled by ReportDesignerActions. Two active actions with the
    // same key make it ambiguous to Qt, and then neither is triggered.
    for (const QAction *action : designer->QWidget::actions())
        taken += action->shortcuts();
    if (QMenu *menu = sub->systemMenu())
        for (QAction *action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            // Only the keys in conflict go; an action of the system menu with other keys keeps
            // those.
            keys.removeIf([&](const QKeySequence &k) { return taken.contains(k); });
            action->setShortcuts(keys);
        }
    sub->setWindowIcon(area->window()->windowIcon());
    // Leaves a little of the area visible around the window: an area of 1000 by 800 gives 950 by
    // 760.
    sub->resize(area->size() * 0.95);
    designer->bringForward();
    // Painted once, whole: not before its panels, lists and page have
    // taken their places, which they do in the turns of the event loop
    // after the window shows.
    sub->setUpdatesEnabled(false);
    sub->show();
    // Comes after show(), because the fit to the page width reads the viewport's width, which is
    // settled only once the window has been laid out.
    designer->view()->showPageTop();
    designer->view()->setFocus();
    // A zero timer fires once control is back in the event loop. With `sub` as its context it is
    // dropped if the window is deleted before that.
    QTimer::singleShot(0, sub, [sub] { sub->setUpdatesEnabled(true); });
    return designer;
}

} // namespace lvr
