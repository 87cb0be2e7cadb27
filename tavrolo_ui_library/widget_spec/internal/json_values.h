#pragma once

#include "tavrolo_ui_library/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>

namespace tavrolo::widget_spec::internal {

[[nodiscard]] inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string toStdString(const QString &text)
{
    return text.toStdString();
}

/// The text form a value takes when written as a string: texts unchanged, integers in
/// decimal, reals with at least one decimal ("80.0"), booleans "true"/"false", null "null",
/// lists and maps as "[a, b]" and "{k: v}".
[[nodiscard]] QString jsonValueText(const Json &value);

/// Value equality of JSON values: numbers compare by value whatever their kind (5 equals 5.0)
/// and maps compare by their entries whatever their order.
[[nodiscard]] bool jsonEquals(const Json &a, const Json &b);

/// A hash consistent with jsonEquals.
[[nodiscard]] std::size_t jsonHash(const Json &value);

[[nodiscard]] inline std::size_t hashCombine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

/// The name of a value's JSON type for error messages ("string", "number", …).
[[nodiscard]] QString jsonTypeName(const Json &value);

} // namespace tavrolo::widget_spec::internal
