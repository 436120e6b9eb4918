#pragma once
// The tables the screen and its terms read, declared once for every engine:
// each engine's dialect (Engine_p.h) writes their DDL, a database is made
// from it, and one made by an earlier version of the program is brought up
// to date from it. Each table, column and key says the version of the schema
// it came with, so that what an earlier version lacks is known.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace lvr {

// The schema's version now. A database the program makes carries it (an
// SQLite file in PRAGMA user_version); 1 had no states, 2 had them as demo
// rows only, 3 added the signers, the IPI status and the states as
// reference rows every database gets.
constexpr int CurrentSchemaVersion = 3;

enum class SchemaType { Text, Integer, Date };

struct SchemaColumn
{
    QString name;
    SchemaType type = SchemaType::Text;
    int width = 0; // of a text
    bool notNull = false;
    int since = 1;
};

struct SchemaForeignKey
{
    QString name;
    QStringList columns;
    QString table;
    QStringList references;
    int since = 1;
};

struct SchemaIndex
{
    QString name;
    QStringList columns;
    bool unique = false;
    // An index on a foreign key's columns: engines that index every foreign
    // key themselves (Firebird) make no other.
    bool onForeignKey = false;
};

struct SchemaTable
{
    QString name;
    QStringList comment; // lines, for the scripts
    QList<SchemaColumn> columns;
    QString primaryKey; // the constraint's name; empty: none
    QStringList keyColumns;
    QList<SchemaForeignKey> foreignKeys;
    QList<SchemaIndex> indexes;
    int since = 1;
    // Its rows are reference data (db/reference/data.sql), since this version.
    int referenceSince = 0;
};

const QList<SchemaTable> &SchemaTables();

// What a database lacks of the schema, as its tables read.
struct SchemaGaps
{
    QStringList tables;  // missing tables
    QStringList columns; // TABLE.COLUMN, of tables that are there
    QStringList emptyReferenceTables; // missing or without a row

    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty() && emptyReferenceTables.isEmpty(); }
    // "a tabela SIGNATARIO, a coluna EMPRESA.IDCONTRIBIPI e os estados (UF)"
    QString describe() const;
};

// Reads each declared table of `db` (a query that returns no row): safe on
// a read-only connection.
SchemaGaps FindSchemaGaps(QSqlDatabase db);

} // namespace lvr
