#pragma once

#include "common/result.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/order_by_list.h"
#include "core/metric_query/rollup_type.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::metric_query {

/// A fetched model object that knows its row form with domain-prefixed keys.
class DomainPrefixedRecord
{
public:
    virtual ~DomainPrefixedRecord() = default;
    [[nodiscard]] virtual Row toMapDomainPrefixed() const = 0;
};

/// One element of a range query's result: a row, or a model object to turn into one.
using FetchedItem = std::variant<Row, std::shared_ptr<const DomainPrefixedRecord>>;

/// Why post-processing could not finish (an unreadable date, rows that cannot be sorted).
struct PostProcessError
{
    QString message;
};

struct PostProcessStageAInput
{
    bool expandSamples = true;
    Rows mappedValues;
    QStringList metrics;
    std::optional<std::vector<widget_spec::TavroloFilter>> regularFilters;
};

struct PostProcessStageCInput
{
    Rows mappedValues;
    std::optional<QString> orderBy;
    std::optional<OrderType> orderDirection;
    std::optional<bool> performDateCombining;
    std::optional<RollupTimeframe> rollupTimeframe;
    std::optional<RollupType> rollupType;
};

struct PostProcessNoTagsInput
{
    bool expandSamples = true;
    Rows mappedValues;
    QStringList metrics;
    std::optional<QString> orderBy;
    std::optional<OrderType> orderDirection;
    std::optional<bool> performDateCombining;
    std::optional<std::vector<widget_spec::TavroloFilter>> regularFilters;
    std::optional<RollupTimeframe> rollupTimeframe;
    std::optional<RollupType> rollupType;
};

/// Flattens the results of the range queries into one list of rows, in order.
[[nodiscard]] Rows mapMetricQueryResults(const std::vector<std::vector<FetchedItem>> &results);

/// Sample expansion (when asked for and some metric ends in "_samples"), then the regular
/// filters.
[[nodiscard]] Rows metricQueryPostProcessStageA(PostProcessStageAInput input);

/// Date combining, rollup and ordering. When a rollup will run, date combining is skipped:
/// merging a day's rows first would keep only the last session's value of each day, and the
/// rollup buckets by date anyway.
[[nodiscard]] common::Result<Rows, PostProcessError>
metricQueryPostProcessStageC(PostProcessStageCInput input);

/// Stage A, then stage C.
[[nodiscard]] common::Result<Rows, PostProcessError>
metricQueryPostProcessNoTags(PostProcessNoTagsInput input);

/// Whether post-processing pays for a background worker: more than 2000 rows, or sample
/// lists to expand.
[[nodiscard]] bool shouldOffloadMetricQueryPostProcess(bool expandSamples,
                                                       std::size_t rowCount,
                                                       const QStringList &variables);

} // namespace tavrolo::metric_query
