/*
 * Flattens fetched query results into rows and shapes them in a fixed order: sample expansion,
 * filtering, at most one of day combining and rollup, and sorting last. The no-tags entry point
 * chains both stages and moves the rows from one to the next. Only the second stage can fail; its
 * first error ends the run and the rows are dropped. No state is kept between calls.
 */
#include "core/metric_query/post_process.h"

#include "core/metric_query/apply_filter.h"
#include "core/metric_query/row_transforms.h"

#include <algorithm>

namespace tavrolo::metric_query {

namespace {
constexpr std::size_t offloadRowThreshold = 2000;

// Goes by the ending of the name alone, case included: training.hr_samples counts, while
// sleep.hypnogram does not, although the catalogue lists it as a sample metric.
bool asksForSamples(const QStringList &metrics)
{
    return std::any_of(metrics.begin(), metrics.end(), [](const QString &metric) {
        return metric.endsWith(u"_samples");
    });
}

// A timeframe of Record counts as no rollup even with a type set, so day combining may still run
// then.
bool rollupApplies(const PostProcessStageCInput &input)
{
    return input.rollupType && input.rollupTimeframe
           && *input.rollupTimeframe != RollupTimeframe::Record;
}
} // namespace

Rows mapMetricQueryResults(const std::vector<std::vector<FetchedItem>> &results)
{
    Rows rows;
    std::size_t total = 0;
    for (const auto &result : results)
        total += result.size();
    rows.reserve(total);
    for (const auto &result : results) {
        for (const FetchedItem &item : result) {
            if (const Row *row = std::get_if<Row>(&item)) {
                rows.push_back(*row);
                continue;
            }
            // The variant has two alternatives, so what is not a Row must be a record pointer.
            // Null pointers are skipped, which makes the reserved total an upper bound.
            const auto &record = std::get<std::shared_ptr<const DomainPrefixedRecord>>(item);
            if (record)
                rows.push_back(record->toMapDomainPrefixed());
        }
    }
    return rows;
}

Rows metricQueryPostProcessStageA(PostProcessStageAInput input)
{
    Rows rows = std::move(input.mappedValues);
    if (input.expandSamples && asksForSamples(input.metrics))
        rows = expandSampleResponse(rows);
    if (input.regularFilters && !input.regularFilters->empty())
        rows = applyFiltersToMaps(std::move(rows), *input.regularFilters);
    return rows;
}

common::Result<Rows, PostProcessError> metricQueryPostProcessStageC(PostProcessStageCInput input)
{
    Rows rows = std::move(input.mappedValues);
    const bool rollup = rollupApplies(input);
    if (input.performDateCombining.value_or(false) && !rollup) {
        auto combined = combineRowsPerDay(std::move(rows));
        if (!combined)
            return common::Failure{PostProcessError{combined.error().message}};
        rows = std::move(*combined);
    }
    if (rollup) {
        auto rolled = applyRollup(std::move(rows), *input.rollupType, *input.rollupTimeframe);
        if (!rolled)
            return common::Failure{PostProcessError{rolled.error().message}};
        rows = std::move(*rolled);
    }
    // Sorting comes last because combining and rollup replace the rows and need not keep an
    // earlier order.
    if (input.orderBy) {
        const auto ordered = orderMapsBy(*input.orderBy, input.orderDirection, rows);
        if (!ordered)
            return common::Failure{PostProcessError{ordered.error().message}};
    }
    return rows;
}

common::Result<Rows, PostProcessError> metricQueryPostProcessNoTags(PostProcessNoTagsInput input)
{
    // Each member is moved on its own, so the ordering and rollup members of input are still
    // intact for the second call.
    Rows filtered =
        metricQueryPostProcessStageA({.expandSamples = input.expandSamples,
                                      .mappedValues = std::move(input.mappedValues),
                                      .metrics = std::move(input.metrics),
                                      .regularFilters = std::move(input.regularFilters)});
    return metricQueryPostProcessStageC({.mappedValues = std::move(filtered),
                                         .orderBy = std::move(input.orderBy),
                                         .orderDirection = input.orderDirection,
                                         .performDateCombining = input.performDateCombining,
                                         .rollupTimeframe = input.rollupTimeframe,
                                         .rollupType = input.rollupType});
}

bool shouldOffloadMetricQueryPostProcess(bool expandSamples,
                                         std::size_t rowCount,
                                         const QStringList &variables)
{
    if (rowCount > offloadRowThreshold)
        return true;
    // One row is enough when samples are to be expanded, while zero rows are never offloaded.
    return expandSamples && asksForSamples(variables) && rowCount > 0;
}

} // namespace tavrolo::metric_query
