#include "TermsCommand.h"

#include "BatchPresenter.h"
#include "BatchProgress.h"
#include "HostDatabase.h"
#include "HostOptions.h"
#include "MainWindow.h"
#include "PackageLoader.h"
#include "SignerPasswords.h"
#include "StopSignals.h"
#include "TermScreen.h"

#include <lvr/core/Application.h>
#include <lvr/core/Folding.h>
#include <lvr/data/DBGeral.h>
#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportPdfFiles.h>
#include <lvr/signing/PdfSigning.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <cstdio>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TermsCommand)
};
} // namespace

namespace {
void PrintLine(std::FILE *out, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
}

void Complain(const QString &text) { PrintLine(stderr, QStringLiteral("lvr: ") + text); }

QString Slug(const QString &text, int longest) { return lvr::FoldedStem(text, lvr::StemLetters::Ascii, longest); }

QString RowLabel(const TermRow &row)
{
    return row.line > 0 ? Texts::tr("linha %1").arg(row.line) : Texts::tr("termo");
}

QString SignalName(int signal) { return signal == SIGINT ? QStringLiteral("Ctrl+C") : QStringLiteral("SIGTERM"); }

// Where the terms go, checked before the first row so a run never fails at its end.
bool CheckOutput(const TermsOptions &options, QString &error)
{
    if (!options.outputDir.isEmpty()) {
        if (!QDir().mkpath(options.outputDir)) {
            error = Texts::tr("não foi possível criar a pasta de saída %1").arg(QDir::toNativeSeparators(options.outputDir));
            return false;
        }
        if (!QFileInfo(options.outputDir).isWritable()) {
            error = Texts::tr("não se pode gravar na pasta de saída %1").arg(QDir::toNativeSeparators(options.outputDir));
            return false;
        }
    } else if (!options.outputPdf.isEmpty()) {
        const QFileInfo file(options.outputPdf);
        if (file.isDir()) {
            error = Texts::tr("%1 é uma pasta; para um PDF por termo use --output-dir").arg(QDir::toNativeSeparators(options.outputPdf));
            return false;
        }
        const QFileInfo folder(file.absolutePath());
        if (!folder.isDir() || !folder.isWritable()) {
            error = Texts::tr("não se pode gravar o PDF em %1").arg(QDir::toNativeSeparators(folder.filePath()));
            return false;
        }
    } else if (!lvr::ReportDestination::printerExists(options.printer)) {
        error = Texts::tr("impressora desconhecida: \"%1\"").arg(options.printer);
        return false;
    }
    return true;
}

// The signers of signed terms in the order they sign, with the column that
// names each one's certificate.
struct SignerRole
{
    TermColumn column;
    lvr::SignerRole role;
};
const QList<SignerRole> &SignerRoles()
{
    static const QList<SignerRole> roles{{TermColumn::AssinarRepresentante, lvr::TermSignerRoles().at(0)},
                                         {TermColumn::AssinarContador, lvr::TermSignerRoles().at(1)}};
    return roles;
}

// Every certificate the list names, each opened once before the first
// term, so that a password is asked once and a refusal is told up front.
struct Certificates
{
    QHash<QString, lvr::SigningCertificate> opened;
    QHash<QString, QString> refused; // why, for the user
};

// Opens the certificate at `location` once, or notes why it cannot sign.
void OpenCertificate(Certificates &certificates, const QString &location, SignerPasswords &passwords)
{
    if (location.isEmpty() || certificates.opened.contains(location) || certificates.refused.contains(location))
        return;
    try {
        certificates.opened.insert(location, lvr::SigningCertificate::open(location, [&](const QString &prompt) {
            return passwords.For(location, prompt);
        }));
    } catch (const EAbort &) {
        certificates.refused.insert(location, passwords.Missing().isEmpty()
                                                  ? Texts::tr("sem senha para o certificado %1").arg(location)
                                                  : passwords.Missing());
    } catch (const Exception &e) {
        certificates.refused.insert(location, e.Message());
    }
}

// The list of terms, read as it comes: a row at a time, from the list file
// or the standard input, or the one term of the command line.
class TermSource
{
public:
    bool Open(const TermsOptions &options, QString &error)
    {
        if (options.list.isEmpty()) {
            m_single = TermFromValues(options.values);
            m_total = 1;
            if (!m_single.error.isEmpty()) {
                error = m_single.error;
                return false;
            }
            return true;
        }
        const bool standardInput = options.list == QLatin1String("-");
        const bool opened = standardInput ? m_file.open(stdin, QIODevice::ReadOnly)
                                          : (m_file.setFileName(options.list), m_file.open(QIODevice::ReadOnly));
        if (!opened) {
            error = Texts::tr("não foi possível ler a lista %1: %2").arg(options.list, m_file.errorString());
            return false;
        }
        m_reader = std::make_unique<TermListReader>(m_file, options.values);
        if (!m_reader->error().isEmpty()) {
            error = QStringLiteral("%1: %2").arg(options.list, m_reader->error());
            return false;
        }
        // A file is read once beforehand without being kept: its count for
        // the progress, the certificates it names to be opened first; a pipe
        // is told as it comes.
        if (!standardInput && QFileInfo(options.list).isFile()) {
            QFile again(options.list);
            if (again.open(QIODevice::ReadOnly)) {
                TermListReader ahead(again, options.values);
                TermRow row;
                while (ahead.Next(row)) {
                    ++m_total;
                    for (const SignerRole &role : SignerRoles())
                        if (const QString location = row.Value(role.column); !location.isEmpty())
                            m_certificates.insert(location);
                }
            }
        }
        return true;
    }

    // The certificates the list names, as far as they are known before it
    // is read (those of a pipe are met as it comes).
    QSet<QString> Certificates() const
    {
        QSet<QString> certificates = m_certificates;
        for (const TermRow &row : m_single.rows)
            for (const SignerRole &role : SignerRoles())
                if (const QString location = row.Value(role.column); !location.isEmpty())
                    certificates.insert(location);
        return certificates;
    }
    // Whether a row may name a certificate.
    bool MaySign() const
    {
        if (!Certificates().isEmpty())
            return true;
        if (!m_reader || m_total > 0)
            return false;
        return std::any_of(SignerRoles().cbegin(), SignerRoles().cend(),
                           [&](const SignerRole &role) { return m_reader->Names(role.column); });
    }

    bool Next(TermRow &row)
    {
        if (!m_reader) {
            if (m_single.rows.isEmpty())
                return false;
            row = m_single.rows.takeFirst();
            return true;
        }
        return m_reader->Next(row);
    }

    QStringList TakeWarnings() { return m_reader ? m_reader->TakeWarnings() : QStringList(); }
    // 0 when not known.
    int Total() const { return m_total; }

private:
    QFile m_file;
    std::unique_ptr<TermListReader> m_reader;
    TermList m_single;
    int m_total = 0;
    QSet<QString> m_certificates;
};

// Signed terms: one signed PDF per term; every certificate the list is
// known to name opened first, one met later when its row comes. Returns 0 to
// go on, else the exit status.
int OpenSigners(const HostOptions &options, const TermSource &list, Certificates &certificates,
                std::optional<SignerPasswords> &passwords)
{
    const TermsOptions &terms = options.termsOptions;
    if (terms.outputDir.isEmpty()) {
        Complain(Texts::tr("termos assinados são um PDF por termo: use --output-dir PASTA"));
        return 2;
    }
    passwords.emplace(terms.passwordFile);
    QString error, warning;
    if (!passwords->Load(error, warning)) {
        Complain(error);
        return 2;
    }
    if (!warning.isEmpty())
        Complain(Texts::tr("aviso: %1").arg(warning));
    try {
        for (const QString &module : options.pkcs11Modules)
            lvr::LoadPkcs11Module(module); // a module that cannot load is a usage error
        for (const QString &location : list.Certificates())
            OpenCertificate(certificates, location, *passwords);
    } catch (const Exception &e) {
        Complain(e.Message());
        return 2;
    }
    // a certificate of every term that cannot sign: nothing is made
    bool refusedForAll = false;
    for (const SignerRole &role : SignerRoles()) {
        const QString location = terms.values.value(role.column);
        if (certificates.refused.contains(location)) {
            Complain(certificates.refused.value(location));
            refusedForAll = true;
        }
    }
    return refusedForAll ? 1 : 0;
}

// One run over the list, once the screen is open: each row typed into it and
// printed, the PDFs painted and written on worker threads, a chunk of them at
// a time, while the screen, on its own thread, goes on with the next rows;
// the rows told in their order, each once its file is complete; then the
// summary.
class TermsRun
{
public:
    TermsRun(const TermsOptions &options, TermSource &list, TermScreen &screen, StopSignals &stop,
             Certificates &certificates, SignerPasswords *passwords)
        : m_options(options), m_list(list), m_screen(screen), m_certificates(certificates), m_passwords(passwords),
          m_total(list.Total()), m_progress(stderr, ::isatty(fileno(stderr)) == 1, m_total)
    {
        m_noted = QObject::connect(&stop, &StopSignals::Received, &stop, [this](int signal) {
            m_progress.Note(Texts::tr("lvr: %1: parando...").arg(SignalName(signal)));
        });
        if (!options.outputDir.isEmpty())
            // two writers, painting a chunk at a time, keep up with the screen,
            // a few more with the signatures; each more holds its own fonts,
            // heap and chunk
            m_files.emplace(std::clamp(QThread::idealThreadCount() - 1, 1, passwords ? 6 : 2));
        // more than the writers hold, so that waiting for a row never holds back the chunk it is in
        m_inFlight = size_t(m_files ? 2 * m_files->capacity() : 2);
        if (!options.outputPdf.isEmpty()) {
            lvr::ReportPdfOptions pdf = lvr::ReportDestination::archived();
            pdf.title = QStringLiteral("Termos de abertura e encerramento");
            m_book = std::make_unique<lvr::ReportPdfBook>(options.outputPdf, pdf);
        }
    }
    ~TermsRun() { QObject::disconnect(m_noted); }

    // The exit status.
    int Exec()
    {
        m_progress.Start();
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        TermRow row;
        while (!StopSignals::Requested() && m_list.Next(row)) {
            warn();
            // Now and then the event loop runs what the screen posted; every
            // row would cost a pass of it.
            if (sinceEvents.elapsed() >= 100) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            std::optional<Told> told = make(row);
            if (!told)
                break; // a row a stop request cut short is not a row in error: it was not done
            m_waiting.push_back(std::move(*told));
            tell(m_waiting.size() >= m_inFlight);
        }
        const bool interrupted = StopSignals::Requested() != 0;
        warn();
        // an interrupted run, too, ends with every file it began complete
        if (m_files)
            m_files->finish();
        tell(true);
        QCoreApplication::processEvents();
        m_progress.Finish();
        const bool written = closeBook();
        PrintLine(stdout, summary(interrupted));
        return m_failedLines.isEmpty() && !interrupted && written ? 0 : 1;
    }

private:
    // Where a term went, and its file's writing: its error, or empty.
    struct Delivered
    {
        QString where;
        std::shared_future<QString> write;
    };
    struct Told
    {
        TermRow row;
        QStringList messages; // why it was not made
        Delivered made;
    };

    void warn()
    {
        for (const QString &warning : m_list.TakeWarnings())
            Complain(Texts::tr("aviso: %1: %2").arg(m_options.list, warning));
    }

    // The row typed and printed; none when a stop request cut it short.
    std::optional<Told> make(const TermRow &row)
    {
        Told told{row, {}, {}};
        QList<lvr::PdfSigner> signers;
        for (const SignerRole &role : SignerRoles()) {
            const QString location = row.Value(role.column);
            if (location.isEmpty())
                continue;
            if (m_passwords)
                OpenCertificate(m_certificates, location, *m_passwords);
            if (m_certificates.refused.contains(location))
                told.messages.append(m_certificates.refused.value(location));
            else if (m_certificates.opened.contains(location))
                signers.append({m_certificates.opened.value(location), role.role.field, role.role.caption});
        }
        const QDateTime signedAt = QDateTime::currentDateTime();
        if (!row.error.isEmpty()) {
            told.messages.append(row.error);
        } else if (told.messages.isEmpty()) {
            Delivered delivered;
            const TermScreen::Outcome outcome = m_screen.Print(
                row, [&](const lvr::ReportLayout &layout) { delivered = deliver(layout, signers, signedAt); },
                lvr::ReportDestination::signatureStamps(signers, signedAt));
            if (StopSignals::Requested() && !outcome.made)
                return std::nullopt;
            if (outcome.made)
                told.made = delivered;
            else
                told.messages = outcome.messages;
        }
        return told;
    }

    // The term's pages to their destination: a file the writers' queue
    // writes, a page range of the one PDF, or the printer.
    Delivered deliver(const lvr::ReportLayout &layout, const QList<lvr::PdfSigner> &signers, const QDateTime &signedAt)
    {
        if (m_files) {
            const QString file = QDir(m_options.outputDir).filePath(m_names.Unique(TermFileStem(m_screen.Identity())));
            return {file, m_files->add(layout, {file, lvr::ReportDestination::archived(), signers, signedAt})};
        }
        if (m_book) {
            const int before = m_book->pages();
            m_book->add(layout);
            return {Texts::tr("página(s) %1 a %2 de %3").arg(before + 1).arg(m_book->pages()).arg(m_options.outputPdf), {}};
        }
        lvr::ReportDestination::printer(m_options.printer).print(layout);
        return {Texts::tr("impressora %1").arg(m_options.printer), {}};
    }

    // Tells the rows waiting whose file is complete, in their order; with
    // `wait`, every one.
    void tell(bool wait)
    {
        while (!m_waiting.empty()) {
            Told &t = m_waiting.front();
            if (t.made.write.valid()) {
                if (!wait && t.made.write.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                    return;
                if (const QString error = t.made.write.get(); !error.isEmpty())
                    t.messages.append(error);
            }
            ++m_done;
            const QString counter = m_total > 0 ? QStringLiteral("[%1/%2]").arg(m_done).arg(m_total) : QStringLiteral("[%1]").arg(m_done);
            if (t.messages.isEmpty()) {
                ++m_made;
                m_madeLines.append(t.row.line);
                m_progress.Row(Texts::tr("lvr: %1 %2: feito: %3").arg(counter, RowLabel(t.row), t.made.where), false);
            } else {
                m_failedLines.append(t.row.line);
                m_progress.Row(QStringLiteral("lvr: %1 %2: %3").arg(counter, RowLabel(t.row), t.messages.join(QStringLiteral(" | "))),
                               true);
            }
            m_waiting.pop_front();
        }
    }

    // Writes the one PDF; false when it could not be, its terms then not made.
    bool closeBook()
    {
        if (!m_book)
            return true;
        try {
            m_book->close();
        } catch (const Exception &e) {
            Complain(Texts::tr("%1; nenhum dos %2 termo(s) foi gravado").arg(e.Message()).arg(m_made));
            m_failedLines += m_madeLines;
            std::sort(m_failedLines.begin(), m_failedLines.end());
            m_made = 0;
            return false;
        }
        return true;
    }

    // What was made, what was not, and where it went.
    QString summary(bool interrupted) const
    {
        const int failed = int(m_failedLines.size());
        QString where;
        if (!m_options.outputDir.isEmpty())
            where = Texts::tr("PDFs em %1").arg(QDir::toNativeSeparators(QFileInfo(m_options.outputDir).absoluteFilePath()));
        else if (!m_options.outputPdf.isEmpty())
            where = m_made > 0
                ? Texts::tr("num só PDF: %1").arg(QDir::toNativeSeparators(QFileInfo(m_options.outputPdf).absoluteFilePath()))
                : Texts::tr("nenhum PDF gravado");
        else
            where = Texts::tr("na impressora %1").arg(m_options.printer);
        const QString of = m_total > 0 ? Texts::tr("de %1").arg(m_total) : Texts::tr("de %1 lido(s)").arg(m_done);
        QString summary = Texts::tr("Termos: %1 feito(s), %2 com erro, %3; %4.").arg(m_made).arg(failed).arg(of, where);
        if (failed > 0) {
            QStringList lines;
            for (int line : m_failedLines)
                lines.append(line > 0 ? QString::number(line) : Texts::tr("do comando"));
            summary += Texts::tr("\nCom erro: linha(s) %1.").arg(lines.join(Texts::tr(", ")));
        }
        if (interrupted) {
            summary += m_total > 0 ? Texts::tr("\nInterrompido (%1): %2 termo(s) não processado(s).")
                                         .arg(SignalName(StopSignals::Requested()))
                                         .arg(m_total - m_done)
                                   : Texts::tr("\nInterrompido (%1): o resto da lista não foi processado.")
                                         .arg(SignalName(StopSignals::Requested()));
        }
        return summary;
    }

    const TermsOptions &m_options;
    TermSource &m_list;
    TermScreen &m_screen;
    Certificates &m_certificates;
    SignerPasswords *m_passwords;
    const int m_total; // 0: not known
    BatchProgress m_progress;
    QMetaObject::Connection m_noted;
    std::optional<lvr::ReportPdfQueue> m_files; // one PDF per term
    size_t m_inFlight = 0;
    std::deque<Told> m_waiting;
    int m_made = 0, m_done = 0;
    QList<int> m_failedLines;
    QList<int> m_madeLines; // of the terms in the one PDF, which its closing may still lose
    TermFileNames m_names;
    std::unique_ptr<lvr::ReportPdfBook> m_book; // one PDF of all
};

} // namespace

QString TermFileNames::Unique(const QString &stem)
{
    QString name = stem + QStringLiteral(".pdf");
    int &next = m_next[qHash(stem, m_seed)];
    if (next == 0)
        next = 2;
    else
        name = QStringLiteral("%1_%2.pdf").arg(stem).arg(next++);
    while (m_given.contains(qHash(name, m_seed)))
        name = QStringLiteral("%1_%2.pdf").arg(stem).arg(next++);
    m_given.insert(qHash(name, m_seed));
    return name;
}

QString TermFileStem(const TermIdentity &term)
{
    QStringList parts{Slug(term.company, 16), Slug(term.companyName, 30), Slug(term.taxName.isEmpty() ? term.tax : term.taxName, 16)};
    if (!term.stateRegistration.isEmpty())
        parts.append(QStringLiteral("ie_") + Slug(term.stateRegistration, 20));
    if (!term.municipalRegistration.isEmpty())
        parts.append(QStringLiteral("im_") + Slug(term.municipalRegistration, 20));
    if (!term.order.isEmpty())
        parts.append(QStringLiteral("livro_") + Slug(term.order, 8));
    parts.append(Slug(term.report, 60));
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("ie_"));
    parts.removeAll(QStringLiteral("im_"));
    parts.removeAll(QStringLiteral("livro_"));
    const QString stem = parts.join(QLatin1Char('_'));
    return stem.isEmpty() ? QStringLiteral("termo") : stem;
}

int RunTerms(const HostOptions &options)
{
    const TermsOptions &terms = options.termsOptions;
    StopSignals stop; // from the start: an early Ctrl+C must not end the process mid-file either

    TermSource list;
    QString error;
    if (!list.Open(terms, error)) {
        Complain(error);
        return 2;
    }
    for (const QString &warning : list.TakeWarnings())
        Complain(Texts::tr("aviso: %1: %2").arg(terms.list, warning));

    Certificates certificates;
    std::optional<SignerPasswords> passwords;
    if (list.MaySign())
        if (const int status = OpenSigners(options, list, certificates, passwords); status != 0)
            return status;
    if (!CheckOutput(terms, error)) {
        Complain(error);
        return 2;
    }

    TApplication app;
    app.SetTitle(QCoreApplication::translate("main", "Livros Fiscais"));
    app.SetReportDir(options.reportDir);
    app.SetHelpDir(options.helpDir);
    auto owned = std::make_unique<BatchPresenter>();
    BatchPresenter &presenter = *owned;
    app.SetPresenter(std::move(owned));
    TdtmDBGeral dataModule;
    if (!ConnectDataModule(dataModule, options.database, error)) {
        Complain(error);
        return 1;
    }
    PackageLoader loader(options.packageDir);
    MainWindow window(loader);
    app.SetMainWindow(&window, window.MdiArea());
    // nobody sees the window: its paints would only cost
    window.setUpdatesEnabled(false);
    window.show();
    TermScreen screen(loader, window, presenter);
    try {
        if (screen.ReportTitles().isEmpty()) {
            Complain(Texts::tr("não há termos em %1").arg(QDir::toNativeSeparators(options.reportDir)));
            return 1;
        }
    } catch (const std::exception &e) {
        app.ShowException(e);
        for (const auto &m : presenter.Take())
            Complain(m.text);
        return 1;
    }

    return TermsRun(terms, list, screen, stop, certificates, passwords ? &*passwords : nullptr).Exec();
}
