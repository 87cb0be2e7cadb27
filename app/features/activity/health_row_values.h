#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>

// The hash and the text form of a daily health record's (stress, sensing) compared fields.
namespace tavrolo::activity {

[[nodiscard]] inline std::size_t healthValueHash(const QString &value)
{
    return ::qHash(value);
}

[[nodiscard]] inline std::size_t healthValueHash(const common::DateTime &value)
{
    return common::qHash(value);
}

[[nodiscard]] inline std::size_t healthValueHash(double value)
{
    return std::hash<double>{}(value);
}

/// An absent value hashes to 0.
template<typename T>
[[nodiscard]] std::size_t healthValueHash(const std::optional<T> &value)
{
    return value ? healthValueHash(*value) : 0;
}

/// The seed with each field's hash xor-ed in.
template<typename... Fields>
[[nodiscard]] std::size_t healthFieldsHash(const std::tuple<Fields...> &fields, std::size_t seed)
{
    std::size_t hash = seed;
    std::apply([&hash](const auto &...field) { ((hash ^= healthValueHash(field)), ...); }, fields);
    return hash;
}

/// The value as the record's text form shows it: "null" when absent.
[[nodiscard]] inline QString healthValueText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

[[nodiscard]] inline QString healthValueText(const std::optional<double> &value)
{
    return value ? metric_query::realTextForm(*value) : QStringLiteral("null");
}

} // namespace tavrolo::activity
