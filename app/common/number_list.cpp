/*
 * Finds averages and extremes of number lists. Average, maximum and minimum go through averageOf
 * and extremeOf, which lift each element into Number to test and compare it, so one template
 * serves mixed, real and integer lists. The non-zero minimum has loops of its own. A result falls
 * back to zero when no element qualifies.
 */
#include "common/number_list.h"

#include <cmath>
#include <optional>

namespace tavrolo::common {

namespace {

bool isUsable(const Number &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        return *integer != 0;
    }
    const double real = std::get<double>(value);
    // -0.0 equals 0.0 and is refused too.
    return std::isfinite(real) && real != 0.0;
}

// Exact between two integers; reals compare as doubles.
bool isFinite(const Number &value)
{
    const auto *real = std::get_if<double>(&value);
    return real == nullptr || std::isfinite(*real);
}

double asReal(const Number &value)
{
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

// Two integers compare without conversion, because doubles merge neighbours above 2^53:
// 9007199254740993 and 9007199254740992 would come out equal.
bool isLess(const Number &a, const Number &b)
{
    const auto *aInteger = std::get_if<std::int64_t>(&a);
    const auto *bInteger = std::get_if<std::int64_t>(&b);
    if (aInteger && bInteger) {
        return *aInteger < *bInteger;
    }
    return asReal(a) < asReal(b);
}

// Sums in double, so large integers may lose low digits but the total cannot wrap. Skipped
// elements leave the divisor as well: {2.0, NaN, 4.0} gives 6.0 / 2 = 3.0.
template<typename T>
double averageOf(std::span<const T> values)
{
    double total = 0.0;
    std::size_t count = 0;
    for (const T &value : values) {
        if (isFinite(Number(value))) {
            total += asReal(Number(value));
            ++count;
        }
    }
    return count == 0 ? 0.0 : total / static_cast<double>(count);
}

// The running extreme is replaced unless it already beats the value, so of equal values the
// later one is kept (visible only for an integer against an equal real).
template<typename T, typename Beats>
std::optional<T> extremeOf(std::span<const T> values, Beats beats)
{
    std::optional<T> extreme;
    for (const T &value : values) {
        // The first finite value is taken as it comes. For a maximum over the integer 3 and then
        // the real 3.0, kGreater finds neither larger, so the real replaces the integer.
        if (isFinite(Number(value)) && (!extreme || !beats(*extreme, value))) {
            extreme = value;
        }
    }
    return extreme;
}

// Both orders are strict, which extremeOf relies on to let ties through.
const auto kGreater = [](const auto &a, const auto &b) { return isLess(Number(b), Number(a)); };
const auto kSmaller = [](const auto &a, const auto &b) { return isLess(Number(a), Number(b)); };

} // namespace

Number getMinNonZeroForNumberList(std::span<const Number> values)
{
    std::optional<Number> minimum;
    for (const Number &value : values) {
        if (!isUsable(value)) {
            continue;
        }
        // The running minimum stays only when strictly smaller, so a later equal value wins.
        if (!minimum || !isLess(*minimum, value)) {
            minimum = value;
        }
    }
    return minimum.value_or(Number(0.0));
}

double getMinNonZeroForNumberList(std::span<const double> values)
{
    std::optional<double> minimum;
    for (const double value : values) {
        // Same rule as the Number overload: {-2.0, 0.0, 5.0} gives -2.0, as negatives count and
        // zero does not.
        if (std::isfinite(value) && value != 0.0 && (!minimum || !(*minimum < value))) {
            minimum = value;
        }
    }
    return minimum.value_or(0.0);
}

double getAverageForNumberList(std::span<const Number> values)
{
    return averageOf(values);
}

double getAverageForNumberList(std::span<const double> values)
{
    return averageOf(values);
}

double getAverageForNumberList(std::span<const std::int64_t> values)
{
    return averageOf(values);
}

Number getMaxForNumberList(std::span<const Number> values)
{
    return extremeOf(values, kGreater).value_or(Number(0.0));
}

double getMaxForNumberList(std::span<const double> values)
{
    return extremeOf(values, kGreater).value_or(0.0);
}

std::int64_t getMaxForNumberList(std::span<const std::int64_t> values)
{
    // The fallback 0 applies to an empty list only, since integers are always finite.
    return extremeOf(values, kGreater).value_or(0);
}

Number getMinForNumberList(std::span<const Number> values)
{
    return extremeOf(values, kSmaller).value_or(Number(0.0));
}

double getMinForNumberList(std::span<const double> values)
{
    return extremeOf(values, kSmaller).value_or(0.0);
}

std::int64_t getMinForNumberList(std::span<const std::int64_t> values)
{
    return extremeOf(values, kSmaller).value_or(0);
}

} // namespace tavrolo::common
