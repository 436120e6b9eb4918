/*
 * Reads query rows through Firebird's C client library, loaded at run time, on the attachment an
 * open Qt connection already holds. create() takes out the attachment, doPrepare() has the server
 * prepare and classify the text and sizes two descriptor areas, and doRun() binds values into the
 * input area, executes, and turns the rows fetched into the output area into QVariants. Both open
 * a read-only transaction of their own and roll it back, while the prepared statement outlives it.
 * Reading calls leave their outcome in m_status, which failed() turns into m_error.
 */
#include "data/FirebirdClient_p.h"

#include <lvr/core/Interruption.h>
#include <lvr/data/Statement.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>

#include <cstring>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FirebirdClient)
};
} // namespace

namespace lvr {

// --- the library -------------------------------------------------------------

FirebirdClient::FirebirdClient() : m_library(QStringLiteral("fbclient"), 2)
{
    // On failure every function pointer keeps its null default, so loaded() is false and
    // instance() gives null.
    if (!m_library.load())
        return;
    // A symbol the library lacks resolves to null, which loaded() then notices.
    auto resolve = [this](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(m_library.resolve(name));
    };
    resolve(startTransaction, "isc_start_transaction");
    resolve(commitTransaction, "isc_commit_transaction");
    resolve(rollbackTransaction, "isc_rollback_transaction");
    resolve(allocateStatement, "isc_dsql_allocate_statement");
    resolve(prepare, "isc_dsql_prepare");
    resolve(describe, "isc_dsql_describe");
    resolve(describeBind, "isc_dsql_describe_bind");
    resolve(statementInfo, "isc_dsql_sql_info");
    resolve(execute, "isc_dsql_execute");
    resolve(executeImmediate, "isc_dsql_execute_immediate");
    resolve(fetch, "isc_dsql_fetch");
    resolve(freeStatement, "isc_dsql_free_statement");
    resolve(openBlob, "isc_open_blob2");
    resolve(getSegment, "isc_get_segment");
    resolve(closeBlob, "isc_close_blob");
    resolve(detachDatabase, "isc_detach_database");
    resolve(dropDatabase, "isc_drop_database");
    resolve(vaxInteger, "isc_vax_integer");
    resolve(sqlCode, "isc_sqlcode");
    resolve(interpret, "fb_interpret");
    resolve(cancelOperation, "fb_cancel_operation");
}

// cancelOperation is not among the required functions: a library without it still serves, and
// doRun() tests the pointer before calling it.
bool FirebirdClient::loaded() const
{
    return startTransaction && commitTransaction && rollbackTransaction && allocateStatement && prepare && describe
           && describeBind && statementInfo && execute && executeImmediate && fetch && freeStatement && openBlob
           && getSegment && closeBlob && detachDatabase && dropDatabase && vaxInteger && sqlCode && interpret;
}

const FirebirdClient *FirebirdClient::instance()
{
    // Built once, on the first call. A failed load is remembered too, so a library installed later
    // is found only after a restart.
    static const FirebirdClient client;
    return client.loaded() ? &client : nullptr;
}

QString FirebirdClient::errorText(const ISC_STATUS *status) const
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    // fb_interpret writes one message per call, moves cursor past it and returns 0 when none is
    // left.
    while (interpret(buffer, sizeof buffer, &cursor))
        parts.append(QString::fromUtf8(buffer));
    return parts.join(QStringLiteral(" - "));
}

// --- descriptor areas ----------------------------------------------------------

void FirebirdSqlda::resize(int count)
{
    // XSQLDA has one XSQLVAR inside, so the header never holds fewer, even without parameters.
    count = qMax(count, 1);
    m_header.assign(XSQLDA_LENGTH(count), 0);
    get()->version = SQLDA_VERSION1;
    get()->sqln = ISC_SHORT(count);
    m_data.clear();
    m_indicators.clear();
}

// Needs a described area, since sqld and sqllen come from the server; sqld may not exceed sqln, or
// the loop would run past the header.
void FirebirdSqlda::allocate()
{
    XSQLDA *da = get();
    m_data.assign(da->sqld, {});
    m_indicators.assign(da->sqld, 0);
    // A VARYING with sqllen 40 gets 42 bytes, and a SMALLINT with sqllen 2 gets the minimum of 16.
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR &var = da->sqlvar[i];
        // room for the longest value of the type: a VARYING's length comes first
        m_data[i].assign(std::max<size_t>(size_t(var.sqllen) + sizeof(ISC_SHORT), 16), 0);
        var.sqldata = m_data[i].data();
        var.sqlind = &m_indicators[i];
    }
}

// --- the reader ------------------------------------------------------------------

namespace {
// Read committed, record versions, no waiting: a reader sees what others
// committed and never waits for their locks.
const char readOnlyParameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
constexpr short utf8 = 4; // Firebird's character set id of UTF8
// Day 0 of ISC_DATE: the next day is 1, and earlier days are negative.
const QDate firebirdEpoch(1858, 11, 17);
} // namespace

std::unique_ptr<SqlReader> FirebirdReader::create(const QSqlDatabase &db, WaitBound bound)
{
    const FirebirdClient *client = FirebirdClient::instance();
    if (!client || !db.isOpen())
        return nullptr;
    // The handle's type depends on the driver, so it is compared before the cast reads it as an
    // attachment.
    const QVariant handle = db.driver()->handle();
    if (handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return nullptr;
    const isc_db_handle attachment = *static_cast<const isc_db_handle *>(handle.constData());
    if (!attachment)
        return nullptr;
    // The attachment still belongs to the Qt connection, which has to stay open while the reader
    // is used.
    return std::unique_ptr<SqlReader>(new FirebirdReader(*client, attachment, std::move(bound)));
}

FirebirdReader::FirebirdReader(const FirebirdClient &client, isc_db_handle db, WaitBound bound)
    : SqlReader(std::move(bound)), m_client(client), m_db(db)
{
}

FirebirdReader::~FirebirdReader() { release(); }

void FirebirdReader::release()
{
    if (m_statement)
        m_client.freeStatement(m_status, &m_statement, DSQL_drop);
    m_statement = 0;
}

// Must run before another call overwrites m_status. It returns false so that callers can end with
// it.
bool FirebirdReader::failed()
{
    const QString text = m_client.errorText(m_status);
    m_error = QSqlError(QStringLiteral("Firebird"), text, QSqlError::StatementError,
                        QString::number(m_client.sqlCode(m_status)));
    return false;
}

bool FirebirdReader::begin(isc_tr_handle &transaction)
{
    transaction = 0;
    m_client.startTransaction(m_status, &transaction, 1, &m_db, short(sizeof readOnlyParameters), readOnlyParameters);
    return !m_status[1] || failed();
}

void FirebirdReader::end(isc_tr_handle &transaction)
{
    // Nothing to keep: a read-only transaction is rolled back.
    ISC_STATUS_ARRAY status = {};
    if (transaction)
        m_client.rollbackTransaction(status, &transaction);
    transaction = 0;
}

bool FirebirdReader::doPrepare(const QString &text)
{
    release();
    isc_tr_handle transaction = 0;
    if (!begin(transaction))
        return false;
    // The order matters: the error is copied out of m_status first, because release() passes that
    // same vector to freeStatement.
    auto fail = [&] {
        failed();
        end(transaction);
        release();
        return false;
    };
    if (m_client.allocateStatement(m_status, &m_db, &m_statement))
        return fail();
    const QByteArray statement = text.toUtf8();
    // RDB$SET_CONTEXT sets a variable of the session (USER_SESSION), which no
    // rollback undoes and which triggers and procedures may read.
    for (const QString &word : ParseStatementMarkers(text, TSqlSyntax::Standard).words) {
        if (word.compare(QLatin1String("RDB$SET_CONTEXT"), Qt::CaseInsensitive) == 0) {
            end(transaction);
            release();
            const QString refused = Texts::tr("uma consulta não pode mudar variáveis da sessão (RDB$SET_CONTEXT).");
            m_error = QSqlError(refused, refused, QSqlError::StatementError);
            return false;
        }
    }
    m_out.resize(1);
    if (m_client.prepare(m_status, &transaction, &m_statement, 0, statement.constData(), SQL_DIALECT_V6, m_out.get()))
        return fail();
    // Only queries: the server says what it prepared (EXECUTE BLOCK, a
    // procedure, SET GENERATOR and the rest are not).
    const char item[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    if (m_client.statementInfo(m_status, &m_statement, sizeof item, item, sizeof info, info))
        return fail();
    int type = -1;
    // The answer is the item's code, a two-byte length and then the value, low byte first. For a
    // query that is the code, 4, 0, 1, 0, 0, 0, from which vaxInteger reads length 4 and type 1
    // whatever the machine's byte order.
    if (info[0] == isc_info_sql_stmt_type) {
        const short length = short(m_client.vaxInteger(info + 1, 2));
        type = int(m_client.vaxInteger(info + 3, length));
    }
    // The -1 of an answer without the expected item is refused too, and so is a SELECT with FOR
    // UPDATE, which has a type of its own.
    if (type != isc_info_sql_stmt_select) {
        end(transaction);
        release();
        const QString refused = Texts::tr("só consultas (SELECT) podem ser executadas.");
        m_error = QSqlError(refused, refused, QSqlError::StatementError);
        return false;
    }
    // prepare() reports the true count in sqld even when sqln is too small. With five columns sqln
    // is 1 and sqld 5, so the area grows to five and is described again.
    if (m_out.count() > m_out.get()->sqln) {
        m_out.resize(m_out.count());
        if (m_client.describe(m_status, &m_statement, SQL_DIALECT_V6, m_out.get()))
            return fail();
    }
    m_out.allocate();
    m_in.resize(1);
    if (m_client.describeBind(m_status, &m_statement, SQL_DIALECT_V6, m_in.get()))
        return fail();
    if (m_in.count() > m_in.get()->sqln) {
        m_in.resize(m_in.count());
        if (m_client.describeBind(m_status, &m_statement, SQL_DIALECT_V6, m_in.get()))
            return fail();
    }
    m_in.allocate();
    m_columns.clear();
    for (int c = 0; c < m_out.count(); ++c) {
        const XSQLVAR &var = m_out.at(c);
        m_columns.append(QString::fromUtf8(var.aliasname, var.aliasname_length).trimmed());
    }
    // The statement belongs to the attachment, so it stays prepared after this rollback and
    // doRun() can use it in another transaction.
    end(transaction);
    return true;
}

// The value's bytes live in m_bound, which doRun() sizes beforehand; sqldata points into them, so
// they must last until execute() returns. The + 1 on each type marks it nullable, so the indicator
// is read.
void FirebirdReader::bind(int place, const QVariant &value)
{
    XSQLVAR &var = m_in.at(place);
    QByteArray &data = m_bound[size_t(place)];
    // Every value goes in a type of ours, which the server converts to the
    // one it described; NULL is sent as NULL, whatever it described.
    *var.sqlind = 0;
    // The described scale would shift the number: with -2 an integer 5 would be read as 0.05.
    var.sqlscale = 0;
    if (value.isNull()) {
        var.sqltype = SQL_VARYING + 1;
        var.sqlsubtype = utf8;
        data = QByteArray(sizeof(ISC_SHORT), '\0');
        var.sqllen = 0;
        *var.sqlind = -1;
    } else if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate) {
        const QDateTime moment = value.toDateTime();
        ISC_TIMESTAMP stamp;
        stamp.timestamp_date = ISC_DATE(firebirdEpoch.daysTo(moment.date()));
        // Firebird counts tenths of a millisecond: one and a half seconds are 1500 ms, stored as
        // 15000.
        stamp.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(moment.time()) * 10);
        data = QByteArray(reinterpret_cast<const char *>(&stamp), sizeof stamp);
        var.sqltype = SQL_TIMESTAMP + 1;
        var.sqllen = ISC_SHORT(sizeof stamp);
    } else if (value.metaType().id() == QMetaType::Bool) {
        data = QByteArray(1, value.toBool() ? '\1' : '\0');
        var.sqltype = SQL_BOOLEAN + 1;
        var.sqllen = 1;
    } else if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong
               || value.metaType().id() == QMetaType::UInt) {
        const ISC_INT64 number = value.toLongLong();
        data = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
        var.sqltype = SQL_INT64 + 1;
        var.sqllen = ISC_SHORT(sizeof number);
    } else if (value.metaType().id() == QMetaType::Double) {
        const double number = value.toDouble();
        data = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
        var.sqltype = SQL_DOUBLE + 1;
        var.sqllen = ISC_SHORT(sizeof number);
    } else {
        // 32765 bytes and the two of the length make 32767, the largest ISC_SHORT. Longer text is
        // cut, counted in UTF-8 bytes.
        const QByteArray text = value.toString().toUtf8().left(32765);
        const ISC_SHORT length = ISC_SHORT(text.size());
        data = QByteArray(reinterpret_cast<const char *>(&length), sizeof length) + text;
        var.sqltype = SQL_VARYING + 1;
        var.sqlsubtype = utf8;
        var.sqllen = length;
    }
    var.sqldata = data.data();
}

QVariant FirebirdReader::cell(XSQLVAR &var, isc_tr_handle &transaction)
{
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return {};
    const char *data = var.sqldata;
    // A NUMERIC is an integer with a negative power of ten: 12345 with scale -2 is divided twice
    // and gives the double 123.45.
    auto scaled = [&var](qint64 number) -> QVariant {
        if (var.sqlscale >= 0)
            return number;
        double value = double(number);
        for (int i = 0; i < -var.sqlscale; ++i)
            value /= 10;
        return value;
    };
    switch (var.sqltype & ~1) {
    case SQL_VARYING: {
        ISC_SHORT length = 0;
        std::memcpy(&length, data, sizeof length);
        return QString::fromUtf8(data + sizeof length, length);
    }
    case SQL_TEXT: {
        // CHAR(3) holding ab arrives as 12 bytes and is cut to 12 / 4 = 3 characters, one blank
        // included. The low byte of sqlsubtype is the character set.
        QString text = QString::fromUtf8(data, var.sqllen);
        // CHAR(n) in UTF8 comes as 4n bytes padded with blanks: n characters.
        if ((var.sqlsubtype & 0xff) == utf8)
            text.truncate(var.sqllen / 4);
        return text;
    }
    case SQL_SHORT: {
        ISC_SHORT n;
        std::memcpy(&n, data, sizeof n);
        return var.sqlscale < 0 ? scaled(n) : QVariant(int(n));
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, data, sizeof n);
        return var.sqlscale < 0 ? scaled(n) : QVariant(int(n));
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, data, sizeof n);
        return scaled(n);
    }
    case SQL_FLOAT: {
        float n;
        std::memcpy(&n, data, sizeof n);
        return double(n);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double n;
        std::memcpy(&n, data, sizeof n);
        return n;
    }
    case SQL_BOOLEAN: return *data != 0;
    case SQL_TYPE_DATE: {
        ISC_DATE date;
        std::memcpy(&date, data, sizeof date);
        return firebirdEpoch.addDays(date);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME time;
        std::memcpy(&time, data, sizeof time);
        return QTime(0, 0).addMSecs(int(time / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP stamp;
        std::memcpy(&stamp, data, sizeof stamp);
        return QDateTime(firebirdEpoch.addDays(stamp.timestamp_date), QTime(0, 0).addMSecs(int(stamp.timestamp_time / 10)));
    }
    // The row holds only the blob's id; the contents are fetched in the row's own transaction, so
    // before doRun() ends it.
    case SQL_BLOB: {
        isc_blob_handle blob = 0;
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        if (m_client.openBlob(m_status, &m_db, &transaction, &blob, &id, 0, nullptr))
            return {};
        QByteArray bytes;
        char segment[8192];
        unsigned short length = 0;
        while (true) {
            const ISC_STATUS rc = m_client.getSegment(m_status, &blob, &length, sizeof segment, segment);
            // isc_segment means that the segment was longer than the buffer and goes on in the
            // next call: 20000 bytes come as 8192, 8192 and 3616. Any other error code, the end of
            // the blob included, leaves the loop.
            if (rc != 0 && m_status[1] != isc_segment)
                break;
            bytes.append(segment, length);
        }
        ISC_STATUS_ARRAY status = {};
        m_client.closeBlob(status, &blob);
        if (var.sqlsubtype == 1) // text
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default: return {};
    }
}

bool FirebirdReader::doRun(const QList<QVariant> &values, const ReadBound &bound, QStringList &columns,
                           QList<QVariant> &cells)
{
    if (!m_statement) {
        const QString missing = Texts::tr("o comando não foi preparado.");
        m_error = QSqlError(missing, missing, QSqlError::StatementError);
        return false;
    }
    isc_tr_handle transaction = 0;
    if (!begin(transaction))
        return false;
    // A stop request cancels the statement on the server, a local file's too.
    const InterruptionWaker waker([this] {
        // The pointer may be null, as loaded() does not require it. The vector is local because
        // the call being cancelled may be writing m_status.
        if (m_client.cancelOperation) {
            ISC_STATUS_ARRAY status = {};
            m_client.cancelOperation(status, &m_db, fb_cancel_raise);
        }
    });
    m_bound.assign(size_t(m_in.count()), {});
    // A parameter with no value in the list is bound as NULL, and surplus values are ignored.
    for (int place = 0; place < m_in.count(); ++place)
        bind(place, values.value(place));
    if (m_client.execute(m_status, &transaction, &m_statement, SQL_DIALECT_V6, m_in.count() ? m_in.get() : nullptr)) {
        failed();
        end(transaction);
        return false;
    }
    columns = m_columns;
    const int count = m_out.count();
    qint64 rows = 0;
    qint64 bytes = 0;
    bool ok = true;
    // keepRows 0 means no limit. The test comes before the fetch, so no row past the limit is
    // asked for.
    while (bound.keepRows == 0 || rows < bound.keepRows) {
        const ISC_STATUS rc = m_client.fetch(m_status, &m_statement, SQL_DIALECT_V6, m_out.get());
        // 100 is the end of the rows, not an error.
        if (rc == 100)
            break;
        if (rc != 0) {
            ok = failed();
            break;
        }
        const qsizetype start = cells.size();
        for (int c = 0; c < count; ++c)
            cells.append(cell(m_out.at(c), transaction));
        if (!withinBound(bound, ++rows, cells, start, bytes)) {
            ok = false;
            break;
        }
    }
    // A cancelled statement comes back as an ordinary error, so the stop request is checked for
    // afterwards.
    if (!ok && InterruptionRequested())
        interrupted();
    // Closes the cursor but keeps the statement prepared for the next run.
    ISC_STATUS_ARRAY status = {};
    m_client.freeStatement(status, &m_statement, DSQL_close);
    end(transaction);
    return ok;
}

} // namespace lvr
