// A database an earlier version of the program made, on every engine: a
// term on it says what is missing and which command adds it, writing
// nothing; the upgrade adds only what is missing, keeps every row, and the
// terms read the database afterwards.
#include "EngineSupport.h"
#include "TestSupport.h"

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/reports/Reports.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {
// The program's shape of then: the rows a user had entered, with the
// columns each version had.
QStringList rowsOfVersion(int version)
{
    QStringList rows{
        QStringLiteral("INSERT INTO IMPOSTONFE (CDIMPOSTONFE, SGIMPOSTONFE, IDORGARRECADNFE) VALUES ('01', 'ICMS', 'E')"),
        QStringLiteral("INSERT INTO IMPOSTO (CDIMPOSTO, CDIMPOSTONFE, DSIMPOSTO) VALUES ('001', '01', 'ICMS próprio')"),
        QStringLiteral("INSERT INTO EMPRESA (CDEMPRESA, NMEMPRESA, NRCNPJ, DSENDERECO, NMBAIRRO, NMCIDADE, SGUF, NRCEP, "
                       "NRJUNTACOMERCIAL, DTJUNTACOMERCIAL) VALUES ('01', 'Comercial Paulista de Alimentos Ltda', "
                       "'47.382.156/0001-48', 'Rua Vergueiro, 1421', 'Vila Mariana', 'São Paulo', 'SP', '04101-000', "
                       "'35214587961', '2004-03-15')"),
        QStringLiteral("INSERT INTO INSCRESTAD (CDEMPRESA, CDINSCESTA) VALUES ('01', '110042490114')"),
        QStringLiteral("INSERT INTO INSCRMUNICIP (CDEMPRESA, CDINSCMUNI) VALUES ('01', '31452789')"),
    };
    if (version == 2) // its demo rows had the states; this one only one
        rows.insert(2, QStringLiteral("INSERT INTO UF (SGUF, NMUF) VALUES ('SP', 'São Paulo')"));
    return rows;
}
} // namespace

class SchemaUpgradeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> app;
    testdb::Database database;
    std::unique_ptr<TSqlConnection> admin; // read-write, as the program's upgrade is

    void run(const QStringList &statements, const QString &what)
    {
        lvr::RunScript(admin->Database(), statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n"), what);
    }

    // Every table's rows as its columns' texts, by table.
    QMap<QString, QStringList> contents()
    {
        QMap<QString, QStringList> all;
        for (const char *table : {"IMPOSTONFE", "IMPOSTO", "UF", "EMPRESA", "SIGNATARIO", "INSCRESTAD", "INSCRMUNICIP"}) {
            QSqlQuery q(admin->Database());
            if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))))
                continue;
            QStringList rows;
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values.append(q.record().fieldName(i).toUpper() + QLatin1Char('=') + q.value(i).toString());
                rows.append(values.join(QLatin1Char('|')));
            }
            rows.sort();
            all.insert(QLatin1String(table), rows);
        }
        return all;
    }

    // The shipped opening term for company 01, on a fresh read-only module.
    std::optional<lvr::ReportData> term()
    {
        TdtmDBGeral module;
        module.Connect(database.target);
        const lvr::ReportModel model = lvr::ReportXml::read(qEnvironmentVariable("LVR_REPORT_DIR")
                                                            + QStringLiteral("/LVR004/termo_abertura.xml"));
        return lvr::ReportRunner(model, &module).run([](TParams &params, bool &) {
            if (ExistParam(params, QStringLiteral("P_EMPRESA")))
                params.ParamByName(QStringLiteral("P_EMPRESA"))->SetAsString(QStringLiteral("01"));
            if (ExistParam(params, QStringLiteral("P_IMPOSTO")))
                params.ParamByName(QStringLiteral("P_IMPOSTO"))->SetAsString(QStringLiteral("01"));
        });
    }

private slots:
    void initTestCase()
    {
        app = std::make_unique<TApplication>();
        app->SetPresenter(std::make_unique<RecordingPresenter>());
        QVERIFY2(database.Make(false), qPrintable(database.error));
        admin = std::make_unique<TSqlConnection>();
        admin->Open(database.admin, false);
    }

    void cleanupTestCase()
    {
        admin.reset();
        app.reset();
    }

    void earlierDatabaseBroughtUpToDate_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("added");
        QTest::newRow("version 1: no states, no signers")
            << 1 << "a tabela UF, a tabela SIGNATARIO, a coluna EMPRESA.IDCONTRIBIPI e os estados (UF)";
        QTest::newRow("version 2: states as demo rows") << 2 << "a tabela SIGNATARIO e a coluna EMPRESA.IDCONTRIBIPI";
        QTest::newRow("version 3, made from the files of then, with the demo data") << 3 << "";
    }
    void earlierDatabaseBroughtUpToDate()
    {
        QFETCH(int, version);
        QFETCH(QString, added);
        // the database emptied, then made again as that version made it
        run({QStringLiteral("DROP TABLE INSCRMUNICIP"), QStringLiteral("DROP TABLE INSCRESTAD"),
             QStringLiteral("DROP TABLE SIGNATARIO"), QStringLiteral("DROP TABLE EMPRESA"), QStringLiteral("DROP TABLE UF"),
             QStringLiteral("DROP TABLE IMPOSTO"), QStringLiteral("DROP TABLE IMPOSTONFE")},
            QStringLiteral("emptied"));
        const QSqlDriver::DbmsType dbms = admin->Dbms();
        if (version == 3) {
            QFile fixture(QFINDTESTDATA("fixtures/schema_version_3.sql"));
            QVERIFY(fixture.open(QIODevice::ReadOnly));
            lvr::RunScript(admin->Database(), QString::fromUtf8(fixture.readAll()), QStringLiteral("fixture"));
            lvr::RunScript(admin->Database(), lvr::ReferenceDataScript(), QStringLiteral("reference"));
            lvr::RunScript(admin->Database(), lvr::DemoDataScript(), QStringLiteral("demo"));
            if (dbms == QSqlDriver::SQLite)
                run({QStringLiteral("PRAGMA user_version = 0")}, QStringLiteral("no version then"));
        } else {
            lvr::RunScript(admin->Database(), lvr::SchemaScript(dbms, version), QStringLiteral("earlier schema"));
            run(rowsOfVersion(version), QStringLiteral("rows of then"));
        }
        const QMap<QString, QStringList> before = contents();

        // Before: a term names what is missing and the command, and writes nothing.
        try {
            const auto data = term();
            QVERIFY2(added.isEmpty(), "a term ran on a database that lacks what it reads");
            QVERIFY(data.has_value());
        } catch (const EDatabaseError &e) {
            QVERIFY2(!added.isEmpty(), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("o banco de dados não tem ") + added + QStringLiteral(", que esta versão")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("lvr --upgrade-database ")), qPrintable(e.Message()));
        }
        QCOMPARE(contents(), before);

        QCOMPARE(lvr::UpgradeDatabase(database.admin), added);
        QCOMPARE(lvr::UpgradeDatabase(database.admin), QString()); // nothing more to add

        // Every row kept, in the columns it had; the new ones empty; the
        // states added where there were none.
        const QMap<QString, QStringList> after = contents();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() == QLatin1String("UF") && it.value().isEmpty())
                continue;
            QStringList kept = after.value(it.key());
            for (QString &row : kept)
                row.remove(QStringLiteral("|IDCONTRIBIPI="));
            QStringList was = it.value();
            for (QString &row : was)
                row.remove(QStringLiteral("|IDCONTRIBIPI="));
            QCOMPARE(kept, was);
        }
        QCOMPARE(after.value(QStringLiteral("UF")).size(), version == 2 ? 1 : 27);
        if (version < 3)
            QVERIFY(after.value(QStringLiteral("SIGNATARIO")).isEmpty());
        if (dbms == QSqlDriver::SQLite) {
            QSqlQuery q(admin->Database());
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), lvr::SchemaVersion());
        }

        // After: the term reads it; a company with no signer on file gets
        // the blocks to fill in by hand.
        std::optional<lvr::ReportData> data;
        try {
            data = term();
        } catch (const Exception &e) {
            QFAIL(qPrintable(e.Message()));
        }
        QVERIFY(data.has_value());
        QCOMPARE(data->table(QStringLiteral("empresa"))->rows.size(), 1);
        QCOMPARE(data->table(QStringLiteral("representante"))->rows.size(), 1);
    }
};

QTEST_MAIN(SchemaUpgradeTest)
#include "tst_schema_upgrade.moc"
