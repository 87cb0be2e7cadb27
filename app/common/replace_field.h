#pragma once

#include <optional>

namespace tavrolo::common {

// The steps of the values' copyWith: a given value replaces the field.

template<typename T>
void replace(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

template<typename T>
void replace(std::optional<T> &field, const std::optional<T> &change)
{
    if (change)
        field = change;
}

// Given as an empty value, the field is cleared.
template<typename T>
void replace(std::optional<T> &field, const std::optional<std::optional<T>> &change)
{
    if (change)
        field = *change;
}

} // namespace tavrolo::common
