#pragma once

#include "fit/base_type.h"

#include <cstdint>

namespace tavrolo::fit {

/// One field of a definition message: its number, its size in every data message and its
/// base type.
struct FieldDefinition
{
    std::uint8_t fieldNumber = 0;
    std::uint8_t size = 0;
    BaseType baseType = BaseType::Enum;

    bool operator==(const FieldDefinition &) const = default;
};

/// One developer field of a definition message, tied to the developer data index under which a
/// field description gave it.
struct DeveloperFieldDefinition
{
    std::uint8_t fieldNumber = 0;
    std::uint8_t size = 0;
    std::uint8_t developerDataIndex = 0;

    bool operator==(const DeveloperFieldDefinition &) const = default;
};

} // namespace tavrolo::fit
