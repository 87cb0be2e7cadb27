/*
 * Works out the figures and texts of the decoupling view: the drift's colour and sentence, the
 * chart's thinned points and time labels, and the fill of the ratio bars. The functions keep no
 * state and do not call each other. evenlyTimedPoints relies on elapsed times in ascending order,
 * as it takes the last one as the end and scans forward only.
 */
#include "screens/training/details_view/decoupling_texts.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

constexpr std::size_t chartPoints = 100;

} // namespace

DriftRating driftRating(double drift)
{
    // Both limits are exclusive: 5.0 is still orange and 2.0 still green.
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

std::vector<TimedChartPoint> evenlyTimedPoints(const std::vector<double> &elapsedSeconds)
{
    std::vector<TimedChartPoint> out;
    if (elapsedSeconds.empty()) {
        return out;
    }
    const double last = elapsedSeconds.back();
    constexpr double steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    // Fallback for sessions too long for the listed steps, rounded up to whole hours: 400000 s
    // gives 7200 s.
    double step = std::ceil(last / static_cast<double>(chartPoints) / 3600.0) * 3600.0;
    for (const double candidate : steps) {
        // Takes the smallest step that covers the session. For 7200 s, 60 s reaches only 6000, so
        // 120 s is chosen and the grid has 61 points, both ends included.
        if (candidate * static_cast<double>(chartPoints) >= last) {
            step = candidate;
            break;
        }
    }
    step = std::max(step, 1.0);
    std::size_t at = 0;
    for (std::size_t k = 0; static_cast<double>(k) * step <= last; ++k) {
        const double time = static_cast<double>(k) * step;
        // The index never moves back, so the scan is linear. Across a gap it repeats: with samples
        // at 0, 1 and 5 s, the grid times 2 to 4 all show the one from 1 s.
        while (at + 1 < elapsedSeconds.size() && elapsedSeconds[at + 1] <= time) {
            ++at;
        }
        // False only before the first sample; those grid times get no point.
        if (elapsedSeconds[at] <= time) {
            out.push_back({time, at});
        }
    }
    return out;
}

} // namespace tavrolo::training_details_view

namespace tavrolo::training_details_view {

QString elapsedLabelText(const QString &seconds)
{
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    // Text such as "nan" or "inf" can parse successfully, and converting such a value to an
    // integer below would be undefined.
    if (!ok || !std::isfinite(value)) {
        return {};
    }
    const auto minutes = static_cast<long long>(std::floor(value / 60.0));
    const auto rest = static_cast<long long>(std::floor(std::fmod(value, 60.0)));
    // Past an hour the hours stand apart: 1:16:40, not 76:40.
    if (minutes >= 60) {
        return QStringLiteral("%1:%2:%3")
            .arg(minutes / 60)
            .arg(minutes % 60, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

double ratioBarFill(double ratio, double otherRatio)
{
    // The factor 1.1 leaves the longer bar short of the full row, and 0.001 avoids dividing by
    // zero when both ratios are 0. For 1.5 against 1.2 the bars fill about 0.91 and 0.73.
    return ratio / (std::max(ratio, otherRatio) * 1.1 + 0.001);
}

} // namespace tavrolo::training_details_view
