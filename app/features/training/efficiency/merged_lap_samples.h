#pragma once

#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavrolo::training {

/// One series of a lap, as a pointer to its getter.
template<typename V>
using LapSeries = const TimeSeries<V> &(Lap::*)() const;

/// The series of every lap of the session, sub-sessions and laps in order; on a repeated time
/// the first lap's value stays.
template<typename V>
TimeSeries<V> mergeLapSamples(const TrainingSession &session, LapSeries<V> series)
{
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
