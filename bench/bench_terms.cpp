// Terms in bulk: `lvr --terms` on lists of 100 and of 1,000 terms over the
// demo database's companies and books, one PDF per term. Prints the time per
// term and the program's peak memory for each list (the goal: flat, within
// 10%), beside LibreOffice converting the same 1,000 terms, as documents,
// to PDF (one document at a time, as it works; the goal: at least 10 times
// slower per term than the program). Then the same lists signed by two A1
// certificates of a test authority (made for the run), beside the unsigned
// runs, and the signing of one term's PDF and its verification alone.
//
//   build/bin/bench_terms [TERMS]      (default 1000; LibreOffice's soffice when installed)

#include <lvr/signing/PdfSigning.h>
#include <lvr/signing/PdfVerification.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {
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

// The demo database's books: a tax and the registration it takes, or the
// inventory register with both registrations.
struct Book
{
    const char *report, *tax, *company, *ie, *im;
};
const Book books[] = {
    {"Termo de Abertura", "01", "01", "110042490114", ""},
    {"Termo de Encerramento", "01", "01", "114287653110", ""},
    {"Termo de Abertura", "02", "01", "", "31452789"},
    {"Termo de Abertura", "01", "02", "062.307.904/0081", ""},
    {"Termo de Encerramento", "02", "02", "", "0023581"},
    {"Termo de Abertura", "01", "03", "0960412385", ""},
    {"Termo de Abertura", "02", "04", "", "0112457893"},
    {"Termo de Encerramento", "01", "05", "032145678", ""},
    {"Termo de Abertura", "02", "06", "", "45872"},
    {"Termo de Abertura", "03", "07", "", ""},
    {"Termo de Abertura (Registro de Inventário)", "", "08", "104578932", "2014578963"},
    {"Termo de Encerramento (Registro de Inventário)", "", "10", "0741235600152", "074123560015"},
};

QByteArray List(int terms)
{
    QByteArray csv = "relatorio;imposto;empresa;inscricao_estadual;inscricao_municipal;numero_ordem;"
                     "data_abertura;data_encerramento;pagina_inicial;pagina_final\n";
    for (int i = 0; i < terms; ++i) {
        const Book &b = books[i % std::size(books)];
        csv += QStringLiteral("%1;%2;%3;%4;%5;%6;01/01/2026;31/12/2026;1;%7\n")
                   .arg(QString::fromUtf8(b.report), QLatin1String(b.tax), QLatin1String(b.company), QLatin1String(b.ie),
                        QLatin1String(b.im))
                   .arg(i / int(std::size(books)) % 99 + 1)
                   .arg(100 + i % 400)
                   .toUtf8();
    }
    return csv;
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The lists again, each term signed by the representative and the accountant.
void Signed(const QString &lvr, const QString &database, QTemporaryDir &work, const QList<int> &sizes, const QList<Measure> &unsignedRuns)
{
    const QString certs = work.filePath(QStringLiteral("certificados"));
    if (Run({QStringLiteral("/bin/bash"), QStringLiteral(LVR_SOURCE_DIR "/tests/signing/make_certificates.sh"), certs},
            work.filePath(QStringLiteral("certificados.log")))
            .status
        != 0) {
        std::printf("signed terms: the test certificates could not be made (openssl, certutil); skipped\n");
        return;
    }
    const QString passwords = work.filePath(QStringLiteral("senhas.txt"));
    Write(passwords, "representante.p12=senha representante\ncontador.p12=senha contador\n");
    QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString representative = QDir(certs).filePath(QStringLiteral("representante.p12"));
    const QString accountant = QDir(certs).filePath(QStringLiteral("contador.p12"));
    std::printf("\nthe same, each term signed by two A1 certificates (PAdES, two incremental updates)\n");
    std::printf("%8s %10s %12s %12s %8s %16s\n", "terms", "total s", "ms/term", "peak MiB", "made", "ms/term signing");
    for (int i = 0; i < sizes.size(); ++i) {
        const int n = sizes.at(i);
        const QString out = work.filePath(QStringLiteral("assinados%1").arg(n));
        const Measure m = Run({lvr, QStringLiteral("--terms"), work.filePath(QStringLiteral("lista%1.csv").arg(n)), QStringLiteral("--output-dir"),
                               out, QStringLiteral("--database"), database, QStringLiteral("--assinar-representante"), representative,
                               QStringLiteral("--assinar-contador"), accountant, QStringLiteral("--senha-arquivo"), passwords},
                              work.filePath(QStringLiteral("assinados%1.log").arg(n)));
        std::printf("%8d %10.2f %12.2f %12.1f %8d %16.2f%s\n", n, m.seconds, 1000 * m.seconds / n, m.peakKb / 1024.0,
                    Count(out, QStringLiteral("*.pdf")), 1000 * (m.seconds - unsignedRuns.at(i).seconds) / n,
                    m.status == 0 ? "" : "  (status not 0)");
    }

    // One term's PDF signed twice and verified, in this process.
    const QString folder = work.filePath(QStringLiteral("pdf100"));
    QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).value(0)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray term = file.readAll();
    QElapsedTimer clock;
    clock.start();
    auto password = [](const QString &secret) { return [secret](const QString &) { return std::optional<QString>(secret); }; };
    const QList<lvr::PdfSigner> signers{
        {lvr::SigningCertificate::open(representative, password(QStringLiteral("senha representante"))), QStringLiteral("Representante"), QString()},
        {lvr::SigningCertificate::open(accountant, password(QStringLiteral("senha contador"))), QStringLiteral("Contador"), QString()}};
    const double opening = double(clock.nsecsElapsed()) / 1e6;
    std::vector<double> signing, verifying;
    QByteArray signedTerm;
    const QList<QByteArray> roots = lvr::CertificatesInFolder(certs);
    for (int i = 0; i < 30; ++i) {
        clock.restart();
        signedTerm = lvr::SignPdf(term, signers, QDateTime::currentDateTime());
        signing.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(signedTerm, roots);
        verifying.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (checks.size() != 2 || !checks.at(0).valid() || !checks.at(1).valid())
            std::printf("the signed term does not verify\n");
    }
    std::printf("one term in a process: opening both A1 files %.1f ms; two signatures %.2f ms; verifying both %.2f ms "
                "(medians of 30); %.1f KiB unsigned, %.1f KiB signed\n",
                opening, Median(signing), Median(verifying), term.size() / 1024.0, signedTerm.size() / 1024.0);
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
    Signed(lvr, database, work, {100, terms}, {small, large});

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
