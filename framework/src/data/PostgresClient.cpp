/*
 * Reads query rows over the libpq connection that an open Qt connection already holds, with
 * libpq's functions resolved at run time. doPrepare() creates a named statement on the server;
 * doRun() executes it row by row, inside a read-only transaction when the reader is read-only, and
 * turns the text values into QVariants. Every command is sent and then drained with next() until
 * it gives null, as libpq takes no new command before that. Cancelling goes through a separate
 * PGcancel on a thread of its own, and failed() puts errors into m_error.
 */
#include "data/PostgresClient_p.h"

#include <lvr/core/Interruption.h>
#include <lvr/data/Statement.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <cerrno>
#include <poll.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PostgresClient)
};
} // namespace

namespace lvr {

namespace {
// Type oids of pg_type, for the values as Qt's driver gives them.
enum : Oid {
    boolOid = 16,
    byteaOid = 17,
    int8Oid = 20,
    int2Oid = 21,
    int4Oid = 23,
    oidOid = 26,
    float4Oid = 700,
    float8Oid = 701,
    dateOid = 1082,
    timeOid = 1083,
    timestampOid = 1114,
    timestampTzOid = 1184,
    numericOid = 1700,
};

// Gives a NULL cell the type valueOf() gives a value of the same column, so the two switches have
// to change together. Types not listed are text.
QMetaType typeOf(Oid oid)
{
    switch (oid) {
    case boolOid: return QMetaType::fromType<bool>();
    case int2Oid:
    case int4Oid: return QMetaType::fromType<int>();
    case oidOid: return QMetaType::fromType<uint>();
    case int8Oid: return QMetaType::fromType<qlonglong>();
    case float4Oid:
    case float8Oid:
    case numericOid: return QMetaType::fromType<double>();
    case dateOid: return QMetaType::fromType<QDate>();
    case timeOid: return QMetaType::fromType<QTime>();
    case timestampOid:
    case timestampTzOid: return QMetaType::fromType<QDateTime>();
    case byteaOid: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// A value of the text format, as the column's type reads it.
QVariant valueOf(const PostgresClient &pq, const char *text, int length, Oid oid)
{
    // No copy is made: bytes points into the result and is valid only until that is cleared, so
    // each value returned has to own its data.
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (oid) {
    case boolOid: return bytes == "t";
    case int2Oid:
    case int4Oid: return bytes.toInt();
    case oidOid: return bytes.toUInt();
    case int8Oid: return bytes.toLongLong();
    case float4Oid:
    case float8Oid:
    case numericOid: {
        if (bytes == "NaN")
            return qQNaN();
        if (bytes == "Infinity")
            return qInf();
        if (bytes == "-Infinity")
            return -qInf();
        return bytes.toDouble();
    }
    case dateOid: return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    case timeOid: return QTime::fromString(QString::fromLatin1(bytes), Qt::ISODateWithMs);
    case timestampOid:
    case timestampTzOid: {
        // 10:20:30+03 gets :00 appended. In 10:20:30+05:30 and in a time without offset the third
        // character from the end is no sign, so they stay as they are.
        QString iso = QString::fromLatin1(bytes);
        iso.replace(QLatin1Char(' '), QLatin1Char('T'));
        // "+03" is an offset of hours only, which ISO wants as "+03:00"
        if (iso.size() > 3 && (iso.at(iso.size() - 3) == QLatin1Char('+') || iso.at(iso.size() - 3) == QLatin1Char('-')))
            iso += QStringLiteral(":00");
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
        return oid == timestampTzOid ? moment.toLocalTime() : moment;
    }
    case byteaOid: {
        size_t size = 0;
        // libpq allocates the decoded bytes, so they are copied and then given back with its own
        // freemem.
        unsigned char *raw = pq.unescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        const QByteArray value(reinterpret_cast<const char *>(raw), qsizetype(size));
        pq.freemem(raw);
        return value;
    }
    default: return QString::fromUtf8(bytes);
    }
}

// A bound value in the text format; the server types it from where it stands.
QByteArray textOf(const QVariant &value)
{
    // Never sees a NULL, which doRun() sends as a null pointer. A moment goes out without its
    // zone, and the bytes 01 FF become \x01ff.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return value.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Bool: return value.toBool() ? "t" : "f";
    case QMetaType::QByteArray: return "\\x" + value.toByteArray().toHex();
    default: return value.toString().toUtf8();
    }
}

// Shared by all readers of the process, since names must be unique within a session and several
// readers may use one connection.
std::atomic<quint64> statementNumber{0};

// What cancels the statement a connection runs: made on the connection's
// thread, used from any (PQcancel only reads it).
using Canceller = std::shared_ptr<PGcancel>;
Canceller cancellerOf(const PostgresClient &pq, PGconn *connection)
{
    // The PGcancel holds its own copy of the connection's data, and the shared pointer frees it
    // after its last user, which may be a cancel thread that outlives doRun().
    return Canceller(pq.getCancel(connection), pq.freeCancel);
}

// Asks the server to cancel, on a thread of its own: PQcancel waits for the
// server, which may be the one not answering. Returns the future of its answer.
std::shared_future<void> cancel(const PostgresClient &pq, const Canceller &canceller)
{
    // Gives an invalid future, so callers must ask valid() before waiting.
    if (!canceller)
        return {};
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> answered = done->get_future().share();
    // The thread is detached, so everything it uses is captured by value. The promise is kept
    // whether or not the server accepted the cancel, and a caller that drops the future does not
    // wait.
    std::thread([cancelOn = pq.cancel, canceller, done] {
        char error[256];
        cancelOn(canceller.get(), error, int(sizeof error));
        done->set_value();
    }).detach();
    return answered;
}
} // namespace

PostgresClient::PostgresClient() : m_library(QStringLiteral("pq"), 5)
{
    if (!m_library.load())
        return;
    auto resolve = [this](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(m_library.resolve(name));
    };
    resolve(status, "PQstatus");
    resolve(transactionStatus, "PQtransactionStatus");
    resolve(errorMessage, "PQerrorMessage");
    resolve(socket, "PQsocket");
    resolve(isBusy, "PQisBusy");
    resolve(consumeInput, "PQconsumeInput");
    resolve(getResult, "PQgetResult");
    resolve(sendQuery, "PQsendQuery");
    resolve(sendPrepare, "PQsendPrepare");
    resolve(sendQueryPrepared, "PQsendQueryPrepared");
    resolve(setSingleRowMode, "PQsetSingleRowMode");
    resolve(resultStatus, "PQresultStatus");
    resolve(resultErrorField, "PQresultErrorField");
    resolve(resultErrorMessage, "PQresultErrorMessage");
    resolve(nfields, "PQnfields");
    resolve(fname, "PQfname");
    resolve(ftype, "PQftype");
    resolve(getisnull, "PQgetisnull");
    resolve(getvalue, "PQgetvalue");
    resolve(getlength, "PQgetlength");
    resolve(clear, "PQclear");
    resolve(unescapeBytea, "PQunescapeBytea");
    resolve(freemem, "PQfreemem");
    resolve(getCancel, "PQgetCancel");
    resolve(freeCancel, "PQfreeCancel");
    resolve(cancel, "PQcancel");
}

// Every function resolved above is required, so the reader calls them without testing for null.
bool PostgresClient::loaded() const
{
    return status && transactionStatus && errorMessage && socket && isBusy && consumeInput && getResult && sendQuery
           && sendPrepare && sendQueryPrepared && setSingleRowMode && resultStatus && resultErrorField
           && resultErrorMessage && nfields && fname && ftype && getisnull && getvalue && getlength && clear
           && unescapeBytea && freemem && getCancel && freeCancel && cancel;
}

const PostgresClient *PostgresClient::instance()
{
    static const PostgresClient client;
    return client.loaded() ? &client : nullptr;
}

std::unique_ptr<SqlReader> PostgresReader::create(const QSqlDatabase &db, bool readOnly, WaitBound bound)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt registers the handle as the pointer to libpq's struct pg_conn.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    const PostgresClient *client = PostgresClient::instance();
    if (!connection || !client)
        return nullptr;
    return std::unique_ptr<SqlReader>(new PostgresReader(*client, db, connection, readOnly, std::move(bound)));
}

PostgresReader::PostgresReader(const PostgresClient &client, QSqlDatabase db, PGconn *connection, bool readOnly,
                               WaitBound bound)
    : SqlReader(std::move(bound)), m_pq(client), m_db(std::move(db)), m_connection(connection), m_readOnly(readOnly)
{
}

PostgresReader::~PostgresReader() { release(); }

// isOpen() comes first: once Qt has closed the connection, m_connection points at freed memory and
// status() may not be called on it.
bool PostgresReader::connectionUsable() const { return m_db.isOpen() && m_pq.status(m_connection) == CONNECTION_OK; }

void PostgresReader::release()
{
    if (m_name.isEmpty())
        return;
    const QByteArray name = std::exchange(m_name, QByteArray());
    // Inside an open or failed transaction nothing is sent, and the statement stays on the server
    // until the session ends.
    if (!connectionUsable() || m_pq.transactionStatus(m_connection) != PQTRANS_IDLE)
        return;
    const ClientSockets sockets = m_bound.sockets;
    // next() has no time limit of its own. Shutting the sockets down ends its wait when the server
    // does not answer.
    WaitLimit limit(m_bound.watchdogTime(), [sockets] { sockets.shutDown(); });
    command(("DEALLOCATE \"" + name + '"').constData());
}

// Waits for a whole result without blocking in libpq: poll() wakes on input or after 250 ms, and
// consumeInput() takes in what has come until isBusy() is false. Null means that the command is
// finished; any other result is the caller's to clear.
PGresult *PostgresReader::next()
{
    while (m_pq.isBusy(m_connection)) {
        pollfd socket{m_pq.socket(m_connection), POLLIN, 0};
        if (socket.fd < 0)
            break;
        if (::poll(&socket, 1, 250) < 0 && errno != EINTR)
            break;
        if (!m_pq.consumeInput(m_connection))
            break;
    }
    return m_pq.getResult(m_connection);
}

bool PostgresReader::failed(const PGresult *result)
{
    // Without a result the send itself failed, so the text comes from the connection and there is
    // no SQLSTATE.
    const QString state = QString::fromLatin1(result ? m_pq.resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    QString text =
        QString::fromUtf8(result ? m_pq.resultErrorMessage(result) : m_pq.errorMessage(m_connection)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(m_pq.errorMessage(m_connection)).trimmed();
    if (state == QLatin1String("57014")) {
        // query_canceled: by us when interrupted, else by the statement_timeout
        // the engine set (two seconds at least)
        if (InterruptionRequested()) {
            interrupted();
        } else {
            // The limit shown is never below two: with seconds at 1 the message says 2.
            // tooLongCode takes the place of the SQLSTATE, which tells a timeout from other
            // errors.
            const QString late = Texts::tr("a consulta passou de %1 segundos e foi interrompida.")
                                     .arg(qMax(m_bound.seconds, 2));
            m_error = QSqlError(late, late, QSqlError::StatementError, tooLongCode);
        }
    } else {
        m_error = QSqlError(QStringLiteral("PostgreSQL"), text, QSqlError::StatementError, state);
    }
    return false;
}

bool PostgresReader::command(const char *text)
{
    if (!m_pq.sendQuery(m_connection, text))
        return failed(nullptr);
    bool ok = true;
    while (PGresult *result = next()) {
        const ExecStatusType status = m_pq.resultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && ok && !m_error.isValid())
            ok = failed(result);
        m_pq.clear(result);
    }
    return ok;
}

bool PostgresReader::doPrepare(const QString &text)
{
    release();
    // Only queries: COPY writes the server's files even in a read-only
    // transaction (for a role that may).
    if (const QString refused = m_readOnly ? NotAQuery(text) : QString(); !refused.isEmpty()) {
        m_error = QSqlError(refused, refused, QSqlError::StatementError);
        return false;
    }
    if (!connectionUsable())
        return failed(nullptr);
    const QByteArray name = "lvr_" + QByteArray::number(++statementNumber);
    if (!m_pq.sendPrepare(m_connection, name.constData(), text.toUtf8().constData(), 0, nullptr))
        return failed(nullptr);
    bool ok = true;
    while (PGresult *result = next()) {
        if (m_pq.resultStatus(result) != PGRES_COMMAND_OK && ok)
            ok = failed(result);
        m_pq.clear(result);
    }
    // Set only on success: an empty name is what tells doRun() and release() that nothing is
    // prepared.
    if (ok)
        m_name = name;
    return ok;
}

bool PostgresReader::doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                           QList<QVariant> &cells)
{
    if (m_name.isEmpty()) {
        const QString missing = Texts::tr("o comando não foi preparado.");
        m_error = QSqlError(missing, missing, QSqlError::StatementError);
        return false;
    }
    if (!connectionUsable())
        return failed(nullptr);
    // A stop request cancels the statement on the server.
    const Canceller canceller = cancellerOf(m_pq, m_connection);
    // The future is dropped here: a stop request does not wait for the server's answer.
    const InterruptionWaker waker([client = &m_pq, canceller] { cancel(*client, canceller); });
    // Being read-only is a matter of the transaction a statement runs in, so it holds for one
    // prepared earlier.
    if (m_readOnly && !command("BEGIN READ ONLY"))
        return false;

    // texts owns the bytes that pointers refers to and has its final size from the start, so they
    // stay put until sent. A null pointer is SQL NULL, while an empty text is a pointer to an
    // empty string.
    std::vector<QByteArray> texts(size_t(values.size()));
    std::vector<const char *> pointers(size_t(values.size()), nullptr);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).isNull())
            continue;
        texts[size_t(i)] = textOf(values.at(i));
        pointers[size_t(i)] = texts[size_t(i)].constData();
    }
    bool ok = true;
    if (!m_pq.sendQueryPrepared(m_connection, m_name.constData(), int(values.size()), pointers.data(), nullptr, nullptr,
                                0)) {
        ok = failed(nullptr);
    } else {
        // Has to come straight after the send and before the first next(); without it libpq would
        // collect the whole result in memory.
        m_pq.setSingleRowMode(m_connection);
        std::vector<Oid> types;
        qint64 rows = 0;
        qint64 bytes = 0;
        bool stopped = false; // by us: the rest is not read
        while (PGresult *result = next()) {
            const ExecStatusType status = m_pq.resultStatus(result);
            // Names and types come from the first result. A query without rows gives just one
            // PGRES_TUPLES_OK, which still describes its columns.
            if ((status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) && types.empty() && !stopped) {
                columns.clear();
                for (int c = 0; c < m_pq.nfields(result); ++c) {
                    columns.append(QString::fromUtf8(m_pq.fname(result, c)));
                    types.push_back(m_pq.ftype(result, c));
                }
            }
            if (status == PGRES_SINGLE_TUPLE && !stopped) {
                const qsizetype start = cells.size();
                for (int c = 0; c < int(types.size()); ++c) {
                    if (m_pq.getisnull(result, 0, c))
                        cells.append(QVariant(typeOf(types[size_t(c)])));
                    else
                        cells.append(valueOf(m_pq, m_pq.getvalue(result, 0, c), m_pq.getlength(result, 0, c),
                                             types[size_t(c)]));
                }
                ++rows;
                if (!withinBound(bound, rows, cells, start, bytes)) {
                    ok = false;
                    stopped = true;
                } else if (bound.keepRows > 0 && rows >= bound.keepRows) {
                    // The rows asked for are complete, so ok stays true; with keepRows 2 this is
                    // reached at the second row, and later ones are cleared unread.
                    stopped = true;
                }
                // Past the bound the rest is cancelled (the rows kept are
                // followed by few, left unread), and the cancel heard
                // before the next command, which it must not reach.
                if (!ok) {
                    const std::shared_future<void> answered = cancel(m_pq, canceller);
                    // The future is not valid when no canceller could be made. The wait is
                    // bounded, so a silent server cannot hold the reader here.
                    if (answered.valid())
                        answered.wait_for(m_bound.watchdogTime());
                }
            } else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK
                       && !stopped && ok) {
                // Not reached after stopping, when the server's answer to our own cancel arrives
                // as an error and would hide the real reason.
                ok = failed(result);
            }
            m_pq.clear(result);
        }
    }
    if (m_readOnly) {
        // command() may write m_error while cleaning up, so the query's own error is put back
        // afterwards.
        const QSqlError error = m_error;
        command("ROLLBACK");
        // A session's advisory lock outlives a rollback.
        command("SELECT pg_catalog.pg_advisory_unlock_all()");
        m_error = error;
    }
    // Comes last, so that a cancel which surfaced as some other error is still reported as the
    // interruption.
    if (!ok && InterruptionRequested())
        interrupted();
    return ok;
}

} // namespace lvr
