/*
 * Receives exceptions that must not travel through Qt's own code. Carry leaves an error with the
 * current CarryFrame if there is one; otherwise it goes to the installed handler, or to standard
 * error when none is set.
 */
#include <lvr/core/EventGuard.h>
#include <lvr/core/Exceptions.h>

#include <QCoreApplication>

#include <cstdio>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(EventGuard)
};
} // namespace

namespace lvr {

namespace {
UncaughtHandler &uncaughtHandler()
{
    // Made on first use, so a handler can be set even while other statics are still being built.
    static UncaughtHandler handler;
    return handler;
}

void writeToStdErr(std::exception_ptr error)
{
    const QByteArray prefix = Texts::tr("erro").toLocal8Bit();
    try {
        // Rethrowing is the way to learn the type. EAbort comes before its base Exception, so that
        // an abort prints nothing.
        std::rethrow_exception(error);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s: %s\n", prefix.constData(), e.Message().toLocal8Bit().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", prefix.constData(), e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", prefix.constData(), qPrintable(Texts::tr("Erro desconhecido.")));
    }
}
} // namespace

void SetUncaughtHandler(UncaughtHandler handler) { uncaughtHandler() = std::move(handler); }

namespace detail {
CarryFrame *&CurrentCarry()
{
    static CarryFrame *top = nullptr;
    return top;
}

void Carry(std::exception_ptr error) noexcept
{
    if (CarryFrame *frame = CurrentCarry()) {
        // The first error is kept; later ones meeting the same frame are dropped.
        if (!frame->error)
            frame->error = error;
        return;
    }
    try {
        if (const auto &handler = uncaughtHandler())
            handler(error);
        else
            writeToStdErr(error);
    } catch (...) {
        // the default handling itself failed: nothing may escape into Qt
    }
}
} // namespace detail

} // namespace lvr
