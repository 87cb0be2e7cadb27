/*
 * Turns single JSON values into typed results for the templates in map_codec.h, and refuses
 * anything of the wrong kind or range with a failure saying what was wanted. Integers, instants
 * and durations all pass through exactInteger, so none of them accepts a real number under
 * Numbers::Exact. Times and durations must also fit in 64-bit microseconds, which is checked
 * before any multiplication. The caller adds the key or index at which a value failed.
 */
#include "features/training/model/internal/map_codec.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavrolo::training::internal {

namespace {

constexpr std::int64_t kMaxInt64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt64 = std::numeric_limits<std::int64_t>::min();

// Whole numbers of a unit that still fit in microseconds.
bool fitsInMicros(std::int64_t count, std::int64_t microsPerUnit)
{
    // Dividing the limits avoids the overflow that multiplying count could cause. With 1000
    // microseconds per unit, the largest count accepted is 9223372036854775.
    return count <= kMaxInt64 / microsPerUnit && count >= kMinInt64 / microsPerUnit;
}

std::optional<std::int64_t> exactInteger(const Json &value)
{
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and one above kMaxInt64 would turn negative when read as signed.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(kMaxInt64)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

} // namespace

MapReadFailure expected(const char *what)
{
    return MapReadFailure{QString(), QString::fromUtf8(what)};
}

MapResult<QString> readText(const Json &value)
{
    if (!value.is_string()) {
        return common::Failure{expected("text")};
    }
    return QString::fromStdString(value.get_ref<const std::string &>());
}

MapResult<double> readReal(const Json &value, Numbers numbers)
{
    // Under Exact, 5.0 is read but 5 is refused; AnyNumber takes both.
    if (value.is_number_float() || (numbers == Numbers::AnyNumber && value.is_number())) {
        return value.get<double>();
    }
    return common::Failure{expected(numbers == Numbers::Exact ? "a real number" : "a number")};
}

MapResult<std::int64_t> readInteger(const Json &value, Numbers numbers)
{
    if (const auto integer = exactInteger(value)) {
        return *integer;
    }
    if (numbers == Numbers::AnyNumber && value.is_number_float()) {
        // The fraction is dropped toward zero; a value no integer can hold is refused.
        const double truncated = std::trunc(value.get<double>());
        // The upper bound is exclusive: 2^63 is exact as a double but one more than int64 can
        // hold, while -2^63 fits. So 12.9 gives 12 and -12.9 gives -12.
        if (std::isfinite(truncated) && truncated >= -9223372036854775808.0
            && truncated < 9223372036854775808.0) {
            return static_cast<std::int64_t>(truncated);
        }
    }
    return common::Failure{
        expected(numbers == Numbers::Exact ? "an integer" : "a number that fits an integer")};
}

MapResult<common::DateTime> readInstant(const Json &value)
{
    const auto millis = exactInteger(value);
    if (!millis || !fitsInMicros(*millis, 1000)) {
        return common::Failure{expected("integer milliseconds since the epoch")};
    }
    return common::DateTime::fromMillisecondsSinceEpoch(*millis, true);
}

MapResult<common::Microseconds> readSeconds(const Json &value)
{
    const auto seconds = exactInteger(value);
    if (!seconds || !fitsInMicros(*seconds, 1'000'000)) {
        return common::Failure{expected("integer seconds")};
    }
    return common::Microseconds(*seconds * 1'000'000);
}

std::optional<std::int64_t> parseSampleKey(const std::string &key)
{
    const char *begin = key.data();
    const char *end = key.data() + key.size();
    // std::from_chars takes a minus sign but no plus, so a plus is skipped here, and "+-5" has to
    // be refused by hand.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    std::int64_t millis = 0;
    const auto [last, error] = std::from_chars(begin, end, millis);
    // The last != end test refuses trailing text such as "12ab". The key "1500" passes and returns
    // 1500000.
    if (begin == end || error != std::errc() || last != end || !fitsInMicros(millis, 1000)) {
        return std::nullopt;
    }
    return millis * 1000;
}

MapResult<Coordinate> Codec<Coordinate>::read(const Json &value, Numbers)
{
    const auto failure = [] {
        return common::Failure{expected("a map with real \"lat\" and \"lng\"")};
    };
    if (!value.is_object()) {
        return failure();
    }
    const auto latitude = value.find("lat");
    const auto longitude = value.find("lng");
    // Whole numbers are refused whatever Numbers the caller passes, so a "lat" of 52 fails where
    // 52.0 is read.
    if (latitude == value.end() || longitude == value.end() || !latitude->is_number_float()
        || !longitude->is_number_float()) {
        return failure();
    }
    return Coordinate{latitude->get<double>(), longitude->get<double>()};
}

} // namespace tavrolo::training::internal
