#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <initializer_list>

namespace tavrolo::home::testing {

inline QCoro::Task<metric_query::Rows> answerWith(metric_query::Rows rows)
{
    co_return rows;
}

/// A widget controller's query that answers every call with rows.
inline std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>
answering(metric_query::Rows rows)
{
    return [rows](metric_query::MetricQueryParameters) { return answerWith(rows); };
}

/// One run a day from 1 March 2025 at 07:30, ids "s1", "s2", ..., of the given distances.
inline metric_query::Rows dailyRuns(std::initializer_list<double> distances)
{
    metric_query::Rows rows;
    int day = 0;
    for (const double distance : distances) {
        ++day;
        rows.push_back(
            metric_query::Row{{"id", QStringLiteral("s%1").arg(day)},
                              {"training.start_time", common::DateTime::local(2025, 3, day, 7, 30)},
                              {"training.distance", distance}});
    }
    return rows;
}

/// 100 and 50 of distance on 3 and 5 March 2025: what a progress goal is filled with.
inline metric_query::Rows twoDistanceDays()
{
    return {metric_query::Row{{"training.start_time", common::DateTime::local(2025, 3, 3)},
                              {"training.distance", 100}},
            metric_query::Row{{"training.start_time", common::DateTime::local(2025, 3, 5)},
                              {"training.distance", 50}}};
}

} // namespace tavrolo::home::testing
