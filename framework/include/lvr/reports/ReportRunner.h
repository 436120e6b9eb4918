#pragma once
// Runs the queries of a report definition on the shared data module's
// read-only connection, asking the screen for their parameters first, and
// collects their rows for the layout.
// Contract names: none.

#include <lvr/data/Data.h>
#include <lvr/reports/ReportData.h>
#include <lvr/reports/ReportModel.h>

#include <functional>
#include <optional>

class TdtmDBGeral;

namespace lvr {

class LVR_FRAMEWORK_EXPORT ReportRunner
{
public:
    // The BeforeGetQueryParams event: the parameters of one statement, to be
    // given values (a parameter left alone is NULL), and whether the report
    // may go on; it comes in true, and false stops the report quietly.
    using ParamsHandler = std::function<void(TParams &params, bool &proceed)>;

    // On the shared data module, or on `module`.
    explicit ReportRunner(const ReportModel &model);
    ReportRunner(const ReportModel &model, TdtmDBGeral *module);

    // Raises the handler once with the parameters the definition declares
    // (when it declares any), then, for each query in turn, with one
    // parameter per marker of its statement, named as written, and runs it.
    // Returns nothing when the handler stopped the report. A statement that
    // is not a query (NotAQuery) is refused before anything runs; a
    // query that fails raises the query component's EDatabaseError.
    std::optional<ReportData> run(const ParamsHandler &handler) const;

    // What one query of a report may read, in rows and in bytes of values
    // (0: no bound): past it, or past the wait limit, the report stops with a
    // fault naming the definition and the query. The host sets them from
    // its settings; the defaults are far more than a term reads.
    static constexpr qint64 defaultMaxRows = 10000;
    static constexpr qint64 defaultMaxBytes = 16 * 1024 * 1024;
    static void setReadLimits(qint64 rows, qint64 bytes);
    static qint64 maxRows();
    static qint64 maxBytes();

private:
    ReportModel m_model;
    TdtmDBGeral *m_module;
};

} // namespace lvr
