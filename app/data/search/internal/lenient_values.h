#pragma once

#include "data/database/sql_value.h"

#include <cstdint>
#include <optional>

namespace tavrolo::search::internal {

/// A column read as text whatever its stored type; NULL reads as an empty text.
inline QString textOf(const database::SqlValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return QString::number(*real);
    return {};
}

/// A column read as a whole number (a real truncated); absent for NULL and text.
inline std::optional<std::int64_t> integerOf(const database::SqlValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto *real = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*real);
    return std::nullopt;
}

} // namespace tavrolo::search::internal
