/*
 * Defines the host's command line and turns it into a HostOptions or an error. PlanHostStart and
 * ParseHostOptions build the same parser and apply the same checks, so they agree on what is
 * valid. The first just tells which kind of start is asked for and prints nothing itself; the
 * second fills the options, gives the error text, and answers --help and --version by ending the
 * process. Both rely on ReadHostOptions, which settles the mode first and then the options that
 * belong to it.
 */
#include "HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
struct Texts
{
    // Gives the free functions here a tr() under the context HostOptions; translations are looked
    // up by that name, so changing it loses them.
    Q_DECLARE_TR_FUNCTIONS(HostOptions)
};
} // namespace

// The path is relative to the parent of the program's folder: for a program in /usr/bin,
// share/lvr/help gives /usr/bin/../share/lvr/help. The ".." stays in the result; ReadHostOptions
// cleans it.
QString InstalledFolder(const QString &relative)
{
    // before an application object exists, the program's folder is the kernel's to tell
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir(program + QStringLiteral("/..")).filePath(relative);
}

namespace {

// Shared by both entry points, so an option added here is known to each. The folder defaults are
// worked out on each call, possibly before the application object exists.
void AddHostOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(Texts::tr(
        "Livros Fiscais: abre as telas dos pacotes instalados.\n"
        "Termos sem janela: lvr --terms [LISTA.csv] [--COLUNA VALOR...] --output-dir PASTA | --output-pdf ARQUIVO | "
        "--printer NOME\n"
        "Assinaturas de um PDF: lvr --verificar ARQUIVO.pdf [--raizes PASTA]"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption({QStringLiteral("p"), QStringLiteral("packages")},
                                        Texts::tr("Diretório dos pacotes de telas."), QStringLiteral("dir"),
                                        InstalledFolder(QStringLiteral("lib/lvr/packages"))));
    parser.addOption(QCommandLineOption({QStringLiteral("r"), QStringLiteral("reports")},
                                        Texts::tr("Diretório das definições de relatórios."), QStringLiteral("dir"),
                                        InstalledFolder(QStringLiteral("share/lvr/reports"))));
    parser.addOption(QCommandLineOption(QStringLiteral("help-dir"), Texts::tr("Diretório das páginas de ajuda."),
                                        QStringLiteral("dir"), InstalledFolder(QStringLiteral("share/lvr/help"))));
    parser.addOption(QCommandLineOption(
        {QStringLiteral("d"), QStringLiteral("database")},
        Texts::tr("Banco de dados a usar: um arquivo SQLite (o padrão é o de demonstração na "
                       "pasta de dados do usuário), postgresql://usuario@servidor:porta/banco, "
                       "firebird://usuario@servidor:porta/caminho, odbc:FONTE ou "
                       "DRIVER={...};... (senhas só pelo ambiente: PGPASSWORD, ISC_PASSWORD)."),
        Texts::tr("banco")));
    // The database commands are declared here so that --help lists them; RunDatabaseCommand
    // carries them out with its own parser.
    parser.addOption(QCommandLineOption(QStringLiteral("create-database"),
                                        Texts::tr("Cria e preenche o banco DESTINO (mesmas formas de --database) e sai."),
                                        Texts::tr("DESTINO")));
    parser.addOption(QCommandLineOption(QStringLiteral("no-demo-data"),
                                        Texts::tr("Com --create-database: cria só as tabelas, sem os dados de demonstração.")));
    parser.addOption(QCommandLineOption(QStringLiteral("upgrade-database"),
                                        Texts::tr("Acrescenta ao banco DESTINO o que esta versão do programa lê e lhe falta "
                                                       "(tabelas, colunas, os estados), sem mudar o que ele tem, e sai."),
                                        Texts::tr("DESTINO")));
    parser.addOption(QCommandLineOption({QStringLiteral("o"), QStringLiteral("open")},
                                        Texts::tr("Abre a tela do pacote NOME ao iniciar."), Texts::tr("NOME")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("modulo-pkcs11"),
        Texts::tr("Biblioteca PKCS#11 do token ou cartão dos certificados A3 (pode repetir)."), Texts::tr("biblioteca")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("verificar"),
        Texts::tr("Verifica as assinaturas do PDF e sai: 0 se todas são válidas, 1 se alguma não é, 2 se não se pôde ler."),
        Texts::tr("ARQUIVO.pdf")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("raizes"),
        Texts::tr("Com --verificar: certificados raiz confiáveis nesta pasta, além dos do sistema (pode repetir)."),
        Texts::tr("pasta")));
    AddTermsOptions(parser);
    // This just describes the argument for the help text. The parser accepts any number of
    // positional arguments, and it is ReadHostOptions that refuses them outside --terms.
    parser.addPositionalArgument(Texts::tr("LISTA.csv"),
                                 Texts::tr("Com --terms: a lista de termos (\"-\" lê a entrada padrão)."),
                                 Texts::tr("[LISTA.csv]"));
}


// The options of a parsed command line, checked together.
bool ReadHostOptions(const QCommandLineParser &parser, HostOptions &options, QString &error)
{
    // --create-database runs before this parser (main.cpp): what is left is out of place
    if (parser.isSet(QStringLiteral("no-demo-data"))) {
        // On false the options may be partly filled, so a caller should use nothing but the error.
        error = Texts::tr("a opção --no-demo-data só vale com --create-database");
        return false;
    }
    options.terms = parser.isSet(QStringLiteral("terms"));
    options.verify = parser.isSet(QStringLiteral("verificar"));
    // Read before the modes part, so the modules are filled in for verification, terms and windows
    // alike.
    options.pkcs11Modules = parser.values(QStringLiteral("modulo-pkcs11"));
    if (options.verify) {
        if (options.terms || parser.isSet(QStringLiteral("open")) || !parser.positionalArguments().isEmpty()) {
            error = Texts::tr("--verificar verifica um PDF só: tire --terms, --open e os outros argumentos");
            return false;
        }
        options.verifyOptions.file = parser.value(QStringLiteral("verificar"));
        options.verifyOptions.rootFolders = parser.values(QStringLiteral("raizes"));
        // Verification returns before the folders are read: it works without installed packages or
        // reports, and leaves packageDir, reportDir, helpDir and database as they were.
        return true;
    }
    if (parser.isSet(QStringLiteral("raizes"))) {
        error = Texts::tr("a opção --raizes só vale com --verificar");
        return false;
    }
    if (options.terms) {
        if (parser.isSet(QStringLiteral("open"))) {
            error = Texts::tr("--terms não abre telas: tire --open");
            return false;
        }
        if (!ReadTermsOptions(parser, parser.positionalArguments(), options.termsOptions, error))
            return false;
    } else {
        if (!parser.positionalArguments().isEmpty()) {
            error = Texts::tr("argumento inesperado: %1").arg(parser.positionalArguments().join(QLatin1Char(' ')));
            return false;
        }
        // Without --terms, an option that belongs to it is refused instead of being ignored:
        // --output-pdf x.pdf alone would otherwise open a window and write no file. The column
        // options are taken from TermColumns(), so a new column is covered without a change here.
        for (const QString &name : parser.optionNames()) {
            const bool ofTerms = name == QLatin1String("output-dir") || name == QLatin1String("output-pdf")
                || name == QLatin1String("printer") || IsSigningOption(name)
                || std::any_of(TermColumns().cbegin(), TermColumns().cend(), [&](const TermColumnInfo &c) { return c.option == name; });
            if (ofTerms) {
                error = Texts::tr("a opção --%1 só vale com --terms").arg(name);
                return false;
            }
        }
    }
    // Both windows and terms come here. Cleaning turns /usr/bin/../lib/lvr/packages into
    // /usr/lib/lvr/packages, which also makes the messages below readable.
    options.packageDir = QDir::cleanPath(parser.value(QStringLiteral("packages")));
    options.reportDir = QDir::cleanPath(parser.value(QStringLiteral("reports")));
    options.helpDir = QDir::cleanPath(parser.value(QStringLiteral("help-dir")));
    options.database = parser.value(QStringLiteral("database"));
    options.open = parser.value(QStringLiteral("open"));
    // The package and report folders must exist, even for --terms. The help folder and the
    // database are not checked here.
    if (!QFileInfo(options.packageDir).isDir()) {
        error = Texts::tr("o diretório de pacotes não existe: %1").arg(QDir::toNativeSeparators(options.packageDir));
        return false;
    }
    if (!QFileInfo(options.reportDir).isDir()) {
        error = Texts::tr("o diretório de relatórios não existe: %1").arg(QDir::toNativeSeparators(options.reportDir));
        return false;
    }
    return true;
}
} // namespace

// Decides the kind of start without ending the process or keeping the options it read. A wrong
// command line, a missing folder and a request for help or the version all give Console; the
// caller gets the text of an error from ParseHostOptions.
HostStart PlanHostStart(const QStringList &arguments)
{
    QCommandLineParser parser;
    AddHostOptions(parser);
    if (!parser.parse(arguments) || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version")))
        return HostStart::Console;
    HostOptions options;
    QString error;
    if (!ReadHostOptions(parser, options, error))
        return HostStart::Console; // told without a window
    // Tested before terms, though ReadHostOptions has already refused the two together.
    if (options.verify)
        return HostStart::Verify;
    return options.terms ? HostStart::Terms : HostStart::Window;
}

bool ParseHostOptions(const QStringList &arguments, HostOptions &options, QString &error)
{
    QCommandLineParser parser;
    AddHostOptions(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Answered before ReadHostOptions, so help appears even when other options conflict or the
    // package folder is missing. showHelp and showVersion do not return.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    return ReadHostOptions(parser, options, error);
}
