#include "HostDatabase.h"
#include "HostOptions.h"
#include "MainWindow.h"
#include "PackageLoader.h"

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Making a database needs no window, nor a display.
    if (WantsCreateDatabase(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("lvr"));
        return RunCreateDatabase(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lvr"));
    QApplication::setApplicationDisplayName(QStringLiteral("Livros Fiscais"));
    QApplication::setApplicationVersion(QStringLiteral(LVR_VERSION));
    QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    // Qt's own dialogs speak the users' language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    HostOptions options;
    QString error;
    if (!ParseHostOptions(QApplication::arguments(), options, error)) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(error));
        return 2;
    }

    TApplication lvrApp;
    lvrApp.SetTitle(QStringLiteral("Livros Fiscais"));
    lvrApp.SetReportDir(options.reportDir);
    lvrApp.SetHelpDir(options.helpDir);

    // The shared data module connects here, before any screen opens.
    TdtmDBGeral dataModule;
    QString databaseError;
    if (!ConnectDataModule(dataModule, options.database, databaseError)) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(databaseError));
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), databaseError);
        return 1;
    }

    PackageLoader loader(options.packageDir);
    MainWindow window(loader);
    lvrApp.SetMainWindow(&window, window.MdiArea());
    window.show();
    if (!options.open.isEmpty())
        window.OpenPackage(options.open);
    return QApplication::exec();
}
