/*
 * Declares the enums stored by index and pairs each with its name and value names through
 * StoredEnum. storedEnumText uses an enumerator's number as the position in `values`, so both
 * lists must keep the same order and length.
 */
#pragma once

#include "data/database/stored_enum.h"

namespace tavrolo::database {

// The enums that relational columns store by index. Append new values only at the end.

enum class ZoneTypeEntity { HeartRate, Power, Pace, Cadence };
enum class SportTypeEntity { Running, Cycling, Swimming, Other };
enum class IntensityLevelEntity { Low, Moderate, High, Max };
enum class CapacityTypeEntity { HrMax, Ftp, Ftpa };
enum class RaceResultSourceEntity { Manual, AutoDetected };
// Automatic is 0 here, while in RaceResultSourceEntity 0 is Manual, so the stored numbers of the
// two cannot be swapped.
enum class SessionLinkType { Automatic, Manual };

template<>
struct StoredEnum<ZoneTypeEntity>
{
    static constexpr const char *name = "ZoneTypeEntity";
    static constexpr std::array values{"heartRate", "power", "pace", "cadence"};
};

template<>
struct StoredEnum<SportTypeEntity>
{
    static constexpr const char *name = "SportTypeEntity";
    // SportTypeEntity::Swimming is 2 and picks the third name, giving "SportTypeEntity.swimming".
    // An enumerator without an entry here would print as "SportTypeEntity.?".
    static constexpr std::array values{"running", "cycling", "swimming", "other"};
};

template<>
struct StoredEnum<IntensityLevelEntity>
{
    static constexpr const char *name = "IntensityLevelEntity";
    static constexpr std::array values{"low", "moderate", "high", "max"};
};

template<>
struct StoredEnum<CapacityTypeEntity>
{
    static constexpr const char *name = "CapacityTypeEntity";
    static constexpr std::array values{"hrMax", "ftp", "ftpa"};
};

template<>
struct StoredEnum<RaceResultSourceEntity>
{
    static constexpr const char *name = "RaceResultSourceEntity";
    static constexpr std::array values{"manual", "autoDetected"};
};

template<>
struct StoredEnum<SessionLinkType>
{
    static constexpr const char *name = "SessionLinkType";
    static constexpr std::array values{"automatic", "manual"};
};

} // namespace tavrolo::database
