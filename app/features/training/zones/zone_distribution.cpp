/*
 * Assigns the time between samples to zones. The classifier finds the outermost zones once and
 * then places single values; compute sorts the samples and sums the intervals per zone index, and
 * toSecondsList turns those sums into a list in boundary order. Sums stay in microseconds until
 * that last step.
 */
#include "features/training/zones/zone_distribution.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::zones {

// Keeps the span and pointers to two of its elements, not copies. The caller's boundaries must
// outlive the classifier and must not be moved or resized meanwhile.
ZoneClassifier::ZoneClassifier(std::span<const ZoneBoundary> boundaries)
    : m_boundaries(boundaries)
{
    for (const ZoneBoundary &boundary : boundaries) {
        // "Not strictly better" keeps the later of equal bounds.
        if (!m_lowest || !(m_lowest->lowerBound < boundary.lowerBound)) {
            m_lowest = &boundary;
        }
        if (!m_highest || !(m_highest->upperBound > boundary.upperBound)) {
            m_highest = &boundary;
        }
    }
}

std::optional<int> ZoneClassifier::zoneOf(double value) const
{
    // Both pointers are set by the first boundary, so this one check for an empty list covers
    // m_highest too.
    if (!m_lowest) {
        return std::nullopt;
    }
    // Values outside the whole range are clamped: with zones 100–120 and 120–140, 90 goes to the
    // first and 150 to the second. The shared bound 120 reaches the loop below, where the first
    // zone in the list wins. NaN fails every comparison and ends at the empty result.
    if (value <= m_lowest->lowerBound) {
        return m_lowest->zoneIndex;
    }
    if (value >= m_highest->upperBound) {
        return m_highest->zoneIndex;
    }
    for (const ZoneBoundary &boundary : m_boundaries) {
        const auto [low, high] = std::minmax(boundary.lowerBound, boundary.upperBound);
        if (low <= value && value <= high) {
            return boundary.zoneIndex;
        }
    }
    return std::nullopt;
}

ZoneDurations ZoneDistribution::compute(std::span<const ZoneSample> samples,
                                        std::span<const ZoneBoundary> boundaries)
{
    ZoneDurations durations;
    // Zero entries come before the early return, so callers find every zone even when there is no
    // interval to count.
    for (const ZoneBoundary &boundary : boundaries) {
        durations[boundary.zoneIndex] = common::Microseconds{0};
    }
    if (boundaries.empty() || samples.size() < 2) {
        return durations;
    }
    // Works on a copy, as the span is read-only. Of samples with the same time, the last one given
    // decides the zone of the time that follows; the ones before it span zero time.
    std::vector<ZoneSample> sorted(samples.begin(), samples.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const ZoneSample &a, const ZoneSample &b) {
        return a.timestamp < b.timestamp;
    });
    const ZoneClassifier classifier(boundaries);
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        if (const std::optional<int> zone = classifier.zoneOf(sorted[i].value)) {
            durations[*zone] += sorted[i + 1].timestamp.difference(sorted[i].timestamp);
        }
    }
    return durations;
}

std::vector<std::int64_t> ZoneDistribution::toSecondsList(const ZoneDurations &distribution,
                                                          std::span<const ZoneBoundary> boundaries)
{
    std::vector<std::int64_t> seconds;
    seconds.reserve(boundaries.size());
    for (const ZoneBoundary &boundary : boundaries) {
        const auto found = distribution.find(boundary.zoneIndex);
        // Cuts the fraction only after summing, so two intervals of 1.5 s in one zone give 3 s.
        seconds.push_back(
            found == distribution.end()
                ? 0
                : std::chrono::duration_cast<std::chrono::seconds>(found->second).count());
    }
    return seconds;
}

} // namespace tavrolo::zones
