// The list of terms read as a stream and the terms' file names: a list of
// ROWS rows (default 1,000,000) written to a file and read row by row as
// `lvr --terms` reads it, with the peak memory beside the file's size, then
// as many file names for terms that share one stem.
//
//   build/bin/bench_term_list [ROWS]

#include "TermList.h"
#include "TermsCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// The peak resident memory of this process, in kB, since the last reset.
long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    {
        QFile list(path);
        if (!list.open(QIODevice::WriteOnly))
            return 1;
        list.write("relatorio;imposto;empresa;inscricao_estadual;inscricao_municipal;numero_ordem;data_abertura;"
                   "data_encerramento;pagina_inicial;pagina_final\n");
        for (int i = 0; i < rows; ++i)
            list.write(QStringLiteral("Termo de Abertura (Registro de Inventário);;%1;110042490114;;%2;01/01/2026;31/12/2026;1;250\n")
                           .arg(i % 99 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i % 97 + 1)
                           .toUtf8());
    }
    const double megabytes = double(QFile(path).size()) / (1024 * 1024);

    ResetPeak();
    const long before = PeakKb();
    QElapsedTimer clock;
    clock.start();
    QFile list(path);
    list.open(QIODevice::ReadOnly);
    TermListReader reader(list);
    TermRow row;
    int read = 0;
    while (reader.Next(row))
        ++read;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const long peak = PeakKb();
    std::printf("list of %d rows (%.1f MB): read in %.2f s, %.0f rows/s; peak memory %ld kB (%+ld kB while reading)\n", read,
                megabytes, seconds, read / seconds, peak, peak - before);

    TermFileNames names;
    clock.restart();
    for (int i = 0; i < rows; ++i)
        names.Unique(QStringLiteral("01_comercio_alfa_ltda_icms_ie_110042490114_livro_03_termo_de_abertura"));
    const double naming = double(clock.nsecsElapsed()) / 1e9;
    std::printf("%d file names of one stem: %.2f s, %.2f us a name\n", rows, naming, naming * 1e6 / rows);
    return read == rows ? 0 : 1;
}
