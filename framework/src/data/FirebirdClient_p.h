#pragma once
// Firebird's client library, called directly where Qt's driver cannot do
// what is needed: CREATE DATABASE, which runs without a connection, and
// reading in read-only transactions, which Qt's driver never starts (it
// starts every transaction with the server's defaults, read-write). The
// library is loaded when first needed, so the program runs without it on
// the other engines.

#include "data/Reader_p.h"

#include <QLibrary>
#include <QSqlDatabase>

#include <ibase.h>

#include <vector>

namespace lvr {

class FirebirdClient
{
public:
    // The loaded library, or null when libfbclient2 is not installed.
    static const FirebirdClient *instance();

    // The text of a status vector, the engine's parts joined.
    QString errorText(const ISC_STATUS *status) const;

    decltype(&isc_start_transaction) startTransaction = nullptr;
    decltype(&isc_commit_transaction) commitTransaction = nullptr;
    decltype(&isc_rollback_transaction) rollbackTransaction = nullptr;
    decltype(&isc_dsql_allocate_statement) allocateStatement = nullptr;
    decltype(&isc_dsql_prepare) prepare = nullptr;
    decltype(&isc_dsql_describe) describe = nullptr;
    decltype(&isc_dsql_describe_bind) describeBind = nullptr;
    decltype(&isc_dsql_sql_info) statementInfo = nullptr;
    decltype(&isc_dsql_execute) execute = nullptr;
    decltype(&isc_dsql_execute_immediate) executeImmediate = nullptr;
    decltype(&isc_dsql_fetch) fetch = nullptr;
    decltype(&isc_dsql_free_statement) freeStatement = nullptr;
    decltype(&isc_open_blob2) openBlob = nullptr;
    decltype(&isc_get_segment) getSegment = nullptr;
    decltype(&isc_close_blob) closeBlob = nullptr;
    decltype(&isc_detach_database) detachDatabase = nullptr;
    decltype(&isc_drop_database) dropDatabase = nullptr;
    decltype(&isc_vax_integer) vaxInteger = nullptr;
    decltype(&isc_sqlcode) sqlCode = nullptr;
    decltype(&fb_interpret) interpret = nullptr;
    decltype(&fb_cancel_operation) cancelOperation = nullptr; // from any thread

private:
    FirebirdClient();
    bool loaded() const;

    QLibrary m_library;
};

// An XSQLDA with room for its variables' data.
class FirebirdSqlda
{
public:
    FirebirdSqlda() { resize(1); }
    void resize(int count);
    // Gives every variable a buffer of its described size and an indicator.
    void allocate();
    XSQLDA *get() { return reinterpret_cast<XSQLDA *>(m_header.data()); }
    XSQLVAR &at(int i) { return get()->sqlvar[i]; }
    int count() { return get()->sqld; }

private:
    std::vector<char> m_header;
    std::vector<std::vector<char>> m_data;
    std::vector<ISC_SHORT> m_indicators;
};

// Reads on the attachment of a connection of Qt's driver, each statement
// prepared and run in a read-only transaction of its own (Firebird refuses
// every write in one, an autonomous transaction's too), and only queries:
// the server says what kind of statement it prepared.
class FirebirdReader : public SqlReader
{
public:
    // Null when `db` is no open Firebird connection or the library is missing.
    static std::unique_ptr<SqlReader> create(const QSqlDatabase &db, WaitBound bound);
    ~FirebirdReader() override;

protected:
    bool doPrepare(const QString &text) override;
    bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
               QList<QVariant> &cells) override;

private:
    FirebirdReader(const FirebirdClient &client, isc_db_handle db, WaitBound bound);
    bool failed();
    bool begin(isc_tr_handle &transaction);
    void end(isc_tr_handle &transaction);
    void release();
    void bind(int place, const QVariant &value);
    QVariant cell(XSQLVAR &var, isc_tr_handle &transaction);

    const FirebirdClient &m_client;
    isc_db_handle m_db;
    isc_stmt_handle m_statement = 0;
    ISC_STATUS_ARRAY m_status = {};
    FirebirdSqlda m_out;
    FirebirdSqlda m_in;
    std::vector<QByteArray> m_bound;
    QStringList m_columns;
};

} // namespace lvr
