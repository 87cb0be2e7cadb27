#pragma once

// The three profile types that callers turn stored numbers into: the strict lookups fail for a
// number outside the table, `tryFromValue` gives nothing for callers that must accept numbers
// newer than the table.

#include "fit/fit_error.h"
#include "fit/profile/profile_type_cases.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrolo::fit {

struct ManufacturerExt
{
    /// An invalid-argument error carrying the number when it is not a case.
    [[nodiscard]] static FitResult<Manufacturer> fromValue(long long value);
    [[nodiscard]] static std::optional<Manufacturer> tryFromValue(long long value);
};

struct GarminProductExt
{
    [[nodiscard]] static FitResult<GarminProduct> fromValue(long long value);
    [[nodiscard]] static std::optional<GarminProduct> tryFromValue(long long value);
};

struct FileTypeExt
{
    [[nodiscard]] static FitResult<FileType> fromValue(long long value);
    [[nodiscard]] static std::optional<FileType> tryFromValue(long long value);
};

/// The case name as the profile writes it: "polarElectro", "fr945", "activity".
[[nodiscard]] std::string_view caseName(Manufacturer value);
[[nodiscard]] std::string_view caseName(GarminProduct value);
[[nodiscard]] std::string_view caseName(FileType value);

/// "Manufacturer.polarElectro".
[[nodiscard]] std::string toString(Manufacturer value);
/// "GarminProduct.fr945"; the activity import keeps it as a device's product name.
[[nodiscard]] std::string toString(GarminProduct value);
/// "FileType.activity".
[[nodiscard]] std::string toString(FileType value);

} // namespace tavrolo::fit
