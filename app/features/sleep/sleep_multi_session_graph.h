#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/argb_color.h"
#include "features/sleep/sleep_enums.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::sleep {

using widget_spec::ArgbColor;

// The pure parts of the multi-night graph. A night is a row in the explorer's form: keys of
// the night's integration followed by ".sleep.id", ".sleep.integration", ".sleep.start_time"
// and the sample maps ".sleep.hr_samples", ".sleep.hrv_samples", ".sleep.breathing_samples",
// ".sleep.hypnogram" (plain "id" and "integration" are honoured too). A sample map is keyed by
// the sample's epoch milliseconds (or its ISO 8601 text); hypnogram values are phase texts
// ("SleepPhase.deep") or levels 1 to 4.

/// One point: seconds since the night's earliest sample, the value and the sample's instant.
struct SleepMultiSessionPoint
{
    double x = 0.0;
    double y = 0.0;
    std::optional<common::DateTime> originalTimestamp{};

    bool operator==(const SleepMultiSessionPoint &) const = default;
};

/// One night's series of one variable, as the graph draws it.
struct SleepMultiSessionSeries
{
    QString label{};
    std::vector<SleepMultiSessionPoint> points{};
    ArgbColor color{};
    SleepGraphYAxisSide yAxisSide = SleepGraphYAxisSide::Left;
    double lineWidth = 2.0;
    double opacity = 1.0;
    bool isStepLine = false;
    bool isCurved = false;

    bool operator==(const SleepMultiSessionSeries &) const = default;
};

/// One chart item before it becomes a point: x (whole seconds, or a date-time), the value and
/// the sample's instant.
struct SleepChartItem
{
    std::variant<std::int64_t, common::DateTime> x{std::int64_t{0}};
    double value = 0.0;
    std::optional<common::DateTime> time{};
};

/// The series keys of a night, in the order they are looked for.
inline const QStringList sleepSessionVariables{QStringLiteral("hr"),
                                               QStringLiteral("hrv"),
                                               QStringLiteral("breathing"),
                                               QStringLiteral("hypnogram")};

/// The colours of nights without an override, by position modulo 10: the material blue,
/// green, orange, purple, red, teal, pink, indigo, cyan and brown.
[[nodiscard]] const std::vector<ArgbColor> &sleepSessionPalette();

/// The night's id: "id" when a text, else "<integration>.sleep.id", else the first text under a
/// key ending in ".sleep.id"; none without.
[[nodiscard]] std::optional<QString> sleepSessionId(const metric_query::Row &night);
/// The night's id, or "unknown_session_" and its position.
[[nodiscard]] QString sleepSessionName(const metric_query::Row &night, std::size_t position);
/// "integration" when a text, else the first part of a key ending in ".sleep.integration",
/// else "oura", "polar" or "garmin" when a key starts with that name and ".sleep."; none.
[[nodiscard]] std::optional<QString> sleepSessionIntegration(const metric_query::Row &night);

/// The night's samples of a variable ("hr", "hrv", "breathing", "hypnogram") when a map.
[[nodiscard]] std::optional<metric_query::Row>
sleepSessionSamples(const metric_query::Row &night, const QString &integration, const QString &key);

/// The variables some night has samples of, sorted.
[[nodiscard]] QStringList
availableSleepSessionVariables(const std::vector<metric_query::Row> &nights);

/// Each night's alignment point under its name: its earliest sample, else its start time;
/// nights without either (or without integration) get none, with a warning.
[[nodiscard]] std::map<QString, common::DateTime>
earliestSleepSessionTimestamps(const std::vector<metric_query::Row> &nights);

/// Each night's colour: its override, else the palette's colour of its position.
[[nodiscard]] std::vector<ArgbColor>
resolveSleepSessionColors(const std::vector<metric_query::Row> &nights,
                          const std::optional<QHash<QString, ArgbColor>> &overrides);

/// The items of one night and variable: values normalised (hypnogram phases as levels 1 to 4,
/// heart rate and HRV above 0, breathing not negative), x the whole seconds since the night's
/// alignment point, sorted by x.
[[nodiscard]] std::vector<SleepChartItem> sleepSessionChartItems(const metric_query::Row &night,
                                                                 const QString &integration,
                                                                 const QString &key,
                                                                 const common::DateTime &earliest);

[[nodiscard]] std::vector<SleepMultiSessionPoint>
sleepMultiSessionPointsFromChartData(const std::vector<SleepChartItem> &items);

/// What one build of the series reads.
struct SleepMultiSessionSeriesInput
{
    const std::vector<metric_query::Row> &nights;
    const std::vector<ArgbColor> &colors;
    const QStringList &selectedVariables;
    const std::map<QString, common::DateTime> &earliestTimestamps;
    const QHash<QString, SleepGraphYAxisSide> &yAxisSides;
    const std::optional<QString> &hoveredSessionId;
};

/// One series per night (in order) and selected variable that has points.
[[nodiscard]] std::vector<SleepMultiSessionSeries>
buildSleepMultiSessionSeries(const SleepMultiSessionSeriesInput &input);

} // namespace tavrolo::sleep
