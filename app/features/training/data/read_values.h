#pragma once

#include <optional>

namespace tavrolo::training {

/// A stored summary value counts as missing when it is null or exactly 0.
template<typename T>
[[nodiscard]] bool isMissing(const std::optional<T> &value)
{
    return !value || *value == T{0};
}

} // namespace tavrolo::training
