#pragma once
// The text of an SQL statement as the query component reads it: its
// parameter markers, the statements it holds, its first word.
// Contract names: none.

#include <lvr/core/Export.h>

#include <QString>
#include <QStringList>

namespace lvr {
// How a statement's text is read: PostgreSQL adds nested comments,
// $tag$...$tag$ and E'...' strings (with backslash escapes) to the standard
// quotes and comments the other engines read. Both read a name as the
// servers do: any character beyond ASCII, then digits and '$', belong to it.
enum class TSqlSyntax { Standard, PostgreSQL };

// A statement split at its parameter markers: a colon and a name, outside
// quotes and comments ("::" is a cast, not a marker).
struct LVR_FRAMEWORK_EXPORT TStatementMarkers
{
    QStringList pieces; // the text around the markers; one more than names
    QStringList names;  // the name at each place, in order
    // The pieces as the driver is to see them: comments left out, since Qt's
    // own scan for placeholders would take a ":name" in them for one
    // (an Oracle hint, "/*+ ... */", stays).
    QStringList runPieces;
    // Where the text goes on after a ';' that ends a statement (-1: it does
    // not): a second statement in one execution.
    qsizetype secondStatement = -1;
    // The first word of the statement (SELECT, WITH, ...), as written.
    QString firstWord;
    // Every word outside quotes and comments, as written.
    QStringList words;

    // The statement with a positional "?" at each place, comments kept.
    QString Positional() const;
};
LVR_FRAMEWORK_EXPORT TStatementMarkers ParseStatementMarkers(const QString &statement,
                                                             TSqlSyntax syntax = TSqlSyntax::PostgreSQL);
// True when the text holds more than one statement as any engine reads it
// (PostgreSQL's literals read with and without backslash escapes too): a
// driver that splits a text itself (psqlODBC) runs every statement of it.
LVR_FRAMEWORK_EXPORT bool SeveralStatements(const QString &statement);
// Why a statement is no query, or empty when it is one (it begins with
// SELECT, WITH or VALUES): what only reads is run, on every engine whose
// read-only mode a statement could undo, and in a report's definition.
LVR_FRAMEWORK_EXPORT QString NotAQuery(const QString &statement);
} // namespace lvr
