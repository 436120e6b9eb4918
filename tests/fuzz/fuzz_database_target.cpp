// The reader of database addresses on any text, and on addresses built
// around a password: a password is never part of a message, of a target's
// text or of its description, and an address that reads reads back as the
// same target.

#include "FuzzCheck.h"

#include <lvr/core/Exceptions.h>
#include <lvr/data/DatabaseTarget.h>

#include <cstdint>

namespace {
void readsBack(const QString &text)
{
    TDatabaseTarget target;
    try {
        target = TDatabaseTarget::Parse(text);
    } catch (const EConvertError &) {
        return;
    }
    const QString written = target.ToString();
    TDatabaseTarget again;
    try {
        again = TDatabaseTarget::Parse(written);
    } catch (const EConvertError &e) {
        std::fprintf(stderr, "'%s' reads, its text '%s' does not: %s\n", qPrintable(text), qPrintable(written),
                     qPrintable(e.Message()));
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(again == target);
    FUZZ_CHECK(again.Describe() == target.Describe());
}

void neverShows(const QString &address, const QString &password)
{
    try {
        const TDatabaseTarget target = TDatabaseTarget::Parse(address);
        if (target.ToString().contains(password))
            std::fprintf(stderr, "'%s' kept in: %s\n", qPrintable(password), qPrintable(target.ToString()));
        FUZZ_CHECK(!target.ToString().contains(password));
        FUZZ_CHECK(!target.Describe().contains(password));
    } catch (const EConvertError &e) {
        if (e.Message().contains(password))
            std::fprintf(stderr, "'%s' shown in: %s\n", qPrintable(password), qPrintable(e.Message()));
        FUZZ_CHECK(!e.Message().contains(password));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    readsBack(text);
    if (size < 8)
        return 0;

    // A password of letters and digits made from the first bytes, put where
    // addresses carry one, around the rest of the input.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const int length = 6 + data[0] % 10;
    QString password;
    for (int i = 0; i < length; ++i)
        password += QLatin1Char(alphabet[data[(1 + i) % size] % (sizeof alphabet - 1)]);
    const QString rest = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const qsizetype cut = rest.isEmpty() ? 0 : data[1] % (rest.size() + 1);
    const QString before = rest.left(cut);
    const QString after = rest.mid(cut);
    // Only where the rest does not hold the password by itself.
    if (rest.contains(password))
        return 0;
    static const char *const schemes[] = {"postgresql", "postgres", "firebird", "mysql", "sqlite", "odbc", "x"};
    const QString scheme = QString::fromLatin1(schemes[data[2] % (sizeof schemes / sizeof *schemes)]);
    neverShows(scheme + QStringLiteral("://") + before + QLatin1Char(':') + password + QLatin1Char('@') + after,
               password);
    neverShows(before + QStringLiteral("?password=") + password + after, password);
    neverShows(before + QStringLiteral("&PassWord =") + password + QLatin1Char('&') + after, password);
    neverShows(QStringLiteral("odbc:") + before + QStringLiteral(";PWD=") + password + QLatin1Char(';') + after, password);
    neverShows(QStringLiteral("DRIVER={x};") + before + QStringLiteral(";pwd={") + password + QLatin1Char('}') + after,
               password);
    return 0;
}
