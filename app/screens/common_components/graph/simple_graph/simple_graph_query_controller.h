#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "runtime/rx.h"
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::graph {

using SimpleGraphQuery =
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;

/// The points of a metric's query rows, oldest first: one per row with a date and a number
/// (or a text that reads as one) under the metric; other rows are dropped.
[[nodiscard]] SimpleGraphData simpleGraphDataFromRows(const metric_query::Rows &rows,
                                                      const QString &metric);

/// What a simple graph asks for. The filters are compared as list objects: a host that hands
/// the same list again does not start a new fetch.
struct SimpleGraphRequest
{
    QString metric;
    metric_query::DateRange dateRange{};
    std::shared_ptr<const std::vector<widget_spec::TavroloFilter>> filters{};

    bool operator==(const SimpleGraphRequest &other) const
    {
        return metric == other.metric && dateRange == other.dateRange && filters == other.filters;
    }
};

/// One metric over a date range as simple graph data. The newest fetch wins: an older answer
/// arriving later is dropped, and so is every answer after the controller is gone.
class SimpleGraphQueryController final : public QObject
{
    Q_OBJECT

public:
    static constexpr auto failurePrefix = "Failed to load graph data: ";

    explicit SimpleGraphQueryController(SimpleGraphQuery query, QObject *parent = nullptr);

    runtime::Rx<bool> loading{true};
    runtime::Rx<bool> error{false};
    runtime::Rx<QString> errorMessage;
    runtime::Rx<std::optional<SimpleGraphData>> data;

    /// Fetches on the first request and whenever the request changes; keeps the data otherwise.
    void setRequest(SimpleGraphRequest request);

    [[nodiscard]] const std::optional<SimpleGraphRequest> &request() const { return m_request; }

    /// Runs the query of the current request.
    QCoro::Task<void> fetch();

private:
    SimpleGraphQuery m_query;
    std::optional<SimpleGraphRequest> m_request;
    std::uint64_t m_generation = 0;
};

} // namespace tavrolo::graph
