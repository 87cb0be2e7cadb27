/*
 * Turns a metric query request into a range query and moves each returned session map into a
 * fetched item, keeping the query's order. Athlete settings stay unset, so the query loads the
 * registered ones.
 */
#include "features/training/metric_source/training_domain_source.h"

#include "features/training/metric_source/get_sessions_for_range_map.h"

namespace tavrolo::training {

TrainingDomainSource::TrainingDomainSource(database::TavroloDatabase &database,
                                           runtime::ServiceRegistry &registry)
    : m_database(database)
    , m_registry(registry)
{}

QCoro::Task<std::vector<metric_query::FetchedItem>>
TrainingDomainSource::fetch(metric_query_engine::DomainFetchRequest request)
{
    RangeMapOptions options;
    // An absent filter becomes an empty list, which the range query reads as all integrations.
    options.integrations = request.integrations.value_or(QStringList{});
    options.variables = request.fetchVariables;
    std::vector<metric_query::Row> rows = co_await getTrainingSessionsForRangeMap(
        m_database, m_registry, request.range.start, request.range.end, std::move(options));
    std::vector<metric_query::FetchedItem> items;
    items.reserve(rows.size());
    for (auto &row : rows)
        items.emplace_back(std::move(row));
    co_return items;
}

} // namespace tavrolo::training
