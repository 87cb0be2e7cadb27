/*
 * Provides the calculations and texts for a drift display: rating, chart thinning, time label and
 * bar fill. The functions share no state, and each result depends only on the arguments.
 */
#include "features/training/details_view/decoupling_texts.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

constexpr std::size_t chartPoints = 100;

} // namespace

DriftRating driftRating(double drift)
{
    // Both limits are exclusive: 5.0 is still orange and 2.0 still green. A negative drift rates
    // green whatever its size, although driftText shows its magnitude.
    if (drift > 5.0) {
        return {0xFFF44336, true};
    }
    return {drift > 2.0 ? 0xFFFF9800 : 0xFF4CAF50, false};
}

QString driftText(double drift)
{
    return QStringLiteral("Drift: ") + QString::number(std::abs(drift), 'f', 1)
           + QStringLiteral(" percentage points");
}

std::vector<std::size_t> thinnedIndices(std::size_t count)
{
    std::vector<std::size_t> indices;
    if (count <= chartPoints) {
        for (std::size_t i = 0; i < count; ++i) {
            indices.push_back(i);
        }
        return indices;
    }
    // For 250 points the step is 2.5, which picks 0, 2, 5, 7 and so on up to 247; the last point,
    // 249, is then added, making 101 indices. The step is above 1 here, so no index repeats.
    const double step = static_cast<double>(count) / static_cast<double>(chartPoints);
    // Multiply rather than accumulate, so rounding never drifts the picked indices.
    for (std::size_t k = 0; static_cast<double>(k) * step < static_cast<double>(count); ++k) {
        indices.push_back(static_cast<std::size_t>(std::floor(static_cast<double>(k) * step)));
    }
    if (indices.back() != count - 1) {
        indices.push_back(count - 1);
    }
    return indices;
}

} // namespace tavrolo::training_details_view

namespace tavrolo::training_details_view {

QString elapsedLabelText(const QString &seconds)
{
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return {};
    }
    // Fractions are cut, not rounded: 125.9 gives 2 and 5, shown as "2:05".
    const auto minutes = static_cast<long long>(std::floor(value / 60.0));
    const auto rest = static_cast<long long>(std::floor(std::fmod(value, 60.0)));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

double ratioBarFill(double ratio, double otherRatio)
{
    // The larger ratio fills about 91 percent of its row. The added 0.001 keeps the divisor above
    // zero when both ratios are 0.
    return ratio / (std::max(ratio, otherRatio) * 1.1 + 0.001);
}

} // namespace tavrolo::training_details_view
