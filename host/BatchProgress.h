#pragma once
// The progress of a long run: on a terminal one bar, redrawn in place, with
// the count, the rows per second and the time left, and the lines worth
// keeping (a row that failed) printed above it; elsewhere (a file, a pipe)
// one plain line per row.

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

class BatchProgress
{
public:
    // `total`: the rows of the list, 0 when it is not known (a list read as it comes).
    BatchProgress(std::FILE *out, bool terminal, int total);

    bool Terminal() const { return m_terminal; }
    // Shows the empty bar.
    void Start();
    // After a row: `line` tells what became of it; on a terminal only a
    // failure is kept as a line.
    void Row(const QString &line, bool failed);
    // A line of its own, whatever the output.
    void Note(const QString &line);
    // Draws the bar a last time and ends its line.
    void Finish();

    // "  57/200 [#####-----]  28%  31,2 termos/s  faltam 0:04", at most
    // `width` characters; "57 termo(s)  31,2 termos/s" when the total is not known.
    static QString BarLine(int done, int total, double seconds, int width);
    // "0:04", "12:30", "1:02:03".
    static QString Duration(double seconds);

private:
    void draw(bool force);
    void clearBar();
    void write(const QString &text);
    int width() const;

    std::FILE *m_out;
    bool m_terminal;
    int m_total;
    int m_done = 0;
    bool m_drawn = false;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1;
};
