/*
 * Declares the options of --terms to a QCommandLineParser and, after parsing, turns them into a
 * TermsOptions. Both steps walk TermColumns(), so a column of that table gets its option and its
 * reading together, while the output and password options are spelled by name in each step and
 * must match. AddTermsOptions has to run on the parser before it parses, since Qt knows only the
 * options added to it.
 */
#include "TermsOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace {
struct Texts
{
    // Gives tr() to a plain struct; the class name here is the context under which a catalogue
    // holds these texts, so changing it loses their translations.
    Q_DECLARE_TR_FUNCTIONS(TermsOptions)
};
} // namespace

void AddTermsOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("terms"),
        Texts::tr("Faz termos sem janela: um por linha da LISTA.csv dada depois das opções, ou um só com as "
                       "opções de coluna abaixo. Sai com 0 se todos foram feitos, 1 se algum falhou, 2 por erro de uso.")));
    for (const TermColumnInfo &c : TermColumns())
        parser.addOption(QCommandLineOption(
            c.option, Texts::tr("Com --terms: %1 de todos os termos (a coluna %2 da lista).").arg(c.Caption(), c.name),
            Texts::tr("valor")));
    parser.addOption(QCommandLineOption(QStringLiteral("output-dir"),
                                        Texts::tr("Com --terms: um PDF por termo nesta pasta."), Texts::tr("pasta")));
    parser.addOption(QCommandLineOption(QStringLiteral("output-pdf"),
                                        Texts::tr("Com --terms: todos os termos num só PDF."), Texts::tr("arquivo")));
    parser.addOption(QCommandLineOption(QStringLiteral("printer"),
                                        Texts::tr("Com --terms: todos os termos para esta impressora."), Texts::tr("nome")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("senha-arquivo"),
        Texts::tr("Com --terms e certificados: as senhas, uma por linha, CERTIFICADO=SENHA (ou só a senha, se for "
                       "uma para todos); sem esta opção, pedidas no terminal sem eco."),
        Texts::tr("arquivo")));
}

bool IsSigningOption(const QString &name) { return name == QLatin1String("senha-arquivo"); }

// On false, `options` may already be partly filled; only `error` is meant for use then.
bool ReadTermsOptions(const QCommandLineParser &parser, const QStringList &positional, TermsOptions &options,
                      QString &error)
{
    if (positional.size() > 1) {
        error = Texts::tr("--terms lê uma lista só, não %1: %2").arg(positional.size()).arg(positional.join(QLatin1Char(' ')));
        return false;
    }
    // value(0) gives an empty string when no list was named, which stands for the single term of
    // the column options.
    options.list = positional.value(0);
    for (const TermColumnInfo &c : TermColumns())
        if (parser.isSet(c.option))
            options.values.insert(c.column, parser.value(c.option));
    // Counts kinds of output, not occurrences: --output-dir twice counts as 1, --output-dir with
    // --printer as 2, none as 0; only 1 passes.
    int outputs = 0;
    if (parser.isSet(QStringLiteral("output-dir"))) {
        options.outputDir = QDir::cleanPath(parser.value(QStringLiteral("output-dir")));
        ++outputs;
    }
    if (parser.isSet(QStringLiteral("output-pdf"))) {
        options.outputPdf = QDir::cleanPath(parser.value(QStringLiteral("output-pdf")));
        ++outputs;
    }
    if (parser.isSet(QStringLiteral("printer"))) {
        options.printer = parser.value(QStringLiteral("printer"));
        ++outputs;
    }
    options.passwordFile = parser.value(QStringLiteral("senha-arquivo"));
    if (outputs != 1) {
        error = Texts::tr("--terms precisa de uma saída, e só uma: --output-dir PASTA, --output-pdf ARQUIVO ou --printer NOME");
        return false;
    }
    // An empty value still counted as an output above, so it is refused here; cleanPath leaves an
    // empty path empty.
    if ((parser.isSet(QStringLiteral("output-dir")) && options.outputDir.isEmpty())
        || (parser.isSet(QStringLiteral("output-pdf")) && options.outputPdf.isEmpty())
        || (parser.isSet(QStringLiteral("printer")) && options.printer.isEmpty())) {
        error = Texts::tr("a saída de --terms não pode ser vazia");
        return false;
    }
    return true;
}
