#pragma once

#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::training {

/// One series of a lap, as a pointer to its getter.
template<typename V>
using LapSeries = const TimeSeries<V> &(Lap::*)() const;

namespace detail {

/// Whether sample `a` comes before sample `b` in time (at the same instant local before UTC).
template<typename V>
bool comesBefore(const TimeSeries<V> &a, std::size_t i, const TimeSeries<V> &b, std::size_t j)
{
    const std::int64_t first = a.micros()[i];
    const std::int64_t second = b.micros()[j];
    return first != second ? first < second : (!a.timeAt(i).isUtc() && b.timeAt(j).isUtc());
}

/// The non-empty lap series in lap order when each rises in time and each starts after the one
/// before ends, as recordings give them; nothing otherwise.
template<typename V>
std::optional<std::vector<const TimeSeries<V> *>>
lapSeriesInTimeOrder(const TrainingSession &session, LapSeries<V> series)
{
    std::vector<const TimeSeries<V> *> inOrder;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &samples = (lap.*series)();
            if (samples.isEmpty()) {
                continue;
            }
            if (!samples.isAscending()
                || (!inOrder.empty()
                    && !comesBefore(*inOrder.back(), inOrder.back()->size() - 1, samples, 0))) {
                return std::nullopt;
            }
            inOrder.push_back(&samples);
        }
    }
    return inOrder;
}

} // namespace detail

/// The series of every lap of the session, sub-sessions and laps in order; on a repeated time
/// the first lap's value stays.
template<typename V>
TimeSeries<V> mergeLapSamples(const TrainingSession &session, LapSeries<V> series)
{
    // Laps that follow one another in time simply join up: no sorting, and one lap is its own
    // series.
    if (const auto inOrder = detail::lapSeriesInTimeOrder(session, series)) {
        if (inOrder->empty()) {
            return TimeSeries<V>();
        }
        if (inOrder->size() == 1) {
            return *inOrder->front();
        }
        typename TimeSeries<V>::Builder builder;
        std::size_t total = 0;
        for (const TimeSeries<V> *samples : *inOrder) {
            total += samples->size();
        }
        builder.reserve(total);
        for (const TimeSeries<V> *samples : *inOrder) {
            for (std::size_t i = 0; i < samples->size(); ++i) {
                builder.insert(
                    samples->micros()[i], samples->timeAt(i).isUtc(), samples->valueAt(i));
            }
        }
        return std::move(builder).build();
    }

    struct Entry
    {
        std::int64_t micros;
        bool utc;
        std::size_t order;
        V value;
    };

    std::vector<Entry> entries;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &samples = (lap.*series)();
            for (std::size_t i = 0; i < samples.size(); ++i) {
                entries.push_back(Entry{samples.micros()[i],
                                        samples.timeAt(i).isUtc(),
                                        entries.size(),
                                        samples.valueAt(i)});
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.micros != b.micros ? a.micros < b.micros : (!a.utc && b.utc);
    });
    typename TimeSeries<V>::Builder builder;
    builder.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool repeated = i > 0 && entries[i].micros == entries[i - 1].micros
                              && entries[i].utc == entries[i - 1].utc;
        if (!repeated) {
            builder.insert(entries[i].micros, entries[i].utc, entries[i].value);
        }
    }
    return std::move(builder).build();
}

} // namespace tavrolo::training
