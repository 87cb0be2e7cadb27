#pragma once

#include "common/date_time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::zones {

struct ZoneSample
{
    common::DateTime timestamp;
    double value = 0.0;
};

struct ZoneBoundary
{
    /// The zone's position in its list, from 0.
    int zoneIndex = 0;
    double lowerBound = 0.0;
    double upperBound = 0.0;
};

/// One boundary per zone, in list order, with the zone's position as index.
template<typename Zone>
[[nodiscard]] std::vector<ZoneBoundary> boundariesOf(std::span<const Zone> zones)
{
    std::vector<ZoneBoundary> boundaries;
    boundaries.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        boundaries.push_back({static_cast<int>(i),
                              static_cast<double>(zones[i].lowerBound),
                              static_cast<double>(zones[i].upperBound)});
    }
    return boundaries;
}

/// Zone index → time spent in it.
using ZoneDurations = std::map<int, common::Microseconds>;

/// Time in zones from timed values.
class ZoneDistribution final
{
public:
    ZoneDistribution() = delete;

    /// Each interval between neighbouring samples (in time order) goes to the zone of its
    /// first value; the last sample adds nothing. Every boundary's index has an entry.
    [[nodiscard]] static ZoneDurations compute(std::span<const ZoneSample> samples,
                                               std::span<const ZoneBoundary> boundaries);
    /// Whole seconds per boundary, in list order (0 for an index without an entry).
    [[nodiscard]] static std::vector<std::int64_t>
    toSecondsList(const ZoneDurations &distribution, std::span<const ZoneBoundary> boundaries);
};

/// The zone a value counts for: at or below the lowest lower bound the lowest zone, at or above
/// the highest upper bound the highest zone (on equal bounds the later zone), else the first
/// zone whose range holds it (ends included, bounds in either order); none in a gap between
/// zones or for NaN.
class ZoneClassifier final
{
public:
    explicit ZoneClassifier(std::span<const ZoneBoundary> boundaries);

    [[nodiscard]] std::optional<int> zoneOf(double value) const;

private:
    std::span<const ZoneBoundary> m_boundaries;
    const ZoneBoundary *m_lowest = nullptr;
    const ZoneBoundary *m_highest = nullptr;
};

} // namespace tavrolo::zones
