#pragma once

#include "common/date_time.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tavrolo::widget_spec {

enum class TavroloTimeRangeQuickSelection {
    CurrentCalendarWeek,
    PreviousCalendarWeek,
    PreviousYearCurrentCalendarWeek,
    PastRolling7Days,
    CurrentCalendarMonth,
    PreviousCalendarMonth,
    PreviousYearCurrentCalendarMonth,
    PastRolling28Days,
    PastRolling6Months,
    PreviousYearPastRolling6Months,
    CurrentCalendarYear,
    CurrentCalendarYearToDate,
    PreviousCalendarYear,
    PastRolling365Days,
    AllTime,
    CustomDynamicFromCurrentDate,
    Custom,
};

template<>
struct EnumInfo<TavroloTimeRangeQuickSelection> : EnumNames<"TavroloTimeRangeQuickSelection",
                                                            "currentCalendarWeek",
                                                            "previousCalendarWeek",
                                                            "previousYearCurrentCalendarWeek",
                                                            "pastRolling7Days",
                                                            "currentCalendarMonth",
                                                            "previousCalendarMonth",
                                                            "previousYearCurrentCalendarMonth",
                                                            "pastRolling28Days",
                                                            "pastRolling6Months",
                                                            "previousYearPastRolling6Months",
                                                            "currentCalendarYear",
                                                            "currentCalendarYearToDate",
                                                            "previousCalendarYear",
                                                            "pastRolling365Days",
                                                            "allTime",
                                                            "customDynamicFromCurrentDate",
                                                            "custom">
{};

/// Dates read or typed for a time range must lie in these years; others give no date, so no
/// consumer walks over thousands of years of buckets.
inline constexpr int earliestTimeRangeYear = 1900;
inline constexpr int latestTimeRangeYear = 2100;

/// A concrete span of date-times.
struct DateTimeRange
{
    common::DateTime start{};
    common::DateTime end{};

    bool operator==(const DateTimeRange &) const = default;
};

/// A span of dates as widgets store it: a quick-selection kind, or a custom start and end.
/// Resolved to concrete dates only when used, so "current month" always means the month in
/// which the widget is seen.
struct TavroloTimeRange
{
    /// First moment of a custom range.
    std::optional<common::DateTime> start{};
    /// Last moment of a custom range; none means up to the moment of resolution.
    std::optional<common::DateTime> end{};
    /// None behaves as a custom range.
    std::optional<TavroloTimeRangeQuickSelection> type{};

    /// The last 30 days up to now, dynamic.
    [[nodiscard]] static TavroloTimeRange defaultTimeRange();
    [[nodiscard]] static TavroloTimeRange fromDateTimeRange(const DateTimeRange &range);

    /// Never fails on a bad date or type name (they take their fallbacks); fails only when map
    /// is not a JSON object.
    [[nodiscard]] static ReadResult<TavroloTimeRange> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// The concrete range against the shared clock's local "now". With isDynamic, or without a
    /// type, the stored start and end are used (with fallbacks) whatever the type. "All Time"
    /// with a start runs from that start to now.
    [[nodiscard]] DateTimeRange toDateTimeRange(bool isDynamic = false) const;

    [[nodiscard]] QString toString() const;

    bool operator==(const TavroloTimeRange &) const = default;
};

std::size_t qHash(const TavroloTimeRange &range, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
