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

/// Indices kept for the chart from `count` points: all of at most 100; otherwise every
/// (count / 100)th, always ending with the last point.
[[nodiscard]] std::vector<std::size_t> thinnedIndices(std::size_t count);

} // namespace tavrolo::training_details_view

namespace tavrolo::training_details_view {

/// The chart's x label of elapsed seconds written as text: "2:05" for "125.0"; empty when the
/// text is not a number.
[[nodiscard]] QString elapsedLabelText(const QString &seconds);

/// How much of its row a ratio bar fills: ratio / (larger ratio x 1.1 + 0.001).
[[nodiscard]] double ratioBarFill(double ratio, double otherRatio);

} // namespace tavrolo::training_details_view
