#pragma once

#include "data/database/database_fwd.h"
#include "data/database/saved_routes_table.h"
#include "data/samplestore/routes/route_point_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::routes {

struct GarminCourseExportResult
{
    bool success = false;
    std::optional<QString> garminCourseId{};
    std::optional<QString> error{};
};

/// Creates or updates a saved route's course on Garmin Connect and stores a new course id in
/// the route's row. Registered by the Garmin workout export; without it the route page offers
/// no Garmin export. Answers failures in its result rather than throwing.
class GarminCourseExportService
{
public:
    virtual ~GarminCourseExportService() = default;

    virtual QCoro::Task<GarminCourseExportResult>
    exportRoute(std::shared_ptr<database::TavroloDatabase> database,
                std::vector<samplestore::RoutePoint> points,
                database::SavedRoute route) = 0;
};

} // namespace tavrolo::routes
