#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "runtime/clock.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tavrolo::testing {

/// A metric query engine that records its calls and answers with rowCount rows: row i is dated
/// firstDay plus i modulo dayCycle days and holds i for every asked metric.
struct FakeMetricQueryEngine
{
    std::vector<metric_query::MetricQueryParameters> calls;
    std::size_t rowCount = 3;
    std::size_t dayCycle = 5;
    common::DateTime firstDay =
        common::DateTime::fromMillisecondsSinceEpoch(1'735'689'600'000, true);
    /// Waited on the shared clock before answering.
    std::chrono::milliseconds delay{0};
    bool fails = false;

    [[nodiscard]] metric_query::Rows rowsFor(const metric_query::MetricQueryParameters &p) const
    {
        metric_query::Rows rows;
        rows.reserve(rowCount);
        for (std::size_t i = 0; i < rowCount; ++i) {
            const auto day = static_cast<int>(i % dayCycle);
            metric_query::Row row{{"date", firstDay.add(std::chrono::hours(24 * day))}};
            for (const QString &metric : p.metrics)
                row.set(metric, static_cast<double>(i));
            rows.push_back(std::move(row));
        }
        return rows;
    }
};

inline QCoro::Task<metric_query::Rows>
answerFakeMetricQuery(std::shared_ptr<FakeMetricQueryEngine> engine,
                      metric_query::MetricQueryParameters parameters)
{
    engine->calls.push_back(parameters);
    if (engine->delay.count() > 0)
        co_await runtime::Clock::shared()->sleep(engine->delay);
    if (engine->fails)
        throw metric_query_engine::MetricQueryError("engine down");
    co_return engine->rowsFor(parameters);
}

} // namespace tavrolo::testing
