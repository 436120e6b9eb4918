/*
 * Holds the database's tables as plain data and tells what a given database lacks of them.
 * SchemaTables() builds the list on its first call and hands the same one to each caller, with a
 * table placed after those its foreign keys refer to. FindSchemaGaps() walks that list, asks the
 * connection for each table and its columns, and collects what it does not find in a SchemaGaps,
 * which describe() turns into one Portuguese phrase.
 */
#include "data/Schema_p.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Schema)
};
} // namespace

namespace lvr {

namespace {
// The version comes last, so a column newer than version 1 has to spell out notNull as well:
// text("IDCONTRIBIPI", 1, false, 3) is one character wide, may be NULL and came with version 3.
SchemaColumn text(const char *name, int width, bool notNull = false, int since = 1)
{
    return {QString::fromLatin1(name), SchemaType::Text, width, notNull, since};
}
// For types without a width, which stays 0. The version is fixed at 1, so a later column of such a
// type needs its since set another way.
SchemaColumn column(const char *name, SchemaType type, bool notNull = false)
{
    return {QString::fromLatin1(name), type, 0, notNull, 1};
}
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out.append(QString::fromLatin1(name));
    return out;
}
} // namespace

// Every text is VARCHAR, the codes too: CHAR comes back padded with blanks
// from PostgreSQL, and from Qt's Firebird driver, in a UTF8 database, padded
// to four times its width ("01" read as "01" and six blanks).
const QList<SchemaTable> &SchemaTables()
{
    // The lambda runs once, for the first caller, and C++ makes other threads wait for it
    // meanwhile. The list is const afterwards, so it can be read without a lock.
    static const QList<SchemaTable> tables = [] {
        QList<SchemaTable> t;
        SchemaTable tax;
        tax.name = QStringLiteral("IMPOSTONFE");
        tax.columns = {text("CDIMPOSTONFE", 2, true), text("SGIMPOSTONFE", 10), text("IDORGARRECADNFE", 1)};
        tax.primaryKey = QStringLiteral("PK_IMPOSTONFE");
        tax.keyColumns = names({"CDIMPOSTONFE"});
        t.append(tax);

        SchemaTable taxes;
        taxes.name = QStringLiteral("IMPOSTO");
        taxes.columns = {text("CDIMPOSTO", 3, true), text("CDIMPOSTONFE", 2), text("DSIMPOSTO", 40)};
        taxes.primaryKey = QStringLiteral("PK_IMPOSTO");
        taxes.keyColumns = names({"CDIMPOSTO"});
        // Columns and referenced columns pair up by position. CDIMPOSTONFE is two characters wide
        // in both tables; a change of width has to be made in both.
        taxes.foreignKeys = {{QStringLiteral("FK_IMPOSTO_IMPOSTONFE"), names({"CDIMPOSTONFE"}),
                              QStringLiteral("IMPOSTONFE"), names({"CDIMPOSTONFE"})}};
        // The tax lookup asks only whether some IMPOSTO row refers to the tax.
        taxes.indexes = {{QStringLiteral("IX_IMPOSTO_CDIMPOSTONFE"), names({"CDIMPOSTONFE"}), false, true}};
        t.append(taxes);

        SchemaTable states;
        states.name = QStringLiteral("UF");
        states.comment = names({"The states by their abbreviation: a fiscal term prints the name. Its rows",
                                "are reference data (db/reference/data.sql), which every database gets."});
        states.columns = {text("SGUF", 2, true), text("NMUF", 30)};
        states.primaryKey = QStringLiteral("PK_UF");
        states.keyColumns = names({"SGUF"});
        // The table dates from version 2 but its rows count as reference data only from 3, so a
        // database can have the table and still lack the states. A referenceSince above 0 is also
        // what makes FindSchemaGaps() look for rows.
        states.since = 2;
        states.referenceSince = 3;
        t.append(states);

        SchemaTable company;
        company.name = QStringLiteral("EMPRESA");
        company.comment = names({"NRJUNTACOMERCIAL and DTJUNTACOMERCIAL: the company's registration at the",
                                 "Junta Comercial (NIRE) and its date. IDCONTRIBIPI: 'S' when the company",
                                 "pays IPI, whose books of entries and exits are models 1 and 2 ('N': 1-A",
                                 "and 2-A)."});
        company.columns = {text("CDEMPRESA", 2, true), text("NMEMPRESA", 40),       text("NRCNPJ", 18),
                           text("DSENDERECO", 60),     text("NMBAIRRO", 30),        text("NMCIDADE", 40),
                           text("SGUF", 2),            text("NRCEP", 9),            text("NRJUNTACOMERCIAL", 20),
                           column("DTJUNTACOMERCIAL", SchemaType::Date), text("IDCONTRIBIPI", 1, false, 3)};
        company.primaryKey = QStringLiteral("PK_EMPRESA");
        company.keyColumns = names({"CDEMPRESA"});
        // The closing 2 is the key's since: EMPRESA.SGUF is there from version 1, but the key
        // could only come with the UF table it refers to.
        company.foreignKeys = {{QStringLiteral("FK_EMPRESA_UF"), names({"SGUF"}), QStringLiteral("UF"), names({"SGUF"}), 2}};
        t.append(company);

        SchemaTable signers;
        signers.name = QStringLiteral("SIGNATARIO");
        signers.comment = names({"Who signs a company's terms, each in a block of their own: its",
                                 "representatives (IDPAPEL 'R': name, CPF, role) and its accountant ('C':",
                                 "name, CPF, CRC number and the state of the CRC), in NRSEQUENCIA order."});
        signers.columns = {text("CDEMPRESA", 2, true),
                           column("NRSEQUENCIA", SchemaType::Integer, true),
                           text("IDPAPEL", 1, true),
                           text("NMSIGNATARIO", 60, true),
                           text("NRCPF", 14),
                           text("DSCARGO", 40),
                           text("NRCRC", 20),
                           text("SGUFCRC", 2)};
        signers.primaryKey = QStringLiteral("PK_SIGNATARIO");
        signers.keyColumns = names({"CDEMPRESA", "NRSEQUENCIA"});
        signers.foreignKeys = {{QStringLiteral("FK_SIGNATARIO_EMPRESA"), names({"CDEMPRESA"}), QStringLiteral("EMPRESA"),
                                names({"CDEMPRESA"})},
                               {QStringLiteral("FK_SIGNATARIO_UF"), names({"SGUFCRC"}), QStringLiteral("UF"), names({"SGUF"})}};
        signers.since = 3;
        t.append(signers);

        SchemaTable stateRegistrations;
        stateRegistrations.name = QStringLiteral("INSCRESTAD");
        stateRegistrations.comment = names({"The primary key (company first) also serves the per-company lists."});
        stateRegistrations.columns = {text("CDEMPRESA", 2, true), text("CDINSCESTA", 16, true)};
        stateRegistrations.primaryKey = QStringLiteral("PK_INSCRESTAD");
        stateRegistrations.keyColumns = names({"CDEMPRESA", "CDINSCESTA"});
        stateRegistrations.foreignKeys = {{QStringLiteral("FK_INSCRESTAD_EMPRESA"), names({"CDEMPRESA"}),
                                           QStringLiteral("EMPRESA"), names({"CDEMPRESA"})}};
        t.append(stateRegistrations);

        SchemaTable cityRegistrations;
        cityRegistrations.name = QStringLiteral("INSCRMUNICIP");
        cityRegistrations.comment = names({"The columns may be NULL, so a unique index instead of a primary key."});
        cityRegistrations.columns = {text("CDEMPRESA", 2), text("CDINSCMUNI", 16)};
        cityRegistrations.foreignKeys = {{QStringLiteral("FK_INSCRMUNICIP_EMPRESA"), names({"CDEMPRESA"}),
                                          QStringLiteral("EMPRESA"), names({"CDEMPRESA"})}};
        cityRegistrations.indexes = {{QStringLiteral("UX_INSCRMUNICIP"), names({"CDEMPRESA", "CDINSCMUNI"}), true}};
        t.append(cityRegistrations);
        return t;
    }();
    return tables;
}

// Tables come first, then columns, then reference data. A missing table that should hold reference
// rows is in two of the lists, so a database that lacks just UF reads "a tabela UF e os estados
// (UF)".
QString SchemaGaps::describe() const
{
    QStringList parts;
    for (const QString &table : tables)
        parts.append(Texts::tr("a tabela %1").arg(table));
    for (const QString &column : columns)
        parts.append(Texts::tr("a coluna %1").arg(column));
    for (const QString &table : emptyReferenceTables)
        parts.append(table == QLatin1String("UF") ? Texts::tr("os estados (UF)")
                                                  : Texts::tr("os dados de referência de %1").arg(table));
    if (parts.size() < 2)
        return parts.join(QString());
    // The last part is taken off so that " e " goes before it instead of a comma: A, B and C
    // become "A, B e C", and A and B become "A e B".
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// The argument is a handle on the caller's connection, which has to be open. Errors are not
// reported apart: a table whose SELECT fails, for whatever reason, is listed as missing.
SchemaGaps FindSchemaGaps(QSqlDatabase db)
{
    SchemaGaps gaps;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const SchemaTable &table : SchemaTables()) {
        // the names are the declaration's own, never the user's
        if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table.name))) {
            gaps.tables.append(table.name);
            if (table.referenceSince > 0)
                gaps.emptyReferenceTables.append(table.name);
            continue;
        }
        // A result without rows still describes its columns. indexOf() ignores case, which matters
        // on PostgreSQL: it folds unquoted names to lower case, and sguf must still match SGUF.
        const QSqlRecord record = q.record();
        for (const SchemaColumn &c : table.columns)
            if (record.indexOf(c.name) < 0)
                gaps.columns.append(table.name + QLatin1Char('.') + c.name);
        q.finish();
        if (table.referenceSince > 0) {
            // Only a count that was read and is 0 makes a gap; a count that fails adds nothing.
            // One row is enough to pass, as the check is for presence and not for completeness.
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)) && q.next() && q.value(0).toLongLong() == 0)
                gaps.emptyReferenceTables.append(table.name);
            q.finish();
        }
    }
    return gaps;
}

} // namespace lvr
