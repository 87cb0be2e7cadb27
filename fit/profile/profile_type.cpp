/*
 * Turns stored numbers into manufacturer, product and file type enums, and enums back into names,
 * by searching the sorted case tables. All lookups go through findCase(); the templates above it
 * differ only in how they report a missing number, as an error, an empty optional or an empty
 * name. The public functions just pick the enum and its table.
 */
#include "fit/profile/profile_type.h"

#include "fit/profile/internal/profile_type_tables.h"

#include <algorithm>

namespace tavrolo::fit {

namespace {

// Needs a table sorted by number. Returns a pointer into that table, or null.
template<std::size_t N>
const profile::ProfileTypeCase *findCase(const std::array<profile::ProfileTypeCase, N> &cases,
                                         long long value)
{
    const auto found = std::lower_bound(
        cases.begin(), cases.end(), value, [](const profile::ProfileTypeCase &entry, long long v) {
            // The 16-bit entry is widened to long long, so the searched value is never cut down:
            // 65537 does not match case 1, and -1 matches nothing.
            return entry.value < v;
        });
    if (found == cases.end() || found->value != value) {
        return nullptr;
    }
    return &*found;
}

template<typename Enum, std::size_t N>
std::optional<Enum> tryLookup(const std::array<profile::ProfileTypeCase, N> &cases, long long value)
{
    if (findCase(cases, value) == nullptr) {
        return std::nullopt;
    }
    // Cast only after the number was found, so it is known to fit the table's 16 bits.
    return static_cast<Enum>(value);
}

template<typename Enum, std::size_t N>
FitResult<Enum> strictLookup(const std::array<profile::ProfileTypeCase, N> &cases, long long value)
{
    if (auto found = tryLookup<Enum>(cases, value)) {
        return *found;
    }
    // The error carries the rejected number as text.
    return common::Failure{invalidArgumentError("value", {}, std::to_string(value))};
}

template<std::size_t N>
std::string_view nameOf(const std::array<profile::ProfileTypeCase, N> &cases, long long value)
{
    const auto *found = findCase(cases, value);
    // An enum value can be cast from a number outside the table, so a missing name is answered
    // with an empty view.
    return found == nullptr ? std::string_view{} : found->name;
}

template<typename Enum>
long long numberOf(Enum value)
{
    return static_cast<long long>(value);
}

} // namespace

FitResult<Manufacturer> ManufacturerExt::fromValue(long long value)
{
    return strictLookup<Manufacturer>(profile::kManufacturerCases, value);
}

std::optional<Manufacturer> ManufacturerExt::tryFromValue(long long value)
{
    return tryLookup<Manufacturer>(profile::kManufacturerCases, value);
}

FitResult<GarminProduct> GarminProductExt::fromValue(long long value)
{
    return strictLookup<GarminProduct>(profile::kGarminProductCases, value);
}

std::optional<GarminProduct> GarminProductExt::tryFromValue(long long value)
{
    return tryLookup<GarminProduct>(profile::kGarminProductCases, value);
}

FitResult<FileType> FileTypeExt::fromValue(long long value)
{
    return strictLookup<FileType>(profile::kFileTypeCases, value);
}

std::optional<FileType> FileTypeExt::tryFromValue(long long value)
{
    return tryLookup<FileType>(profile::kFileTypeCases, value);
}

std::string_view caseName(Manufacturer value)
{
    return nameOf(profile::kManufacturerCases, numberOf(value));
}

std::string_view caseName(GarminProduct value)
{
    return nameOf(profile::kGarminProductCases, numberOf(value));
}

std::string_view caseName(FileType value)
{
    return nameOf(profile::kFileTypeCases, numberOf(value));
}

// For a value without a case the result is just the prefix, Manufacturer. with nothing after the
// dot; the other two overloads behave alike.
std::string toString(Manufacturer value)
{
    return "Manufacturer." + std::string(caseName(value));
}

std::string toString(GarminProduct value)
{
    return "GarminProduct." + std::string(caseName(value));
}

std::string toString(FileType value)
{
    return "FileType." + std::string(caseName(value));
}

} // namespace tavrolo::fit
