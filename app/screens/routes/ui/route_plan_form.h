#pragma once

#include "data/database/saved_routes_table.h"
#include "features/routes/route_plan.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavrolo::routes {

/// The integer inputs of the route plan form, each changed by a stepper.
enum class RoutePlanCount { DurationDays, SessionsPerDay, RestDayEvery };

struct RoutePlanCountRange
{
    RoutePlanCount count;
    const char *label;
    int min;
    int max;
};

/// The steppers in form order with their labels and bounds.
inline constexpr std::array<RoutePlanCountRange, 3> routePlanCountRanges{{
    {RoutePlanCount::DurationDays, "Duration (days)", 1, 120},
    {RoutePlanCount::SessionsPerDay, "Sessions/day", 1, 4},
    {RoutePlanCount::RestDayEvery, "Rest every nth day", 0, 14},
}};

/// One line of the schedule preview.
struct RoutePlanPreviewRow
{
    QString title;
    QString subtitle;

    bool operator==(const RoutePlanPreviewRow &) const = default;
};

/// What the route plan dialog edits, without widgets: start values, stepper bounds, the
/// preview and the plan a save stores.
class RoutePlanForm final
{
public:
    /// A new plan titled after the route, starting `now`, 7 days of 1 session, no rest days.
    RoutePlanForm(database::SavedRoute route, common::DateTime now);
    /// The values of an existing plan.
    RoutePlanForm(database::SavedRoute route, RoutePlan plan);

    [[nodiscard]] const database::SavedRoute &route() const { return m_route; }

    [[nodiscard]] const std::optional<RoutePlan> &editedPlan() const { return m_plan; }

    QString title;
    common::DateTime startDate;
    RoutePlanFocus focus = RoutePlanFocus::Exploration;

    [[nodiscard]] int value(RoutePlanCount count) const;
    [[nodiscard]] bool canDecrease(RoutePlanCount count) const;
    [[nodiscard]] bool canIncrease(RoutePlanCount count) const;
    /// One step down or up; nothing beyond the bounds.
    void decrease(RoutePlanCount count);
    void increase(RoutePlanCount count);

    /// The plan of the current inputs as the preview shows it.
    [[nodiscard]] RoutePlan previewPlan(const common::DateTime &now) const;
    [[nodiscard]] std::vector<RoutePlanPreviewRow> previewRows(const common::DateTime &now) const;
    /// The plan to store, or none when the trimmed title is empty.
    [[nodiscard]] std::optional<RoutePlan> planToSave(const common::DateTime &now) const;

private:
    [[nodiscard]] static const RoutePlanCountRange &rangeOf(RoutePlanCount count);

    database::SavedRoute m_route;
    std::optional<RoutePlan> m_plan;
    /// By RoutePlanCount: days, sessions per day, rest interval.
    std::array<int, 3> m_counts{7, 1, 0};
};

/// "2024-10-26".
[[nodiscard]] QString routePlanDateText(const common::DateTime &date);

} // namespace tavrolo::routes
