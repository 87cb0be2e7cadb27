#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::zone_revisions {

// Index order is stored: append new values only at the end.
enum class SportType { Running, Cycling, Swimming, Other };
enum class ZoneType { HeartRate, Power, Pace, Cadence };
enum class IntensityLevel { Low, Moderate, High, Max };
enum class CapacityType { HrMax, Ftp, Ftpa };

/// "SportType.running" and so on: the type name, a point and the value name.
[[nodiscard]] QString toString(SportType value);
[[nodiscard]] QString toString(ZoneType value);
[[nodiscard]] QString toString(IntensityLevel value);
[[nodiscard]] QString toString(CapacityType value);

/// One zone of a revision.
struct ZoneDefinition
{
    /// Absent until stored.
    std::optional<QString> id{};
    /// From 1.
    int zoneIndex = 1;
    QString name{};
    IntensityLevel intensityLevel = IntensityLevel::Low;
    /// In the unit of the zone type: bpm, percent of FTP, or minutes per kilometre or mile.
    double lowerBound = 0.0;
    double upperBound = 0.0;
    /// 32-bit ARGB.
    std::optional<std::uint32_t> color{};

    bool operator==(const ZoneDefinition &) const = default;
};

/// A threshold valid with a revision's zones.
struct CapacityValue
{
    std::optional<QString> id{};
    CapacityType capacityType = CapacityType::HrMax;
    /// bpm for hrMax, watts for ftp, seconds per kilometre for ftpa.
    double value = 0.0;
    common::DateTime effectiveDate{};

    bool operator==(const CapacityValue &) const = default;
};

/// A dated set of zones of one kind for one sport, with the thresholds valid with it. A
/// revision is open (the current one) while it has no end date.
struct ZoneRevision
{
    QString id;
    QString name{};
    SportType sport = SportType::Running;
    ZoneType zoneType = ZoneType::HeartRate;
    common::DateTime startDate;
    std::optional<common::DateTime> endDate;
    bool isDefault = false;
    /// When it was made; not part of equality or the hash.
    common::DateTime createdAt;
    std::vector<ZoneDefinition> zones;
    std::vector<CapacityValue> capacities;

    [[nodiscard]] bool isOpen() const { return !endDate.has_value(); }

    bool operator==(const ZoneRevision &other) const;
};

std::size_t qHash(const ZoneRevision &revision, std::size_t seed = 0);

} // namespace tavrolo::zone_revisions
