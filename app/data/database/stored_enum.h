#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <type_traits>

namespace tavrolo::database {

/// Describes an enum stored by index. Specialise with the enum's name and its value names in
/// declared order; that order is part of the file format: add values only at the end.
template<typename E>
struct StoredEnum;

template<typename E>
concept StoredEnumType = std::is_enum_v<E> && requires
{
    StoredEnum<E>::name;
    StoredEnum<E>::values;
};

/// "ZoneTypeEntity.pace"
template<StoredEnumType E>
[[nodiscard]] QString storedEnumText(E value)
{
    const auto index = static_cast<std::size_t>(value);
    const auto &values = StoredEnum<E>::values;
    const char *valueName = index < values.size() ? values[index] : "?";
    return QString::fromLatin1(StoredEnum<E>::name) + u'.' + QString::fromLatin1(valueName);
}

} // namespace tavrolo::database
