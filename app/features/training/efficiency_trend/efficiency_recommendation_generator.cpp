/*
 * Turns a finished trend analysis and an optional decoupling value into ready-made English advice.
 * The trend's direction selects the kind of advice and the size of its change decides whether it
 * is strong enough to mention, while decoupling is judged on its own. Too little trend data
 * silences both.
 */
#include "features/training/efficiency_trend/efficiency_recommendation_generator.h"

#include <array>
#include <cmath>

namespace tavrolo::efficiency_trend {

namespace {

// All three limits are exclusive, so a value of exactly 10.0 or 15.0 gives no advice. A decline of
// 12% is therefore passed over although an improvement of 12% is reported.
constexpr double breakthroughAbovePercent = 10.0;
constexpr double declineWarningAbovePercent = 15.0;
constexpr double decouplingAlertAbovePercent = 10.0;

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString toString(EfficiencyRecommendationType type)
{
    // The enum value is the index into this array, so the names must stay in the order in which
    // the enum declares its cases.
    static constexpr std::array names{"breakthrough", "declineWarning", "decouplingAlert"};
    return QStringLiteral("EfficiencyRecommendationType.")
           + QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

std::vector<EfficiencyRecommendation>
EfficiencyRecommendationGenerator::generate(std::optional<double> decouplingPercent,
                                            const EfficiencyTrendAnalysis &trend) const
{
    std::vector<EfficiencyRecommendation> recommendations;
    if (trend.direction == EfficiencyTrendDirection::InsufficientData) {
        return recommendations;
    }
    // The sign is dropped because it depends on the series: for pace, a change of -12 is an
    // improvement and reads "12.0%".
    const double magnitude = std::abs(trend.changePercent);
    if (trend.direction == EfficiencyTrendDirection::Improving
        && magnitude > breakthroughAbovePercent) {
        recommendations.push_back(
            {EfficiencyRecommendationType::Breakthrough,
             QStringLiteral("Efficiency Breakthrough"),
             QStringLiteral("Your efficiency has improved by ") + oneDecimal(magnitude)
                 + QStringLiteral("% recently. Keep up the current training approach!")});
    }
    if (trend.direction == EfficiencyTrendDirection::Declining
        && magnitude > declineWarningAbovePercent) {
        recommendations.push_back(
            {EfficiencyRecommendationType::DeclineWarning,
             QStringLiteral("Efficiency Decline"),
             QStringLiteral("Your efficiency has dropped by ") + oneDecimal(magnitude)
                 + QStringLiteral("% recently. Consider more aerobic base work or check for "
                                  "overtraining.")});
    }
    // The comparison is signed, so -12 raises no alert. The message spells out the 10% itself and
    // has to change together with the constant.
    if (decouplingPercent && *decouplingPercent > decouplingAlertAbovePercent) {
        recommendations.push_back(
            {EfficiencyRecommendationType::DecouplingAlert,
             QStringLiteral("High Cardiac Drift"),
             QStringLiteral("Decoupling of ") + oneDecimal(*decouplingPercent)
                 + QStringLiteral("% exceeds the 10% threshold. Consider reducing intensity or "
                                  "building more aerobic base.")});
    }
    return recommendations;
}

} // namespace tavrolo::efficiency_trend
