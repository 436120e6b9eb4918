#include "HelpWindow.h"
#include "HostDatabase.h"
#include "HostOptions.h"
#include "MainWindow.h"
#include "PackageLoader.h"
#include "QuitWhenIdle.h"
#include "TermsCommand.h"
#include "Translations.h"

#include <lvr/core/Application.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/signing/SigningCertificate.h>

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>

#include <cstdio>

namespace {
void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("lvr"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LVR_VERSION));
}

// The program's texts and Qt's own (dialogs, the headings of --help) in the
// user's language, Portuguese where the program has no catalogue of it;
// dates and numbers Brazilian whatever the language.
struct UsersLanguage
{
    UsersLanguage() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    const Translations translations{InstalledFolder(QStringLiteral("share/lvr/translations"))};
};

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
        const UsersLanguage language;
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
        const UsersLanguage language;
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
        QCoreApplication app(argc, argv);
        const UsersLanguage language;
        std::fprintf(stderr, "lvr: %s\n",
                     qPrintable(QCoreApplication::translate(
                         "main", "não há tela gráfica (DISPLAY) para a janela do programa; sem janela: "
                                 "--terms, --verificar, --create-database, --upgrade-database, --help")));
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
    const UsersLanguage language;
    QApplication::setApplicationDisplayName(QCoreApplication::translate("main", "Livros Fiscais"));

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
    lvrApp.SetTitle(QCoreApplication::translate("main", "Livros Fiscais"));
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
