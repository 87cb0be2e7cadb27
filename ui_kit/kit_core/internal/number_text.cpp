#include "ui_kit/kit_core/internal/number_text.h"

#include "common/number_format.h"

#include <cmath>

namespace tavrolo::kit_core::internal {

namespace {
// Where fixed notation ends, as in the plain text form of a real.
constexpr double fixedRangeLimit = 1e21;
} // namespace

QString fixedDecimals(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= fixedRangeLimit)
        return common::formatDoubleShortest(value, common::ExponentForm::OutsidePlainRange);
    return QString::number(value, 'f', decimals);
}

QString roundedWhole(double value)
{
    return fixedDecimals(std::round(value) + 0.0, 0);
}

QString twoDigits(std::uint64_t value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

DurationFields durationFields(common::Microseconds duration)
{
    // A part of a second still makes the duration negative.
    DurationFields fields = wholeSecondsFields(duration.count() / 1'000'000);
    fields.negative = duration.count() < 0;
    return fields;
}

DurationFields wholeSecondsFields(std::int64_t wholeSeconds)
{
    // The magnitude as an unsigned number, so that the most negative value has one too.
    const std::uint64_t magnitude = wholeSeconds < 0 ? 0 - static_cast<std::uint64_t>(wholeSeconds)
                                                     : static_cast<std::uint64_t>(wholeSeconds);
    return {.negative = wholeSeconds < 0,
            .hours = magnitude / 3600U,
            .minutes = magnitude / 60U % 60U,
            .seconds = magnitude % 60U};
}

} // namespace tavrolo::kit_core::internal
