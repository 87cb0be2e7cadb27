#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// The Dr Seiler view's own parts: the drift rating and text, and the chart's thinning.
namespace tavrolo::training_details_view {

struct DriftRating
{
    std::uint32_t color; // ARGB: red above 5, orange above 2, else green
    bool significant;    // above 5: "(significant cardiac drift)" is shown
};

/// Rated on the signed drift (heart rate % minus power %).
[[nodiscard]] DriftRating driftRating(double drift);
/// "Drift: 8.0 percentage points" of the magnitude.
[[nodiscard]] QString driftText(double drift);

/// One point of the chart: a time on its even grid and the point shown there.
struct TimedChartPoint
{
    double seconds = 0.0;
    std::size_t index = 0;

    bool operator==(const TimedChartPoint &) const = default;
};

/// At most about 100 points at even steps of time (1, 2, 5, 10, 15 or 30 s, 1, 2, 5, 10, 15
/// or 30 min, hours), so that the labels under every n-th point read even times: at each step
/// from 0 to the last time, the last point at or before it.
[[nodiscard]] std::vector<TimedChartPoint>
evenlyTimedPoints(const std::vector<double> &elapsedSeconds);

} // namespace tavrolo::training_details_view

namespace tavrolo::training_details_view {

/// The chart's x label of elapsed seconds written as text: "2:05" for "125.0", "1:16:40" past
/// an hour; empty when the text is not a number.
[[nodiscard]] QString elapsedLabelText(const QString &seconds);

/// How much of its row a ratio bar fills: ratio / (larger ratio x 1.1 + 0.001).
[[nodiscard]] double ratioBarFill(double ratio, double otherRatio);

} // namespace tavrolo::training_details_view
