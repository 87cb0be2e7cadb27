/*
 * Gives each value type found in a record a hashOf overload, so that hashFields can fold a table
 * of fields into one hash. Containers call hashOf again for their elements and join the results
 * with combineHash where order counts, or with a plain sum where it must not.
 */
#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Hashes that agree with the records' equality: 0.0 and -0.0 hash alike, and maps hash by
// their entries in any order, as they compare.
namespace tavrolo::training::internal {

inline std::size_t combineHash(std::size_t seed, std::size_t value)
{
    // The seed is mixed in shifted as well as plain, so swapping two values normally changes the
    // result.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline std::size_t hashOf(const QString &text)
{
    return ::qHash(text);
}

inline std::size_t hashOf(double value)
{
    return value == 0.0 ? 0 : ::qHash(value);
}

inline std::size_t hashOf(std::int64_t value)
{
    return ::qHash(static_cast<qint64>(value));
}

inline std::size_t hashOf(const common::DateTime &time)
{
    return common::qHash(time);
}

inline std::size_t hashOf(common::Microseconds duration)
{
    return ::qHash(static_cast<qint64>(duration.count()));
}

inline std::size_t hashOf(const Coordinate &position)
{
    return combineHash(hashOf(position.latitude), hashOf(position.longitude));
}

// Serves record types that bring their own qHash, found through the record's namespace.
template<typename R>

requires requires(const R &record)
{
    qHash(record, std::size_t{0});
}

std::size_t hashOf(const R &record)
{
    return qHash(record, std::size_t{0});
}

template<typename T>
std::size_t hashOf(const std::optional<T> &value)
{
    // Starting from 1 keeps a present 0.0, whose own hash is 0, apart from no value.
    return value ? combineHash(1, hashOf(*value)) : 0;
}

template<typename T>
std::size_t hashOf(const std::vector<T> &list)
{
    std::size_t seed = list.size();
    for (const auto &element : list) {
        seed = combineHash(seed, hashOf(element));
    }
    return seed;
}

template<typename V>
std::size_t hashOf(const TimeSeries<V> &series)
{
    std::size_t sum = series.size();
    for (std::size_t i = 0; i < series.size(); ++i) {
        // Time and value are combined before the sum, so swapping the values of two samples
        // normally changes the hash although the sum ignores order.
        sum += combineHash(hashOf(series.timeAt(i)), hashOf(series.valueAt(i)));
    }
    return sum;
}

template<typename V>
std::size_t hashOf(const ZoneMap<V> &zones)
{
    std::size_t sum = zones.size();
    for (const auto &[name, value] : zones.entries()) {
        sum += combineHash(hashOf(name), hashOf(value));
    }
    return sum;
}

} // namespace tavrolo::training::internal
