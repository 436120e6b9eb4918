#pragma once
// "lvr --terms": terms made without a window, each row of a list (or the
// one term of the command line) typed into the real screen and printed by
// its print action, to PDF files, one PDF or a printer.

#include <QHash>
#include <QSet>
#include <QString>

struct HostOptions;
struct TermIdentity;

// Runs the command; returns the exit status: 0 when every term was made,
// 1 when some was not (or the run was interrupted), 2 for a usage error.
int RunTerms(const HostOptions &options);

// A file name for a term, from its company, book and report: lower-case
// letters without accents, digits and '_' only.
QString TermFileStem(const TermIdentity &term);

// Unique file names for the terms of a run, in constant time: a stem's next
// number, and the names given kept as hashes, so that a list of a million
// terms holds a few megabytes (two names of one hash count as one: the
// second gets a number it did not need).
class TermFileNames
{
public:
    // "stem.pdf", else "stem_2.pdf", "stem_3.pdf"..., never one given before.
    QString Unique(const QString &stem);

private:
    const size_t m_seed = 0x9e3779b9;
    QHash<size_t, int> m_next;
    QSet<size_t> m_given;
};
