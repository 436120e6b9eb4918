#pragma once
// Text as a person reads it, case and accents aside: the pick list's filter,
// the titles and the column names a list of terms gives, and the file names
// made from titles and companies all fold it one way.
// Contract names: none.

#include <lvr/core/Export.h>

#include <QString>

namespace lvr {
// Folds `size` characters of `from` into `to` (which may be `from`): case
// folded (simple folding, one for one), a letter with accents as its bare
// letter ("Ç" as "c", "ễ" as "e"), an accent standing alone dropped, "ª" and
// "º" as "a" and "o". Returns how many it wrote: dropped accents make that
// fewer. The accents are the combining marks Latin, Greek and Cyrillic
// letters take theirs from; the marks of other scripts are letters' parts.
LVR_FRAMEWORK_EXPORT qsizetype Fold(const QChar *from, qsizetype size, QChar *to);
LVR_FRAMEWORK_EXPORT QString Folded(QString text);

// Which characters a stem keeps.
enum class StemLetters {
    Any,   // every letter and digit
    Ascii, // ASCII letters and digits only: a stem that can name a file anywhere
};
// The folded text's letters and digits, each run of anything else one '_',
// none at either end, at most `longest` characters (no bound when negative):
// "Inscrição Estadual" as "inscricao_estadual".
LVR_FRAMEWORK_EXPORT QString FoldedStem(const QString &text, StemLetters letters, qsizetype longest = -1);
} // namespace lvr
