#pragma once
// The screen opened through the host's real loader on a small SQLite
// database made from a script, with its components reached by name.

#include "TestSupport.h"

#include <lvr/controls/BtnPesquisa.h>
#include <lvr/data/DBGeral.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/controls/DateEdit.h>
#include <lvr/data/Query.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Taxes with every kind of indicator, a tax no IMPOSTO row refers to, and
// companies with several, one or no registrations.
inline const char *screenFixtureScript = R"(
CREATE TABLE IMPOSTONFE (CDIMPOSTONFE VARCHAR(2) NOT NULL PRIMARY KEY, SGIMPOSTONFE VARCHAR(10), IDORGARRECADNFE VARCHAR(1));
CREATE TABLE IMPOSTO (CDIMPOSTO VARCHAR(4) NOT NULL PRIMARY KEY, CDIMPOSTONFE VARCHAR(2));
CREATE TABLE EMPRESA (CDEMPRESA VARCHAR(2) NOT NULL PRIMARY KEY, NMEMPRESA VARCHAR(40));
CREATE TABLE INSCRESTAD (CDEMPRESA VARCHAR(2) NOT NULL, CDINSCESTA VARCHAR(16) NOT NULL, PRIMARY KEY (CDEMPRESA, CDINSCESTA));
CREATE TABLE INSCRMUNICIP (CDEMPRESA VARCHAR(2), CDINSCMUNI VARCHAR(16));
INSERT INTO IMPOSTONFE VALUES ('01', 'ICMS', 'E');
INSERT INTO IMPOSTONFE VALUES ('02', 'ISS', 'M');
INSERT INTO IMPOSTONFE VALUES ('03', 'IPI', 'F');
INSERT INTO IMPOSTONFE VALUES ('04', 'PIS', ' ');
INSERT INTO IMPOSTONFE VALUES ('05', 'COFINS', NULL);
INSERT INTO IMPOSTONFE VALUES ('06', 'ICMS-ST', 'e');
INSERT INTO IMPOSTONFE VALUES ('07', 'DIFAL', 'E');
INSERT INTO IMPOSTONFE VALUES ('08', 'ISS-RET', 'm');
INSERT INTO IMPOSTO VALUES ('1', '01');
INSERT INTO IMPOSTO VALUES ('2', '02');
INSERT INTO IMPOSTO VALUES ('3', '03');
INSERT INTO IMPOSTO VALUES ('4', '04');
INSERT INTO IMPOSTO VALUES ('5', '05');
INSERT INTO IMPOSTO VALUES ('6', '06');
INSERT INTO IMPOSTO VALUES ('8', '08');
INSERT INTO EMPRESA VALUES ('01', 'Comércio Alfa Ltda');
INSERT INTO EMPRESA VALUES ('02', 'Beta Serviços S.A.');
INSERT INTO EMPRESA VALUES ('10', 'Gama Indústria');
INSERT INTO INSCRESTAD VALUES ('01', '110042490114');
INSERT INTO INSCRESTAD VALUES ('01', '110042490115');
INSERT INTO INSCRESTAD VALUES ('02', '220000000001');
INSERT INTO INSCRMUNICIP VALUES ('01', '3550308');
INSERT INTO INSCRMUNICIP VALUES ('01', '1234');
INSERT INTO INSCRMUNICIP VALUES ('02', '999');
)";

struct ScreenFixture : HostFixture
{
    ScreenFixture()
    {
        const QString file = dir.filePath(QStringLiteral("fixture.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-setup"));
            db.setDatabaseName(file);
            if (!db.open())
                qFatal("fixture: %s", qPrintable(db.lastError().text()));
            for (const QString &statement : QString::fromUtf8(screenFixtureScript).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (statement.trimmed().isEmpty())
                    continue;
                QSqlQuery q(db);
                if (!q.exec(statement))
                    qFatal("fixture: %s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture-setup"));
        module.Connect(TDatabaseTarget::Parse(file));
        boStCriado = static_cast<bool *>(loader.Resolve(QStringLiteral("Pkg_Lvr00400"), "boStCriado"));
        instance = static_cast<TfrmDadosGerRel **>(loader.Resolve(QStringLiteral("Pkg_Lvr00400"), "frmTermoAbertEncerramento"));
    }

    // Opens the screen as the host does and waits until it can take the focus.
    TfrmDadosGerRel *Open()
    {
        loader.Open(QStringLiteral("Pkg_Lvr00400"));
        form = *instance;
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the main window did not become active");
        return form;
    }

    template<class T>
    T *C(const char *name) const
    {
        T *component = form->property(name).template value<T *>();
        if (!component)
            qFatal("no component %s", name);
        return component;
    }

    // Calls a check of the screen as the report actions do; its exceptions reach the caller.
    void Call(const char *method)
    {
        const int index = form->metaObject()->indexOfMethod(QByteArray(method) + "()");
        if (index < 0)
            qFatal("no method %s", method);
        void *argv[] = {nullptr};
        form->qt_metacall(QMetaObject::InvokeMetaMethod, index, argv);
    }
    void Call(const char *method, bool required)
    {
        const int index = form->metaObject()->indexOfMethod(QByteArray(method) + "(bool)");
        if (index < 0)
            qFatal("no method %s", method);
        void *argv[] = {nullptr, &required};
        form->qt_metacall(QMetaObject::InvokeMetaMethod, index, argv);
    }
    // The same through the default handling, as an event would run it.
    void Run(const char *method, bool required)
    {
        lvr::Dispatch([&] { Call(method, required); });
    }
    void Run(const char *method)
    {
        lvr::Dispatch([&] { Call(method); });
    }

    // Puts the focus in a field as the user's click would (exits that this
    // sets off go to the default handling), then types into it.
    void Enter(TControl *field, const QString &typed = QString())
    {
        QTest::mouseClick(field->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
        if (!typed.isNull()) {
            static_cast<QLineEdit *>(field->Widget())->selectAll();
            QTest::keyClicks(field->Widget(), typed);
        }
    }

    QTemporaryDir dir;
    bool *boStCriado = nullptr;
    TfrmDadosGerRel **instance = nullptr;
    TfrmDadosGerRel *form = nullptr;
};
