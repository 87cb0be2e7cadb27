#include "features/training/fit_parser/lap_record_assignment.h"

#include <algorithm>
#include <optional>

namespace tavrolo::fit_parser {

namespace {

// The sorted distinct lap boundaries B[0..m) cut the time line into 2m + 1 regions: region 2j
// is the open interval before B[j] (region 2m lies after the last boundary) and region 2j + 1
// is the point B[j]. Every time inside one region relates to every lap boundary the same way.
class Regions
{
public:
    explicit Regions(std::span<const LapSpan> laps)
    {
        m_boundaries.reserve(laps.size() * 2);
        for (const LapSpan &lap : laps) {
            m_boundaries.push_back(lap.start);
            m_boundaries.push_back(std::max(lap.start, lap.end));
        }
        std::sort(m_boundaries.begin(), m_boundaries.end());
        m_boundaries.erase(std::unique(m_boundaries.begin(), m_boundaries.end()),
                           m_boundaries.end());
    }

    [[nodiscard]] std::size_t count() const { return m_boundaries.size() * 2 + 1; }

    [[nodiscard]] std::size_t boundaryIndex(std::int64_t value) const
    {
        return static_cast<std::size_t>(
            std::lower_bound(m_boundaries.begin(), m_boundaries.end(), value)
            - m_boundaries.begin());
    }

    [[nodiscard]] std::size_t regionOf(std::int64_t time) const
    {
        const std::size_t index = boundaryIndex(time);
        const bool onBoundary = index < m_boundaries.size() && m_boundaries[index] == time;
        return index * 2 + (onBoundary ? 1 : 0);
    }

    [[nodiscard]] std::int64_t boundary(std::size_t index) const { return m_boundaries[index]; }

    [[nodiscard]] std::size_t boundaryCount() const { return m_boundaries.size(); }

private:
    std::vector<std::int64_t> m_boundaries;
};

struct Containing
{
    std::size_t lap = 0;
    // Inside the lap's half-open span (start, end], not merely on its start.
    bool inside = false;
};

struct Assignment
{
    // Laps that hold a region's times with both ends included.
    std::vector<std::vector<Containing>> containing;
    // Laps that end, and laps that start, at each boundary.
    std::vector<std::vector<std::size_t>> endingAt;
    std::vector<std::vector<std::size_t>> startingAt;
    // The laps of a region that holds no time of any lap closed; filled on first use.
    std::vector<std::optional<std::vector<std::size_t>>> fixedMembers;
};

Assignment buildAssignment(std::span<const LapSpan> laps, const Regions &regions)
{
    Assignment assignment;
    assignment.containing.resize(regions.count());
    assignment.endingAt.resize(regions.boundaryCount());
    assignment.startingAt.resize(regions.boundaryCount());
    assignment.fixedMembers.resize(regions.count());
    for (std::size_t lap = 0; lap < laps.size(); ++lap) {
        const std::size_t first = regions.boundaryIndex(laps[lap].start);
        const std::size_t last = regions.boundaryIndex(std::max(laps[lap].start, laps[lap].end));
        assignment.startingAt[first].push_back(lap);
        assignment.endingAt[last].push_back(lap);
        for (std::size_t region = first * 2 + 1; region <= last * 2 + 1; ++region) {
            assignment.containing[region].push_back({lap, region != first * 2 + 1});
        }
    }
    return assignment;
}

// Inside a lap's span the lap always keeps the record; a lap that holds the time only on its
// start keeps it when no lap of another value class holds it too. Laps that do not hold the
// time lose it to the laps that do.
std::vector<std::size_t> membersWhenHeld(std::span<const LapSpan> laps,
                                         const std::vector<Containing> &containing)
{
    const std::size_t firstClass = laps[containing.front().lap].valueClass;
    const bool oneClass = std::all_of(containing.begin(), containing.end(), [&](const auto &c) {
        return laps[c.lap].valueClass == firstClass;
    });
    std::vector<std::size_t> members;
    for (const Containing &c : containing) {
        if (c.inside || oneClass) {
            members.push_back(c.lap);
        }
    }
    return members;
}

} // namespace

std::vector<std::vector<std::size_t>> assignRecordsToLaps(std::span<const LapSpan> laps,
                                                          std::span<const std::int64_t> recordTimes)
{
    std::vector<std::vector<std::size_t>> result(laps.size());
    if (laps.empty()) {
        return result;
    }
    const Regions regions(laps);
    Assignment assignment = buildAssignment(laps, regions);
    for (std::size_t record = 0; record < recordTimes.size(); ++record) {
        const std::int64_t time = recordTimes[record];
        const std::size_t region = regions.regionOf(time);
        if (!assignment.containing[region].empty()) {
            auto &members = assignment.fixedMembers[region];
            if (!members) {
                members = membersWhenHeld(laps, assignment.containing[region]);
            }
            for (const std::size_t lap : *members) {
                result[lap].push_back(record);
            }
            continue;
        }
        // In a gap (or before the first or after the last boundary) the nearest laps are those
        // ending at the boundary before and those starting at the boundary after.
        const std::size_t next = region / 2;
        const bool hasBefore = next > 0;
        const bool hasAfter = next < regions.boundaryCount();
        const std::int64_t before = hasBefore ? time - regions.boundary(next - 1) : 0;
        const std::int64_t after = hasAfter ? regions.boundary(next) - time : 0;
        if (hasBefore && (!hasAfter || before <= after)) {
            for (const std::size_t lap : assignment.endingAt[next - 1]) {
                result[lap].push_back(record);
            }
        }
        if (hasAfter && (!hasBefore || after <= before)) {
            for (const std::size_t lap : assignment.startingAt[next]) {
                result[lap].push_back(record);
            }
        }
    }
    return result;
}

} // namespace tavrolo::fit_parser
