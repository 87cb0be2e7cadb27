#include "features/training/model/number_list.h"

#include <cmath>
#include <optional>

namespace tavrolo::training {

namespace {

bool isUsable(const Number &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        return *integer != 0;
    }
    const double real = std::get<double>(value);
    return std::isfinite(real) && real != 0.0;
}

// Exact between two integers; reals compare as doubles.
bool isLess(const Number &a, const Number &b)
{
    const auto *aInteger = std::get_if<std::int64_t>(&a);
    const auto *bInteger = std::get_if<std::int64_t>(&b);
    if (aInteger && bInteger) {
        return *aInteger < *bInteger;
    }
    const auto asReal = [](const Number &n) {
        return std::visit([](auto v) { return static_cast<double>(v); }, n);
    };
    return asReal(a) < asReal(b);
}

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
        if (std::isfinite(value) && value != 0.0 && (!minimum || !(*minimum < value))) {
            minimum = value;
        }
    }
    return minimum.value_or(0.0);
}

} // namespace tavrolo::training
