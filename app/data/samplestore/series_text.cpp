/*
 * Turns the text and JSON values of sample series into numbers or message text, and converts their
 * times to microseconds.
 */
#include "data/samplestore/series_text.h"

#include <cmath>
#include <limits>

namespace tavrolo::samplestore {

std::optional<std::int64_t> parseSeriesInteger(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    bool ok = false;
    // Base 10 is fixed, so "010" is ten and "0x10" gives no value.
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    if (!ok || trimmed.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseSeriesReal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || trimmed.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

QString jsonValueText(const nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        // dump() would add quotes and escapes, so strings are taken as they are.
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

std::optional<std::int64_t> millisToMicros(std::int64_t millis)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
    // Checked before multiplying, since signed overflow is undefined: 9223372036854775 still
    // passes, one more gives no value.
    if (millis > limit || millis < -limit) {
        return std::nullopt;
    }
    return millis * 1000;
}

std::optional<std::int64_t> secondsToMicros(double seconds)
{
    // About 3 million years: far beyond any sample, far inside the int64 range.
    constexpr double limit = 1e14;
    if (!std::isfinite(seconds) || std::fabs(seconds) > limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds) * 1'000'000;
}

} // namespace tavrolo::samplestore
