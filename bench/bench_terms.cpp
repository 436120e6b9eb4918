// Terms in bulk: `lvr --terms` over the demo database's companies and books,
// one PDF per term, on lists of 100, of TERMS and of MEMORY_TERMS terms: the
// wall and CPU time per term (user and system time of the process and its
// children, so that threads do not hide the cost) and the peak memory of each
// run (the goal: flat, within 10%); what a refused row costs (lists whose rows
// name an unknown title or an unknown company); and LibreOffice converting
// the same TERMS terms, as documents in the terms' font, to PDF (the goal: the
// program at least 8 times faster per term, in wall and in CPU time, also on
// 2 cores: `taskset -c 0,1 build/bin/bench_terms`). Then the lists of 100 and
// of TERMS terms signed by two A1 certificates of a test authority made for
// the run, beside the same unsigned, and one term's two signatures and their
// verification alone, in this process.
//
//   build/bin/bench_terms [--figures] [TERMS [MEMORY_TERMS [REFUSED]]]
//       (default 1000, 10000 and 1000 refused rows of each kind; LibreOffice's
//        soffice when installed; --figures prints "name value" lines)

#include "BenchSpawn.h"
#include "DemoTerms.h"

#include <lvr/signing/PdfSigning.h>
#include <lvr/signing/PdfVerification.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <map>
#include <fcntl.h>

namespace {
using demoterms::Book;
using demoterms::books;
using demoterms::header;
using demoterms::List;
using demoterms::Row;

struct Measure
{
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0; // user and system, the children's included
    double peakMb = 0;
};

// Runs a program to its end, with its output to a file: its time and peak memory.
Measure Run(const QStringList &args, const QString &log)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray logFile = log.toLocal8Bit();
    posix_spawn_file_actions_addopen(&files, 1, logFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Measure m;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = bench::Spawn(args, &files);
    posix_spawn_file_actions_destroy(&files);
    if (pid < 0)
        return m;
    const bench::Reaped r = bench::Reap(pid);
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    m.status = r.status;
    m.cpuSeconds = r.cpuMs / 1e3;
    m.peakMb = r.peakMb;
    return m;
}

// One good term, then `refused` rows the screen refuses as `bad` is.
QByteArray RefusedList(const Book &bad, int refused)
{
    QByteArray csv = header + Row(books[0], 0);
    for (int i = 0; i < refused; ++i)
        csv += Row(bad, i);
    return csv;
}

// The same term as a document LibreOffice converts: its words, laid out by
// Writer in the terms' font.
QByteArray Document(int i)
{
    const Book &b = books[i % std::size(books)];
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>h1, p { font-family: 'Liberation Sans' } p { font-size: 12pt }</style></head><body>"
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

// What the run prints: a table for a reader, or "name value" lines for a script.
struct Report
{
    bool figures = false;
    void line(const char *format, auto... values) const
    {
        if (!figures)
            std::printf(format, values...);
    }
    void figure(const char *name, double value) const
    {
        if (figures)
            std::printf("%s %.2f\n", name, value);
    }
};

double Ms(double seconds, int count) { return 1000 * seconds / std::max(count, 1); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The test certificates' holders as every company's two signers, in place
// of the demo's, so that each stamp has its block.
bool PutTestSignersOnFile(const QString &file)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("signers"));
        db.setDatabaseName(file);
        QSqlQuery q(db);
        const QString insert = QStringLiteral(
            "INSERT INTO SIGNATARIO (CDEMPRESA, NRSEQUENCIA, IDPAPEL, NMSIGNATARIO, NRCPF, DSCARGO, NRCRC, SGUFCRC) SELECT CDEMPRESA, %1 FROM EMPRESA");
        ok = db.open() && q.exec(QStringLiteral("DELETE FROM SIGNATARIO"))
            && q.exec(insert.arg(QStringLiteral("1, 'R', 'Maria da Silva', '123.456.789-09', 'Procuradora', NULL, NULL")))
            && q.exec(insert.arg(QStringLiteral("2, 'C', 'João Contábil Souza', '987.654.321-00', 'Contador', '123456/O-1', 'MG'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("signers"));
    return ok;
}

// One term's PDF signed by both certificates and verified, in this process.
void SignInProcess(const Report &out, const QByteArray &term, const QString &certs)
{
    QElapsedTimer clock;
    clock.start();
    auto open = [&](const QString &name) {
        return lvr::SigningCertificate::open(QDir(certs).filePath(name + QStringLiteral(".p12")), [name](const QString &) {
            return std::optional<QString>(QStringLiteral("senha ") + name);
        });
    };
    const QList<lvr::PdfSigner> signers{{open(QStringLiteral("representante")), QStringLiteral("Representante"), QString()},
                                        {open(QStringLiteral("contador")), QStringLiteral("Contador"), QString()}};
    const double opening = double(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> roots = lvr::CertificatesInFolder(certs);
    std::vector<double> signing, verifying;
    QByteArray signedTerm;
    bool valid = true;
    for (int i = 0; i < 30; ++i) {
        clock.restart();
        signedTerm = lvr::SignPdf(term, signers, QDateTime::currentDateTime());
        signing.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(signedTerm, roots);
        verifying.push_back(double(clock.nsecsElapsed()) / 1e6);
        valid = valid && checks.size() == 2 && checks.at(0).valid() && checks.at(1).valid();
    }
    out.line("one term in this process: opening both A1 files %.1f ms; the two signatures %.2f ms; verifying both %.2f ms "
             "(medians of 30)%s; %.1f KiB unsigned, %.1f KiB signed\n",
             opening, Median(signing), Median(verifying), valid ? "" : " (NOT VALID)", term.size() / 1024.0,
             signedTerm.size() / 1024.0);
    out.figure("signing_two_ms", Median(signing));
    out.figure("verifying_two_ms", Median(verifying));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    Report out;
    out.figures = args.value(0) == QLatin1String("--figures");
    if (out.figures)
        args.removeFirst();
    const int terms = std::max(200, args.value(0, QStringLiteral("1000")).toInt());
    const int memoryTerms = std::max(terms, args.value(1, QStringLiteral("10000")).toInt());
    const int refused = std::max(10, args.value(2, QStringLiteral("1000")).toInt());
    const int cores = QThread::idealThreadCount();
    const QString lvr = QStringLiteral(LVR_PROGRAM);
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("demo.db"));
    if (Run({lvr, QStringLiteral("--create-database"), database}, work.filePath(QStringLiteral("create.log"))).status != 0) {
        std::fprintf(stderr, "could not make the demo database\n");
        return 1;
    }
    const auto makeTerms = [&](const QString &name, const QByteArray &csv, const QStringList &more = {}, const QString &over = {}) {
        const QString list = work.filePath(name + QStringLiteral(".csv"));
        const QString folder = work.filePath(name);
        Write(list, csv);
        Measure m = Run(QStringList{lvr, QStringLiteral("--terms"), list, QStringLiteral("--output-dir"), folder,
                                    QStringLiteral("--database"), over.isEmpty() ? database : over}
                            + more,
                        work.filePath(name + QStringLiteral(".log")));
        const int made = Count(folder, QStringLiteral("*.pdf"));
        QDir(folder).removeRecursively(); // the next run's disk as this one's
        return std::pair{m, made};
    };

    out.line("lvr --terms, one PDF per term, demo database, %d cores (%s)\n", cores, qPrintable(lvr));
    out.line("%8s %10s %10s %14s %10s %8s\n", "terms", "wall s", "ms/term", "CPU ms/term", "peak MiB", "made");
    out.figure("cores", cores);
    std::map<int, Measure> runs;
    for (int n : {100, terms, memoryTerms}) {
        if (runs.count(n))
            continue;
        const auto [m, made] = makeTerms(QStringLiteral("lista%1").arg(n), List(n));
        out.line("%8d %10.2f %10.2f %14.2f %10.1f %8d%s\n", n, m.seconds, Ms(m.seconds, n), Ms(m.cpuSeconds, n), m.peakMb,
                 made, m.status == 0 && made == n ? "" : "  (not all made)");
        const QByteArray key = QByteArray::number(n);
        out.figure("terms_" + key + "_wall_ms_per_term", Ms(m.seconds, n));
        out.figure("terms_" + key + "_cpu_ms_per_term", Ms(m.cpuSeconds, n));
        out.figure("terms_" + key + "_peak_mb", m.peakMb);
        runs[n] = m;
    }
    const Measure &small = runs[100], &large = runs[terms], &largest = runs[memoryTerms];
    const double marginal = Ms(large.seconds - small.seconds, terms - 100);
    const double marginalCpu = Ms(large.cpuSeconds - small.cpuSeconds, terms - 100);
    const double growth = 100.0 * (largest.peakMb / small.peakMb - 1);
    out.line("each term past the first 100: %.2f ms wall, %.2f ms CPU\n", marginal, marginalCpu);
    out.line("peak memory, %d terms against 100: %+.1f%% (goal: within 10%%)\n", memoryTerms, growth);
    out.figure("each_further_wall_ms", marginal);
    out.figure("each_further_cpu_ms", marginalCpu);
    out.figure("peak_growth_percent", growth);

    // A refused row: after one good term, rows the screen refuses.
    const auto [good, goodMade] = makeTerms(QStringLiteral("um"), RefusedList(books[0], 0));
    for (const auto &[name, bad] : {std::pair{"unknown_title", Book{"Termo Inexistente", "01", "01", "110042490114", ""}},
                                    std::pair{"unknown_company", Book{"Termo de Abertura", "01", "99", "110042490114", ""}}}) {
        const auto [m, made] = makeTerms(QString::fromLatin1(name), RefusedList(bad, refused));
        const double each = Ms(m.seconds - good.seconds, refused);
        out.line("a refused row (%s, %d rows after one term): %.3f ms each, %.3f ms CPU (goal: well under 1 ms)%s\n", name,
                 refused, each, Ms(m.cpuSeconds - good.cpuSeconds, refused),
                 made == 1 && goodMade == 1 && m.status == 1 ? "" : "  (unexpected: not one term made and the rest refused)");
        out.figure((QByteArray("refused_") + name + "_ms").constData(), each);
    }

    // Signed: the same lists, each term signed by the representative and the
    // accountant with A1 files of a test authority made for the run.
    const QString certs = work.filePath(QStringLiteral("certificados"));
    if (Run({QStringLiteral("/bin/bash"), QStringLiteral(LVR_SOURCE_DIR "/tests/signing/make_certificates.sh"), certs},
            work.filePath(QStringLiteral("certificados.log")))
            .status
        == 0) {
        const QString passwords = work.filePath(QStringLiteral("senhas.txt"));
        Write(passwords, "representante.p12=senha representante\ncontador.p12=senha contador\n");
        QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QStringList signing{QStringLiteral("--assinar-representante"), QDir(certs).filePath(QStringLiteral("representante.p12")),
                                  QStringLiteral("--assinar-contador"), QDir(certs).filePath(QStringLiteral("contador.p12")),
                                  QStringLiteral("--senha-arquivo"), passwords};
        // the certificates' holders on file as every company's two signers,
        // so that each stamp has its block
        const QString signedDatabase = work.filePath(QStringLiteral("assinados.db"));
        if (!QFile::copy(database, signedDatabase) || !PutTestSignersOnFile(signedDatabase))
            std::fprintf(stderr, "could not put the test signers on file\n");
        out.line("\nthe same, each term signed by two A1 certificates (PAdES, two incremental updates)\n");
        out.line("%8s %10s %10s %14s %10s %8s %18s\n", "terms", "wall s", "ms/term", "CPU ms/term", "peak MiB", "made", "signing ms/term");
        for (int n : {100, terms}) {
            const auto [m, made] = makeTerms(QStringLiteral("assinados%1").arg(n), List(n), signing, signedDatabase);
            const double more = Ms(m.seconds - runs[n].seconds, n);
            out.line("%8d %10.2f %10.2f %14.2f %10.1f %8d %18.2f%s\n", n, m.seconds, Ms(m.seconds, n), Ms(m.cpuSeconds, n), m.peakMb,
                     made, more, m.status == 0 && made == n ? "" : "  (not all made)");
            const QByteArray key = QByteArray::number(n);
            out.figure("signed_" + key + "_wall_ms_per_term", Ms(m.seconds, n));
            out.figure("signed_" + key + "_cpu_ms_per_term", Ms(m.cpuSeconds, n));
        }
        const QString one = work.filePath(QStringLiteral("um_termo"));
        Run({lvr, QStringLiteral("--terms"), work.filePath(QStringLiteral("um.csv")), QStringLiteral("--output-dir"), one,
             QStringLiteral("--database"), database},
            work.filePath(QStringLiteral("um_termo.log")));
        QFile term(QDir(one).filePath(QDir(one).entryList({QStringLiteral("*.pdf")}, QDir::Files).value(0)));
        if (term.open(QIODevice::ReadOnly))
            SignInProcess(out, term.readAll(), certs);
    } else {
        out.line("signed terms: the test certificates could not be made (openssl, certutil); left out\n");
    }

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out.line("LibreOffice: soffice not found (apt-get install libreoffice-writer-nogui); no comparison\n");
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
    double officeSeconds = 0, officeCpu = 0;
    double officePeak = 0;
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
        officeCpu += m.cpuSeconds;
        officePeak = std::max(officePeak, m.peakMb);
    }
    const int converted = Count(pdfs, QStringLiteral("*.pdf"));
    const double officeMs = Ms(officeSeconds, converted), officeCpuMs = Ms(officeCpu, converted);
    const double lvrMs = Ms(large.seconds, terms), lvrCpuMs = Ms(large.cpuSeconds, terms);
    out.line("LibreOffice, %d documents to PDF, %d a run: %.2f s, %.2f ms/term wall, %.2f ms/term CPU, peak %.1f MiB, %d made\n",
             terms, chunk, officeSeconds, officeMs, officeCpuMs, officePeak, converted);
    out.line("per term, LibreOffice / lvr --terms (%d terms): %.1f times in wall, %.1f times in CPU time (goal: at least 8 "
             "on 2 cores, both), on %d cores\n",
             terms, officeMs / lvrMs, officeCpuMs / lvrCpuMs, cores);
    out.figure("libreoffice_wall_ms_per_term", officeMs);
    out.figure("libreoffice_cpu_ms_per_term", officeCpuMs);
    out.figure("wall_ratio", officeMs / lvrMs);
    out.figure("cpu_ratio", officeCpuMs / lvrCpuMs);
    return 0;
}
