#pragma once

#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::efficiency_trend {

enum class EfficiencyRecommendationType { Breakthrough, DeclineWarning, DecouplingAlert };

/// "EfficiencyRecommendationType." followed by the case name.
[[nodiscard]] QString toString(EfficiencyRecommendationType type);

struct EfficiencyRecommendation
{
    EfficiencyRecommendationType type = EfficiencyRecommendationType::Breakthrough;
    QString title;
    QString message;

    bool operator==(const EfficiencyRecommendation &) const = default;
};

/// Advice from an efficiency trend and a session's decoupling. Stateless.
class EfficiencyRecommendationGenerator final
{
public:
    /// At most a trend recommendation and a decoupling alert, in that order; nothing for a
    /// series with too little data.
    [[nodiscard]] std::vector<EfficiencyRecommendation>
    generate(std::optional<double> decouplingPercent, const EfficiencyTrendAnalysis &trend) const;
};

} // namespace tavrolo::efficiency_trend
