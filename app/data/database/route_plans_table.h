#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>

namespace tavrolo::database {

struct RoutePlanEntities;

/// A multi-day plan over a saved route. Its days are not stored: they follow from the start
/// date, the duration and the rest-day rhythm.
struct RoutePlanEntity
{
    using Definition = RoutePlanEntities;

    QString id;
    /// A plain value: no foreign key to `saved_routes`.
    QString routeId;
    /// The route's name when the plan was last saved.
    QString routeName;
    QString title;
    common::DateTime startDate;
    std::int64_t durationDays = 0;
    std::int64_t sessionsPerDay = 0;
    /// Every n-th day, counted from 1, is a rest day; 0 or less means none.
    std::int64_t restDayEvery = 0;
    /// "exploration", "endurance" or "practice"; other texts are kept as they are.
    QString focus;
    common::DateTime createdAt;
    common::DateTime updatedAt;
};

/// The `route_plans` table. Written by insert-or-update on `id`; listed with routePlanListing().
struct RoutePlanEntities
{
    using Row = RoutePlanEntity;
    static constexpr const char *tableName = "route_plans";
    static constexpr const char *rowClassName = "RoutePlanEntity";
    static constexpr const char *companionClassName = "RoutePlanEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&RoutePlanEntity::id, "id", "id"),
        column(&RoutePlanEntity::routeId, "route_id", "routeId"),
        column(&RoutePlanEntity::routeName, "route_name", "routeName"),
        column(&RoutePlanEntity::title, "title", "title"),
        column(&RoutePlanEntity::startDate, "start_date", "startDate"),
        column(&RoutePlanEntity::durationDays, "duration_days", "durationDays"),
        column(&RoutePlanEntity::sessionsPerDay, "sessions_per_day", "sessionsPerDay"),
        column(&RoutePlanEntity::restDayEvery, "rest_day_every", "restDayEvery"),
        column(&RoutePlanEntity::focus, "focus", "focus"),
        column(&RoutePlanEntity::createdAt, "created_at", "createdAt"),
        column(&RoutePlanEntity::updatedAt, "updated_at", "updatedAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using RoutePlanEntitiesTable = Table<RoutePlanEntities>;
using RoutePlanEntitiesCompanion = Companion<RoutePlanEntities>;

} // namespace tavrolo::database
