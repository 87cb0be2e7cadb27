#pragma once

#include "common/date_time.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace tavrolo::database {

/// The rows of D whose "date" lies from `start` to `end`, both included, newest first, each
/// turned into its model by `model`.
template<TableDefinition D,
         typename Map,
         typename Model = std::invoke_result_t<Map, const typename D::Row &>>
QCoro::Task<std::vector<Model>> newestWithin(std::shared_ptr<TavroloDatabase> database,
                                             common::DateTime start,
                                             common::DateTime end,
                                             Map model)
{
    using Row = typename D::Row;
    const std::vector<Row> rows = co_await database->select(
        Table<D>{}, within(&Row::date, start, end, SortOrder::Descending));
    std::vector<Model> models;
    models.reserve(rows.size());
    for (const Row &row : rows)
        models.push_back(model(row));
    co_return models;
}

} // namespace tavrolo::database
