#include <lvr/core/Application.h>
#include <lvr/core/Exceptions.h>
#include <lvr/reports/ReportList.h>
#include <lvr/reports/ReportModel.h>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportList)
};
} // namespace

namespace lvr {

namespace {
// Why the entry at `info` cannot be a definition to read, or empty when it
// is a file: a FIFO would block the reader, a folder or a broken link has
// nothing to read.
QString notAFile(const QFileInfo &info)
{
    if (info.isSymLink() && !info.exists())
        return Texts::tr("é um link simbólico para %1, que não existe").arg(info.symLinkTarget());
    if (info.isDir())
        return Texts::tr("é uma pasta, não um arquivo");
    if (!info.isFile())
        return Texts::tr("não é um arquivo comum");
    return {};
}
} // namespace

bool IsSharedReport(const QString &file)
{
    const QString shared = Application ? Application->ReportDir() : QString();
    if (shared.isEmpty() || file.isEmpty())
        return false;
    // by the real place, so that no link or ".." makes a shared file another
    const auto real = [](const QString &path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString folder = real(shared) + QLatin1Char('/');
    return real(file).startsWith(folder);
}

TReportInfo ReadReportInfo(const QString &file)
{
    if (const QString reason = notAFile(QFileInfo(file)); !reason.isEmpty())
        throw Exception(QStringLiteral("%1: %2").arg(file, reason));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(Texts::tr("%1: não foi possível ler: %2").arg(file, f.errorString()));
    if (f.size() == 0)
        throw Exception(Texts::tr("%1: arquivo vazio").arg(file));
    QXmlStreamReader xml(&f);
    // Only the root element is needed for the list: the rest is the engine's,
    // which refuses a DTD (and a title made by its entities) as this does.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw Exception(Texts::tr("%1:%2: declarações DTD não são aceitas").arg(file).arg(xml.lineNumber()));
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() != QLatin1String("report"))
                throw Exception(Texts::tr("%1:%2: o elemento raiz deve ser <report>").arg(file).arg(xml.lineNumber()));
            const auto attrs = xml.attributes();
            TReportInfo info{attrs.value(QLatin1String("code")).toString().trimmed(),
                             attrs.value(QLatin1String("title")).toString().trimmed(), file};
            if (info.code.isEmpty() || info.title.isEmpty())
                throw Exception(Texts::tr("%1:%2: <report> precisa de code e title").arg(file).arg(xml.lineNumber()));
            if (const QString problem = ReportTitleProblem(info.title); !problem.isEmpty())
                throw Exception(QStringLiteral("%1:%2: %3").arg(file).arg(xml.lineNumber()).arg(problem));
            return info;
        }
    }
    throw Exception(QStringLiteral("%1:%2: %3").arg(file).arg(xml.lineNumber())
                        .arg(xml.hasError() ? xml.errorString() : Texts::tr("arquivo vazio")));
}

QList<TReportInfo> ListReports(const QString &reportDir, const QString &code, QStringList *problems)
{
    QList<TReportInfo> reports;
    if (reportDir.isEmpty() || code.isEmpty())
        return reports;
    auto problem = [problems](const QString &text) {
        if (problems)
            problems->append(text);
    };
    const QDir dir(QDir(reportDir).filePath(code));
    // Every entry that looks like a definition, the unreadable ones too, so
    // that what is left out is said; in the order of the file names, which
    // decides which of two files with one title is listed.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")},
                                            QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QHash<QString, QString> fileOfTitle;
    for (const QString &name : files) {
        try {
            TReportInfo info = ReadReportInfo(dir.filePath(name));
            if (info.code != code) {
                problem(Texts::tr("%1: é do relatório %2, não de %3").arg(info.file, info.code, code));
                continue;
            }
            if (const auto first = fileOfTitle.constFind(info.title); first != fileOfTitle.constEnd()) {
                problem(Texts::tr("%1: o título '%2' já é o de %3; esta definição ficou fora da lista")
                            .arg(info.file, info.title, first.value()));
                continue;
            }
            fileOfTitle.insert(info.title, info.file);
            reports.append(std::move(info));
        } catch (const Exception &e) {
            problem(e.Message());
        }
    }
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::stable_sort(reports.begin(), reports.end(),
                     [&](const TReportInfo &a, const TReportInfo &b) { return collator.compare(a.title, b.title) < 0; });
    return reports;
}

} // namespace lvr
