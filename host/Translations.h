#pragma once
// The program's texts and Qt's own in the user's language.

#include <QLocale>
#include <QString>
#include <QTranslator>

// Installs, while it lives, the catalogue `lvr_<language>.qm` in `folder` of
// the first of the user's languages that has one, or the Portuguese one (the
// texts' own language), and Qt's translations of that language.
class Translations
{
public:
    explicit Translations(const QString &folder, const QLocale &user = QLocale::system());
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // The language of the program's texts, as its catalogue names it ("pt_BR").
    QString Language() const;

private:
    QTranslator m_program;
    QTranslator m_qt;
};
