#pragma once

#include "features/training/load/training_load_data.h"

#include <vector>

namespace tavrolo::load {

/// The performance-management numbers from one effort value per day: ATL (7-day average,
/// "fatigue"), CTL (42-day average, "fitness"), TSB = CTL − ATL ("form") and ACWR = ATL / CTL.
/// Stateless.
class DailyEffortAggregator final
{
public:
    static constexpr int atlDays = 7;
    static constexpr int ctlDays = 42;

    DailyEffortAggregator() = delete;

    [[nodiscard]] static TrainingLoadData calculateTrainingLoad(const DatedValues &dailyEfforts);

    /// Exponential moving average over every local calendar day from the first to the last
    /// effort (days without an entry count 0, entries of one day are added); keys are local
    /// midnights.
    [[nodiscard]] static DatedValues calculateEMA(const DatedValues &dailyEfforts, int days);
    [[nodiscard]] static DatedValues calculateATL(const DatedValues &dailyEfforts);
    [[nodiscard]] static DatedValues calculateCTL(const DatedValues &dailyEfforts);
    /// For each day of `ctl`: CTL − ATL (a day missing from `atl` counts 0).
    [[nodiscard]] static DatedValues calculateTSB(const DatedValues &atl, const DatedValues &ctl);
    /// For each day of `atl`: ATL / CTL, 0 where CTL is not above 0.
    [[nodiscard]] static DatedValues calculateACWR(const DatedValues &atl, const DatedValues &ctl);
    /// TSB of each planned day, continuing both averages from the current values.
    [[nodiscard]] static std::vector<double>
    predictTSB(const std::vector<double> &plannedEfforts, double currentAtl, double currentCtl);
};

} // namespace tavrolo::load
