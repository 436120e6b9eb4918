// The program's texts in another language come from a file: the catalogue of
// the user's language when there is one, the Portuguese texts otherwise, and
// Qt's own dialogs in the same language.

#include "HostOptions.h"
#include "Translations.h"

#include <lvr/core/Exceptions.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

class TranslationsTest : public QObject
{
    Q_OBJECT
    // a folder with the program's catalogues and one of English (the test's)
    const QString withEnglish = qEnvironmentVariable("LVR_TEST_TRANSLATIONS");
    // the program's own, as built and installed
    const QString program = qEnvironmentVariable("LVR_TRANSLATIONS_DIR");

    static QString ReportFolderError()
    {
        HostOptions options;
        QString error;
        const QStringList arguments{QStringLiteral("lvr"), QStringLiteral("--reports"), QStringLiteral("/nao/ha")};
        if (ParseHostOptions(arguments, options, error))
            qFatal("a missing report folder was taken");
        return error;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(withEnglish + QStringLiteral("/lvr_en.qm")), qPrintable(withEnglish));
        QVERIFY2(QFileInfo::exists(program + QStringLiteral("/lvr_pt_BR.qm")), qPrintable(program));
    }

    void languageOfTheUser_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("abort");
        QTest::addColumn<QString>("noReports");
        const QString abortPt = QStringLiteral("Operação interrompida");
        const QString noReportsPt = QStringLiteral("o diretório de relatórios não existe: /nao/ha");
        const QString abortEn = QStringLiteral("Operation aborted");
        const QString noReportsEn = QStringLiteral("there is no report folder /nao/ha");
        QTest::newRow("English, with its catalogue") << withEnglish << "en_US" << "en" << abortEn << noReportsEn;
        QTest::newRow("British English") << withEnglish << "en_GB" << "en" << abortEn << noReportsEn;
        QTest::newRow("Portuguese beside English") << withEnglish << "pt_BR" << "pt_BR" << abortPt << noReportsPt;
        QTest::newRow("English, no catalogue of it") << program << "en_US" << "pt_BR" << abortPt << noReportsPt;
        QTest::newRow("Portugal's Portuguese") << program << "pt_PT" << "pt_BR" << abortPt << noReportsPt;
        QTest::newRow("German") << withEnglish << "de_DE" << "pt_BR" << abortPt << noReportsPt;
        QTest::newRow("no catalogue at all") << QStringLiteral("/nao/ha") << "en_US" << "pt_BR" << abortPt << noReportsPt;
    }
    void languageOfTheUser()
    {
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QFETCH(QString, language);
        QFETCH(QString, abort);
        QFETCH(QString, noReports);
        {
            const Translations translations(folder, QLocale(user));
            QCOMPARE(translations.Language(), language);
            QCOMPARE(EAbort().Message(), abort);
            QCOMPARE(ReportFolderError(), noReports);
        }
        // gone with their object: the texts as written
        QCOMPARE(EAbort().Message(), QStringLiteral("Operação interrompida"));
    }

    // Qt's dialogs speak the program's language: Portuguese unless its texts
    // are in another.
    void qtSpeaksTheSameLanguage_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English, no catalogue of it") << program << "en_US" << "Cancelar";
        QTest::newRow("English") << withEnglish << "en_US" << "Cancel";
    }
    void qtSpeaksTheSameLanguage()
    {
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QFETCH(QString, cancel);
        const Translations translations(folder, QLocale(user));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
