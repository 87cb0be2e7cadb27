#include "features/training/fit_parser/lap_record_assignment.h"

#include <algorithm>
#include <numeric>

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
            m_boundaries.push_back(endOf(lap));
        }
        std::sort(m_boundaries.begin(), m_boundaries.end());
        m_boundaries.erase(std::unique(m_boundaries.begin(), m_boundaries.end()),
                           m_boundaries.end());
    }

    static std::int64_t endOf(const LapSpan &lap) { return std::max(lap.start, lap.end); }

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

// The laps that hold the times of the regions, with both ends included, as a sweep moves
// forward over the regions.
class ActiveLaps
{
public:
    explicit ActiveLaps(std::span<const LapSpan> laps)
        : m_laps(laps)
        , m_byStart(laps.size())
        , m_byEnd(laps.size())
        , m_position(laps.size(), kAbsent)
    {
        std::iota(m_byStart.begin(), m_byStart.end(), std::size_t{0});
        std::iota(m_byEnd.begin(), m_byEnd.end(), std::size_t{0});
        std::stable_sort(m_byStart.begin(), m_byStart.end(), [&](std::size_t a, std::size_t b) {
            return laps[a].start < laps[b].start;
        });
        std::stable_sort(m_byEnd.begin(), m_byEnd.end(), [&](std::size_t a, std::size_t b) {
            return Regions::endOf(laps[a]) < Regions::endOf(laps[b]);
        });
    }

    /// Moves to the laps with start <= `lastStart` and end >= `firstEnd`.
    void advance(std::int64_t lastStart, std::int64_t firstEnd)
    {
        for (; m_nextStart < m_byStart.size() && m_laps[m_byStart[m_nextStart]].start <= lastStart;
             ++m_nextStart) {
            m_position[m_byStart[m_nextStart]] = m_active.size();
            m_active.push_back(m_byStart[m_nextStart]);
        }
        for (; m_nextEnd < m_byEnd.size() && Regions::endOf(m_laps[m_byEnd[m_nextEnd]]) < firstEnd;
             ++m_nextEnd) {
            remove(m_byEnd[m_nextEnd]);
        }
    }

    [[nodiscard]] const std::vector<std::size_t> &laps() const { return m_active; }

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    void remove(std::size_t lap)
    {
        const std::size_t position = m_position[lap];
        if (position == kAbsent) {
            return;
        }
        m_active[position] = m_active.back();
        m_position[m_active[position]] = position;
        m_active.pop_back();
        m_position[lap] = kAbsent;
    }

    std::span<const LapSpan> m_laps;
    std::vector<std::size_t> m_byStart;
    std::vector<std::size_t> m_byEnd;
    std::vector<std::size_t> m_position;
    std::vector<std::size_t> m_active;
    std::size_t m_nextStart = 0;
    std::size_t m_nextEnd = 0;
};

// Inside a lap's span the lap always keeps the record; a lap that holds the time only on its
// start keeps it when no lap of another value class holds it too. Laps that do not hold the
// time lose it to the laps that do.
std::vector<std::size_t> membersWhenHeld(std::span<const LapSpan> laps,
                                         const std::vector<std::size_t> &holding,
                                         std::int64_t time)
{
    const std::size_t firstClass = laps[holding.front()].valueClass;
    const bool oneClass = std::all_of(holding.begin(), holding.end(), [&](std::size_t lap) {
        return laps[lap].valueClass == firstClass;
    });
    std::vector<std::size_t> members;
    for (const std::size_t lap : holding) {
        if (oneClass || laps[lap].start < time) {
            members.push_back(lap);
        }
    }
    return members;
}

struct RegionMembers
{
    // Fixed members of a region that some lap holds.
    std::vector<std::size_t> held;
    // In a gap (or before the first or after the last boundary) the nearest laps are those
    // ending at the boundary before and those starting at the boundary after.
    bool isGap = false;
};

struct GapNeighbours
{
    std::vector<std::vector<std::size_t>> endingAt;
    std::vector<std::vector<std::size_t>> startingAt;
};

GapNeighbours gapNeighbours(std::span<const LapSpan> laps, const Regions &regions)
{
    GapNeighbours neighbours;
    neighbours.endingAt.resize(regions.boundaryCount());
    neighbours.startingAt.resize(regions.boundaryCount());
    for (std::size_t lap = 0; lap < laps.size(); ++lap) {
        neighbours.startingAt[regions.boundaryIndex(laps[lap].start)].push_back(lap);
        neighbours.endingAt[regions.boundaryIndex(Regions::endOf(laps[lap]))].push_back(lap);
    }
    return neighbours;
}

// The regions that hold records, in time order, with their record counts.
struct UsedRegions
{
    std::vector<std::size_t> regionOfRecord;
    // Region and number of its records, ascending by region.
    std::vector<std::pair<std::size_t, std::size_t>> regions;
    // Index into `regions` of each record's region.
    std::vector<std::size_t> usedOfRecord;
};

UsedRegions usedRegions(const Regions &regions, std::span<const std::int64_t> recordTimes)
{
    UsedRegions used;
    used.regionOfRecord.resize(recordTimes.size());
    for (std::size_t record = 0; record < recordTimes.size(); ++record) {
        used.regionOfRecord[record] = regions.regionOf(recordTimes[record]);
    }
    // Records are usually in time order already, which keeps the sort cheap.
    std::vector<std::size_t> order(recordTimes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return used.regionOfRecord[a] < used.regionOfRecord[b];
    });
    used.usedOfRecord.resize(recordTimes.size());
    for (const std::size_t record : order) {
        const std::size_t region = used.regionOfRecord[record];
        if (used.regions.empty() || used.regions.back().first != region) {
            used.regions.emplace_back(region, 0);
        }
        ++used.regions.back().second;
        used.usedOfRecord[record] = used.regions.size() - 1;
    }
    return used;
}

// One sweep gives each used region its members, so the size of the answer is known before
// any record is handed out.
std::optional<std::vector<RegionMembers>> membersOfUsedRegions(std::span<const LapSpan> laps,
                                                               const Regions &regions,
                                                               const GapNeighbours &neighbours,
                                                               const UsedRegions &used,
                                                               std::size_t maxMemberships)
{
    std::vector<RegionMembers> members(used.regions.size());
    ActiveLaps active(laps);
    std::size_t total = 0;
    for (std::size_t i = 0; i < used.regions.size(); ++i) {
        const auto [region, count] = used.regions[i];
        const std::size_t index = region / 2;
        const bool isPoint = region % 2 == 1;
        const bool isBetweenBoundaries = index > 0 && index < regions.boundaryCount();
        if (isPoint) {
            active.advance(regions.boundary(index), regions.boundary(index));
        } else if (isBetweenBoundaries) {
            active.advance(regions.boundary(index - 1), regions.boundary(index));
        }
        if ((isPoint || isBetweenBoundaries) && !active.laps().empty()) {
            // The upper boundary stands for the region: inside an open region every holding lap
            // starts before it, on a point only laps that start there do not.
            members[i].held = membersWhenHeld(laps, active.laps(), regions.boundary(index));
            total += members[i].held.size() * count;
        } else {
            members[i].isGap = true;
            const std::size_t before = index > 0 ? neighbours.endingAt[index - 1].size() : 0;
            const std::size_t after =
                index < regions.boundaryCount() ? neighbours.startingAt[index].size() : 0;
            total += (before + after) * count;
        }
        if (total > maxMemberships) {
            return std::nullopt;
        }
    }
    return members;
}

// A record in a gap goes to the laps on the nearer side, to both sides when equally near.
void handOutGapRecord(std::size_t record,
                      std::int64_t time,
                      std::size_t region,
                      const Regions &regions,
                      const GapNeighbours &neighbours,
                      std::vector<std::vector<std::size_t>> &result)
{
    const std::size_t next = region / 2;
    const bool hasBefore = next > 0;
    const bool hasAfter = next < regions.boundaryCount();
    const std::int64_t before = hasBefore ? time - regions.boundary(next - 1) : 0;
    const std::int64_t after = hasAfter ? regions.boundary(next) - time : 0;
    if (hasBefore && (!hasAfter || before <= after)) {
        for (const std::size_t lap : neighbours.endingAt[next - 1]) {
            result[lap].push_back(record);
        }
    }
    if (hasAfter && (!hasBefore || after <= before)) {
        for (const std::size_t lap : neighbours.startingAt[next]) {
            result[lap].push_back(record);
        }
    }
}

} // namespace

std::optional<std::vector<std::vector<std::size_t>>>
assignRecordsToLaps(std::span<const LapSpan> laps,
                    std::span<const std::int64_t> recordTimes,
                    std::size_t maxMemberships)
{
    std::vector<std::vector<std::size_t>> result(laps.size());
    if (laps.empty()) {
        return result;
    }
    const Regions regions(laps);
    const GapNeighbours neighbours = gapNeighbours(laps, regions);
    const UsedRegions used = usedRegions(regions, recordTimes);
    const auto members = membersOfUsedRegions(laps, regions, neighbours, used, maxMemberships);
    if (!members) {
        return std::nullopt;
    }
    for (std::size_t record = 0; record < recordTimes.size(); ++record) {
        const RegionMembers &regionMembers = (*members)[used.usedOfRecord[record]];
        if (regionMembers.isGap) {
            handOutGapRecord(record,
                             recordTimes[record],
                             used.regionOfRecord[record],
                             regions,
                             neighbours,
                             result);
            continue;
        }
        for (const std::size_t lap : regionMembers.held) {
            result[lap].push_back(record);
        }
    }
    return result;
}

} // namespace tavrolo::fit_parser
