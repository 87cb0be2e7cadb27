#pragma once

#include "common/date_time.h"
#include "features/sleep/sleep_data.h"
#include "features/sleep/sleep_sample_map.h"
#include "features/training/model/device.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrolo::sleep {

using Json = nlohmann::ordered_json;

/// Every field of a night. Durations are seconds, heart rate beats per minute, HRV
/// milliseconds, breathing breaths per minute; the defaults are those a night takes when a
/// provider does not give the field.
struct SleepFields
{
    /// The provider's own record the night was built from.
    SleepData data{};
    /// Provider values without a field of their own (an object).
    std::optional<Json> integrationData{};
    /// "oura", "polar", "garmin", "apple_health", "intervals" or another source name.
    QString integration{};
    /// The provider's id of the night.
    QString id{};
    /// "long_sleep" (Garmin), "sleep" (Polar) or Oura's own type.
    QString type{};
    /// The day the night belongs to.
    common::DateTime date{};
    common::DateTime startTime{};
    common::DateTime endTime{};
    std::int64_t startTimeFromMidnightMinutes = 0;
    std::int64_t startTimeFromMidnightSeconds = 0;
    std::int64_t endTimeFromMidnightMinutes = 0;
    std::int64_t endTimeFromMidnightSeconds = 0;
    std::int64_t startTimeFromMidnightHours = 0;
    std::int64_t endTimeFromMidnightHours = 0;
    /// Total sleep time.
    std::int64_t duration = 0;
    std::int64_t hrAvg = 0;
    std::optional<std::int64_t> hrMax{};
    std::optional<std::int64_t> hrMin{};
    std::int64_t hrvAvg = 0;
    std::int64_t hrvMax = 0;
    std::optional<std::int64_t> hrvMin{};
    std::optional<std::int64_t> remSleepDuration{};
    std::optional<std::int64_t> deepSleepDuration{};
    std::optional<std::int64_t> lightSleepDuration{};
    std::optional<std::int64_t> awakeDuration{};
    std::optional<std::int64_t> unrecognizedSleepDuration = 0;
    std::optional<double> breathingMax{};
    std::optional<double> breathingMin{};
    std::optional<double> breathingAvg{};
    std::optional<std::int64_t> sleepScore{};
    std::optional<std::int64_t> readinessScore{};
    /// Time to fall asleep.
    std::optional<std::int64_t> latency{};
    /// Weekday name of `date`.
    QString weekday{};
    /// Weekday of `date`, Monday 1 to Sunday 7.
    int weekdayNumber = 0;
    /// The recording device's id as text.
    std::optional<QString> deviceId{};
    std::optional<training::Device> device{};
    IntSamples hrSamples{};
    IntSamples hrvSamples{};
    RealSamples breathingSamples{};
    Hypnogram hypnogram{};
    /// Blood oxygen saturation, percent.
    IntSamples spo2Samples{};
    IntSamples stressSamples{};
    std::optional<std::int64_t> stressAvg{};
    std::optional<std::int64_t> stressMin{};
    std::optional<std::int64_t> stressMax{};
    std::optional<std::int64_t> unmeasurableSleepDuration{};
    /// Naps of the day.
    std::optional<std::int64_t> totalNapDuration{};
    /// The start time's offset from UTC as the provider gives it; never applied to a time.
    std::optional<std::int64_t> startTimeOffsetInSeconds{};
    std::optional<std::int64_t> totalTimeInBed{};
    // Garmin's qualifiers of the parts of its sleep score.
    std::optional<QString> sleepScoreDuration{};
    std::optional<QString> sleepScoreStress{};
    std::optional<QString> sleepScoreAwakeCount{};
    std::optional<QString> sleepScoreRemPercentage{};
    std::optional<QString> sleepScoreRestlessness{};
    std::optional<QString> sleepScoreLightPercentage{};
    std::optional<QString> sleepScoreDeepPercentage{};
    std::optional<QString> providerKeyOverride{};
    std::optional<QString> providerLabelOverride{};

    bool operator==(const SleepFields &) const = default;
};

/// One night (or nap) from any provider: the record the sleep queries, screens and charts
/// work with. An immutable value.
class Sleep final
{
public:
    Sleep() = default;

    explicit Sleep(SleepFields fields)
        : m_fields(std::move(fields))
    {}

    [[nodiscard]] const SleepFields &fields() const { return m_fields; }

    const SleepFields *operator->() const { return &m_fields; }

    /// The override when there is one, else built from the integration.
    [[nodiscard]] QString providerKey() const;
    [[nodiscard]] QString providerLabel() const;

    /// The plain map form: 57 snake_case keys, date-times as epoch milliseconds, sample maps
    /// keyed by ISO 8601 text (hypnogram values are phase indexes).
    [[nodiscard]] Json toMap() const;
    /// The JSON text of toMap().
    [[nodiscard]] QString toJson() const;
    /// The metric-row form: "domainType" "sleep", then "sleep." keys, the integration data's
    /// entries and "sleep.calendar_date".
    [[nodiscard]] Json toMapDomainPrefixed() const;
    /// A night rebuilt from its metric-row form. Throws SleepFormatError for a value of the
    /// wrong kind, a phase index outside 0 to 3 or a date text that is not a date.
    [[nodiscard]] static Sleep fromDomainPrefixedMap(const Json &row);

    /// "Sleep(data: …, integration: …, …)", for logs.
    [[nodiscard]] QString toString() const;

    bool operator==(const Sleep &other) const = default;

private:
    SleepFields m_fields;
};

/// Combines every field but the maps, so equal nights hash equally.
std::size_t qHash(const Sleep &sleep, std::size_t seed = 0);

} // namespace tavrolo::sleep
