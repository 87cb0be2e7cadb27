/*
 * Reduces several values to a single hash: an overload for each supported kind of value yields a
 * number, and a variadic fold mixes those numbers in argument order.
 */
#pragma once

#include "common/date_time.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

namespace tavrolo::settings::internal {

inline std::size_t hashOf(const QString &text)
{
    return qHash(text);
}

inline std::size_t hashOf(const common::DateTime &time)
{
    // The UTC flag takes part, so the same instant hashes differently when marked as UTC and when
    // not.
    return std::hash<std::int64_t>{}(time.microsecondsSinceEpoch()) ^ std::size_t(time.isUtc());
}

template<typename T>

requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) std::size_t hashOf(T value)
{
    return std::hash<T>{}(value);
}

template<typename T>
std::size_t hashOf(const std::optional<T> &value)
{
    // An absent value contributes a fixed number instead of being skipped, so it still affects the
    // combined hash.
    return value ? hashOf(*value) : std::size_t{0x9e3779b9};
}

/// Folds the hashes of the values into one, order mattering.
template<typename... Values>
std::size_t combineHashes(const Values &...values)
{
    std::size_t seed = 0;
    ((seed ^= hashOf(values) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace tavrolo::settings::internal
