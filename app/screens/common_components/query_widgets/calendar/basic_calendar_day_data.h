#pragma once

#include "common/date_time.h"
#include "features/planning/planning_repositories.h"
#include "features/training/session_routes/tag_model.h"
#include "ui_kit/calendars/basic_calendar_model.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// One completed session as the basic calendar reads it from the session query.
struct CalendarTrainingSession
{
    QString id{};
    /// The sport type as stored.
    QString type{};
    common::DateTime startTime{};
    /// Zero when the row had no whole-second duration.
    std::chrono::seconds duration{0};
    /// Equal to the type.
    QString name{};
    /// Never filled by the calendar.
    std::optional<QString> intensity{};
    std::optional<double> distance{};
    std::optional<QString> notes{};

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const CalendarTrainingSession &) const = default;
};

std::size_t qHash(const CalendarTrainingSession &session, std::size_t seed = 0);

/// One day of a basic calendar's range with everything the four sources hold for it.
struct BasicCalendarDayData
{
    common::DateTime date{};
    /// Never filled by the calendar; the colour and text style it carries are always null.
    std::optional<QString> label{};
    /// One per selected metric in order: its display name and its value, or "N/A".
    std::vector<calendars::BasicCalendarMetric> variables{};
    std::vector<session_routes::TagModel> tags{};
    std::vector<CalendarTrainingSession> trainingSessions{};
    std::vector<planning::PlannedTrainingSession> plannedSessions{};

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const BasicCalendarDayData &other) const;
};

std::size_t qHash(const BasicCalendarDayData &day, std::size_t seed = 0);

} // namespace tavrolo::query_widgets
