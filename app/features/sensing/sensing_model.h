#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/post_process.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrolo::sensing {

/// One bio-sensing record (a day's or one measurement's values) of Oura, Polar or Intervals.
/// Built per query.
struct SensingModel final : metric_query::DomainPrefixedRecord
{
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

    /// The 18 snake_case keys in field order (no device key), absent values as keys without
    /// value.
    [[nodiscard]] metric_query::Row toMap() const;
    /// "domainType" "sensing", then the 18 "sensing." keys (the heart fields as
    /// "measurement_hr_average" and "hrv").
    [[nodiscard]] metric_query::Row toMapDomainPrefixed() const override;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// The date, timestamp, cardiovascular age, VO2max, SpO2 and breathing index only.
    bool operator==(const SensingModel &other) const;
};

/// Combines the fields that equality compares.
std::size_t qHash(const SensingModel &model, std::size_t seed = 0);

} // namespace tavrolo::sensing
