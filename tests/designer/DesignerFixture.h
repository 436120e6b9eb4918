#pragma once
// The screen open on a report folder of the test's own (the user's), its print
// parameters filled, and the designer opened from its report edit as the
// user does it.

#include "ScreenFixture.h"

#include "reports/ReportTestSupport.h"

#include <lvr/controls/DateEdit.h>
#include <lvr/reports/designer/ReportDesignScene.h>
#include <lvr/reports/designer/ReportDesignView.h>
#include <lvr/reports/designer/ReportDesignerWindow.h>
#include <lvr/reports/designer/ReportDocument.h>
#include <lvr/reports/designer/ReportFieldList.h>

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QTabBar>
#include <QItemSelectionModel>
#include <QMimeData>

#include <QMdiArea>

#include <optional>
#include <QMdiSubWindow>

namespace designertest {

inline const QString title = QStringLiteral("Termo de Teste");

// Texts at whole millimetres, a line, a rectangle and two bands, so that
// every kind of item and band is there to edit.
inline QByteArray definition(const QString &reportTitle = title)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report code="LVR004" title="%1" format="1">
  <page size="A4" orientation="portrait" unit="mm" margin-left="20" margin-top="20" margin-right="20" margin-bottom="20"/>
  <parameter name="P_NRORDEM"/>
  <query name="empresa">SELECT NMEMPRESA FROM EMPRESA WHERE CDEMPRESA = :P_EMPRESA</query>
  <band kind="title" height="30">
    <text x="10" y="5" width="100" height="10" font-size="16" bold="true" align="center">TERMO DE TESTE</text>
  </band>
  <band kind="detail" query="empresa" height="80">
    <text x="10" y="10" width="60" height="8">Empresa {empresa.NMEMPRESA}</text>
    <text x="30" y="30" width="40" height="8">Livro {P_NRORDEM}</text>
    <line x1="10" y1="50" x2="90" y2="50"/>
    <rect x="100" y="10" width="40" height="20" line-width="0.5"/>
  </band>
</report>
)")
        .arg(reportTitle)
        .toUtf8();
}

struct DesignerFixture
{
    // With `reportDir` and `userDir`: the folders of another run, which
    // the definition and the user's data are kept in.
    explicit DesignerFixture(const QString &reportDir = {}, const QString &userDir = {})
    {
        if (!userDir.isEmpty())
            s.app.SetUserReportDir(userDir);
        // the user's own folder: the shared one is never written
        folder = QDir(s.app.UserReportDir()).filePath(QStringLiteral("LVR004"));
        QDir().mkpath(folder);
        file = QDir(folder).filePath(QStringLiteral("teste.xml"));
        if (!QFileInfo::exists(file))
            reporttest::writeFile(file, definition());
        s.app.SetReportDir(reportDir.isEmpty() ? reports.path() : reportDir);
        s.Open();
    }
    ~DesignerFixture()
    {
        s.presenter->answers.clear(); // what is left open closes without a question
        for (QMdiSubWindow *sub : s.window.MdiArea()->subWindowList())
            if (auto *designer = qobject_cast<lvr::ReportDesignerWindow *>(sub->widget()))
                designer->document()->undoStack()->setClean();
        if (s.form)
            s.form->Close();
        HostFixture::FlushDeletes();
    }

    void type(const char *name, const QString &text)
    {
        TControl *field = s.form->property(name).value<TMaskEdit *>();
        if (!field)
            field = s.C<TDateEditPlus>(name);
        s.Enter(field, text);
        QTest::keyClick(field->Widget(), Qt::Key_Tab);
    }

    // What report edit demands, and a company for the query's columns.
    void fillFields()
    {
        type("medCdEmpresa", QStringLiteral("1"));
        type("medNumOrdem", QStringLiteral("3"));
        type("depAbertura", QStringLiteral("01012026"));
        type("depEncerramento", QStringLiteral("31122026"));
        type("medPagInicial", QStringLiteral("1"));
        type("medPagFinal", QStringLiteral("250"));
        s.presenter->messages.clear();
    }

    void choose(const QString &reportTitle)
    {
        auto *list = s.form->cbbReportNames;
        list->SetItemIndex(int(list->Items().indexOf(reportTitle)));
        lvr::Dispatch([&] { list->OnChange(list); });
    }

    QList<lvr::ReportDesignerWindow *> designers() const
    {
        QList<lvr::ReportDesignerWindow *> open;
        for (QMdiSubWindow *sub : s.window.MdiArea()->subWindowList())
            if (auto *designer = qobject_cast<lvr::ReportDesignerWindow *>(sub->widget()))
                open.append(designer);
        return open;
    }

    // Report edit clicked; the designer it opened or brought forward.
    lvr::ReportDesignerWindow *edit()
    {
        QTest::mouseClick(s.form->sbtReportEdit, Qt::LeftButton);
        lvr::ReportDesignerWindow *designer = nullptr;
        if (QMdiSubWindow *active = s.window.MdiArea()->activeSubWindow())
            designer = qobject_cast<lvr::ReportDesignerWindow *>(active->widget());
        if (designer && !QTest::qWaitForWindowExposed(designer))
            qWarning("the designer was not shown");
        return designer;
    }

    ScreenFixture s;
    QTemporaryDir reports;
    QString folder;
    QString file;
};

// Where the user points at an item of the page: in the view's viewport.
inline QPoint onPage(lvr::ReportDesignerWindow *designer, const QPointF &scenePoint)
{
    return designer->view()->mapFromScene(scenePoint);
}

// The tab of a dock clicked (the bands, queries and page panels share a
// place), as the user brings that panel to the front.
inline void showDock(lvr::ReportDesignerWindow *designer, const char *dockName)
{
    auto *dock = designer->findChild<QDockWidget *>(QLatin1String(dockName));
    if (!dock)
        return;
    for (QTabBar *bar : designer->findChildren<QTabBar *>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isVisible() && bar->tabText(i) == dock->windowTitle() && bar->currentIndex() != i) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
}

// A field of the list dragged onto `target` and let go at `at`: what the
// list puts in the drag, and the events a window system sends on the way
// (Qt's offscreen platform has no drag between windows of its own). True
// when the target took it.
inline bool dropField(lvr::ReportFieldList *list, const QString &placeholder, QWidget *target, const QPoint &at,
                      std::optional<QPoint> entering = std::nullopt)
{
    QTreeWidgetItem *item = list->itemFor(placeholder);
    // A window system drags only from a list that lets it and onto a widget that takes drops.
    if (!item || !list->dragEnabled() || !(item->flags() & Qt::ItemIsDragEnabled) || !target->acceptDrops())
        return false;
    list->setCurrentItem(item);
    const std::unique_ptr<QMimeData> mime(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    if (!mime)
        return false;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(entering.value_or(at + QPoint(0, 4)), actions, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(at, actions, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace designertest
