#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/post_process.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::stress {

/// One provider's stress or cardio-load record of one day: Oura daytime stress and recovery,
/// Garmin's stress-level counts, or Polar's cardio-load figures. Built per query.
struct StressModel final : metric_query::DomainPrefixedRecord
{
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

    /// The 18 snake_case keys in field order with "device_id" last, absent values as keys
    /// without value.
    [[nodiscard]] metric_query::Row toMap() const;
    /// "domainType" "stress", then the 18 "stress." keys (the cardio-load fields under their
    /// "training_load" names).
    [[nodiscard]] metric_query::Row toMapDomainPrefixed() const override;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// Every field but the integration.
    bool operator==(const StressModel &other) const;
};

/// Combines the fields that equality compares.
std::size_t qHash(const StressModel &model, std::size_t seed = 0);

} // namespace tavrolo::stress
