#pragma once

#include "common/date_time.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/presentation_enums.h"
#include "ui_kit/kit/icons.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

/// One session for the recent training card.
struct TrainingCardData
{
    QString id;
    common::DateTime startTime{};
    QString sportType;
    std::chrono::milliseconds duration{0};
    std::optional<double> distance{}; ///< metres
    std::optional<int> hrAverage{};
    std::optional<int> hrMax{};
    std::optional<int> calories{};
    std::optional<double> elevationGain{}; ///< metres
    std::optional<double> avgSpeed{};
    std::optional<double> avgPace{};
    std::optional<QString> title{};
    std::optional<QString> integration{};

    /// Times in milliseconds; absent values and "tags" as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    bool operator==(const TrainingCardData &) const = default;
};

/// One night for the recent sleep card.
struct SleepCardData
{
    QString id;
    common::DateTime date{};
    std::chrono::milliseconds duration{0}; ///< time asleep
    std::optional<int> sleepScore{};
    std::optional<int> hrAverage{};
    std::optional<int> hrvAverage{};
    std::optional<double> breathingAverage{}; ///< breaths per minute
    QString integration;
    std::optional<double> efficiency{};

    /// Times in milliseconds; absent values and "sleepStages" as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    bool operator==(const SleepCardData &) const = default;
};

/// What a single-value widget aggregates.
struct QueryValueMetric
{
    QString metric; ///< domain.column
    widget_spec::CalculationType type = widget_spec::CalculationType::Average;
    widget_spec::CalculationTimeType timeType = widget_spec::CalculationTimeType::Daily;

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const QueryValueMetric &) const = default;
};

std::size_t qHash(const QueryValueMetric &metric, std::size_t seed = 0);

/// One stat cell of a recent summary card.
struct RecentSummaryStat
{
    QString label;
    QString value;
    /// Shown after the label as " · avg " and the text.
    std::optional<QString> average{};

    bool operator==(const RecentSummaryStat &) const = default;
};

/// What a recent summary card shows.
struct RecentSummaryCardInputs
{
    kit::Icon icon{};
    QString title;
    QString subtitle;
    QString primaryValue;
    QString primaryLabel;
    std::optional<QString> source{};
    std::vector<RecentSummaryStat> stats{};
    std::function<void()> onTap{};
};

/// The sleep card's time asleep: "45m", "8h", "7h 32m"; seconds are dropped.
[[nodiscard]] QString formatSleepCardDuration(std::chrono::milliseconds duration);

/// The first character in upper case and the rest in lower case ("rUNNING" → "Running").
[[nodiscard]] QString capitalizeFirst(const QString &text);

/// A source name as shown: the first character in upper case, the rest unchanged; none for an
/// absent or empty name.
[[nodiscard]] std::optional<QString> sourceDisplayName(const std::optional<QString> &name);

/// The summary card inputs of a night: the sleep glyph, "Sleep", the date, the time asleep, the
/// source and the stats that are present.
[[nodiscard]] RecentSummaryCardInputs sleepSummaryCardInputs(const SleepCardData &night,
                                                             const QString &dateText);

/// Keeps a gauge's fill animation from replaying after a resize: it animates only while the
/// radius has never changed since the first build.
class ResizableIndicatorRule final
{
public:
    /// Call on every build with the current radius; true when the indicator may animate.
    bool animateAt(double radius);

private:
    std::optional<double> m_initialRadius{};
    bool m_resized = false;
};

} // namespace tavrolo::content_widgets
