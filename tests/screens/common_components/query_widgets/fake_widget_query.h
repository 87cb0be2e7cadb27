#pragma once

#include "screens/common_components/query_widgets/internal/widget_metric_query.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::testing {

/// A metric query that records its calls and answers with a copy of its rows, or fails.
struct FakeWidgetQuery
{
    std::vector<metric_query::MetricQueryParameters> calls;
    metric_query::Rows answer;
    bool fails = false;

    static QCoro::Task<metric_query::Rows> run(std::shared_ptr<FakeWidgetQuery> fake,
                                               metric_query::MetricQueryParameters parameters)
    {
        fake->calls.push_back(parameters);
        if (fake->fails)
            throw std::runtime_error("store closed");
        // A copy: a co_returned member would be moved from.
        metric_query::Rows rows = fake->answer;
        co_return rows;
    }

    /// The query a controller is given.
    static query_widgets::internal::WidgetMetricQuery
    of(const std::shared_ptr<FakeWidgetQuery> &fake)
    {
        return [fake](metric_query::MetricQueryParameters parameters) {
            return run(fake, std::move(parameters));
        };
    }
};

} // namespace tavrolo::testing
