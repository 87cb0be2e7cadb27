/*
 * Bridges a domain fetch request to the training session range query: range, variables and
 * integrations go in as options, and each row that comes back is moved into a FetchedItem in the
 * same order.
 */
#include "core/metric_query_engine/training_domain_source.h"

#include "features/training/data/queries/get_sessions_for_range_map.h"

namespace tavrolo::metric_query_engine {

TrainingDomainSource::TrainingDomainSource(database::TavroloDatabase &database,
                                           runtime::ServiceRegistry &registry)
    : m_database(database)
    , m_registry(registry)
{}

QCoro::Task<std::vector<FetchedItem>> TrainingDomainSource::fetch(DomainFetchRequest request)
{
    training::RangeMapOptions options;
    // A request without an integration list is passed on as an empty list, so the query cannot
    // tell unset from empty.
    options.integrations = request.integrations.value_or(QStringList{});
    options.variables = request.fetchVariables;
    std::vector<Row> rows = co_await training::getTrainingSessionsForRangeMap(
        m_database, m_registry, request.range.start, request.range.end, std::move(options));
    std::vector<FetchedItem> items;
    items.reserve(rows.size());
    for (auto &row : rows)
        items.emplace_back(std::move(row));
    co_return items;
}

} // namespace tavrolo::metric_query_engine
