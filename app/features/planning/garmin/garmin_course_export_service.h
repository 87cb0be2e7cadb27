#pragma once

#include "features/routes/garmin_course_export.h"
#include "runtime/runtime_fwd.h"

namespace tavrolo::planning {

/// Sends a saved route to Garmin as a course through the backend's course API: updates the
/// route's stored course, replaces one gone from Garmin once, and stores a new course id on
/// the route's row.
class TavroloGarminCourseExportService final : public routes::GarminCourseExportService
{
public:
    /// The registry must outlive the calls (the process registry does).
    explicit TavroloGarminCourseExportService(runtime::ServiceRegistry &registry);

    QCoro::Task<routes::GarminCourseExportResult>
    exportRoute(std::shared_ptr<database::TavroloDatabase> database,
                std::vector<samplestore::RoutePoint> points,
                database::SavedRoute route) override;

private:
    runtime::ServiceRegistry *m_registry;
};

/// Registers the course export under routes::GarminCourseExportService.
void registerGarminCourseExport(runtime::ServiceRegistry &registry);

} // namespace tavrolo::planning
