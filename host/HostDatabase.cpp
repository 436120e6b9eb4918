/*
 * Connects the data module with the limits kept in the user's settings, and runs the two commands
 * that create or upgrade a database from a terminal. WantsDatabaseCommand looks at the raw
 * arguments, so the choice can be made before any application object exists; RunDatabaseCommand
 * then parses them in full with a parser of its own. Failures thrown as Exception end here, as a
 * message for the caller or as text on stderr with an exit code.
 */
#include "HostDatabase.h"

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportRunner.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>

#include <cstdio>
#include <cstring>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(HostDatabase)
};
} // namespace

bool ConnectDataModule(TdtmDBGeral &module, const QString &database, QString &error)
{
    // An administrator may bound the waits on the server otherwise.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lvr"), QStringLiteral("lvr"));
    // A key that is absent, zero, negative or no number leaves the module's own wait limit alone.
    // The limit is set before Connect so that it is in place when connecting starts.
    if (const int seconds = settings.value(QStringLiteral("database/waitLimit")).toInt(); seconds > 0)
        module.SetWaitLimit(seconds);
    // and what a report's query may read (a definition is a file users edit)
    // (0 is no bound; what is no number keeps the default)
    auto bound = [&settings](const char *key, qint64 fallback) {
        bool ok = false;
        const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
        // A stored 0 is passed on as 0, while -5, "10k" and an absent key all give the fallback.
        return ok && value >= 0 ? value : fallback;
    };
    lvr::ReportRunner::setReadLimits(bound("reports/maxRows", lvr::ReportRunner::defaultMaxRows),
                                     bound("reports/maxBytes", lvr::ReportRunner::defaultMaxBytes));
    try {
        // ChooseDatabase is called inside the try as well, so an Exception from choosing the
        // target is reported like one from connecting.
        module.Connect(lvr::ChooseDatabase(database));
        return true;
    } catch (const Exception &e) {
        error = e.Message();
    }
    return false;
}

bool WantsDatabaseCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--create-database", "--upgrade-database"}) {
            const size_t n = std::strlen(option);
            // The character after the name must end the argument or be '=': --create-database=x.db
            // matches, --create-databases does not. Index n can be read because the first n
            // characters were just found equal, so the string reaches at least to its terminator
            // there.
            if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}

// Exit codes: 0 when done, 1 when the work on the database threw an Exception, 2 when the command
// line is wrong, in which case no database has been touched.
int RunDatabaseCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Texts::tr("Cria um banco de dados com as tabelas e os dados de demonstração, "
                                                    "ou acrescenta a um banco o que esta versão do programa lê."));
    parser.addHelpOption();
    QCommandLineOption create(QStringLiteral("create-database"),
                              Texts::tr("Cria o banco DESTINO: um arquivo SQLite, postgresql://usuario@servidor:porta/banco, "
                                             "firebird://usuario@servidor:porta/caminho ou odbc:FONTE."),
                              Texts::tr("DESTINO"));
    QCommandLineOption empty(QStringLiteral("no-demo-data"), Texts::tr("Cria só as tabelas, sem os dados de demonstração."));
    QCommandLineOption upgrade(QStringLiteral("upgrade-database"),
                               Texts::tr("Acrescenta ao banco DESTINO as tabelas e colunas que lhe faltam e os estados, "
                                              "sem mudar nada do que ele tem."),
                               Texts::tr("DESTINO"));
    parser.addOptions({create, empty, upgrade});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    // parse() does not act on --help by itself; showHelp ends the process and does not return.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(Texts::tr("argumento inesperado: %1").arg(parser.positionalArguments().join(QLatin1Char(' ')))));
        return 2;
    }
    // The two flags are equal when both commands are given or neither is; exactly one must be.
    // --no-demo-data is refused beside --upgrade-database.
    if (parser.isSet(create) == parser.isSet(upgrade) || (parser.isSet(empty) && !parser.isSet(create))) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(Texts::tr("use --create-database DESTINO [--no-demo-data] ou --upgrade-database DESTINO")));
        return 2;
    }
    // the parser takes what follows the option for its value, an option too
    const QString named = parser.value(parser.isSet(upgrade) ? upgrade : create);
    // In "--create-database --no-demo-data" the second option becomes the target and does not
    // count as set, so the test above passes and this one stops a database of that name from being
    // made.
    if (named.startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "lvr: %s\n",
                     qPrintable(Texts::tr("o destino '%1' parece uma opção; um arquivo com esse nome se escreve ./%1").arg(named)));
        return 2;
    }
    try {
        if (parser.isSet(upgrade)) {
            const TDatabaseTarget target = TDatabaseTarget::Parse(parser.value(upgrade));
            // The result names what was added; empty means the database lacked nothing, which is a
            // success too.
            const QString added = lvr::UpgradeDatabase(target);
            if (added.isEmpty())
                std::printf("%s\n", qPrintable(Texts::tr("O banco de dados %1 já tem tudo o que o programa lê.").arg(target.Describe())));
            else
                std::printf("%s\n", qPrintable(Texts::tr("Banco de dados atualizado: %1; acrescentado: %2.").arg(target.Describe(), added)));
            return 0;
        }
        const TDatabaseTarget target = TDatabaseTarget::Parse(parser.value(create));
        lvr::CreateDatabase(target, !parser.isSet(empty));
        std::printf("%s\n", qPrintable(Texts::tr("Banco de dados criado: %1").arg(target.Describe())));
        return 0;
    } catch (const Exception &e) {
        std::fprintf(stderr, "lvr: %s\n", qPrintable(e.Message()));
    }
    return 1;
}
