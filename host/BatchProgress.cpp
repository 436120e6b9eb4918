/*
 * Reports a run row by row, as a bar redrawn in place on a terminal or as plain lines elsewhere.
 * Start shows the bar, Row counts and redraws, Note writes between rows and Finish closes the
 * line. They share the row count, a clock running since construction, and m_drawn, which tells
 * whether a bar stands on the current line and must be erased before other text. BarLine and
 * Duration work from their arguments alone.
 */
#include "BatchProgress.h"

#include <QCoreApplication>
#include <QLocale>

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BatchProgress)
};
} // namespace

BatchProgress::BatchProgress(std::FILE *out, bool terminal, int total) : m_out(out), m_terminal(terminal), m_total(total)
{
    m_clock.start();
}

QString BatchProgress::Duration(double seconds)
{
    // Rounded up, so 3.2 seconds left reads 0:04 and 0:00 means nothing is left; a negative time
    // counts as zero.
    const qint64 s = qint64(std::ceil(std::max(0.0, seconds)));
    const qint64 h = s / 3600, m = (s / 60) % 60, r = s % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(r, 2, 10, QLatin1Char('0'));
}

QString BatchProgress::BarLine(int done, int total, double seconds, int width)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (total <= 0) {
        // a list read as it comes (a pipe): the count and the rate only
        QString line = Texts::tr("%1 termo(s)").arg(done);
        if (done > 0 && seconds > 0)
            line += QStringLiteral("  ") + Texts::tr("%1 termos/s").arg(brazil.toString(done / seconds, 'f', done / seconds < 100 ? 1 : 0));
        return line.left(std::max(width, 0));
    }
    const int digits = int(QString::number(std::max(total, 1)).size());
    // Padding `done` to the digits of `total` keeps the bar from shifting as the count grows.
    const QString count = QStringLiteral("%1/%2").arg(done, digits).arg(total);
    // Rounded down: 199 of 200 reads 99%, and 100% waits for the last row.
    const int percent = total > 0 ? int(std::floor(100.0 * done / total)) : 100;
    QString tail = QStringLiteral(" %1%").arg(percent, 3);
    if (done > 0 && seconds > 0) {
        const double rate = done / seconds;
        tail += QStringLiteral("  ") + Texts::tr("%1 termos/s").arg(brazil.toString(rate, 'f', rate < 100 ? 1 : 0));
        if (done < total)
            tail += QStringLiteral("  ") + Texts::tr("faltam %1").arg(Duration((total - done) / rate));
        else
            tail += QStringLiteral("  ") + Texts::tr("em %1").arg(Duration(seconds));
    } else if (done < total) {
        tail += QStringLiteral("  ") + Texts::tr("calculando...");
    }
    // the bar takes what the words leave, within reason
    const int room = width - int(count.size()) - int(tail.size()) - 3;
    // Too narrow for a bar, the text alone is cut to the width: a wrapped line could not be
    // redrawn with one carriage return.
    if (room < 5)
        return (count + tail).left(std::max(width, 0));
    const int cells = std::min(room, 40);
    const int full = total > 0 ? int(std::floor(double(cells) * done / total)) : cells;
    return count + QStringLiteral(" [") + QString(full, QLatin1Char('#')) + QString(cells - full, QLatin1Char('-'))
        + QLatin1Char(']') + tail;
}

int BatchProgress::width() const
{
    winsize size = {};
    if (::ioctl(fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col - 1; // the last column would wrap on some terminals
    return 79;
}

void BatchProgress::write(const QString &text)
{
    // whole: a NUL in a message would end it where fputs stops
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}

void BatchProgress::clearBar()
{
    if (m_terminal && m_drawn)
        write(QStringLiteral("\r\x1b[K"));
    m_drawn = false;
}

void BatchProgress::draw(bool force)
{
    if (!m_terminal)
        return;
    const qint64 now = m_clock.elapsed();
    // a terminal redrawn faster than it can be read only costs time
    if (!force && m_drawn && m_lastDraw >= 0 && now - m_lastDraw < 100)
        return;
    m_lastDraw = now;
    // The erase after the text removes what a longer earlier bar left at its end.
    write(QStringLiteral("\r") + BarLine(m_done, m_total, double(m_clock.nsecsElapsed()) / 1e9, width())
          + QStringLiteral("\x1b[K"));
    m_drawn = true;
}

void BatchProgress::Start() { draw(true); }

void BatchProgress::Row(const QString &line, bool failed)
{
    ++m_done;
    if (!m_terminal) {
        write(line + QLatin1Char('\n'));
        return;
    }
    if (failed) {
        clearBar();
        write(line + QLatin1Char('\n'));
    }
    // The last row is forced, or the 100 ms limit could leave the bar short of the total; a failed
    // row has just erased the bar and needs it back.
    draw(failed || m_done == m_total);
}

void BatchProgress::Note(const QString &line)
{
    clearBar();
    write(line + QLatin1Char('\n'));
    draw(true);
}

void BatchProgress::Finish()
{
    if (!m_terminal)
        return;
    draw(true);
    write(QStringLiteral("\n"));
    // The cursor is now on a fresh line, so clearBar has no bar to erase there.
    m_drawn = false;
}
