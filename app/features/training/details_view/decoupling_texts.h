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
