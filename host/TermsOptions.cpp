#include "TermsOptions.h"

#include <QCommandLineParser>
#include <QDir>

void AddTermsOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("terms"),
        QStringLiteral("Faz termos sem janela: um por linha da LISTA.csv dada depois das opções, ou um só com as "
                       "opções de coluna abaixo. Sai com 0 se todos foram feitos, 1 se algum falhou, 2 por erro de uso.")));
    for (const TermColumnInfo &c : TermColumns())
        parser.addOption(QCommandLineOption(
            c.option, QStringLiteral("Com --terms: %1 de todos os termos (a coluna %2 da lista).").arg(c.caption, c.name),
            QStringLiteral("valor")));
    parser.addOption(QCommandLineOption(QStringLiteral("output-dir"),
                                        QStringLiteral("Com --terms: um PDF por termo nesta pasta."), QStringLiteral("pasta")));
    parser.addOption(QCommandLineOption(QStringLiteral("output-pdf"),
                                        QStringLiteral("Com --terms: todos os termos num só PDF."), QStringLiteral("arquivo")));
    parser.addOption(QCommandLineOption(QStringLiteral("printer"),
                                        QStringLiteral("Com --terms: todos os termos para esta impressora."), QStringLiteral("nome")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("senha-arquivo"),
        QStringLiteral("Com --terms e certificados: as senhas, uma por linha, CERTIFICADO=SENHA (ou só a senha, se for "
                       "uma para todos); sem esta opção, pedidas no terminal sem eco."),
        QStringLiteral("arquivo")));
}

bool IsSigningOption(const QString &name) { return name == QLatin1String("senha-arquivo"); }

bool ReadTermsOptions(const QCommandLineParser &parser, const QStringList &positional, TermsOptions &options,
                      QString &error)
{
    if (positional.size() > 1) {
        error = QStringLiteral("--terms lê uma lista só, não %1: %2").arg(positional.size()).arg(positional.join(QLatin1Char(' ')));
        return false;
    }
    options.list = positional.value(0);
    for (const TermColumnInfo &c : TermColumns())
        if (parser.isSet(c.option))
            options.values.insert(c.column, parser.value(c.option));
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
        error = QStringLiteral("--terms precisa de uma saída, e só uma: --output-dir PASTA, --output-pdf ARQUIVO ou --printer NOME");
        return false;
    }
    if ((parser.isSet(QStringLiteral("output-dir")) && options.outputDir.isEmpty())
        || (parser.isSet(QStringLiteral("output-pdf")) && options.outputPdf.isEmpty())
        || (parser.isSet(QStringLiteral("printer")) && options.printer.isEmpty())) {
        error = QStringLiteral("a saída de --terms não pode ser vazia");
        return false;
    }
    return true;
}
