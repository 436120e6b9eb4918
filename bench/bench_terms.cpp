// Terms in bulk: `lvr --terms` on lists of 100 and of 1,000 terms over the
// demo database's companies and books, one PDF per term. Prints the time per
// term and the program's peak memory for each list (the goal: flat, within
// 10%), beside LibreOffice converting the same 1,000 terms, as documents,
// to PDF (one document at a time, as it works; the goal: at least 10 times
// slower per term than the program).
//
//   build/bin/bench_terms [TERMS]      (default 1000; LibreOffice's soffice when installed)

#include "DemoTerms.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {
using demoterms::Book;
using demoterms::books;
using demoterms::List;

struct Measure
{
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// Runs a program to its end, with its output to a file: its time and peak memory.
Measure Run(const QStringList &args, const QString &log)
{
    QList<QByteArray> bytes;
    for (const QString &a : args)
        bytes.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray logFile = log.toLocal8Bit();
    posix_spawn_file_actions_addopen(&files, 1, logFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Measure m;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return m;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.peakKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&files);
    return m;
}

// The same term as a document LibreOffice converts: its words, laid out by Writer.
QByteArray Document(int i)
{
    const Book &b = books[i % std::size(books)];
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                          "<h1 align=\"center\">%1</h1>"
                          "<p align=\"justify\">Contém este livro %2 folhas, numeradas tipograficamente de 00001 a %2, e "
                          "servirá para o lançamento das operações do contribuinte abaixo identificado, a partir de 01/01/2026.</p>"
                          "<p>Empresa: %3<br>Imposto: %4<br>Inscrição: %5 %6<br>Livro número: %7</p>"
                          "<p align=\"right\">01 de janeiro de 2026</p><p align=\"right\">Assinatura do responsável</p></body></html>")
        .arg(QString::fromUtf8(b.report).toUpper())
        .arg(100 + i % 400, 5, 10, QLatin1Char('0'))
        .arg(QLatin1String(b.company), QLatin1String(b.tax), QLatin1String(b.ie), QLatin1String(b.im))
        .arg(i / int(std::size(books)) % 99 + 1, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

bool Write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int Count(const QString &folder, const QString &pattern)
{
    return int(QDir(folder).entryList({pattern}, QDir::Files).size());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int terms = argc > 1 ? std::max(200, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const QString lvr = QStringLiteral(LVR_PROGRAM);
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("demo.db"));
    if (Run({lvr, QStringLiteral("--create-database"), database}, work.filePath(QStringLiteral("create.log"))).status != 0) {
        std::fprintf(stderr, "could not make the demo database\n");
        return 1;
    }
    std::printf("lvr --terms, one PDF per term, demo database, %d cores (%s)\n", QThread::idealThreadCount(), qPrintable(lvr));
    std::printf("%8s %10s %12s %12s %8s\n", "terms", "total s", "ms/term", "peak MiB", "made");
    Measure small, large;
    for (int n : {100, terms}) {
        const QString list = work.filePath(QStringLiteral("lista%1.csv").arg(n));
        const QString out = work.filePath(QStringLiteral("pdf%1").arg(n));
        Write(list, List(n));
        const Measure m = Run({lvr, QStringLiteral("--terms"), list, QStringLiteral("--output-dir"), out,
                               QStringLiteral("--database"), database},
                              work.filePath(QStringLiteral("terms%1.log").arg(n)));
        std::printf("%8d %10.2f %12.2f %12.1f %8d%s\n", n, m.seconds, 1000 * m.seconds / n, m.peakKb / 1024.0,
                    Count(out, QStringLiteral("*.pdf")), m.status == 0 ? "" : "  (status not 0)");
        (n == 100 ? small : large) = m;
    }
    const double marginal = 1000 * (large.seconds - small.seconds) / (terms - 100);
    std::printf("each term past the first 100: %.2f ms; peak memory %d terms / 100 terms: %+.1f%% (goal: within 10%%)\n",
                marginal, terms, 100.0 * (double(large.peakKb) / double(small.peakKb) - 1));

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice: soffice not found (apt-get install libreoffice-writer-nogui); no comparison\n");
        return 0;
    }
    const QString docs = work.filePath(QStringLiteral("docs"));
    const QString pdfs = work.filePath(QStringLiteral("docs-pdf"));
    QDir().mkpath(docs);
    const QString profile = QStringLiteral("-env:UserInstallation=file://%1").arg(work.filePath(QStringLiteral("profile")));
    QStringList files;
    for (int i = 0; i < terms; ++i) {
        files.append(QDir(docs).filePath(QStringLiteral("termo%1.html").arg(i, 4, 10, QLatin1Char('0'))));
        Write(files.last(), Document(i));
    }
    // a first start makes the profile: not counted
    Run({soffice, profile, QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")},
        work.filePath(QStringLiteral("profile.log")));
    // One run of soffice stops converting, without a word, after a few
    // hundred documents: it is given them a hundred at a time.
    const int chunk = 100;
    double officeSeconds = 0;
    long officePeak = 0;
    for (int from = 0; from < terms; from += chunk) {
        QStringList args{soffice,
                         profile,
                         QStringLiteral("--headless"),
                         QStringLiteral("--infilter=HTML (StarWriter)"),
                         QStringLiteral("--convert-to"),
                         QStringLiteral("pdf:writer_pdf_Export"),
                         QStringLiteral("--outdir"),
                         pdfs};
        args += files.mid(from, chunk);
        const Measure m = Run(args, work.filePath(QStringLiteral("soffice%1.log").arg(from)));
        officeSeconds += m.seconds;
        officePeak = std::max(officePeak, m.peakKb);
    }
    const int converted = Count(pdfs, QStringLiteral("*.pdf"));
    const double officeMs = 1000 * officeSeconds / std::max(converted, 1);
    const double lvrMs = 1000 * large.seconds / terms;
    std::printf("LibreOffice %d documents to PDF, %d a run: %.2f s, %.2f ms/term, peak %.1f MiB, %d made\n", terms, chunk,
                officeSeconds, officeMs, officePeak / 1024.0, converted);
    std::printf("per term LibreOffice / lvr --terms: %.1f times (goal: at least 10), on %d cores\n", officeMs / lvrMs,
                QThread::idealThreadCount());
    return 0;
}
