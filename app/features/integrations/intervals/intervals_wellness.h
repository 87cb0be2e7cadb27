#pragma once

#include "features/integrations/intervals/intervals_api_client.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrolo::intervals {

/// One wellness day as the service sends it. Every field but the id may be absent.
struct IntervalsWellness
{
    /// The day, such as "2024-03-01"; empty when missing.
    QString id{};
    /// Seconds.
    std::optional<std::int64_t> sleepSecs{};
    std::optional<double> sleepScore{};
    std::optional<std::int64_t> sleepQuality{};
    std::optional<double> avgSleepingHr{};
    std::optional<double> readiness{};
    std::optional<std::int64_t> fatigue{};
    std::optional<std::int64_t> stress{};
    std::optional<std::int64_t> soreness{};
    std::optional<std::int64_t> mood{};
    std::optional<double> hrv{};
    std::optional<std::int64_t> restingHr{};
    std::optional<double> vo2max{};
    std::optional<double> hrvSdnn{};
    std::optional<double> spo2{};
    std::optional<std::int64_t> steps{};

    /// Reads the service's keys. A real given for a whole-number field is rounded to the
    /// nearest integer (72.5 is 73); a value of another kind leaves only its field absent and
    /// adds one line to `warnings` (when given), so one odd value never costs the day.
    [[nodiscard]] static IntervalsWellness fromJson(const IntervalsObject &map,
                                                    QStringList *warnings = nullptr);
    /// All sixteen keys in field order, absent values as null.
    [[nodiscard]] IntervalsObject toJson() const;
    /// "IntervalsWellness(id: …, sleepSecs: …, sleepScore: …, readiness: …, stress: …,
    /// vo2max: …, steps: …)", absent values as "null".
    [[nodiscard]] QString toString() const;
    /// The fields' hashes combined by exclusive or.
    [[nodiscard]] std::size_t hash() const;

    bool operator==(const IntervalsWellness &) const = default;
};

/// The counts of one wellness sync.
struct WellnessSyncResult
{
    /// Records fetched.
    int processed = 0;
    int stress = 0;
    int sensing = 0;
    int sleep = 0;
    int activityMetrics = 0;
    int errors = 0;

    [[nodiscard]] QString toString() const;

    bool operator==(const WellnessSyncResult &) const = default;
};

/// Splits one wellness day into the row maps of its four tables; a map exists only when one
/// of its own fields is present.
namespace IntervalsWellnessMapper {

/// Made by stress, fatigue, soreness or mood: "id", "stress", "fatigue", "soreness", "mood"
/// (the mood as decimal text).
[[nodiscard]] std::optional<IntervalsObject> extractStressData(const IntervalsWellness &record);
/// Made by hrv, restingHR, vo2max, hrvSDNN or spO2: "id", "hrv", "resting_hr", "vo2max",
/// "hrv_sdnn", "spo2".
[[nodiscard]] std::optional<IntervalsObject> extractSensingData(const IntervalsWellness &record);
/// Made by the sleep time, score, average sleeping heart rate or readiness (the quality alone
/// makes none): "id", "sleep_secs", "sleep_score", "sleep_quality", "avg_sleeping_hr",
/// "readiness".
[[nodiscard]] std::optional<IntervalsObject> extractSleepData(const IntervalsWellness &record);
/// Made by steps: "id", "steps".
[[nodiscard]] std::optional<IntervalsObject>
extractActivityMetricsData(const IntervalsWellness &record);

} // namespace IntervalsWellnessMapper

} // namespace tavrolo::intervals
