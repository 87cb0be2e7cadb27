/*
 * Merges the seven sample series of each lap into rows ordered by time and caches the rows of up
 * to two sessions. buildChartRows walks the laps in order, has appendLapRows move one cursor per
 * series forward, and sorts the result only when laps overlap in time. prepareChartData and
 * rememberChartData share one static cache keyed by the addresses of the sample storage, so a
 * session with the same shared samples gets its rows without a rebuild. That cache has no lock, so
 * both must stay on one thread; buildChartRows does not touch it.
 */
#include "screens/training/charts/chart_rows.h"

#include "features/training/model/training_session.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <span>

namespace tavrolo::training_charts {

namespace {

using training::Lap;

// Speed is stored in metres per second and charted in km/h.
constexpr double kmhPerMetrePerSecond = 3.6;

/// One sample series of a lap seen as (time, value) in time order.
struct SeriesCursor
{
    std::span<const std::int64_t> micros;
    // Sample positions in time order; `next` counts through this list, not through the series
    // itself.
    std::vector<std::size_t> order;
    // Exactly one of `real` and `integer` is set, and key() and value() choose by testing `real`.
    // Both point into the lap, so a cursor must not outlive it.
    const training::RealSeries *real = nullptr;
    const training::IntSeries *integer = nullptr;
    // Multiplies every value read: 3.6 for speed, so 10 m/s is charted as 36 km/h, and 1 for the
    // others.
    double scale = 1.0;
    std::size_t next = 0;

    [[nodiscard]] bool done() const { return next >= order.size(); }

    // Call it, and key() and value() with it, only while done() is false: `order` is read
    // unchecked.
    [[nodiscard]] std::size_t index() const { return order[next]; }

    // The UTC flag is part of the key, so a local and a UTC sample at the same microsecond land in
    // separate rows.
    [[nodiscard]] std::pair<std::int64_t, bool> key() const
    {
        const auto time = real ? real->timeAt(index()) : integer->timeAt(index());
        return {time.microsecondsSinceEpoch(), time.isUtc()};
    }

    [[nodiscard]] double value() const
    {
        return scale
               * (real ? real->valueAt(index()) : static_cast<double>(integer->valueAt(index())));
    }
};

// Instants first; at one instant local times before UTC ones, as the sample series order them.
bool keyBefore(const std::pair<std::int64_t, bool> &a, const std::pair<std::int64_t, bool> &b)
{
    return a.first != b.first ? a.first < b.first : (!a.second && b.second);
}

// Sorts positions instead of samples, so the series stays as it is: times 30, 10, 20 give the
// order 1, 2, 0. Samples of equal time keep their stored order, and an ascending series skips the
// sort.
template<typename Series>
std::vector<std::size_t> timeOrder(const Series &series)
{
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!series.isAscending()) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return keyBefore({series.micros()[a], series.timeAt(a).isUtc()},
                             {series.micros()[b], series.timeAt(b).isUtc()});
        });
    }
    return order;
}

SeriesCursor realCursor(const training::RealSeries &series, double scale = 1.0)
{
    return {series.micros(), timeOrder(series), &series, nullptr, scale};
}

// In canonical variable order.
std::array<SeriesCursor, chartVariableCount> cursorsOf(const Lap &lap)
{
    // The position in this list is the index into ChartRow::values, so it must follow the
    // ChartVariable enum. Heart rate is the one integer series and is therefore not built by
    // realCursor.
    return {
        SeriesCursor{
            lap.hrSamples().micros(), timeOrder(lap.hrSamples()), nullptr, &lap.hrSamples()},
        realCursor(lap.speedSamples(), kmhPerMetrePerSecond),
        realCursor(lap.paceSamples()),
        realCursor(lap.powerSamples()),
        realCursor(lap.cadenceSamples()),
        realCursor(lap.distanceSamples()),
        realCursor(lap.altitudeSamples()),
    };
}

// Merges the lap's series by time: one row per distinct instant.
void appendLapRows(const Lap &lap, int lapIndex, ChartRows &rows)
{
    auto cursors = cursorsOf(lap);
    // Each pass finds the smallest key under the cursors and makes one row from every cursor
    // standing there. Heart rate at 1 s and 2 s with power at 2 s and 3 s gives three rows: heart
    // rate alone, both, power alone. The cursor that supplied the key moves on, so the loop ends.
    while (true) {
        std::optional<std::pair<std::int64_t, bool>> earliest;
        for (const SeriesCursor &cursor : cursors) {
            if (!cursor.done() && (!earliest || keyBefore(cursor.key(), *earliest))) {
                earliest = cursor.key();
            }
        }
        // All cursors are used up; a lap without samples leaves here on the first pass and adds no
        // row.
        if (!earliest) {
            return;
        }
        ChartRow row{
            common::DateTime::fromMicrosecondsSinceEpoch(earliest->first, earliest->second),
            {},
            lapIndex};
        for (std::size_t v = 0; v < chartVariableCount; ++v) {
            SeriesCursor &cursor = cursors[v];
            // A cursor moves by at most one sample per row, so a series that repeats an instant
            // opens a further row with the same timestamp.
            if (!cursor.done() && cursor.key() == *earliest) {
                row.values[v] = cursor.value();
                ++cursor.next;
            }
        }
        rows.push_back(std::move(row));
    }
}

bool lapHasSamples(const Lap &lap, ChartVariable variable)
{
    switch (variable) {
    case ChartVariable::Hr:
        return !lap.hrSamples().isEmpty();
    case ChartVariable::Speed:
        return !lap.speedSamples().isEmpty();
    case ChartVariable::Pace:
        return !lap.paceSamples().isEmpty();
    case ChartVariable::Power:
        return !lap.powerSamples().isEmpty();
    case ChartVariable::Cadence:
        return !lap.cadenceSamples().isEmpty();
    case ChartVariable::Distance:
        return !lap.distanceSamples().isEmpty();
    case ChartVariable::Altitude:
        return !lap.altitudeSamples().isEmpty();
    }
    return false;
}

// The longest series of each lap: the usual row count, as recorders write every channel at the
// same instants.
std::size_t rowCountBound(const training::TrainingSession &session)
{
    // Only a size to reserve: series sampled at different instants give more rows than this, and
    // the vector then grows as usual.
    std::size_t bound = 0;
    for (const auto &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            bound += std::max({lap.hrSamples().size(),
                               lap.speedSamples().size(),
                               lap.paceSamples().size(),
                               lap.powerSamples().size(),
                               lap.cadenceSamples().size(),
                               lap.distanceSamples().size(),
                               lap.altitudeSamples().size()});
        }
    }
    return bound;
}

struct CachedRows
{
    // Keeps the samples alive while the entry exists, so the addresses in `identity` cannot be
    // taken over by another session's storage.
    training::TrainingSession session;
    std::vector<const void *> identity;
    std::shared_ptr<const ChartRows> rows;
};

// A session screen and its full-screen dialog may chart two sessions at once.
constexpr std::size_t cachedSessionCount = 2;

// Charts are built on the UI thread only.
std::deque<CachedRows> &rowsCache()
{
    static std::deque<CachedRows> cache;
    return cache;
}

void cacheRows(const training::TrainingSession &session,
               std::vector<const void *> identity,
               std::shared_ptr<const ChartRows> rows)
{
    auto &cache = rowsCache();
    // The order is that of insertion, not of last use: a cache hit does not move its entry
    // forward, and the entry inserted first is dropped.
    cache.push_front({session, std::move(identity), std::move(rows)});
    if (cache.size() > cachedSessionCount) {
        cache.pop_back();
    }
}

} // namespace

ChartRows buildChartRows(const training::TrainingSession &session)
{
    ChartRows rows;
    rows.reserve(rowCountBound(session));
    int lapIndex = 0;
    for (const auto &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            // The index runs on across sub-sessions and counts laps without samples too: after a
            // first sub-session of two laps, the next one starts at 2.
            appendLapRows(lap, lapIndex++, rows);
        }
    }
    // Compares the instant alone and ignores the UTC flag; with the stable sort, rows of equal
    // instant stay in lap order.
    const auto earlier = [](const ChartRow &a, const ChartRow &b) {
        return a.timestamp.microsecondsSinceEpoch() < b.timestamp.microsecondsSinceEpoch();
    };
    // Laps normally follow each other in time: then the rows are in order already.
    if (!std::is_sorted(rows.begin(), rows.end(), earlier)) {
        std::stable_sort(rows.begin(), rows.end(), earlier);
    }
    return rows;
}

std::vector<const void *> chartSamplesIdentity(const training::TrainingSession &session)
{
    std::vector<const void *> identity;
    for (const auto &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            identity.insert(identity.end(),
                            {lap.hrSamples().micros().data(),
                             lap.speedSamples().micros().data(),
                             lap.paceSamples().micros().data(),
                             lap.powerSamples().micros().data(),
                             lap.cadenceSamples().micros().data(),
                             lap.distanceSamples().micros().data(),
                             lap.altitudeSamples().micros().data()});
        }
        // Without this mark, two laps in one sub-session and the same laps split over two would
        // give equal lists.
        identity.push_back(nullptr); // sub-session boundary
    }
    return identity;
}

std::shared_ptr<const ChartRows> prepareChartData(const training::TrainingSession &session)
{
    auto identity = chartSamplesIdentity(session);
    for (const CachedRows &entry : rowsCache()) {
        if (entry.identity == identity) {
            // Callers share one immutable object, which stays valid for them after its entry has
            // left the cache.
            return entry.rows;
        }
    }
    auto rows = std::make_shared<const ChartRows>(buildChartRows(session));
    cacheRows(session, std::move(identity), rows);
    return rows;
}

void rememberChartData(const training::TrainingSession &session,
                       std::shared_ptr<const ChartRows> rows)
{
    auto identity = chartSamplesIdentity(session);
    for (CachedRows &entry : rowsCache()) {
        if (entry.identity == identity) {
            // Replacing the rows in place keeps one identity from filling both slots; holders of
            // the earlier pointer keep their rows.
            entry.rows = std::move(rows);
            return;
        }
    }
    cacheRows(session, std::move(identity), std::move(rows));
}

QStringList availableVariables(const training::TrainingSession &session)
{
    QStringList keys;
    for (const ChartVariable variable : chartVariables) {
        // The search stops at the first lap with a sample. Looping over the variables outside and
        // the laps inside keeps the keys in canonical order whatever the laps hold.
        const bool present = std::ranges::any_of(session.sessions(), [variable](const auto &sub) {
            return std::ranges::any_of(
                sub.laps(), [variable](const Lap &lap) { return lapHasSamples(lap, variable); });
        });
        if (present) {
            keys.append(chartVariableKey(variable));
        }
    }
    return keys;
}

} // namespace tavrolo::training_charts
