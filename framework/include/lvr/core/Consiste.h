#pragma once
// Consistency routines on texts shared by the screens.
// Contract names: EmptyString, Ajusta, MensErro.

#include <lvr/core/Export.h>

#include <QString>

// True when the text holds nothing but blanks (an empty text included).
LVR_FRAMEWORK_EXPORT bool EmptyString(const QString &text);

// Brings the text to `width`, right-aligned: blanks are trimmed and a digit
// text is filled on the left with "0" (another text with blanks). A blank
// text gives `width` blanks, which still counts as empty; a text longer than
// the width comes back unchanged, never cut.
LVR_FRAMEWORK_EXPORT QString Ajusta(const QString &text, int width);

// Shows `text` to the user as an error; with `abort` true it then ends the
// operation in progress with the silent abort.
LVR_FRAMEWORK_EXPORT void MensErro(const QString &text, bool abort);
