#include "data/Reader_p.h"

#include <lvr/data/Statement.h>

#include <QSqlDriver>
#include <QSqlRecord>

namespace lvr {

// --- any reader --------------------------------------------------------------

template<class Call>
bool SqlReader::bounded(Call call)
{
    bool ok = false;
    bool expired = false;
    {
        const ClientSockets sockets = m_bound.sockets;
        WaitLimit limit(m_bound.watchdogTime(), [sockets] { sockets.shutDown(); });
        ok = call();
        expired = limit.expired();
    }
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

bool SqlReader::run(const QList<QVariant> &values, int maxRows, QStringList &columns, QList<QVariant> &cells)
{
    m_error = QSqlError();
    return bounded([&] { return doRun(values, maxRows, columns, cells); });
}

QString NotAQuery(const QString &text)
{
    const QString word = ParseStatementMarkers(text).firstWord.toUpper();
    if (word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("VALUES"))
        return {};
    return QStringLiteral("só consultas (SELECT) podem ser executadas; o comando começa com '%1'.")
        .arg(word.isEmpty() ? text.trimmed().left(20) : word);
}

// --- Qt's drivers --------------------------------------------------------------

QtReader::~QtReader() = default;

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
    m_query.setForwardOnly(true);
    if (m_query.prepare(text))
        return true;
    m_error = m_query.lastError();
    return false;
}

bool QtReader::doRun(const QList<QVariant> &values, int maxRows, QStringList &columns, QList<QVariant> &cells)
{
    if (!begin())
        return false;
    for (int place = 0; place < values.size(); ++place)
        m_query.bindValue(place, values.at(place));
    bool ok = m_query.exec();
    if (ok) {
        const QSqlRecord record = m_query.record();
        columns.clear();
        for (int c = 0; c < record.count(); ++c)
            columns.append(record.fieldName(c));
        const int count = int(columns.size());
        int rows = 0;
        while ((maxRows == 0 || rows < maxRows) && m_query.next()) {
            for (int c = 0; c < count; ++c)
                cells.append(m_query.value(c));
            ++rows;
        }
        // A fetch may end on an error that exec did not report.
        ok = !m_query.lastError().isValid();
    }
    if (!ok)
        m_error = m_query.lastError();
    m_query.finish();
    end();
    return ok;
}

// --- PostgreSQL ------------------------------------------------------------------

bool PostgresReader::doPrepare(const QString &text)
{
    if (!begin())
        return false;
    const bool ok = QtReader::doPrepare(text);
    end();
    return ok;
}

bool PostgresReader::doRun(const QList<QVariant> &values, int maxRows, QStringList &columns, QList<QVariant> &cells)
{
    const bool ok = QtReader::doRun(values, maxRows, columns, cells);
    if (!ok)
        sayWhenCancelled();
    return ok;
}

void PostgresReader::sayWhenCancelled()
{
    // 57014: query_canceled, here by the statement_timeout of the connection.
    if (m_error.nativeErrorCode() == QLatin1String("57014"))
        m_error = QSqlError(m_bound.message(), m_bound.message(), QSqlError::StatementError);
}

bool PostgresReader::begin() { return control(QStringLiteral("BEGIN READ ONLY")); }
void PostgresReader::end() { control(QStringLiteral("ROLLBACK")); }

// --- other ODBC sources ------------------------------------------------------------

bool RollbackReader::doPrepare(const QString &text)
{
    if (const QString refused = NotAQuery(text); !refused.isEmpty()) {
        m_error = QSqlError(refused, refused, QSqlError::StatementError);
        return false;
    }
    return QtReader::doPrepare(text);
}

bool RollbackReader::begin()
{
    if (!m_db.driver()->hasFeature(QSqlDriver::Transactions))
        return true;
    if (m_db.transaction())
        return true;
    m_error = m_db.lastError();
    return false;
}

void RollbackReader::end()
{
    if (m_db.driver()->hasFeature(QSqlDriver::Transactions))
        m_db.rollback();
}

} // namespace lvr
