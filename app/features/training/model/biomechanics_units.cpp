/*
 * Brings stored pedalling values to percent, whichever of two encodings they were kept in. The
 * series functions first scan the values and return the series as it is when no conversion
 * applies; otherwise they rebuild it with the same times.
 */
#include "features/training/model/biomechanics_units.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training {

namespace {

constexpr std::int64_t rightSideFlag = 0x80;
constexpr std::int64_t percentMask = 0x7F;

template<typename Convert>
RealSeries mapped(const RealSeries &series, Convert convert)
{
    RealSeries::Builder builder;
    builder.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        builder.insert(series.timeAt(i), convert(series.valueAt(i)));
    }
    return std::move(builder).build();
}

} // namespace

// A raw byte of 178 (0xB2) gives 50; a byte without the flag keeps its value.
double balancePercentOfField(std::int64_t raw)
{
    return static_cast<double>(raw & percentMask);
}

// A stored 178 gives 50 and 228 gives 100, while 52 and NaN pass through.
double balancePercent(double stored)
{
    // 128 + 100 is the largest flagged share; anything else is left as it is.
    if (stored >= static_cast<double>(rightSideFlag)
        && stored <= static_cast<double>(rightSideFlag + 100)) {
        return stored - static_cast<double>(rightSideFlag);
    }
    return stored;
}

RealSeries balanceSeriesInPercent(const RealSeries &series)
{
    const auto values = series.values();
    if (std::none_of(values.begin(), values.end(), [](double value) {
            return value >= static_cast<double>(rightSideFlag);
        })) {
        return series;
    }
    return mapped(series, &balancePercent);
}

RealSeries pedallingSeriesInPercent(const RealSeries &series)
{
    const auto values = series.values();
    const bool fractions =
        std::any_of(values.begin(), values.end(), [](double value) { return value > 0.0; })
        && std::all_of(values.begin(), values.end(), [](double value) {
               // Non-finite gaps don't count against fractions. 0.85 becomes 85, but one value
               // above 1 leaves the whole series unscaled.
               return !std::isfinite(value) || (value >= 0.0 && value <= 1.0);
           });
    if (!fractions) {
        return series;
    }
    return mapped(series, [](double value) { return value * 100.0; });
}

} // namespace tavrolo::training
