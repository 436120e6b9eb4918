#include "HelpWindow.h"
#include "HostDatabase.h"
#include "HostOptions.h"
#include "MainWindow.h"
#include "PackageLoader.h"
#include "QuitWhenIdle.h"
#include "TermsCommand.h"

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/signing/SigningCertificate.h>

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QTranslator>

#include <cstdio>

namespace {
void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("lvr"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LVR_VERSION));
}

// Qt's own texts (dialogs, the headings of --help) in the users' language.
void SpeakPortuguese(QTranslator &translator)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

// Without a window Qt's own notes (the offscreen platform's among them) are
// noise around the terms' lines; its errors still show.
void QuietQtNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "lvr: %s\n", text.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char *argv[])
{
    // Making a database or bringing one up to date needs no window, nor a display.
    if (WantsDatabaseCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        NameTheProgram();
        return RunDatabaseCommand(QCoreApplication::arguments());
    }

    // Help, version, a faulty command line and verifying a signed PDF need
    // no display either.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const HostStart start = PlanHostStart(arguments);
    if (start == HostStart::Console || start == HostStart::Verify) {
        QCoreApplication app(argc, argv);
        NameTheProgram();
        QTranslator qtTranslator;
        SpeakPortuguese(qtTranslator);
        HostOptions options;
        QString error;
        if (!ParseHostOptions(QCoreApplication::arguments(), options, error)) {
            std::fprintf(stderr, "lvr: %s\n", qPrintable(error));
            return 2;
        }
        if (options.verify)
            return RunVerify(options.verifyOptions);
        return 2; // help and version have left with 0
    }
    if (start == HostStart::Window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Qt would abort with a note about plug-ins: say what works instead
        std::fprintf(stderr, "lvr: não há tela gráfica (DISPLAY) para a janela do programa; sem janela: "
                             "--terms, --verificar, --create-database, --upgrade-database, --help\n");
        return 1;
    }
    if (start == HostStart::Terms) {
        // The screen works unseen, whether or not there is a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("LVR_QT_NOTES"))
            qInstallMessageHandler(QuietQtNotes);
    }

    QApplication app(argc, argv);
    NameTheProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("Livros Fiscais"));

    QTranslator qtTranslator;
    SpeakPortuguese(qtTranslator);

    HostOptions options;
    QString error;
    if (!ParseHostOptions(QApplication::arguments(), options, error)) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(error));
        return 2;
    }
    if (options.terms)
        return RunTerms(options);
    // only a window shows it (making it costs a millisecond)
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lvr"),
                                                 QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));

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
    // the tokens' drivers, so that their certificates can be chosen to sign
    for (const QString &module : std::as_const(options.pkcs11Modules)) {
        try {
            lvr::LoadPkcs11Module(module);
        } catch (const Exception &e) {
            lvrApp.ShowException(e);
        }
    }
    // F1 and the Ajuda menu show the help pages in the program's own window.
    HelpRouter helpRouter(options.helpDir, [&window](const QString &page) { window.ShowHelpPage(page); });
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &helpRouter, "Open");
    window.show();
    if (!options.open.isEmpty())
        window.OpenPackage(options.open);
    QuitWhenIdle(window, *window.MdiArea());
    const int status = QApplication::exec();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return status;
}
