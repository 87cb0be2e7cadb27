#pragma once

#include "common/date_time.h"
#include "features/activity/health_record.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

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

    /// The date, timestamp, cardiovascular age, VO2max, SpO2 and breathing index only.
    bool operator==(const SensingModel &other) const;
};

/// Combines the fields that equality compares.
std::size_t qHash(const SensingModel &model, std::size_t seed = 0);

} // namespace tavrolo::sensing
