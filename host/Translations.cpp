#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {
const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
const QString catalogue = QStringLiteral("lvr");
const QString separator = QStringLiteral("_");
} // namespace

Translations::Translations(const QString &folder, const QLocale &user)
{
    // Without a catalogue of the user's language the texts stay Portuguese,
    // as they are written; Qt's own dialogs speak it too.
    if (m_program.load(user, catalogue, separator, folder) || m_program.load(portuguese, catalogue, separator, folder))
        QCoreApplication::installTranslator(&m_program);
    const QLocale spoken(Language());
    if (m_qt.load(spoken, QStringLiteral("qtbase"), separator, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}

QString Translations::Language() const
{
    return m_program.language().isEmpty() ? portuguese.name() : m_program.language();
}
