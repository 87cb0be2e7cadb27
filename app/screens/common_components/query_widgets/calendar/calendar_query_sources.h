#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "features/planning/planning_repositories.h"
#include "features/training/session_routes/tag_model.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <vector>

namespace tavrolo::query_widgets {

/// Where the calendar widgets read their data; each left empty is taken from the registry.
/// Absent planning stores give no planned sessions and templates, an absent tag query no tags.
struct CalendarQuerySources
{
    template<typename T>
    using RangeQuery = std::function<QCoro::Task<T>(common::DateTime, common::DateTime)>;

    /// The completed sessions starting in the range (and up to a day after it), as flat rows.
    RangeQuery<metric_query::Rows> completedSessions{};
    RangeQuery<std::vector<planning::PlannedTrainingSession>> plannedSessions{};
    std::function<QCoro::Task<std::vector<planning::TrainingSessionTemplate>>()> templates{};
    RangeQuery<std::vector<session_routes::TagModel>> tags{};
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)> metrics{};
    /// Whether values are shown in miles; from the athlete's settings.
    std::function<bool()> usesImperialUnits{};
};

/// What a calendar widget shows after a failed fetch.
inline const QString calendarFailureMessage =
    QStringLiteral("Failed to load calendar data. Please try again.");

/// The loading and error state a calendar controller shows: set at a fetch's start and, for a
/// failure, with the error logged.
struct CalendarFetchState
{
    explicit CalendarFetchState(bool loading)
        : isLoading(loading)
    {}

    runtime::Rx<bool> isLoading;
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;

    void startFetch();
    /// Logs "Error fetching calendar data: " with the error and shows the failure message.
    void failFetch(const std::exception_ptr &error);
};

/// The sources with every empty one filled from the registry, which must outlive them.
[[nodiscard]] CalendarQuerySources withRegistrySources(CalendarQuerySources sources,
                                                       runtime::ServiceRegistry &registry);

} // namespace tavrolo::query_widgets
