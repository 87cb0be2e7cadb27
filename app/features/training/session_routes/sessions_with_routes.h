#pragma once

#include "common/date_time.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "data/database/database_fwd.h"
#include "data/database/sql_value.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/session_routes/training_session_with_route.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::session_routes {

using Filters = std::vector<widget_spec::TavroloFilter>;

struct SelectedColumn
{
    QString name;
    training::ColumnValueType type;
};

/// What the map asks for: the sessions starting within [start, end] that pass the filters,
/// at most `limit` of them.
struct RouteQuery
{
    common::DateTime start;
    common::DateTime end;
    Filters filters;
    std::optional<int> limit;
};

/// The select behind the multi-session map: the columns it reads, its text and its values.
struct RouteStatement
{
    std::vector<SelectedColumn> columns;
    QString sql;
    std::vector<database::SqlValue> args;
};

/// The sessions of the query's range that have sub-session rows, newest first, with the
/// "training_sessions" columns the filters need. Equality filters on the type or the
/// integration narrow the rows in SQL; the filter step decides.
[[nodiscard]] RouteStatement buildRouteStatement(const RouteQuery &query);

/// Each session's positions in time order; sessions without positions are left out, and so
/// is everything when no sample store is open. Errors are logged and give an empty map.
QCoro::Task<QHash<QString, Track>> fetchPositionsBySession(runtime::ServiceRegistry &registry,
                                                           QSet<QString> ids);

/// The sessions of the statement that have a track, with empty tag lists and without the
/// filter step. Errors are logged and give an empty list.
QCoro::Task<std::vector<TrainingSessionWithRoute>> querySessionsWithRoutes(
    database::TavroloDatabase &database, runtime::ServiceRegistry &registry, RouteQuery query);

/// The sessions that pass every filter, in their order. The sessions' tags must already be
/// attached for tag filters to see them. Throws what the filter step throws.
[[nodiscard]] std::vector<TrainingSessionWithRoute>
applyRouteFilters(std::vector<TrainingSessionWithRoute> sessions, const Filters &filters);

/// The sessions of the range with a track, each with its tags, narrowed by the filters.
QCoro::Task<std::vector<TrainingSessionWithRoute>> getSessionsWithRoutesForMap(
    database::TavroloDatabase &database, runtime::ServiceRegistry &registry, RouteQuery query);

} // namespace tavrolo::session_routes
