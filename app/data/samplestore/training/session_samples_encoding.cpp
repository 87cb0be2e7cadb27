#include "data/samplestore/training/session_samples_encoding.h"

#include "data/samplestore/training/staged_training_samples.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>

namespace tavrolo::samplestore {

namespace {

std::span<const std::int64_t> timesOf(const SampleColumnView &series)
{
    return series.times;
}

// The times of a series of LapSamples, read out of its samples.
auto timesOf(const std::vector<TimedValue> &series)
{
    return std::views::transform(
        series, [](const TimedValue &sample) { return sample.time.microsecondsSinceEpoch(); });
}

template<typename Times>
std::vector<std::int64_t> sortedDistinct(const Times &source)
{
    std::vector<std::int64_t> times;
    times.reserve(std::ranges::size(source));
    std::ranges::copy(source, std::back_inserter(times));
    if (!std::is_sorted(times.begin(), times.end())) {
        std::sort(times.begin(), times.end());
    }
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// Adds a series' instants to `times` (ascending, distinct). The columns of a recording usually
// share their instants, so each series is merged in linear time and an identical one costs a
// comparison.
template<typename Times>
void addInstants(std::vector<std::int64_t> &times, const Times &seriesTimes)
{
    if (seriesTimes.empty() || std::ranges::equal(seriesTimes, times)) {
        return;
    }
    std::vector<std::int64_t> sorted = sortedDistinct(seriesTimes);
    if (times.empty()) {
        times = std::move(sorted);
        return;
    }
    if (sorted == times) {
        return;
    }
    std::vector<std::int64_t> merged;
    merged.reserve(times.size() + sorted.size());
    std::set_union(
        times.begin(), times.end(), sorted.begin(), sorted.end(), std::back_inserter(merged));
    times = std::move(merged);
}

// The laps' rows: `columnOf(lap, column)` gives a lap's series of a column.
template<typename Laps, typename ColumnOf>
EncodedSessionSamples encodeLaps(QString sessionId, const Laps &laps, ColumnOf columnOf)
{
    std::vector<std::int64_t> times;
    for (const auto &lap : laps) {
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            const auto &series = columnOf(lap, column);
            if (!series.empty()) {
                addInstants(times, timesOf(series));
            }
        }
    }
    EncodedSessionSamples encoded;
    encoded.sessionId = std::move(sessionId);
    encoded.empty = times.empty();
    StagedRowsEncoder encoder(std::move(times));
    for (const auto &lap : laps) {
        // The first lap (in sub-session and lap order) with a value wins.
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            encoder.offerSeries(column, columnOf(lap, column));
        }
    }
    encoded.rows = encoder.finish(encoded.rejected);
    return encoded;
}

} // namespace

EncodedSessionSamples encodeSessionSamples(const TrainingSessionSamples &session)
{
    return encodeLaps(
        session.sessionId,
        session.laps,
        [](const LapSamples &lap, std::size_t column) -> const std::vector<TimedValue> & {
            return lap.series(static_cast<TrainingColumn>(column));
        });
}

EncodedSessionSamples encodeSessionSamples(QString sessionId,
                                           std::span<const LapSampleColumns> laps)
{
    return encodeLaps(std::move(sessionId),
                      laps,
                      [](const LapSampleColumns &lap,
                         std::size_t column) -> const SampleColumnView & { return lap[column]; });
}

} // namespace tavrolo::samplestore
