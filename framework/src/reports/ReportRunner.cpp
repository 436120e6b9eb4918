#include <lvr/reports/ReportRunner.h>

#include <lvr/data/DBGeral.h>
#include <lvr/data/Query.h>

#include <QHash>

#include <atomic>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportRunner)
};
} // namespace

namespace lvr {
namespace {

std::atomic<qint64> rowsBound{ReportRunner::defaultMaxRows};
std::atomic<qint64> bytesBound{ReportRunner::defaultMaxBytes};

// What a query's text says of itself: whether it only reads, and the names
// of its parameters. Read once per text, not again at every run of it (a run
// of terms runs the same few queries thousands of times).
struct QueryFacts
{
    bool reads;
    QStringList names;
};

const QueryFacts &factsOf(const QString &sql)
{
    thread_local QHash<QString, QueryFacts> known;
    auto it = known.constFind(sql);
    if (it == known.cend()) {
        if (known.size() >= 256)
            known.clear();
        it = known.insert(sql, QueryFacts{NotAQuery(sql).isEmpty(), ParseStatementMarkers(sql).names});
    }
    return *it;
}

void copyValues(const TParams &from, ReportData &data)
{
    for (int i = 0; i < from.Count(); ++i)
        data.setParameter(from.Items(i)->Name(), from.Items(i)->Value());
}

// The queries of the reports run on a data module, kept prepared from one
// run to the next (a run of terms runs the same ones for every term); they
// are the module's and go with it. A query is kept for its statement and
// the types and sizes of its parameters, which the prepared text depends on.
class KeptQueries : public QObject
{
public:
    static TADOIBQuery &of(TdtmDBGeral &module, const ReportQuery &q, const TParams &params)
    {
        auto *kept = module.findChild<QObject *>(QStringLiteral("lvr_report_queries"), Qt::FindDirectChildrenOnly);
        if (!kept) {
            kept = new KeptQueries;
            kept->setObjectName(QStringLiteral("lvr_report_queries"));
            kept->setParent(&module);
        }
        auto &queries = static_cast<KeptQueries *>(kept)->m_queries;
        QString key = q.name + QChar(0x1f) + q.sql;
        for (int i = 0; i < params.Count(); ++i)
            key += QStringLiteral("\x1f%1:%2:%3").arg(params.Items(i)->Name()).arg(int(params.Items(i)->DataType())).arg(params.Items(i)->Size());
        if (TADOIBQuery *query = queries.value(key))
            return *query;
        // a definition edited again and again leaves its former queries behind
        if (queries.size() >= 64) {
            qDeleteAll(queries);
            queries.clear();
        }
        auto *query = new TADOIBQuery(kept);
        query->setObjectName(q.name);
        query->SetSQL(q.sql.split(QLatin1Char('\n')));
        queries.insert(key, query);
        return *query;
    }

private:
    QHash<QString, TADOIBQuery *> m_queries; // children of this object
};

} // namespace

ReportRunner::ReportRunner(const ReportModel &model) : ReportRunner(model, dtmDBGeral) {}
ReportRunner::ReportRunner(const ReportModel &model, TdtmDBGeral *module) : m_model(model), m_module(module) {}

void ReportRunner::setReadLimits(qint64 rows, qint64 bytes)
{
    rowsBound = qMax<qint64>(0, rows);
    bytesBound = qMax<qint64>(0, bytes);
}

qint64 ReportRunner::maxRows() { return rowsBound; }
qint64 ReportRunner::maxBytes() { return bytesBound; }

std::optional<ReportData> ReportRunner::run(const ParamsHandler &handler) const
{
    for (const ReportQuery &q : m_model.queries)
        if (!factsOf(q.sql).reads)
            throw EReportDefinitionError(q.origin.where,
                                         Texts::tr("a consulta '%1' não é um SELECT: a definição de um relatório só lê do banco de dados")
                                             .arg(q.name));
    if (!m_module)
        throw EDatabaseError(Texts::tr("%1: não há módulo de dados para as consultas do relatório.").arg(m_model.title));

    ReportData data;
    auto ask = [&](TParams &params) {
        bool proceed = true;
        if (handler)
            handler(params, proceed);
        return proceed;
    };
    if (!m_model.parameters.isEmpty()) {
        TParams params;
        for (const QString &name : m_model.parameters)
            params.CreateParam(ftUnknown, name, ptUnknown);
        if (!ask(params))
            return std::nullopt;
        copyValues(params, data);
    }
    for (const ReportQuery &q : m_model.queries) {
        TParams params;
        for (const QString &name : factsOf(q.sql).names)
            params.CreateParam(ftUnknown, name, ptUnknown);
        if (!ask(params))
            return std::nullopt;

        TADOIBQuery &query = KeptQueries::of(*m_module, q, params);
        query.Close();
        // each set again only when it changed: setting one drops the prepared statement
        if (query.ADOConnection() != m_module->adcGeral)
            query.SetADOConnection(m_module->adcGeral);
        if (query.DataBase() != m_module->dtbGeral)
            query.SetDataBase(m_module->dtbGeral);
        query.SetTransaction(m_module->ibtGeral);
        TParams &bound = query.Params();
        for (int i = 0; i < bound.Count(); ++i) {
            TParam *target = bound.Items(i);
            if (const TParam *given = params.FindParam(target->Name())) {
                target->SetDataType(given->DataType());
                target->SetSize(given->Size());
                target->SetValue(given->Value());
            }
        }
        query.SetReadLimits(rowsBound, bytesBound);
        try {
            query.Open();
        } catch (const EDatabaseError &e) {
            // a bound of the report's: the definition asked too much of the database
            if (!e.NativeCode().startsWith(QLatin1String("lvr:")))
                throw;
            const QString setting = e.NativeCode() == QLatin1String("lvr:rows")    ? QStringLiteral("[reports] maxRows")
                                    : e.NativeCode() == QLatin1String("lvr:bytes") ? QStringLiteral("[reports] maxBytes")
                                                                                   : QStringLiteral("[database] waitLimit");
            throw EReportDefinitionError(q.origin.where,
                                         Texts::tr("a consulta '%1' do relatório \"%2\" parou: %3 (limite dado por %4 "
                                                        "em lvr.ini)")
                                             .arg(q.name, m_model.title, e.EngineMessage(), setting));
        }

        ReportData::Table table;
        const TDataSet *rows = query.Query();
        table.columns = rows->ColumnNames();
        table.rows.reserve(rows->RecordCount());
        for (int r = 0; r < rows->RecordCount(); ++r) {
            QVariantList values;
            values.reserve(rows->ColumnCount());
            for (int c = 0; c < rows->ColumnCount(); ++c)
                values.append(rows->Value(r, c));
            table.rows.append(std::move(values));
        }
        query.Close();
        data.setTable(q.name, std::move(table));
        copyValues(params, data);
    }
    return data;
}

} // namespace lvr
