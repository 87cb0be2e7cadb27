#pragma once

#include "common/json_text.h"
#include "core/widget_spec/json_equality.h"
#include "core/widget_spec/model_read_error.h"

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

/// The text form a value takes when written as a string ("80.0", "{k: v}").
using common::jsonValueText;

using widget_spec::hashCombine;
using widget_spec::jsonEquals;
using widget_spec::jsonHash;

/// The name of a value's JSON type for error messages ("string", "number", …).
[[nodiscard]] QString jsonTypeName(const Json &value);

} // namespace tavrolo::widget_spec::internal
