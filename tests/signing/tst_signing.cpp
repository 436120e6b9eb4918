// A term signed as PAdES baseline: the representative's and the accountant's
// A1 signatures in turn, each an update that leaves the one before valid,
// judged by pdfsig and by the program's own verifier (ETSI.CAdES.detached,
// the chain trusted with the test root and not without it); a changed byte,
// or a later update that is not a signature, shows; the file stays PDF/A;
// terms of one chunk, split into their files, each signed; and an A3
// certificate on a real PKCS#11 token (SoftHSM).

#include "SigningTestSupport.h"

#include <lvr/core/Exceptions.h>
#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/reports/ReportDestination.h>
#include <lvr/reports/ReportRunner.h>
#include <lvr/reports/Reports.h>
#include <lvr/reports/ReportLayout.h>
#include <lvr/reports/ReportOutput.h>
#include <lvr/reports/ReportPdfFiles.h>
#include <lvr/reports/ReportXml.h>
#include <lvr/signing/PdfSigning.h>
#include <lvr/signing/PdfVerification.h>
#include <lvr/signing/SigningCertificate.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace signingtest;

namespace {
// The password callback ignores the prompt it is handed and answers from the certificate's name,
// so an A1 certificate opens without interaction. It holds its own copy of the name and so does
// not depend on the caller's string.
lvr::SigningCertificate OpenA1(const QString &name)
{
    return lvr::SigningCertificate::open(certificate(name + QStringLiteral(".p12")),
                                         [name](const QString &) { return std::optional<QString>(passwordOf(name)); });
}

// The shipped opening term of a company of the demo database, filled as the
// screen would fill it: by default company 02, whose signers on file are two
// representatives and an accountant, and the test certificates' holders.
lvr::ReportLayout TermLayout(TdtmDBGeral &module, const lvr::ReportStamps &stamps, const QString &company = QStringLiteral("02"),
                             const QString &registration = QStringLiteral("062.307.904/0081"), const QString &order = QStringLiteral("03"))
{
    // The model is read from the report directory of the source tree, a path fixed at build time,
    // so a change to the shipped XML reaches these tests directly.
    const lvr::ReportModel model = lvr::ReportXml::read(QStringLiteral(LVR_SOURCE_REPORT_DIR "/LVR004/termo_abertura.xml"));
    // The runner hands its parameters to this callback, which stands in for the screen's fields.
    // The same model then serves both the run and the layout below.
    std::optional<lvr::ReportData> data = lvr::ReportRunner(model, &module).run([&](TParams &params, bool &) {
        const std::pair<const char *, QVariant> values[] = {
            {"P_EMPRESA", company},                     {"P_IMPOSTO", QStringLiteral("01")},
            {"P_INSCRICAO", registration},              {"P_INSCRICAOM", QString()},
            {"P_NRORDEM", order},                       {"P_PAGINICIAL", QStringLiteral("00001")},
            {"P_PAGFINAL", QStringLiteral("00250")},    {"P_DTABERTURA", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
            {"P_DTENCERRA", QDateTime(QDate(2026, 12, 31), QTime(0, 0))}};
        // A value whose parameter the model does not declare is skipped, so the table can list
        // more names than the term uses.
        for (const auto &[name, value] : values)
            if (ExistParam(params, QString::fromLatin1(name)))
                params.ParamByName(QString::fromLatin1(name))->SetValue(value);
    });
    // The stamps go into the data before the layout is built from it. They are part of the painted
    // page, and a signature made later covers them like the rest of the text.
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
        data->setStamp(it.key(), it.value());
    return lvr::ReportLayout(model, *data);
}

// The unsigned term as PDF bytes, painted with the archiving options, which are what the PDF/A
// checks rely on. With empty stamps the signature blocks carry no "Assinado digitalmente" text.
QByteArray Term(TdtmDBGeral &module, const lvr::ReportStamps &stamps, const QString &company = QStringLiteral("02"),
                const QString &registration = QStringLiteral("062.307.904/0081"))
{
    return lvr::ReportPdf(TermLayout(module, stamps, company, registration), lvr::ReportDestination::archived());
}

// The root as the verifier takes it: a list of DER certificates, here with a single one.
QList<QByteArray> TestRoot()
{
    QFile pem(certificate(QStringLiteral("raiz.pem")));
    pem.open(QIODevice::ReadOnly);
    const QByteArray text = pem.readAll();
    // The base64 body lies between the end of the first line and the "-----END" mark, so the file
    // must begin with its BEGIN line and only its first certificate is taken. The line breaks left
    // inside do no harm, since fromBase64 skips characters outside its alphabet.
    const QByteArray body = text.mid(text.indexOf('\n'), text.indexOf("-----END") - text.indexOf('\n'));
    return {QByteArray::fromBase64(body)};
}

// A short write counts as a failure too, as the number of bytes written must equal the size asked
// for.
bool Write(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// An update after the signatures that changes what the document says: a new
// title in its information dictionary.
QByteArray WithANewTitle(const QByteArray &pdf)
{
    // Each update appends its own trailer and startxref, so the last ones in the file belong to
    // the newest update, and those are the ones to build on.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // The 7 is the length of "trailer": what is left between the two keywords is the trailer
    // dictionary, reused so that the new update keeps the same /Root, /Info and /Size.
    QByteArray trailer = pdf.mid(trailerAt + 7, startAt - trailerAt - 7).trimmed();
    // The 9 is the length of "startxref". The first line after it is the offset of the newest
    // cross-reference table, which the new trailer must name as the previous one.
    const QByteArray previous = pdf.mid(startAt + 9).trimmed().split('\n').first().trimmed();
    trailer.replace(QRegularExpression(QStringLiteral("/Prev \\d+")).pattern().toLatin1(), "");
    // The /Prev copied from the old trailer points one table too far back. Left so, a reader would
    // skip the last signature's table and lose the objects it lists. The signed file's trailer has
    // a /Prev to rewrite because signing appends an update.
    trailer = QString::fromLatin1(trailer).replace(QRegularExpression(QStringLiteral("/Prev \\d+")), QStringLiteral("/Prev ") + QString::fromLatin1(previous)).toLatin1();
    // The update is appended with nothing in between, so its object begins exactly at the old
    // file's size.
    const qint64 object = pdf.size();
    // Reusing number 1 replaces the existing object instead of adding one, so /Size stays right.
    // It works as long as the information dictionary is object 1 in the painted PDF.
    QByteArray update = "1 0 obj\n<< /Title (Outro termo) /Producer (editor) >>\nendobj\n";
    const qint64 xref = object + update.size();
    // The section "1 1" lists one object starting at number 1. A cross-reference entry must be
    // exactly 20 bytes: ten digits of offset, a space, five of generation, a space, the letter and
    // a two-byte line end. Hence the zero padding and the CR LF.
    update += "xref\n1 1\n" + QByteArray::number(object).rightJustified(10, '0') + " 00000 n\r\ntrailer\n" + trailer
        + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // The original bytes come first and untouched, so the ranges the signatures cover still hold
    // the same content.
    return pdf + update;
}
} // namespace

// The slots share only the directory and the connected module, both made ready by initTestCase,
// which Qt Test runs before the others. Each test saves under file names of its own, so none reads
// what another left and one can be run alone.
class SigningTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the directory and therefore destroyed before it, so the module is gone by the
    // time the temporary directory, with the database in it, is removed.
    TdtmDBGeral module; // the demo database

    // Writes the bytes into the temporary directory and returns the path for the command-line
    // tools. A failed write ends the whole run through qFatal, because QVERIFY returns without a
    // value and cannot be used in a function that returns one.
    QString save(const QString &name, const QByteArray &pdf)
    {
        const QString file = dir.filePath(name);
        if (!Write(file, pdf))
            qFatal("could not write %s", qPrintable(file));
        return file;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The certificates come from a script that runs beforehand. Stopping here gives one clear
        // message in place of a failure in each test that opens one.
        QVERIFY2(QFile::exists(certificate(QStringLiteral("done"))), "make_certificates.sh has not run");
        TDatabaseTarget demo;
        demo.database = dir.filePath(QStringLiteral("demo.db"));
        lvr::CreateDatabase(demo, true);
        {
            // the test certificates' holders, on file as company 02's
            // signers after those of the demo data
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("signers"));
            // This second, named connection to the same database file is used only to add the rows
            // and is dropped before the module connects.
            db.setDatabaseName(demo.database);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The CPFs are stored with punctuation while the certificates give bare digits, so
            // matching 123.456.789-09 with 12345678909 is part of what the stamp tests exercise.
            // The accountant's row also fills the NRCRC and SGUFCRC columns, which the
            // representative's leaves NULL.
            for (const char *row : {"('02', 4, 'R', 'Maria da Silva', '123.456.789-09', 'Procuradora', NULL, NULL)",
                                    "('02', 5, 'C', 'João Contábil Souza', '987.654.321-00', 'Contador', '123456/O-1', 'MG')"})
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO SIGNATARIO (CDEMPRESA, NRSEQUENCIA, IDPAPEL, NMSIGNATARIO, NRCPF, DSCARGO, NRCRC, "
                                               "SGUFCRC) VALUES ")
                                + QString::fromUtf8(row)),
                         qPrintable(q.lastError().text()));
            db.close();
        }
        // Qt wants no QSqlDatabase or QSqlQuery object of a connection alive when it is removed.
        // The inner block ends their lifetime first, so this line must stay outside it.
        QSqlDatabase::removeDatabase(QStringLiteral("signers"));
        // The module connects last, when the database exists and already holds the added signers.
        module.Connect(demo);
    }

    void readsTheSignerAsIcpBrasilWritesIt_data()
    {
        // The column names and types must match the QFETCH calls of the test below, which looks
        // them up by name at run time.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cpf");
        QTest::newRow("NOME:CPF in the common name") << "representante" << "MARIA DA SILVA" << "12345678909";
        QTest::newRow("CPF in the otherName only, accents") << "contador" << "JOÃO CONTÁBIL SOUZA" << "98765432100";
    }
    void readsTheSignerAsIcpBrasilWritesIt()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, cpf);
        const lvr::SignerIdentity who = OpenA1(file).identity();
        QCOMPARE(who.name, name);
        QCOMPARE(who.cpf, cpf);
        QCOMPARE(who.issuer, QStringLiteral("AC Teste v5"));
        // For 12345678909 the two slices are 456 and 789, giving ***.456.789-**: the first three
        // digits and the last two never show.
        QCOMPARE(lvr::MaskedCpf(cpf), QStringLiteral("***.%1.%2-**").arg(cpf.mid(3, 3), cpf.mid(6, 3)));
        // The 59 seconds are there on purpose: the stamp must cut the time to 14:05, not round it
        // to 14:06.
        const QDateTime when(QDate(2026, 12, 18), QTime(14, 5, 59));
        QCOMPARE(lvr::SignatureStamp(who, when),
                 QStringLiteral("Assinado digitalmente por %1 em 18/12/2026 14:05\nCPF %2").arg(name, lvr::MaskedCpf(cpf)));
    }

    void masksOnlyACpf()
    {
        QCOMPARE(lvr::MaskedCpf(QStringLiteral("12345678909")), QStringLiteral("***.456.789-**"));
        // In turn: nothing, ten digits, twelve digits, eleven characters with a letter among them,
        // and eleven zeros. Each gives an empty string, not a partly masked one.
        for (const char *notCpf : {"", "1234567890", "123456789012", "1234567890a", "00000000000"})
            QCOMPARE(lvr::MaskedCpf(QString::fromLatin1(notCpf)), QString());
    }

    void twoA1SignaturesInTurn()
    {
        // One moment serves the stamps and both signatures, so that the painted time and the
        // signed one agree and the bytes can be compared further down.
        const QDateTime when = QDateTime::currentDateTime();
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QStringLiteral("Representante da empresa")},
                                            {OpenA1(QStringLiteral("contador")), QStringLiteral("Contador"), QStringLiteral("Contador")}};
        // The stamps of both signers are painted before the first signature. Painting the second
        // one afterwards would change the document under a signature already made.
        const QByteArray term = Term(module, lvr::ReportDestination::signatureStamps(signers, when));
        const QByteArray first = lvr::SignPdf(term, signers.first(), when);
        const QByteArray both = lvr::SignPdf(first, signers.last(), when);
        // each signature an update: the file before it is its beginning
        QVERIFY(first.startsWith(term));
        // The first signature still covers the same bytes only because the second signing appends
        // and rewrites nothing.
        QVERIFY(both.startsWith(first));
        // Signing with the whole list must equal signing one by one, byte for byte, which holds
        // only if the output depends on nothing but the file, the signers and the moment given.
        QCOMPARE(lvr::SignPdf(term, signers, when), both);
        const QString file = save(QStringLiteral("assinado.pdf"), both);

        const Run trusted = pdfsig(file, true);
        QVERIFY2(trusted.status == 0, qPrintable(trusted.out + trusted.err));
        QCOMPARE(trusted.out.count(QStringLiteral("Signature Validation: Signature is Valid.")), 2);
        QCOMPARE(trusted.out.count(QStringLiteral("Signature Type: ETSI.CAdES.detached")), 2);
        QCOMPARE(trusted.out.count(QStringLiteral("Signing Hash Algorithm: SHA-256")), 2);
        QCOMPARE(trusted.out.count(QStringLiteral("Certificate Validation: Certificate is Trusted.")), 2);
        QVERIFY2(trusted.out.contains(QStringLiteral("Signer Certificate Common Name: MARIA DA SILVA:12345678909")), qPrintable(trusted.out));
        QVERIFY2(trusted.out.contains(QStringLiteral("Signer Certificate Common Name: JOÃO CONTÁBIL SOUZA")), qPrintable(trusted.out));
        // Without the test root the signatures themselves still validate and only the trust in the
        // certificates is lost, which shows that the two answers are independent.
        const Run untrusted = pdfsig(file, false);
        QCOMPARE(untrusted.out.count(QStringLiteral("Signature Validation: Signature is Valid.")), 2);
        QCOMPARE(untrusted.out.count(QStringLiteral("Certificate is Trusted.")), 0);

        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(both, TestRoot());
        QCOMPARE(checks.size(), 2);
        QCOMPARE(checks.at(0).field, QStringLiteral("Representante"));
        QCOMPARE(checks.at(0).signer.name, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(checks.at(1).field, QStringLiteral("Contador"));
        QCOMPARE(checks.at(1).signer.cpf, QStringLiteral("98765432100"));
        for (const lvr::PdfSignatureCheck &c : checks) {
            QVERIFY2(c.valid(), qPrintable(c.problem));
            QCOMPARE(c.subFilter, QStringLiteral("ETSI.CAdES.detached"));
            // Compared in whole seconds, since the moment taken from the clock also has
            // milliseconds.
            QCOMPARE(c.signingTime.toSecsSinceEpoch(), when.toSecsSinceEpoch());
        }
        // The first signature ends where the second update begins, so it cannot cover the whole
        // file. It stays valid because what follows it consists of signatures only.
        QVERIFY(!checks.at(0).coversWholeFile && checks.at(0).onlySignaturesAfter);
        QVERIFY(checks.at(1).coversWholeFile);
        // With no roots given the document still counts as unchanged, yet valid() is false: it
        // asks for a trusted chain as well as for intact bytes.
        for (const lvr::PdfSignatureCheck &c : lvr::VerifyPdfSignatures(both, {})) {
            QVERIFY(c.unchangedSince());
            QVERIFY(!c.chainTrusted);
            QVERIFY(!c.valid());
        }

        // OpenSSL's CAdES check too: the ESS signing-certificate-v2 names the signer's certificate
        static const QRegularExpression ranges(QStringLiteral("/ByteRange \\[(\\d+) (\\d+) (\\d+) (\\d+)\\] /Contents <([0-9A-F]+)>"));
        // Counts the signatures found and numbers the files saved for each. The check after the
        // loop makes sure that the expression matched both, as a loop without matches would test
        // nothing.
        int cades = 0;
        for (auto it = ranges.globalMatch(QString::fromLatin1(both)); it.hasNext(); ++cades) {
            const QRegularExpressionMatch m = it.next();
            // The four numbers are offset and length of the part before the signature, then offset
            // and length of the part after it. The first offset is taken as zero, the start of the
            // file.
            const qsizetype length = m.captured(2).toLongLong(), from = m.captured(3).toLongLong(), tail = m.captured(4).toLongLong();
            QByteArray cms = QByteArray::fromHex(m.captured(5).toLatin1());
            // What was signed is the two parts joined. The gap between them holds the /Contents
            // value, which cannot cover itself.
            const QString content = save(QStringLiteral("faixas%1.bin").arg(cades), both.left(length) + both.mid(from, tail));
            const QString signature = save(QStringLiteral("cms%1.der").arg(cades), cms);
            // The purpose "any" lifts OpenSSL's default demand for an S/MIME signing certificate.
            // The content is passed separately because the signature is detached from it, and the
            // verified copy is thrown away.
            const Run openssl = run(QStringLiteral("openssl"),
                                    {QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-cades"), QStringLiteral("-binary"),
                                     QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), signature, QStringLiteral("-content"),
                                     content, QStringLiteral("-CAfile"), certificate(QStringLiteral("raiz.pem")), QStringLiteral("-purpose"),
                                     QStringLiteral("any"), QStringLiteral("-out"), QStringLiteral("/dev/null")});
            // OpenSSL reports the result of the verification on its error stream, so the text is
            // looked for there.
            QVERIFY2(openssl.err.contains(QStringLiteral("CAdES Verification successful")), qPrintable(openssl.err));
            // DER, as PAdES wants: OpenSSL writes it back byte for byte
            const Run der = run(QStringLiteral("openssl"), {QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-inform"), QStringLiteral("DER"),
                                                           QStringLiteral("-in"), signature, QStringLiteral("-outform"), QStringLiteral("DER"),
                                                           QStringLiteral("-out"), signature + QStringLiteral(".again")});
            QCOMPARE(der.status, 0);
            QFile again(signature + QStringLiteral(".again"));
            QVERIFY(again.open(QIODevice::ReadOnly));
            // A prefix is enough, since the space reserved for /Contents may be longer than the
            // signature and the decoded bytes then end in padding.
            QVERIFY(cms.startsWith(again.readAll()));
        }
        QCOMPARE(cades, 2);

        // each signer's stamp is painted in its own block, above its name
        // (the blocks: three representatives, then two accountants)
        const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).out.simplified();
        const QString day = when.toString(QStringLiteral("dd/MM/yyyy"));
        const qsizetype representative = text.indexOf(QStringLiteral("Assinado digitalmente por MARIA DA SILVA em ") + day);
        const qsizetype accountant = text.indexOf(QStringLiteral("Assinado digitalmente por JOÃO CONTÁBIL SOUZA em"));
        QVERIFY2(representative >= 0 && accountant >= 0, qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Assinado digitalmente")), 2);
        // In reading order a stamp follows the name of the block before and precedes the name of
        // its own. The search is case-sensitive, so "Maria da Silva" finds the printed name and
        // not the stamp, which has the certificate's capitals.
        QVERIFY2(representative > text.indexOf(QStringLiteral("Cláudia Ferraz Antunes"))
                     && representative < text.indexOf(QStringLiteral("Maria da Silva")),
                 qPrintable(text));
        QVERIFY2(accountant > text.indexOf(QStringLiteral("Luciana Barros Campos")) && accountant < text.indexOf(QStringLiteral("João Contábil Souza")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("CPF ***.456.789-** ")) && text.contains(QStringLiteral("CPF ***.654.321-** ")));

        // still PDF/A-1b: its XMP, every font embedded, the output intent
        const Run meta = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
        QVERIFY2(meta.out.contains(QStringLiteral("pdfaid:part=\"1\"")), qPrintable(meta.out));
        QVERIFY2(meta.out.contains(QStringLiteral("pdfaid:conformance=\"B\"")), qPrintable(meta.out));
        // The first two lines of the pdffonts output are the headings and the rule under them.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {file}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        // The text after the encoding, whose name is 10 characters long, starts with the column
        // that says whether the font is embedded. It must read "yes" for each font.
        for (const QString &font : fonts)
            QVERIFY2(font.mid(font.indexOf(QLatin1String("Identity-H")) + 10).simplified().startsWith(QLatin1String("yes")), qPrintable(font));
        const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
        // The catalog's object number is read from the trailer instead of being assumed, as the
        // catalog may be any object of the file.
        const Run trailer = run(QStringLiteral("qpdf"), {QStringLiteral("--show-object=trailer"), file});
        const QString root = QRegularExpression(QStringLiteral("/Root (\\d+) 0 R")).match(trailer.out).captured(1);
        const Run catalog = run(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + root, file});
        QVERIFY2(catalog.out.contains(QStringLiteral("/OutputIntents")) && catalog.out.contains(QStringLiteral("/Metadata")), qPrintable(catalog.out));
        // PDF/A-1 does not let a form ask the viewer to build its field appearances, and adding
        // signature fields is where such a flag could slip in.
        QVERIFY2(!catalog.out.contains(QStringLiteral("NeedAppearances")), qPrintable(catalog.out));
    }

    // Signed terms of one chunk, painted together and split: each file
    // carries both signatures, valid for pdfsig and the program's verifier,
    // and stays PDF/A-1b with its own title.
    void termsOfOneChunkSignedEach()
    {
        const QDateTime when = QDateTime::currentDateTime();
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QStringLiteral("Representante da empresa")},
                                            {OpenA1(QStringLiteral("contador")), QStringLiteral("Contador"), QStringLiteral("Contador")}};
        const lvr::ReportStamps stamps = lvr::ReportDestination::signatureStamps(signers, when);
        std::vector<lvr::ReportLayout> layouts;
        for (const char *order : {"03", "04", "05"})
            layouts.push_back(TermLayout(module, stamps, QStringLiteral("02"), QStringLiteral("062.307.904/0081"), QString::fromLatin1(order)));
        // The list keeps pointers into the vector of layouts, so the vector must be complete
        // first: another push_back could move its elements and leave the pointers dangling.
        QList<std::pair<const lvr::ReportLayout *, lvr::ReportPdfFile>> reports;
        for (size_t i = 0; i < layouts.size(); ++i) {
            lvr::ReportPdfOptions options = lvr::ReportDestination::archived();
            // The titles follow the order numbers: index 0 is the term of order 03, written to
            // lote0.pdf as "Livro 3", and index 2 is that of order 05, "Livro 5". A title in the
            // wrong file would show that the split mixed the terms up.
            options.title = QStringLiteral("Livro %1").arg(i + 3);
            reports.append({&layouts[i], {dir.filePath(QStringLiteral("lote%1.pdf").arg(i)), options, signers, when}});
        }
        // The result has one string for each report, here three, and all must be empty.
        QCOMPARE(lvr::WriteReportPdfFiles(reports), QStringList(3));
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const QString file = reports.at(i).second.file;
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(bytes, TestRoot());
            QCOMPARE(checks.size(), 2);
            for (const lvr::PdfSignatureCheck &c : checks)
                QVERIFY2(c.valid(), qPrintable(c.field + QStringLiteral(": ") + c.problem));
            const Run trusted = pdfsig(file, true);
            QCOMPARE(trusted.out.count(QStringLiteral("Signature Validation: Signature is Valid.")), 2);
            const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
            QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
            const Run meta = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
            QVERIFY2(meta.out.contains(QStringLiteral("pdfaid:part=\"1\"")), qPrintable(meta.out));
            // The title is looked for twice, in the XMP here and in the information dictionary
            // next, because PDF/A wants the two to agree.
            QVERIFY2(meta.out.contains(QStringLiteral(">Livro %1<").arg(i + 3)), qPrintable(meta.out));
            QVERIFY2(run(QStringLiteral("pdfinfo"), {file}).out.contains(QRegularExpression(QStringLiteral("Title:\\s+Livro %1\n").arg(i + 3))),
                     qPrintable(file));
            const QStringList fonts = run(QStringLiteral("pdffonts"), {file}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
            QVERIFY(!fonts.isEmpty());
            for (const QString &font : fonts)
                QVERIFY2(font.mid(font.indexOf(QLatin1String("Identity-H")) + 10).simplified().startsWith(QLatin1String("yes")), qPrintable(font));
        }
    }

    // One byte changed where a signature covers it: that signature, and
    // those over it, no longer hold; one changed only under the second
    // leaves the first valid.
    void aChangedByteShows()
    {
        const QDateTime when = QDateTime::currentDateTime();
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QString()},
                                            {OpenA1(QStringLiteral("contador")), QStringLiteral("Contador"), QString()}};
        // No stamps here: the test is about bytes, and the visible text plays no part in it.
        const QByteArray term = Term(module, {});
        const QByteArray first = lvr::SignPdf(term, signers.first(), when);
        const QByteArray both = lvr::SignPdf(first, signers.last(), when);

        QByteArray inTerm = both;
        // The position is found in the unsigned term but holds in the signed file as well, which
        // begins with those same bytes.
        const qsizetype at = term.indexOf("/Title");
        QVERIFY(at > 0);
        // "/Title" becomes "/Xitle". The length stays the same, so no offset moves and the
        // signatures can still be located; only the digests stop matching.
        inTerm[at + 1] = 'X';
        const QString file = save(QStringLiteral("mudado.pdf"), inTerm);
        const Run changed = pdfsig(file, true);
        QCOMPARE(changed.out.count(QStringLiteral("Signature is Valid.")), 0);
        // The term lies under both signatures, so neither may come out intact.
        for (const lvr::PdfSignatureCheck &c : lvr::VerifyPdfSignatures(inTerm, TestRoot())) {
            QVERIFY(!c.intact);
            QVERIFY(!c.valid());
            QVERIFY2(c.problem.contains(QStringLiteral("alterado")), qPrintable(c.problem));
        }

        QByteArray inSecond = both;
        // The search starts where the second update begins, so the match lies outside what the
        // first signature covers. "(Contador)" becomes "(Kontador)", again of equal length.
        const qsizetype name = inSecond.indexOf("(Contador)", first.size());
        QVERIFY(name > 0);
        inSecond[name + 1] = 'K';
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(inSecond, TestRoot());
        QCOMPARE(checks.size(), 2);
        // The first signature must remain valid, since the altered byte comes after its range. The
        // external tool has to agree by counting one valid signature out of two.
        QVERIFY2(checks.at(0).valid(), qPrintable(checks.at(0).problem));
        QVERIFY(!checks.at(1).intact);
        const Run partly = pdfsig(save(QStringLiteral("mudado2.pdf"), inSecond), true);
        QCOMPARE(partly.out.count(QStringLiteral("Signature is Valid.")), 1);
    }

    // An update after the signatures that changes the document itself: the
    // signed bytes are intact, but the document is not unchanged since.
    void aLaterUpdateOtherThanASignatureShows()
    {
        const QDateTime when = QDateTime::currentDateTime();
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QString()},
                                            {OpenA1(QStringLiteral("contador")), QStringLiteral("Contador"), QString()}};
        const QByteArray edited = WithANewTitle(lvr::SignPdf(Term(module, {}), signers, when));
        // Before the verifier is judged, qpdf confirms that the appended update is well formed and
        // takes effect: object 1 now resolves to the new title.
        const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--show-object=1"), save(QStringLiteral("editado.pdf"), edited)});
        QVERIFY2(check.out.contains(QStringLiteral("Outro termo")), qPrintable(check.out + check.err));
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(edited, TestRoot());
        QCOMPARE(checks.size(), 2);
        // Both signatures are intact because the update only adds bytes after their ranges. It is
        // unchangedSince() that turns false, and valid() with it.
        for (const lvr::PdfSignatureCheck &c : checks) {
            QVERIFY(c.intact);
            QVERIFY(!c.unchangedSince());
            QVERIFY(!c.valid());
            QVERIFY2(c.problem.contains(QStringLiteral("não é só de assinaturas")), qPrintable(c.problem));
        }
    }

    // A representative on file: the stamp in the block of the CPF, not the first.
    void theStampGoesToTheSignersOwnBlock()
    {
        const QDateTime when = QDateTime::currentDateTime();
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("claudia")), QStringLiteral("Representante"), QString()}};
        const QByteArray pdf = lvr::SignPdf(Term(module, lvr::ReportDestination::signatureStamps(signers, when)), signers, when);
        const QString text = run(QStringLiteral("pdftotext"), {save(QStringLiteral("claudia.pdf"), pdf), QStringLiteral("-")}).out.simplified();
        const qsizetype stamp = text.indexOf(QStringLiteral("Assinado digitalmente por CLÁUDIA FERRAZ ANTUNES em"));
        // The stamp must come after the name of the block before hers and ahead of her own printed
        // name. The stamp's capitals keep it from being taken for that name.
        QVERIFY2(stamp > text.indexOf(QStringLiteral("Otávio Menezes Ribeiro")) && stamp < text.indexOf(QStringLiteral("Cláudia Ferraz Antunes")),
                 qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Assinado digitalmente")), 1);
        QVERIFY(text.contains(QStringLiteral("CPF ***.650.180-**")));
    }

    // A signer not on file: in the block left blank when the company has
    // no one on file in that role; refused, with nothing made, when every
    // block of the role names someone else.
    void aSignerNotOnFile()
    {
        const QDateTime when = QDateTime::currentDateTime();
        // The same signer serves both halves of the test: accepted for company 05, refused for
        // company 01.
        const QList<lvr::PdfSigner> accountant{{OpenA1(QStringLiteral("contador")), QStringLiteral("Contador"), QString()}};
        // company 05: a representative on file, no accountant
        const QString text = run(QStringLiteral("pdftotext"),
                                 {save(QStringLiteral("em_branco.pdf"),
                                       Term(module, lvr::ReportDestination::signatureStamps(accountant, when), QStringLiteral("05"),
                                            QStringLiteral("032145678"))),
                                  QStringLiteral("-")})
                                 .out.simplified();
        const qsizetype stamp = text.indexOf(QStringLiteral("Assinado digitalmente por JOÃO CONTÁBIL SOUZA em"));
        // The stamp must come after the representative's name, so it is not in that person's block
        // although it is the only name on file.
        QVERIFY2(stamp > text.indexOf(QStringLiteral("José Carlos Cavalcanti")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Assinado digitalmente")), 1);

        // company 01: its representative and accountant on file, neither the holder
        for (const lvr::PdfSigner &signer : {lvr::PdfSigner{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QString()},
                                             accountant.first()}) {
            const bool representative = signer.field == QStringLiteral("Representante");
            try {
                // Making the stamps and painting the term both stand inside the try, so a refusal
                // at either step counts. No file is asked for, and the exception leaves no PDF
                // bytes behind.
                Term(module, lvr::ReportDestination::signatureStamps({signer}, when), QStringLiteral("01"), QStringLiteral("110042490114"));
                QFAIL("a stamp went into another person's block");
            } catch (const Exception &e) {
                // The whole message is compared, including the masked CPF: whoever reads it learns
                // whose certificate was used and which role is missing, but not the full number.
                QCOMPARE(e.Message(), QStringLiteral("O certificado é de %1, que não está no cadastro como %2 desta empresa: o termo "
                                                     "não foi assinado. Use o certificado de quem o termo nomeia, ou cadastre o signatário.")
                                          .arg(representative ? QStringLiteral("MARIA DA SILVA (CPF ***.456.789-**)")
                                                              : QStringLiteral("JOÃO CONTÁBIL SOUZA (CPF ***.654.321-**)"),
                                               representative ? QStringLiteral("representante") : QStringLiteral("contador")));
            }
        }
    }

    void a3CertificateOnAToken()
    {
        // A machine without the token skips this test instead of failing it, and the remaining
        // tests do not need the token.
        if (!haveToken())
            QSKIP("no SoftHSM token (scripts/setup.sh installs softhsm2)");
        // The module has to be loaded before the certificates are listed, as they are found
        // through it.
        lvr::LoadPkcs11Module(softHsmModule());
        const QList<lvr::TokenCertificate> tokens = lvr::TokenCertificates();
        QCOMPARE(tokens.size(), 1);
        QCOMPARE(tokens.first().token, QStringLiteral("Token Teste"));
        QCOMPARE(tokens.first().identity.name, QStringLiteral("JOÃO CONTÁBIL SOUZA"));
        QCOMPARE(tokens.first().identity.cpf, QStringLiteral("98765432100"));
        // The location is a PKCS#11 URI, in which the space of the token's name is written %20. It
        // goes to the same open() that takes the path of a .p12 file.
        const QString location = tokens.first().location;
        QVERIFY2(location.startsWith(QStringLiteral("pkcs11:token=Token%20Teste;")), qPrintable(location));

        QStringList prompts;
        auto pin = [&](const QString &answer) {
            // The answer is copied because the parameter is a reference that may end with the call
            // to pin, while the callback runs later. The prompts are held by reference so that
            // they gather in the one list checked below.
            return [&prompts, answer](const QString &prompt) {
                prompts.append(prompt);
                return std::optional<QString>(answer);
            };
        };
        try {
            lvr::SigningCertificate::open(location, pin(QStringLiteral("0000")));
            QFAIL("a wrong PIN opened the token");
        } catch (const lvr::ESigningError &e) {
            QCOMPARE(e.Message(), QStringLiteral("O PIN do token Token Teste está errado."));
        }
        // A single prompt means that a wrong PIN is reported at once and not asked again, which
        // matters on tokens that lock after a few failures. This must be checked before the next
        // open() adds its own prompt.
        QCOMPARE(prompts, QStringList{QStringLiteral("PIN do token Token Teste (certificado de JOÃO CONTÁBIL SOUZA):")});
        const QDateTime when = QDateTime::currentDateTime();
        // The list mixes a certificate from a file with one on the token: once opened, both are
        // used in the same way by the stamps and by the signing.
        const QList<lvr::PdfSigner> signers{{OpenA1(QStringLiteral("representante")), QStringLiteral("Representante"), QString()},
                                            {lvr::SigningCertificate::open(location, pin(QStringLiteral("4321"))), QStringLiteral("Contador"), QString()}};
        const QByteArray pdf = lvr::SignPdf(Term(module, lvr::ReportDestination::signatureStamps(signers, when)), signers, when);
        const Run trusted = pdfsig(save(QStringLiteral("token.pdf"), pdf), true);
        QCOMPARE(trusted.out.count(QStringLiteral("Signature is Valid.")), 2);
        QCOMPARE(trusted.out.count(QStringLiteral("Certificate is Trusted.")), 2);
        const QList<lvr::PdfSignatureCheck> checks = lvr::VerifyPdfSignatures(pdf, TestRoot());
        QCOMPARE(checks.size(), 2);
        // The token's signature is the second, as signatures are listed in the order in which they
        // were made.
        QVERIFY2(checks.at(1).valid(), qPrintable(checks.at(1).problem));
        QCOMPARE(checks.at(1).signer.name, QStringLiteral("JOÃO CONTÁBIL SOUZA"));
    }
};

// Supplies main(), which runs the private slots. The generated file included after it is needed
// because the Q_OBJECT class is declared in a .cpp file, and it must come after the class.
QTEST_MAIN(SigningTest)
#include "tst_signing.moc"
