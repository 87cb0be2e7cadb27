#pragma once

#include "common/date_time.h"
#include "core/widget_spec/model_read_error.h"
#include "features/activity/daily_activity.h"
#include "features/sleep/sleep.h"
#include "features/training/model/training_session.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace tavrolo::agent_chat::testing {

/// A version-2 chart of the weekly distance over a metrics query, as the assistant writes it.
inline QString chartWidgetJson(const QString &title = QStringLiteral("Weekly distance"))
{
    return QStringLiteral(
               R"({"version":2,"title":"%1","kind":"visualization",)"
               R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":3,"hideHeader":false},)"
               R"("data":{"type":"metricsQuery","metrics":[{"key":"d","metric":"training.distance",)"
               R"("name":"Distance","calculationType":"sum","filters":[]}],"filters":[]},)"
               R"("presentation":{"view":"chart","series":[{"key":"d","graphType":"bar",)"
               R"("position":0}]},)"
               R"("timeRange":{"start":null,"end":null,"type":"currentCalendarYear"},"filters":[]})")
        .arg(title);
}

inline widget_spec::Json chartWidgetConfig()
{
    return widget_spec::Json::parse(chartWidgetJson().toStdString());
}

/// A chart over rows of its own, as the application builds one from a code run's result.
inline QString inlineChartWidgetJson()
{
    return QStringLiteral(
        R"({"version":2,"id":"run-chart","title":"Load","kind":"visualization",)"
        R"("layout":{"x":0,"y":0,"z":0,"width":5,"height":4,"hideHeader":false},)"
        R"("data":{"type":"inlineDataset","fields":[{"key":"load","name":"Load"}],)"
        R"("rows":[{"day":"2026-12-14","load":42},{"day":"2026-12-15","load":55}],"xField":"day"},)"
        R"("presentation":{"view":"chart","xAxisType":"date","series":[{"key":"load",)"
        R"("graphType":"bar","color":4280640491,"position":0}]},)"
        R"("timeRange":{"start":null,"end":null,"type":null},"filters":[]})");
}

/// Garmin's trail run "s1" of 5 March 2024 at 07:30; no units, heart rate or calories when 0.
inline training::TrainingSession trailRun(std::chrono::seconds duration,
                                          double distance,
                                          QString unit = {},
                                          std::int64_t hrAverage = 0,
                                          std::int64_t calories = 0)
{
    training::TrainingSessionOptions options;
    options.totalDistance = distance;
    options.distanceUnits = std::move(unit);
    options.hrAverage = hrAverage;
    options.caloriesTotal = calories;
    const common::DateTime start = common::DateTime::local(2024, 3, 5, 7, 30);
    return {QStringLiteral("s1"),
            QStringLiteral("trail_running"),
            QStringLiteral("garmin"),
            start,
            start,
            start,
            duration,
            options};
}

/// Oura's night "n1" of `date`, `seconds` long at an average heart rate of `hrAvg`.
inline sleep::SleepFields
ouraNight(const common::DateTime &date, std::int64_t seconds, std::int64_t hrAvg)
{
    sleep::SleepFields night;
    night.id = QStringLiteral("n1");
    night.integration = QStringLiteral("oura");
    night.date = date;
    night.duration = seconds;
    night.hrAvg = hrAvg;
    return night;
}

/// Polar's day of `date` with its steps and calories.
inline activity::DailyActivity
polarDay(const common::DateTime &date, std::int64_t steps, std::int64_t calories)
{
    activity::DailyActivity day;
    day.date = date;
    day.integration = QStringLiteral("polar");
    day.steps = steps;
    day.caloriesTotal = calories;
    return day;
}

} // namespace tavrolo::agent_chat::testing
