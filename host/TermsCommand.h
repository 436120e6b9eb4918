#pragma once
// "lvr --terms": terms made without a window, each row of a list (or the
// one term of the command line) typed into the real screen and printed by
// its print action, to PDF files, one PDF or a printer.

#include <QString>

struct HostOptions;
struct TermIdentity;

// Runs the command; returns the exit status: 0 when every term was made,
// 1 when some was not (or the run was interrupted), 2 for a usage error.
int RunTerms(const HostOptions &options);

// A file name for a term, from its company, book and report: lower-case
// letters without accents, digits and '_' only.
QString TermFileStem(const TermIdentity &term);
