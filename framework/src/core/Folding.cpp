#include <lvr/core/Folding.h>

#include <algorithm>
#include <memory>

namespace lvr {
namespace {
// An accent standing alone (a combining mark of the blocks Latin, Greek and
// Cyrillic letters take theirs from), as a decomposed text carries it.
bool isAccent(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// What each character of the Basic Multilingual Plane is searched as: its
// case folded as Qt folds it (simple folding, one for one) and, for a letter
// with accents, the bare letter ("Ç" as "c", "ã" as "a", "ễ" as "e"); zero
// for an accent standing alone, which is dropped. Made once, on first use.
const char16_t *searchLetters()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto letters = std::make_unique<char16_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c)) {
                letters[c] = char16_t(c);
                continue;
            }
            if (isAccent(c)) {
                letters[c] = 0;
                continue;
            }
            char32_t base = QChar::toCaseFolded(c);
            // a letter whose canonical decomposition is a letter and accents
            while (QChar::decompositionTag(base) == QChar::Canonical) {
                const QString parts = QChar::decomposition(base);
                const bool accented = parts.size() > 1 && !parts.at(0).isSurrogate()
                                      && std::all_of(parts.begin() + 1, parts.end(),
                                                     [](QChar m) { return isAccent(m.unicode()); });
                if (!accented)
                    break;
                base = parts.at(0).unicode();
            }
            letters[c] = char16_t(QChar::toCaseFolded(base));
        }
        // the ordinal indicators are read as their letters: "1a" finds "1ª"
        letters[0x00AA] = u'a';
        letters[0x00BA] = u'o';
        return letters;
    }();
    return table.get();
}

} // namespace

qsizetype Fold(const QChar *from, qsizetype size, QChar *to)
{
    const char16_t *letters = searchLetters();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = from[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
            to[kept++] = QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && from[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(from[i], from[i + 1]));
            to[kept++] = QChar(QChar::highSurrogate(folded));
            to[kept++] = QChar(QChar::lowSurrogate(folded));
            ++i;
        } else if (const char16_t letter = letters[c]) {
            to[kept++] = QChar(letter);
        }
    }
    return kept;
}

QString Folded(QString text)
{
    text.truncate(Fold(text.constData(), text.size(), text.data()));
    return text;
}

QString FoldedStem(const QString &text, StemLetters letters, qsizetype longest)
{
    const QString folded = Folded(text);
    QString stem;
    stem.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isMark()) // another script's mark: the letter before it stands for both
            continue;
        if (c.isLetterOrNumber() && (letters == StemLetters::Any || c.unicode() < 0x80))
            stem += c;
        else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('_')))
            stem += QLatin1Char('_');
    }
    if (longest >= 0)
        stem.truncate(longest);
    while (stem.endsWith(QLatin1Char('_')))
        stem.chop(1);
    return stem;
}

} // namespace lvr
