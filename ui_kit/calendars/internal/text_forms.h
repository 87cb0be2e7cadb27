/*
 * Offers small conversions from enumerations, optionals and booleans to text or JSON; the
 * templates are defined here so that they can be instantiated for each caller's enumeration type.
 */
#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"

#include <QString>

#include <optional>
#include <string>

namespace tavrolo::calendars::internal {

/// The stored name of an enumeration value.
template<typename E>
[[nodiscard]] std::string nameOf(E value)
{
    return std::string(widget_spec::enumName(value));
}

// An empty optional becomes a real JSON null, unlike the text forms below, which give the word
// "null".
template<typename E>
[[nodiscard]] widget_spec::Json nameOrNull(const std::optional<E> &value)
{
    return value ? widget_spec::Json(nameOf(*value)) : widget_spec::Json(nullptr);
}

/// "LimitType.lessThan", or "null".
template<typename E>
[[nodiscard]] QString textFormOrNull(const std::optional<E> &value)
{
    return value ? widget_spec::enumTextForm(*value) : QStringLiteral("null");
}

[[nodiscard]] QString realTextOrNull(const std::optional<double> &value);
[[nodiscard]] QString textOrNull(const std::optional<QString> &value);
[[nodiscard]] QString boolText(bool value);

} // namespace tavrolo::calendars::internal
