// The report list of a report code: what is listed, and each file left out
// said with its reason (duplicate titles, files that cannot be read or
// parsed, definitions of another code).

#include <lvr/reports/ReportList.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString definition(const char *code, const char *title)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report code=\"%1\" title=\"%2\" format=\"1\"/>\n")
        .arg(QString::fromLatin1(code), QString::fromUtf8(title));
}
} // namespace

class ReportListTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    void write(const QString &name, const QString &text)
    {
        QFile f(dir.filePath(QStringLiteral("LVR004/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

private slots:
    void init()
    {
        QDir(dir.filePath(QStringLiteral("LVR004"))).removeRecursively();
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("LVR004"))));
        write(QStringLiteral("abertura.xml"), definition("LVR004", "Termo de Abertura"));
    }

    void filesLeftOutAreSaid_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a later file with the same title") << "duplicate" << "b_abertura.xml" << "já é o de";
        QTest::newRow("the same title with blanks around") << "duplicate-blanks" << "c_abertura.xml" << "já é o de";
        QTest::newRow("not XML") << "garbage" << "quebrado.xml" << "quebrado.xml:";
        QTest::newRow("empty") << "empty" << "vazio.xml" << "arquivo vazio";
        QTest::newRow("another code") << "other-code" << "outro.xml" << "é do relatório LVR005";
        QTest::newRow("a broken link") << "broken-link" << "link.xml" << "link simbólico";
        QTest::newRow("a folder") << "folder" << "pasta.xml" << "pasta";
        QTest::newRow("a named pipe") << "fifo" << "fila.xml" << "não é um arquivo comum";
        QTest::newRow("no permission to read") << "unreadable" << "fechado.xml" << "não foi possível ler";
        // what the definitions' reader refuses is not listed either
        QTest::newRow("a title from a DTD's entity") << "dtd-title" << "entidade.xml" << "DTD";
        QTest::newRow("a title with a control character") << "control-title" << "controle.xml" << "caracteres de controle";
    }
    void filesLeftOutAreSaid()
    {
        QFETCH(QString, fault);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString path = dir.filePath(QStringLiteral("LVR004/") + file);
        if (fault == QLatin1String("duplicate")) {
            write(file, definition("LVR004", "Termo de Abertura"));
        } else if (fault == QLatin1String("duplicate-blanks")) {
            write(file, definition("LVR004", "  Termo de Abertura "));
        } else if (fault == QLatin1String("garbage")) {
            write(file, QStringLiteral("<report code=\"LVR004\" title=\"x\""));
        } else if (fault == QLatin1String("empty")) {
            write(file, QString());
        } else if (fault == QLatin1String("other-code")) {
            write(file, definition("LVR005", "Outro"));
        } else if (fault == QLatin1String("broken-link")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nada.xml")), path));
        } else if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (fault == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (fault == QLatin1String("dtd-title")) {
            write(file, QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY t \"Termo da Entidade\">]>\n"
                                       "<report code=\"LVR004\" title=\"&t;\"/>\n"));
        } else if (fault == QLatin1String("control-title")) {
            write(file, definition("LVR004", "Termo&#9;novo"));
        } else if (fault == QLatin1String("unreadable")) {
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            write(file, definition("LVR004", "Fechado"));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        QStringList problems;
        const QList<TReportInfo> reports = lvr::ListReports(dir.path(), QStringLiteral("LVR004"), &problems);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().title, QStringLiteral("Termo de Abertura"));
        QCOMPARE(reports.first().file, dir.filePath(QStringLiteral("LVR004/abertura.xml")));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(path) && problems.first().contains(reason), qPrintable(problems.first()));
        if (fault.startsWith(QLatin1String("duplicate")))
            QVERIFY2(problems.first().contains(dir.filePath(QStringLiteral("LVR004/abertura.xml"))),
                     qPrintable(problems.first()));
    }

    // The first file in the order of file names keeps the title, whichever
    // was written last.
    void firstFileNameKeepsTheTitle()
    {
        write(QStringLiteral("0_novo.xml"), definition("LVR004", "Termo de Abertura"));
        QStringList problems;
        const QList<TReportInfo> reports = lvr::ListReports(dir.path(), QStringLiteral("LVR004"), &problems);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().file, dir.filePath(QStringLiteral("LVR004/0_novo.xml")));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(dir.filePath(QStringLiteral("LVR004/abertura.xml"))));
    }

    void everyTitleListedInOrder()
    {
        write(QStringLiteral("encerramento.xml"), definition("LVR004", "Termo de Encerramento"));
        write(QStringLiteral("a.xml"), definition("LVR004", "Índice"));
        QStringList problems;
        QStringList titles;
        for (const TReportInfo &r : lvr::ListReports(dir.path(), QStringLiteral("LVR004"), &problems))
            titles.append(r.title);
        QCOMPARE(titles, (QStringList{"Índice", "Termo de Abertura", "Termo de Encerramento"}));
        QCOMPARE(problems, QStringList{});
    }
};

QTEST_GUILESS_MAIN(ReportListTest)
#include "tst_report_list.moc"
