#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::routes {

enum class RoutePlanFocus { Exploration, Endurance, Practice };

/// "exploration", "endurance" or "practice".
[[nodiscard]] QString routePlanFocusName(RoutePlanFocus focus);
/// An exact (case-sensitive) name; anything else reads as exploration.
[[nodiscard]] RoutePlanFocus routePlanFocusFromName(const QString &name);

/// A map that is not a route plan.
class RoutePlanFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A saved route spread over several days. Its map form is also its JSON form.
struct RoutePlan
{
    QString id;
    QString routeId;
    QString routeName;
    QString title;
    common::DateTime startDate;
    int durationDays = 1;
    int sessionsPerDay = 1;
    /// Every n-th day, counted from 1, is a rest day; 0 or less means none.
    int restDayEvery = 0;
    RoutePlanFocus focus = RoutePlanFocus::Exploration;
    common::DateTime createdAt;
    common::DateTime updatedAt;

    /// Missing fields take their defaults (the timestamps the current time). Throws
    /// RoutePlanFormatError for a missing or non-numeric "startDate" and for text fields
    /// holding another type.
    [[nodiscard]] static RoutePlan fromMap(const nlohmann::ordered_json &map);
    /// Dates as epoch milliseconds, the focus by name.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] RoutePlan copyWith(std::optional<QString> newId,
                                     std::optional<common::DateTime> newStartDate = {},
                                     std::optional<common::DateTime> newCreatedAt = {},
                                     std::optional<common::DateTime> newUpdatedAt = {}) const;
    [[nodiscard]] QString toString() const;

    bool operator==(const RoutePlan &) const = default;
};

/// One day of a plan.
struct RoutePlanDay
{
    common::DateTime date;
    bool isRestDay = false;
    /// 0 on rest days, else the plan's sessions per day.
    int sessionCount = 0;

    bool operator==(const RoutePlanDay &) const = default;
};

/// One entry per plan day, each at local midnight of successive calendar days from the start
/// date (so a clock change never repeats or skips a date). Empty for 0 days or fewer.
[[nodiscard]] std::vector<RoutePlanDay> generateRoutePlanDays(const RoutePlan &plan);

} // namespace tavrolo::routes
