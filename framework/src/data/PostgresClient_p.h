#pragma once
// PostgreSQL read through libpq on the connection Qt's driver opened. Qt's
// driver prepares with "PREPARE name AS <text>" sent as a simple query, in
// which the server runs every statement of the text; here the server
// prepares the text itself (the extended protocol), so a second statement
// is the server's error whatever a splitter made of the text. The rows come
// one at a time (single-row mode), so a bound on them holds before they
// are all in memory, and a wait can be cancelled from another thread.

#include "data/Reader_p.h"

#include <libpq-fe.h>

#include <memory>

namespace lvr {

class PostgresReader : public SqlReader
{
public:
    // Null when `db` is no open connection of Qt's PostgreSQL driver. With
    // `readOnly`, each run is inside a transaction begun READ ONLY and rolled
    // back, and the session's advisory locks are let go after it.
    static std::unique_ptr<SqlReader> create(const QSqlDatabase &db, bool readOnly, WaitBound bound);
    ~PostgresReader() override;

protected:
    bool doPrepare(const QString &text) override;
    bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
               QList<QVariant> &cells) override;

private:
    PostgresReader(QSqlDatabase db, PGconn *connection, bool readOnly, WaitBound bound);
    // Waits for the server's next result (null at the end of a command).
    PGresult *next();
    // Runs a command of the reader's own and reads its results to the end.
    bool command(const char *text);
    bool failed(const PGresult *result);
    bool connectionUsable() const;
    void release();

    QSqlDatabase m_db;
    PGconn *m_connection;
    const bool m_readOnly;
    QByteArray m_name; // of the prepared statement; empty when none
};

} // namespace lvr
