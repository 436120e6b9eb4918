#pragma once
// Drives a search button's pick list as the user does.

#include <lvr/controls/BtnPesquisa.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace picklist {

inline void key(QDialog *list, int combined)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target && list->isAncestorOf(target), "the keyboard focus is not in the list");
    const QKeyCombination k = QKeyCombination::fromCombined(combined);
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
}

inline QTableView *table(QDialog *list) { return list->findChild<QTableView *>(QStringLiteral("registros")); }
inline QLineEdit *filter(QDialog *list) { return list->findChild<QLineEdit *>(QStringLiteral("filtro")); }

// The texts of one column of the list, top to bottom.
inline QStringList shownColumn(QDialog *list, int column)
{
    const QAbstractItemModel *model = table(list)->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->index(r, column).data().toString());
    return texts;
}

inline QStringList headers(QDialog *list)
{
    const QAbstractItemModel *model = table(list)->model();
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts.append(model->headerData(c, Qt::Horizontal).toString());
    return texts;
}

// Runs `trigger`, which opens a pick list. `drive` runs on the list once it
// is up; a list it leaves open is closed without a pick. True when a list
// came up.
inline bool open(const std::function<void()> &trigger, const std::function<void(QDialog *)> &drive)
{
    bool shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *list = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!list || list->objectName() != QLatin1String(TBtnPesquisa::ListObjectName))
            return;
        shown = true;
        [&] {
            // qWaitForWindowActive would also accept the main window behind the list
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(list));
            drive(list);
        }();
        if (list->isVisible())
            list->reject();
    });
    timer.start(0);
    trigger();
    return shown;
}

// Presses the button, with the mouse or as the program does.
inline bool press(TBtnPesquisa *button, const std::function<void(QDialog *)> &drive, bool byMouse = true)
{
    return open([&] {
        if (byMouse)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->Click();
    }, drive);
}

} // namespace picklist
