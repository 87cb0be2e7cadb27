#pragma once

#include <optional>

namespace tavrolo::common {

/// A field type apart from its optional wrapper: `Value` is what the field holds when set,
/// `isOptional` whether it may be empty.
template<typename T>
struct OptionalTraits
{
    using Value = T;
    static constexpr bool isOptional = false;
};

template<typename T>
struct OptionalTraits<std::optional<T>>
{
    using Value = T;
    static constexpr bool isOptional = true;
};

} // namespace tavrolo::common
