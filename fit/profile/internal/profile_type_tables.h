#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrolo::fit::profile {

/// One case of a profile type: its number and its name as the profile writes it in
/// lowerCamelCase ("polarElectro").
struct ProfileTypeCase
{
    std::uint16_t value = 0;
    std::string_view name;
};

// Sorted by number, so lookups are binary searches.
extern const std::array<ProfileTypeCase, 228> kManufacturerCases;
extern const std::array<ProfileTypeCase, 443> kGarminProductCases;
extern const std::array<ProfileTypeCase, 20> kFileTypeCases;

} // namespace tavrolo::fit::profile
