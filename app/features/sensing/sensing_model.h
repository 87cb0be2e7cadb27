#pragma once

#include "common/date_time.h"
#include "features/activity/health_record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

namespace tavrolo::sensing {

/// One bio-sensing record (a day's or one measurement's values) of Oura, Polar or Intervals.
/// Built per query.
struct SensingModel final : activity::HealthRecord<SensingModel>
{
    static constexpr const char *domain = "sensing";
    /// The map forms have no device key.
    static constexpr qsizetype fieldCount = 18;

    common::DateTime date{};
    /// The moment of the measurement; the date when the source has none.
    common::DateTime timestamp{};
    std::optional<double> cardiovascularAge{};
    std::optional<double> vo2Max{};
    std::optional<double> spo2Percentage{};
    std::optional<double> breathingDisturbanceIndex{};
    std::optional<double> temperatureCelsius{};
    std::optional<std::int64_t> recordingTimeDeltaMilliseconds{};
    std::optional<double> sleepTimeSkinTemperatureCelsius{};
    std::optional<double> deviationFromBaselineCelsius{};
    std::optional<QString> testStatus{};
    std::optional<std::int64_t> bloodOxygenPercent{};
    std::optional<QString> spo2Class{};
    std::optional<QString> spo2ValueDeviationFromBaseline{};
    std::optional<std::int64_t> spo2QualityAveragePercent{};
    std::optional<std::int64_t> averageHeartRateBpm{};
    std::optional<std::int64_t> heartRateVariabilityMs{};
    std::optional<QString> spo2HrvDeviationFromBaseline{};

    /// The snake_case keys in field order; in the domain form the heart fields are
    /// "measurement_hr_average" and "hrv".
    void writeFields(const activity::HealthFieldSink &put) const;
    [[nodiscard]] QString toString() const;

    /// Equality compares these only.
    [[nodiscard]] auto comparedFields() const
    {
        return std::tie(
            date, timestamp, cardiovascularAge, vo2Max, spo2Percentage, breathingDisturbanceIndex);
    }
};

} // namespace tavrolo::sensing
