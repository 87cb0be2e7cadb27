#pragma once

#include "common/date_time.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavrolo::training {

/// A position sample: latitude then longitude, decimal degrees.
struct Coordinate
{
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const Coordinate &) const = default;
};

/// An insertion-ordered map from sample time to value. Held as parallel arrays (64-bit
/// microsecond times, one UTC bit per time, values) rather than a node per sample, because a
/// session can carry a hundred thousand samples per series. Times that differ only in the UTC
/// flag are different keys, as date-times are. A built series never changes; copies share it.
template<typename V>
class TimeSeries final
{
public:
    class Builder;

    TimeSeries() = default;

    /// Columns as the sample store returns them. Times that repeat keep the position of their
    /// first occurrence and take the last value.
    static TimeSeries
    fromColumns(std::vector<std::int64_t> micros, std::vector<V> values, bool isUtc);

    [[nodiscard]] std::size_t size() const { return m_storage ? m_storage->micros.size() : 0; }

    [[nodiscard]] bool isEmpty() const { return size() == 0; }

    [[nodiscard]] common::DateTime timeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(m_storage->micros[index],
                                                            m_storage->utc[index]);
    }

    [[nodiscard]] const V &valueAt(std::size_t index) const { return m_storage->values[index]; }

    /// Sample times in insertion order, microseconds since the epoch.
    [[nodiscard]] std::span<const std::int64_t> micros() const
    {
        return m_storage ? std::span<const std::int64_t>(m_storage->micros)
                         : std::span<const std::int64_t>();
    }

    [[nodiscard]] std::span<const V> values() const
    {
        return m_storage ? std::span<const V>(m_storage->values) : std::span<const V>();
    }

    /// True when insertion order is also time order (what producers normally give).
    [[nodiscard]] bool isAscending() const { return !m_storage || m_storage->ascending; }

    [[nodiscard]] std::optional<V> value(const common::DateTime &time) const
    {
        const auto index = indexOf(Key{time.microsecondsSinceEpoch(), time.isUtc()});
        if (!index) {
            return std::nullopt;
        }
        return m_storage->values[*index];
    }

    /// Same entries, in any order. Series that share their storage are equal.
    bool operator==(const TimeSeries &other) const
    {
        if (m_storage == other.m_storage) {
            return true;
        }
        if (size() != other.size()) {
            return false;
        }
        if (size() == 0) {
            return true;
        }
        const auto mine = sortedOrder();
        const auto theirs = other.sortedOrder();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (keyAt(mine[i]) != other.keyAt(theirs[i])
                || !(valueAt(mine[i]) == other.valueAt(theirs[i]))) {
                return false;
            }
        }
        return true;
    }

private:
    struct Key
    {
        std::int64_t micros = 0;
        bool utc = false;

        bool operator==(const Key &) const = default;

        // Instant first; at the same instant local sorts before UTC.
        bool operator<(const Key &other) const
        {
            return micros != other.micros ? micros < other.micros : (!utc && other.utc);
        }
    };

    struct KeyHash
    {
        std::size_t operator()(const Key &key) const
        {
            return std::hash<std::int64_t>()(key.micros) ^ (key.utc ? 0x9e3779b97f4a7c15ULL : 0U);
        }
    };

    struct Storage
    {
        std::vector<std::int64_t> micros;
        std::vector<bool> utc;
        std::vector<V> values;
        bool ascending = true;
    };

    explicit TimeSeries(std::shared_ptr<const Storage> storage)
        : m_storage(std::move(storage))
    {}

    [[nodiscard]] Key keyAt(std::size_t index) const
    {
        return Key{m_storage->micros[index], m_storage->utc[index]};
    }

    [[nodiscard]] static std::optional<std::size_t> findAscending(const Storage &storage,
                                                                  const Key &key)
    {
        const auto begin = storage.micros.begin();
        auto it = std::lower_bound(begin, storage.micros.end(), key.micros);
        for (; it != storage.micros.end() && *it == key.micros; ++it) {
            const auto index = static_cast<std::size_t>(it - begin);
            if (storage.utc[index] == key.utc) {
                return index;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<std::size_t> indexOf(const Key &key) const
    {
        if (!m_storage) {
            return std::nullopt;
        }
        if (m_storage->ascending) {
            return findAscending(*m_storage, key);
        }
        for (std::size_t i = 0; i < size(); ++i) {
            if (keyAt(i) == key) {
                return i;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::vector<std::size_t> sortedOrder() const
    {
        std::vector<std::size_t> order(size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (!isAscending()) {
            std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
                return keyAt(a) < keyAt(b);
            });
        }
        return order;
    }

    std::shared_ptr<const Storage> m_storage;
};

/// Collects samples in insertion order; inserting a time that is already present replaces its
/// value and keeps its first position. Appending in ascending time is the fast path.
template<typename V>
class TimeSeries<V>::Builder final
{
public:
    Builder()
        : m_storage(std::make_shared<Storage>())
    {}

    /// Starts from the entries of an existing series.
    explicit Builder(const TimeSeries &start)
        : m_storage(start.m_storage ? std::make_shared<Storage>(*start.m_storage)
                                    : std::make_shared<Storage>())
    {
        if (!m_storage->ascending) {
            indexAll();
        }
    }

    void reserve(std::size_t count)
    {
        m_storage->micros.reserve(count);
        m_storage->utc.reserve(count);
        m_storage->values.reserve(count);
    }

    void insert(const common::DateTime &time, V value)
    {
        insertKey(Key{time.microsecondsSinceEpoch(), time.isUtc()}, std::move(value));
    }

    void insert(std::int64_t micros, bool isUtc, V value)
    {
        insertKey(Key{micros, isUtc}, std::move(value));
    }

    [[nodiscard]] TimeSeries build() &&
    {
        if (m_storage->micros.empty()) {
            return TimeSeries();
        }
        return TimeSeries(std::move(m_storage));
    }

private:
    void insertKey(const Key &key, V &&value)
    {
        Storage &storage = *m_storage;
        const std::size_t count = storage.micros.size();
        if (!storage.ascending) {
            const auto [it, inserted] = m_index.try_emplace(key, count);
            if (inserted) {
                append(key, std::move(value));
            } else {
                storage.values[it->second] = std::move(value);
            }
            return;
        }
        if (count == 0 || Key{storage.micros.back(), storage.utc.back()} < key) {
            append(key, std::move(value));
            return;
        }
        if (const auto index = findAscending(storage, key)) {
            storage.values[*index] = std::move(value);
            return;
        }
        storage.ascending = false;
        indexAll();
        m_index.emplace(key, count);
        append(key, std::move(value));
    }

    void append(const Key &key, V &&value)
    {
        m_storage->micros.push_back(key.micros);
        m_storage->utc.push_back(key.utc);
        m_storage->values.push_back(std::move(value));
    }

    void indexAll()
    {
        const Storage &storage = *m_storage;
        m_index.reserve(storage.micros.size() + 1);
        for (std::size_t i = 0; i < storage.micros.size(); ++i) {
            m_index.emplace(Key{storage.micros[i], storage.utc[i]}, i);
        }
    }

    std::shared_ptr<Storage> m_storage;
    std::unordered_map<Key, std::size_t, KeyHash> m_index;
};

template<typename V>
TimeSeries<V>
TimeSeries<V>::fromColumns(std::vector<std::int64_t> micros, std::vector<V> values, bool isUtc)
{
    const std::size_t count = std::min(micros.size(), values.size());
    micros.resize(count);
    values.resize(count);
    if (std::adjacent_find(micros.begin(), micros.end(), std::greater_equal<>()) == micros.end()) {
        if (count == 0) {
            return TimeSeries();
        }
        auto storage = std::make_shared<Storage>();
        storage->micros = std::move(micros);
        storage->utc.assign(count, isUtc);
        storage->values = std::move(values);
        return TimeSeries(std::move(storage));
    }
    Builder builder;
    builder.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        builder.insert(micros[i], isUtc, std::move(values[i]));
    }
    return std::move(builder).build();
}

using IntSeries = TimeSeries<std::int64_t>;
using RealSeries = TimeSeries<double>;
using PositionSeries = TimeSeries<Coordinate>;

} // namespace tavrolo::training
