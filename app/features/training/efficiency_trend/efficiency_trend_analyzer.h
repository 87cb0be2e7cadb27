#pragma once

#include "common/date_time.h"

#include <QString>

#include <span>

namespace tavrolo::efficiency_trend {

/// One dated efficiency value (a daily average of the HR-pace or HR-power factor).
struct EfficiencyTrendPoint
{
    common::DateTime date;
    double value = 0.0;

    bool operator==(const EfficiencyTrendPoint &) const = default;
};

enum class EfficiencyTrendDirection { Improving, Stable, Declining, InsufficientData };

/// "EfficiencyTrendDirection." followed by the case name.
[[nodiscard]] QString toString(EfficiencyTrendDirection direction);

struct EfficiencyTrendAnalysis
{
    EfficiencyTrendDirection direction = EfficiencyTrendDirection::InsufficientData;
    /// Change of the newer half's average against the older half's, percent.
    double changePercent = 0.0;

    bool operator==(const EfficiencyTrendAnalysis &) const = default;
};

/// Compares the older half of a series with the newer half. Stateless.
class EfficiencyTrendAnalyzer final
{
public:
    /// `isCycling` marks a power series, where a higher value is better; otherwise the series
    /// is taken as pace per beat, where a lower value is better. Points whose value is not a
    /// finite number are left out; fewer than 5 points give InsufficientData.
    [[nodiscard]] EfficiencyTrendAnalysis analyzeTrend(std::span<const EfficiencyTrendPoint> points,
                                                       bool isCycling) const;
};

} // namespace tavrolo::efficiency_trend
