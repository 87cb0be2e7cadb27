#pragma once

#include "common/date_time.h"
#include "features/activity/health_record.h"

#include <QString>

#include <optional>
#include <tuple>

namespace tavrolo::stress {

/// One provider's stress or cardio-load record of one day: Oura daytime stress and recovery,
/// Garmin's stress-level counts, or Polar's cardio-load figures. Built per query.
struct StressModel final : activity::HealthRecord<StressModel>
{
    static constexpr const char *domain = "stress";
    static constexpr qsizetype fieldCount = 18;

    std::optional<QString> id{};
    common::DateTime date{};
    double stressHigh = 0;
    double recoveryHigh = 0;
    std::optional<QString> daySummary{};
    /// "oura", "polar" or "garmin".
    QString integration{};
    std::optional<double> cardioLoad{};
    std::optional<double> strain{};
    std::optional<double> tolerance{};
    std::optional<double> cardioLoadRatio{};
    std::optional<double> veryLowLevel{};
    std::optional<double> lowLevel{};
    std::optional<double> mediumLevel{};
    std::optional<double> highLevel{};
    std::optional<double> veryHighLevel{};
    std::optional<QString> cardioLoadStatus{};
    std::optional<QString> resilienceLevel{};

    /// The snake_case keys in field order with "device_id" last; in the domain form the
    /// cardio-load fields go under their "training_load" names.
    void writeFields(const activity::HealthFieldSink &put) const;
    [[nodiscard]] QString toString() const;

    /// Equality compares every field but the integration.
    [[nodiscard]] auto comparedFields() const
    {
        return std::tie(id,
                        date,
                        stressHigh,
                        recoveryHigh,
                        daySummary,
                        cardioLoad,
                        strain,
                        tolerance,
                        cardioLoadRatio,
                        veryLowLevel,
                        lowLevel,
                        mediumLevel,
                        highLevel,
                        veryHighLevel,
                        cardioLoadStatus,
                        resilienceLevel);
    }
};

} // namespace tavrolo::stress
