#pragma once
// A CPF as certificates carry it: 11 digits, not all zero.

#include <QString>

namespace lvr {
inline bool IsCpf(const QString &text)
{
    if (text.size() != 11)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return text != QString(11, QLatin1Char('0'));
}
} // namespace lvr
