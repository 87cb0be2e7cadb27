#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>

namespace tavrolo::content_widgets::internal {

/// The value as JSON, texts as strings; null when there is none.
template<typename T>
[[nodiscard]] nlohmann::ordered_json orNull(const std::optional<T> &value)
{
    if (!value)
        return nlohmann::ordered_json(nullptr);
    if constexpr (std::is_same_v<T, QString>)
        return nlohmann::ordered_json(value->toStdString());
    else
        return nlohmann::ordered_json(*value);
}

} // namespace tavrolo::content_widgets::internal
