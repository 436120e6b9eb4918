/*
 * Prepares and runs queries under limits of time, rows and bytes, and gives back column names and
 * a flat list of cells. SqlReader's prepare() and run() wrap the engine's doPrepare() and doRun()
 * in a watch that shuts the connection's sockets on expiry or on a stop request. QtReader reads
 * through QSqlQuery and calls begin() and end() around a run, which the ODBC readers use to hold
 * it in a transaction that is rolled back. SQLite has its own deadline, asked from inside the
 * running statement. Failures are left in m_error, some with a code that names the limit passed.
 */
#include "data/Reader_p.h"

#include <lvr/core/Interruption.h>
#include <lvr/data/Statement.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlRecord>

#include <chrono>

#include <sqlite3.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Reader)
};
} // namespace

namespace lvr {

// --- any reader --------------------------------------------------------------

template<class Call>
bool SqlReader::bounded(Call call)
{
    bool ok = false;
    bool expired = false;
    {
        // A copy, so that the two callbacks below hold the sockets themselves and not the reader.
        const ClientSockets sockets = m_bound.sockets;
        WaitLimit limit(m_bound.watchdogTime(), [sockets] { sockets.shutDown(); });
        // A stop request ends a wait on a server at once.
        const InterruptionWaker waker([sockets] { sockets.shutDown(); });
        ok = call();
        // Asked while the limit still exists; the block then ends both guards, before the outcome
        // is judged.
        expired = limit.expired();
    }
    // A stop is told before an expiry, since either may have shut the sockets. Without sockets
    // nothing was shut here, and the error the call left stands. m_timedOut is set for a stop as
    // well, because the connection has lost its sockets.
    if (!ok && InterruptionRequested() && !m_bound.sockets.isEmpty()) {
        m_timedOut = true;
        interrupted();
        return false;
    }
    // Holds even when the call succeeded at the last moment: the sockets may be shut already, so
    // the result is given up.
    if (expired) {
        m_timedOut = true;
        m_error = QSqlError(m_bound.message(), m_bound.message(), QSqlError::ConnectionError);
        return false;
    }
    return ok;
}

bool SqlReader::prepare(const QString &text)
{
    m_text = text;
    m_error = QSqlError();
    return bounded([&] { return doPrepare(text); });
}

bool SqlReader::run(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns, QList<QVariant> &cells)
{
    m_error = QSqlError();
    // A stop asked for before the run sends nothing, so the connection is untouched and m_timedOut
    // is not set.
    if (InterruptionRequested()) {
        interrupted();
        return false;
    }
    return bounded([&] { return doRun(values, bound, columns, cells); });
}

namespace {
// What a value holds, about as much as it takes in memory.
qint64 sizeOf(const QVariant &value)
{
    // A text counts two bytes per UTF-16 unit, so "abc" is 6; a number or a date counts 8.
    switch (value.metaType().id()) {
    case QMetaType::QString: return 2 * qint64(value.toString().size());
    case QMetaType::QByteArray: return value.toByteArray().size();
    default: return 8;
    }
}
} // namespace

bool SqlReader::withinBound(const ReadBound &bound, qint64 rows, const QList<QVariant> &cells, qsizetype rowStart,
                            qint64 &bytes)
{
    // Adds just the newest row, from rowStart on, to the caller's running total, so a long read
    // does not count its cells again.
    for (qsizetype c = rowStart; c < cells.size(); ++c)
        bytes += sizeOf(cells.at(c));
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    // A limit of 0 is no limit. With maxRows 100000 the row 100000 passes and the next one fails
    // the read; that row is already in the cells by then.
    if (bound.maxRows > 0 && rows > bound.maxRows) {
        const QString text = Texts::tr("a consulta leu mais de %1 linhas, o limite de uma consulta.")
                                 .arg(portuguese.toString(bound.maxRows));
        m_error = QSqlError(text, text, QSqlError::StatementError, tooManyRowsCode);
        return false;
    }
    if (bound.maxBytes > 0 && bytes > bound.maxBytes) {
        const QString text = Texts::tr("a consulta leu mais de %1 bytes, o limite de uma consulta.")
                                 .arg(portuguese.toString(bound.maxBytes));
        m_error = QSqlError(text, text, QSqlError::StatementError, tooManyBytesCode);
        return false;
    }
    return true;
}

void SqlReader::interrupted()
{
    const QString text = Texts::tr("a consulta foi interrompida.");
    m_error = QSqlError(text, text, QSqlError::StatementError);
}

// --- Qt's drivers --------------------------------------------------------------

QtReader::~QtReader() = default;

// Uses a query object of its own, so the prepared m_query is left alone. An error already there is
// kept: a ROLLBACK that fails after a failed query must not hide why the query failed.
bool QtReader::control(const QString &statement)
{
    QSqlQuery q(m_db);
    if (q.exec(statement))
        return true;
    if (!m_error.isValid())
        m_error = q.lastError();
    return false;
}

bool QtReader::doPrepare(const QString &text)
{
    m_query = QSqlQuery(m_db);
    // Must be set before the query is prepared and run; it lets the driver pass rows on without
    // keeping them for going back.
    m_query.setForwardOnly(true);
    if (m_query.prepare(text))
        return true;
    m_error = m_query.lastError();
    return false;
}

bool QtReader::doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                     QList<QVariant> &cells)
{
    // When begin() fails nothing has run, and end() is not called; past this point the code goes
    // through end() on success and failure alike.
    if (!begin())
        return false;
    for (int place = 0; place < values.size(); ++place)
        m_query.bindValue(place, values.at(place));
    bool ok = m_query.exec();
    bool past = false;
    if (ok) {
        const QSqlRecord record = m_query.record();
        columns.clear();
        for (int c = 0; c < record.count(); ++c)
            columns.append(record.fieldName(c));
        const int count = int(columns.size());
        qint64 rows = 0;
        qint64 bytes = 0;
        // keepRows ends the read quietly, unlike maxRows, which makes it fail. The count is tested
        // before next(), so with keepRows 500 row 501 is not asked for; 0 reads to the end.
        while ((bound.keepRows == 0 || rows < bound.keepRows) && m_query.next()) {
            const qsizetype start = cells.size();
            for (int c = 0; c < count; ++c)
                cells.append(m_query.value(c));
            if (!withinBound(bound, ++rows, cells, start, bytes)) {
                past = true;
                break;
            }
        }
        // A fetch may end on an error that exec did not report.
        ok = !past && !m_query.lastError().isValid();
    }
    // After a passed bound m_error already holds the message from withinBound(), which the query's
    // own empty error would wipe out.
    if (!ok && !past)
        m_error = m_query.lastError();
    // The result is closed before end() rolls back, and after lastError() was copied.
    m_query.finish();
    end();
    return ok;
}

// --- PostgreSQL through psqlODBC ----------------------------------------------

bool PsqlOdbcReader::doPrepare(const QString &text)
{
    // Only queries: COPY writes the server's files even in a read-only
    // transaction (for a role that may).
    if (const QString refused = NotAQuery(text); !refused.isEmpty()) {
        m_error = QSqlError(refused, refused, QSqlError::StatementError);
        return false;
    }
    // The preparation has a read-only transaction of its own, ended whether or not it works. A
    // statement prepared in PostgreSQL outlives the rollback, and doRun() begins another.
    if (!begin())
        return false;
    const bool ok = QtReader::doPrepare(text);
    end();
    return ok;
}

bool PsqlOdbcReader::doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                           QList<QVariant> &cells)
{
    QElapsedTimer clock;
    clock.start();
    const bool ok = QtReader::doRun(values, bound, columns, cells);
    // Cancelled by the statement_timeout the session was given (two seconds
    // at least): psqlODBC does not pass the SQLSTATE (57014) on, the time it took tells.
    const int limit = qMax(m_bound.seconds, 2);
    // An error with a code of the reader's own is kept. The 50 ms allow for the server's clock and
    // this one not agreeing: with 30 seconds, a failure from 29950 ms on is told as too late; with
    // 1 second the limit is 2, so from 1950 ms.
    if (!ok && !m_error.nativeErrorCode().startsWith(QLatin1String("lvr:")) && clock.elapsed() >= limit * 1000 - 50) {
        const QString late = Texts::tr("a consulta passou de %1 segundos e foi interrompida.").arg(limit);
        m_error = QSqlError(late, late, QSqlError::StatementError, tooLongCode);
    }
    return ok;
}

bool PsqlOdbcReader::begin() { return control(QStringLiteral("BEGIN READ ONLY")); }

void PsqlOdbcReader::end()
{
    // The rollback has to come first: after an error PostgreSQL refuses other commands until the
    // transaction is ended.
    control(QStringLiteral("ROLLBACK"));
    // A session's advisory lock outlives a rollback.
    control(QStringLiteral("SELECT pg_catalog.pg_advisory_unlock_all()"));
}

// --- SQLite ------------------------------------------------------------------------

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    // The type name is compared before the cast, as another driver's handle is a different
    // pointer. The handle still belongs to Qt's driver and must not be closed by the caller.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

// The deadline of a run, asked by SQLite every thousand steps of its program.
struct SqliteReader::Watch
{
    std::chrono::steady_clock::time_point deadline;
    // Tells a passed deadline from a stop request, since SQLite ends the statement with the same
    // error for both.
    bool late = false;

    // A result other than 0 makes SQLite abandon the running statement.
    static int check(void *context)
    {
        auto *watch = static_cast<Watch *>(context);
        if (InterruptionRequested())
            return 1;
        watch->late = std::chrono::steady_clock::now() >= watch->deadline;
        return watch->late ? 1 : 0;
    }
};

SqliteReader::~SqliteReader() = default;

bool SqliteReader::doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                         QList<QVariant> &cells)
{
    sqlite3 *handle = SqliteHandle(m_db);
    if (!handle)
        return QtReader::doRun(values, bound, columns, cells);
    Watch watch{std::chrono::steady_clock::now() + std::chrono::seconds(m_bound.seconds)};
    // SQLite keeps the address of a local variable here, so the handler must be taken off before
    // this method returns.
    sqlite3_progress_handler(handle, 1000, &Watch::check, &watch);
    // No value, a zeroblob() or a group_concat() too, larger than a run may read.
    const int formerLength = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1);
    // The limit is lowered but not raised: with a former limit of 1000000000, a bound of 50000000
    // is set as it is, and one of 3000000000 leaves the former. The minimum also keeps the number
    // within an int.
    if (bound.maxBytes > 0)
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, int(qMin<qint64>(bound.maxBytes, formerLength)));
    const bool ok = QtReader::doRun(values, bound, columns, cells);
    // Limit and handler belong to the connection, which other statements use too, so both are put
    // back before the result is looked at.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, formerLength);
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (ok)
        return true;
    // The order matters: a stop or a passed deadline reaches m_error as a plain interruption, so
    // these are asked before its code is read.
    if (InterruptionRequested()) {
        interrupted();
    } else if (watch.late) {
        const QString text = Texts::tr("a consulta passou de %1 segundos e foi interrompida.").arg(m_bound.seconds);
        m_error = QSqlError(text, text, QSqlError::StatementError, tooLongCode);
    } else if (m_error.nativeErrorCode() == QString::number(SQLITE_TOOBIG) && bound.maxBytes > 0) {
        const QString text = Texts::tr("a consulta faria um valor de mais de %1 bytes, o limite de uma consulta.")
                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(bound.maxBytes));
        m_error = QSqlError(text, text, QSqlError::StatementError, tooManyBytesCode);
    } else if (const int code = m_error.nativeErrorCode().toInt(); code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // The text is replaced but SQLite's code is kept, so a caller can still tell busy from
        // locked.
        m_error = QSqlError(SqliteLockedText(), SqliteLockedText(), QSqlError::StatementError,
                            m_error.nativeErrorCode());
    }
    return false;
}

QString SqliteLockedText()
{
    return Texts::tr("o banco de dados está bloqueado por outro programa que o está gravando; tente de novo "
                          "quando ele terminar (database is locked).");
}

// --- other ODBC sources ------------------------------------------------------------

bool RollbackReader::doPrepare(const QString &text)
{
    // NotAQuery() gives the reason for a refusal, and an empty text when the statement may go on.
    if (const QString refused = NotAQuery(text); !refused.isEmpty()) {
        m_error = QSqlError(refused, refused, QSqlError::StatementError);
        return false;
    }
    return QtReader::doPrepare(text);
}

bool RollbackReader::begin()
{
    // A source without transactions is still read, with nothing to roll back; end() makes the same
    // test, so the two stay paired.
    if (!m_db.driver()->hasFeature(QSqlDriver::Transactions))
        return true;
    if (m_db.transaction())
        return true;
    m_error = m_db.lastError();
    return false;
}

void RollbackReader::end()
{
    // A rollback and not a commit, so that what a query changed through a function it called is
    // undone where the source can do so.
    if (m_db.driver()->hasFeature(QSqlDriver::Transactions))
        m_db.rollback();
}

} // namespace lvr
