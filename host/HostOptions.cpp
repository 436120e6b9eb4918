#include "HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool ParseHostOptions(const QStringList &arguments, HostOptions &options, QString &error)
{
    // Installed and build trees share one layout: bin/, lib/lvr/packages, share/lvr.
    const QDir base(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Livros Fiscais: abre as telas dos pacotes instalados."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption packages({QStringLiteral("p"), QStringLiteral("packages")},
                                QStringLiteral("Diretório dos pacotes de telas."), QStringLiteral("dir"),
                                base.filePath(QStringLiteral("lib/lvr/packages")));
    QCommandLineOption reports({QStringLiteral("r"), QStringLiteral("reports")},
                               QStringLiteral("Diretório das definições de relatórios."), QStringLiteral("dir"),
                               base.filePath(QStringLiteral("share/lvr/reports")));
    QCommandLineOption help(QStringLiteral("help-dir"), QStringLiteral("Diretório das páginas de ajuda."),
                            QStringLiteral("dir"), base.filePath(QStringLiteral("share/lvr/help")));
    QCommandLineOption database({QStringLiteral("d"), QStringLiteral("database")},
                                QStringLiteral("Banco de dados a usar: um arquivo SQLite (o padrão é o de demonstração na "
                                               "pasta de dados do usuário), postgresql://usuario@servidor:porta/banco, "
                                               "firebird://usuario@servidor:porta/caminho, odbc:FONTE ou "
                                               "DRIVER={...};... (senhas só pelo ambiente: PGPASSWORD, ISC_PASSWORD)."),
                                QStringLiteral("banco"));
    QCommandLineOption create(QStringLiteral("create-database"),
                              QStringLiteral("Cria e preenche o banco DESTINO (mesmas formas de --database) e sai."),
                              QStringLiteral("DESTINO"));
    QCommandLineOption open({QStringLiteral("o"), QStringLiteral("open")},
                            QStringLiteral("Abre a tela do pacote NOME ao iniciar."), QStringLiteral("NOME"));
    parser.addOptions({packages, reports, help, database, create, open});
    parser.process(arguments); // --help and --version exit here
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().join(QLatin1Char(' ')));
        return false;
    }
    options.packageDir = QDir::cleanPath(parser.value(packages));
    options.reportDir = QDir::cleanPath(parser.value(reports));
    options.helpDir = QDir::cleanPath(parser.value(help));
    options.database = parser.value(database);
    options.open = parser.value(open);
    if (!QFileInfo(options.packageDir).isDir()) {
        error = QStringLiteral("o diretório de pacotes não existe: %1").arg(QDir::toNativeSeparators(options.packageDir));
        return false;
    }
    if (!QFileInfo(options.reportDir).isDir()) {
        error = QStringLiteral("o diretório de relatórios não existe: %1").arg(QDir::toNativeSeparators(options.reportDir));
        return false;
    }
    return true;
}
