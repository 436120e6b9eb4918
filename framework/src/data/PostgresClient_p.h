#pragma once
// PostgreSQL read through libpq on the connection Qt's driver opened. Qt's
// driver prepares with "PREPARE name AS <text>" sent as a simple query, in
// which the server runs every statement of the text; here the server
// prepares the text itself (the extended protocol), so a second statement
// is the server's error whatever a splitter made of the text. The rows come
// one at a time (single-row mode), so a bound on them holds before they
// are all in memory, and a wait can be cancelled from another thread.

#include "data/Reader_p.h"

#include <QLibrary>

#include <libpq-fe.h>

#include <memory>

namespace lvr {

// libpq, resolved when a PostgreSQL connection is first read: by then Qt's
// driver has loaded it, and a start on the other engines never pays for it
// and the libraries it needs.
class PostgresClient
{
public:
    // The loaded library, or null when libpq is not installed.
    static const PostgresClient *instance();

    decltype(&PQstatus) status = nullptr;
    decltype(&PQtransactionStatus) transactionStatus = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQsocket) socket = nullptr;
    decltype(&PQisBusy) isBusy = nullptr;
    decltype(&PQconsumeInput) consumeInput = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQsendQuery) sendQuery = nullptr;
    decltype(&PQsendPrepare) sendPrepare = nullptr;
    decltype(&PQsendQueryPrepared) sendQueryPrepared = nullptr;
    decltype(&PQsetSingleRowMode) setSingleRowMode = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&PQnfields) nfields = nullptr;
    decltype(&PQfname) fname = nullptr;
    decltype(&PQftype) ftype = nullptr;
    decltype(&PQgetisnull) getisnull = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQunescapeBytea) unescapeBytea = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    decltype(&PQgetCancel) getCancel = nullptr;
    decltype(&PQfreeCancel) freeCancel = nullptr;
    decltype(&PQcancel) cancel = nullptr; // from any thread

private:
    PostgresClient();
    bool loaded() const;

    QLibrary m_library;
};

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
    PostgresReader(const PostgresClient &client, QSqlDatabase db, PGconn *connection, bool readOnly, WaitBound bound);
    // Waits for the server's next result (null at the end of a command).
    PGresult *next();
    // Runs a command of the reader's own and reads its results to the end.
    bool command(const char *text);
    bool failed(const PGresult *result);
    bool connectionUsable() const;
    void release();

    const PostgresClient &m_pq;
    QSqlDatabase m_db;
    PGconn *m_connection;
    const bool m_readOnly;
    QByteArray m_name; // of the prepared statement; empty when none
};

} // namespace lvr
