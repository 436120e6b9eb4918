// The bare Qt program the start of `lvr --open Pkg_Lvr00400` is measured
// against (bench/bench_start): Qt's own widgets only, made in code, in the
// same window: an MDI main window with the host's menus, status bar, size
// and scroll bars, the definitions' font as the framework substitutes it, and
// the screen's fields, buttons and report list in a sub-window. No database,
// no package, no definitions: what Qt itself costs for the same sight.
//
//   LVR_QUIT_WHEN_IDLE=1 build/bin/bench_start_bare   (quits once idle)

#include "QuitWhenIdle.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTranslator>

namespace {

QFrame *Bevel(QWidget *parent, int top, int height)
{
    auto *b = new QFrame(parent);
    b->setFrameShape(QFrame::HLine);
    b->setFrameShadow(QFrame::Sunken);
    b->setGeometry(2, top, 409, height);
    return b;
}

QLineEdit *Edit(QWidget *parent, int left, int top, int width, const char *mask, bool enabled)
{
    auto *e = new QLineEdit(parent);
    e->setGeometry(left, top, width, 21);
    if (*mask)
        e->setInputMask(QString::fromLatin1(mask));
    e->setEnabled(enabled);
    return e;
}

QToolButton *Button(QWidget *parent, QRect place, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setGeometry(place);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

// The screen: the same widgets at the same places as its definition puts them.
QWidget *Screen()
{
    auto *form = new QWidget;
    form->setWindowTitle(QStringLiteral("Termo de Abertura/Encerramento"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    form->setFont(font);
    form->setFixedSize(413, 307);

    auto *group = new QGroupBox(form);
    group->setGeometry(0, 0, 413, 280);
    auto *panel = new QFrame(group);
    panel->setGeometry(2, 15, 409, 22);
    auto *reports = new QComboBox(panel);
    reports->setGeometry(4, 0, 338, 21);
    reports->setToolTip(QStringLiteral("Relatório a imprimir"));
    const char *books[] = {"", " (Registro de Apuração do ICMS)", " (Registro de Apuração do IPI)", " (Registro de Entradas)",
                           " (Registro de Inventário)", " (Registro de Controle da Produção e do Estoque)",
                           " (Registro de Saídas)", " (Registro de Serviços Prestados)", " (Registro de Serviços Tomados)",
                           " (Registro de Utilização de Documentos Fiscais e Termos de Ocorrências)"};
    for (const char *term : {"Termo de Abertura", "Termo de Encerramento"})
        for (const char *book : books)
            reports->addItem(QString::fromUtf8(term) + QString::fromUtf8(book));
    Bevel(group, 37, 7);
    Bevel(group, 44, 109);
    Bevel(group, 153, 0);

    QFont bold = font;
    bold.setBold(true);
    const struct { const char *caption; int left, top; bool enabled; } labels[] = {
        {"Imposto", 6, 52, true}, {"Empresa", 6, 77, true}, {"Inscrição Estadual", 6, 102, false},
        {"Inscrição Municipal", 6, 124, false}, {"Número de Ordem", 6, 156, true}, {"Data Abertura", 6, 181, true},
        {"Data Encerramento", 6, 207, true}, {"Páginas", 6, 232, true}, {"a", 171, 234, true},
    };
    for (const auto &l : labels) {
        auto *label = new QLabel(QString::fromUtf8(l.caption), group);
        label->move(l.left, l.top);
        label->setFont(bold);
        label->setEnabled(l.enabled);
    }
    QPalette info = group->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    const struct { const char *mask; int left, top, width; bool enabled; } edits[] = {
        {"99;_", 125, 49, 25, true}, {"99;_", 125, 74, 25, true}, {"", 125, 99, 124, false}, {"", 126, 122, 123, false},
        {"99;_", 125, 153, 25, true}, {"99/99/9999;_", 125, 176, 100, true}, {"99/99/9999;_", 125, 202, 100, true},
        {"99999;_", 125, 227, 38, true}, {"99999;_", 187, 227, 38, true},
    };
    for (const auto &e : edits)
        Edit(group, e.left, e.top, e.width, e.mask, e.enabled)->setPalette(info);
    for (int top : {49, 74})
        Edit(group, 179, top, 225, "", false);
    const QIcon search = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    for (const QRect place : {QRect(154, 49, 21, 21), QRect(154, 74, 21, 21), QRect(253, 99, 20, 22), QRect(253, 124, 20, 21),
                              QRect(226, 176, 21, 21), QRect(226, 202, 21, 21)})
        Button(group, place, QString(), QStringLiteral("Pesquisar"))->setIcon(search);

    auto *menu = new QFrame(form);
    menu->setGeometry(0, 280, 413, 27);
    const struct { const char *caption, *tip; int left, width; } buttons[] = {
        {"Imprimir", "Imprimir o relatório", 2, 70},
        {"Visualizar", "Visualizar o relatório na tela", 72, 70},
        {"Editar", "Editar o relatório no editor de relatórios", 142, 70},
        {"Salvar como", "Salvar o relatório com outro título", 212, 80},
    };
    for (const auto &b : buttons)
        Button(menu, QRect(b.left, 2, b.width, 23), QString::fromUtf8(b.caption), QString::fromUtf8(b.tip));
    (new QLabel(QStringLiteral("LVR00400"), menu))->setGeometry(300, 7, 60, 13);
    (new QLabel(QStringLiteral("LVR004"), menu))->setGeometry(370, 7, 34, 13);
    return form;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // the letters the program shows for the definitions' font
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QApplication::setApplicationDisplayName(QStringLiteral("Livros Fiscais"));
    QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Qt's own texts in Portuguese, as any program for these users has them
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Livros Fiscais"));
    auto *area = new QMdiArea(&window);
    window.setCentralWidget(area);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QMenu *screens = window.menuBar()->addMenu(QStringLiteral("&Telas"));
    screens->addAction(QStringLiteral("Pkg_Lvr00400"));
    screens->addSeparator();
    screens->addAction(QStringLiteral("&Sair"), QKeySequence::Quit, &app, &QApplication::closeAllWindows);
    window.menuBar()->addMenu(QStringLiteral("&Janela"));
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("A&juda"));
    help->addAction(QStringLiteral("Termo de Abertura/Encerramento"));
    help->addSeparator();
    help->addAction(QStringLiteral("&Sobre..."));
    window.statusBar()->showMessage(QStringLiteral("Pronto"));
    // the program's size rule: on a desktop too small for it (the offscreen
    // platform's is 800x800), the whole desktop
    const QSize wanted(1100, 720);
    const QRect room = window.screen()->availableGeometry();
    window.resize(wanted.boundedTo(room.size()));
    if (room.width() < wanted.width() + 40 || room.height() < wanted.height() + 80)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.show();

    // as the framework shows a screen: its own sub-window, sized to it, at its place
    auto *sub = new QMdiSubWindow;
    sub->setWidget(Screen());
    area->addSubWindow(sub);
    sub->adjustSize();
    sub->move(554, 165);
    sub->show();
    area->setActiveSubWindow(sub);
    QuitWhenIdle(window, *area);
    return QApplication::exec();
}
