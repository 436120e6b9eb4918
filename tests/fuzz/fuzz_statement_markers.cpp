// The marker rewriting on any text, read as each engine reads it: the
// pieces and the names put back together give the text, every name is a
// name, and the rewritten statement has one place per marker.

#include "FuzzCheck.h"

#include <lvr/data/Statement.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const lvr::TSqlSyntax syntax : {lvr::TSqlSyntax::PostgreSQL, lvr::TSqlSyntax::Standard}) {
        const lvr::TStatementMarkers markers = lvr::ParseStatementMarkers(text, syntax);
        FUZZ_CHECK(markers.pieces.size() == markers.names.size() + 1);
        QString back = markers.pieces.first();
        for (qsizetype i = 0; i < markers.names.size(); ++i) {
            const QString &name = markers.names.at(i);
            // a name begins with a letter, '_' or any character beyond ASCII
            FUZZ_CHECK(!name.isEmpty()
                       && (name.at(0).unicode() >= 0x80 || name.at(0).isLetter() || name.at(0) == QLatin1Char('_')));
            back += QLatin1Char(':') + name + markers.pieces.at(i + 1);
        }
        FUZZ_CHECK(back == text);
        FUZZ_CHECK(markers.Positional().size() == text.size() - markers.names.join(QString()).size());
        if (markers.secondStatement >= 0) {
            FUZZ_CHECK(markers.secondStatement < text.size());
            const char16_t c = text.at(markers.secondStatement).unicode();
            FUZZ_CHECK(c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v');
            FUZZ_CHECK(text.left(markers.secondStatement).contains(QLatin1Char(';')));
        }
        FUZZ_CHECK(markers.firstWord.isEmpty() || text.contains(markers.firstWord));
    }
    // Several statements as any engine reads them include those of each reading.
    if (lvr::ParseStatementMarkers(text, lvr::TSqlSyntax::PostgreSQL).secondStatement >= 0
        || lvr::ParseStatementMarkers(text, lvr::TSqlSyntax::Standard).secondStatement >= 0)
        FUZZ_CHECK(lvr::SeveralStatements(text));
    return 0;
}
