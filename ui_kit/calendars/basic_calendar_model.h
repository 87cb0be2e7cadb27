#pragma once

#include "common/date_time.h"
#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::calendars {

using widget_spec::BasicCalendarViewMode;
using widget_spec::CalendarType;

/// The layouts of a metric display, chosen by index.
enum class MetricDisplayMode { Compact, Detailed, Wrapped };

/// How much a session card shows; the day view uses detailed.
enum class SessionDetailLevel { Detailed };

enum class CalendarSessionType { Planned, Completed, Active };

/// A local time of day.
struct CalendarTimeOfDay
{
    int hour = 0;
    int minute = 0;

    /// "7:5": hour and minute without padding.
    [[nodiscard]] QString mapText() const;
    bool operator==(const CalendarTimeOfDay &) const = default;
};

/// A tag assigned to a session, with its colour.
struct CalendarSessionTag
{
    QString name{};
    widget_spec::ArgbColor color{};

    [[nodiscard]] widget_spec::Json toMap() const;
    bool operator==(const CalendarSessionTag &) const = default;
};

/// One daily metric value: a number, a text or absent (null); the text "N/A" stands for a day
/// without data.
struct BasicCalendarMetric
{
    QString name{};
    widget_spec::Json value{};
    /// The value with its unit as the screens show it ("32.2 km"); empty: the value's own text.
    QString shownValue{};

    /// No value to show: null, or the day has no data.
    [[nodiscard]] bool isAbsent() const;

    [[nodiscard]] QString toString() const;
    bool operator==(const BasicCalendarMetric &) const = default;
};

/// A completed or planned session shown in the basic calendar.
struct CalendarSession
{
    QString id{};
    /// Completed: the start; planned: the scheduled date-time.
    common::DateTime date{};
    QString sportType{};
    QString title{};
    std::optional<std::chrono::seconds> duration{};
    bool isPlanned = false;
    bool isCompleted = false;
    std::optional<QStringList> tags{};
    CalendarTimeOfDay startTime{};
    /// Completed: start plus duration.
    std::optional<CalendarTimeOfDay> endTime{};
    std::optional<QString> notes{};
    std::vector<CalendarSessionTag> richTags{};
    std::optional<QString> templateId{};
    std::optional<QString> templateTitle{};
    std::optional<double> tss{};
    std::optional<double> distanceMeters{};
    std::optional<int> splitCount{};
    /// Planned: "scheduled", "completed", "skipped" or "rescheduled".
    std::optional<QString> status{};

    [[nodiscard]] CalendarSessionType sessionType() const;
    /// Colour and metrics are always null: no producer fills them.
    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toString() const;
    /// Compares the rich tags by value; the plain tag names take no part.
    bool operator==(const CalendarSession &other) const;
};

/// The basic calendar's settings.
struct BasicCalendarConfiguration
{
    /// The daily metric values the data controller loads.
    std::vector<widget_spec::TavroloVariable> selectedMetrics{};
    bool showPlannedSessions = true;
    bool showCompletedSessions = true;
    BasicCalendarViewMode viewMode = BasicCalendarViewMode::Month;
    bool startOnMonday = false;
    bool showWeekDayLabels = true;
    /// Stored only: the basic calendar has no year view.
    CalendarType calendarType = CalendarType::Monthly;

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    struct Changes
    {
        std::optional<std::vector<widget_spec::TavroloVariable>> selectedMetrics{};
        std::optional<bool> showCompletedSessions{};
        std::optional<bool> showPlannedSessions{};
        std::optional<bool> startOnMonday{};
        std::optional<BasicCalendarViewMode> viewMode{};
    };

    /// The week-day labels and calendar type always carry over.
    [[nodiscard]] BasicCalendarConfiguration copyWith(const Changes &changes) const;

    bool operator==(const BasicCalendarConfiguration &) const = default;
};

std::size_t qHash(const CalendarSessionTag &tag, std::size_t seed = 0);
std::size_t qHash(const BasicCalendarMetric &metric, std::size_t seed = 0);
std::size_t qHash(const CalendarSession &session, std::size_t seed = 0);
std::size_t qHash(const BasicCalendarConfiguration &configuration, std::size_t seed = 0);

} // namespace tavrolo::calendars

namespace tavrolo::widget_spec {

template<>
struct EnumInfo<calendars::MetricDisplayMode>
    : EnumNames<"MetricDisplayMode", "compact", "detailed", "wrapped">
{};

template<>
struct EnumInfo<calendars::SessionDetailLevel> : EnumNames<"SessionDetailLevel", "detailed">
{};

template<>
struct EnumInfo<calendars::CalendarSessionType>
    : EnumNames<"CalendarSessionType", "planned", "completed", "active">
{};

} // namespace tavrolo::widget_spec
