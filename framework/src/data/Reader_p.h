#pragma once
// Readers: how a statement of the query component runs on each engine,
// read-only by the engine's own means (db/README.md says which), and every
// wait bounded.

#include "data/WaitLimit_p.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace lvr {

// How much one run may read.
struct ReadBound
{
    int keepRows = 0;     // rows kept, the rest left unread (0: all)
    qint64 maxRows = 0;   // more rows than this fail the run (0: no bound)
    qint64 maxBytes = 0;  // more bytes of values than this fail the run (0: no bound)
};
// The native codes of a run that read past its bound.
inline const QString tooManyRowsCode = QStringLiteral("lvr:rows");
inline const QString tooManyBytesCode = QStringLiteral("lvr:bytes");
// The native code of a run that took longer than its wait limit, where no
// server bounded it (SQLite).
inline const QString tooLongCode = QStringLiteral("lvr:time");

// One statement, prepared once and run again with new values.
class SqlReader
{
public:
    virtual ~SqlReader() = default;
    SqlReader(const SqlReader &) = delete;
    SqlReader &operator=(const SqlReader &) = delete;

    // Prepares `text`, one statement with a positional '?' at each place.
    bool prepare(const QString &text);
    // Runs it with `values`, one per place, and reads its rows within
    // `bound`: the column names into `columns`, the values into `cells`,
    // row after row. Nothing it did stays in the database. An interruption
    // (lvr::RequestInterruption) ends it.
    bool run(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns, QList<QVariant> &cells);

    QSqlError lastError() const { return m_error; }
    QString statement() const { return m_text; }
    // A wait ran out and the connection's sockets were shut down: the
    // connection must be made again.
    bool timedOut() const { return m_timedOut; }

protected:
    explicit SqlReader(WaitBound bound) : m_bound(std::move(bound)) {}
    virtual bool doPrepare(const QString &text) = 0;
    virtual bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                       QList<QVariant> &cells) = 0;
    // Counts a row of `cells` read so far against `bound`; false, with the
    // error set, once it is past it.
    bool withinBound(const ReadBound &bound, qint64 rows, const QList<QVariant> &cells, qsizetype rowStart,
                     qint64 &bytes);
    void interrupted();

    QSqlError m_error;
    const WaitBound m_bound;

private:
    template<class Call>
    bool bounded(Call call);

    QString m_text;
    bool m_timedOut = false;
};

// Through a Qt driver: each run between begin() and end(), which the
// engines use to open and roll back a read-only transaction.
class QtReader : public SqlReader
{
public:
    QtReader(QSqlDatabase db, WaitBound bound) : SqlReader(std::move(bound)), m_db(std::move(db)) {}
    ~QtReader() override;

protected:
    bool doPrepare(const QString &text) override;
    bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
               QList<QVariant> &cells) override;
    virtual bool begin() { return true; }
    virtual void end() {}
    // Runs a statement of the reader's own (BEGIN, ROLLBACK).
    bool control(const QString &statement);

    QSqlDatabase m_db;

private:
    QSqlQuery m_query;
};

// PostgreSQL through psqlODBC: each run in a transaction begun READ ONLY
// and rolled back, so no statement writes and a setting a statement
// changes (set_config, SET SESSION ...) goes back with it; the session's
// advisory locks are let go. psqlODBC prepares a statement on the server
// (a second one there is the server's error) unless its own reading finds
// several, and then sends the text whole: the query component refuses
// those before, reading the text as the server does.
class PsqlOdbcReader : public QtReader
{
public:
    using QtReader::QtReader;

protected:
    bool doPrepare(const QString &text) override;
    bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
               QList<QVariant> &cells) override;
    bool begin() override;
    void end() override;
};

// SQLite through Qt's driver, whose connection the engine made read-only
// (its authorizer): each run bounded in time by a progress handler, since
// SQLite has no statement timeout, and in the length of any value, so that
// no value is made larger than a run may read.
class SqliteReader : public QtReader
{
public:
    using QtReader::QtReader;
    ~SqliteReader() override;

protected:
    bool doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
               QList<QVariant> &cells) override;

private:
    struct Watch;
};

// An ODBC source of another kind (SQLite's driver): no read-only mode a
// statement cannot switch off, so only queries pass (SELECT, WITH, VALUES),
// each run in a transaction rolled back: inside one SQLite refuses VACUUM
// and ATTACH, and whatever a statement wrote goes back.
class RollbackReader : public QtReader
{
public:
    using QtReader::QtReader;

protected:
    bool doPrepare(const QString &text) override;
    bool begin() override;
    void end() override;
};

// A reader that runs nothing: where read-only cannot be had, nothing runs.
class RefusingReader : public SqlReader
{
public:
    RefusingReader(QString reason, WaitBound bound) : SqlReader(std::move(bound)), m_reason(std::move(reason)) {}

protected:
    bool doPrepare(const QString &) override { return refuse(); }
    bool doRun(const QList<QVariant> &, const ReadBound &, QStringList &, QList<QVariant> &) override { return refuse(); }

private:
    bool refuse()
    {
        m_error = QSqlError(m_reason, m_reason, QSqlError::ConnectionError);
        return false;
    }
    QString m_reason;
};

// What the user reads when another program holds an SQLite file locked.
QString SqliteLockedText();
// The connection of Qt's SQLite driver on `db`, null when it is none.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

} // namespace lvr
