#pragma once

#include "common/date_time.h"
#include "data/samplestore/sample_series.h"
#include "data/samplestore/sleep/sleep_sample_types.h"

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace tavrolo::sleep {

/// The samples of one night: instant → value, in the order they were filled, each instant
/// once. Copies share their entries, which never change. The instants of one map are all
/// local or all UTC.
template<typename T>
class SampleMap final
{
public:
    using key_type = common::DateTime;
    using mapped_type = T;
    using Series = samplestore::SampleSeries<T>;

    class const_iterator final
    {
    public:
        const_iterator(const SampleMap *map, std::size_t index)
            : m_map(map)
            , m_index(index)
        {}

        [[nodiscard]] common::DateTime key() const { return m_map->timeAt(m_index); }

        [[nodiscard]] T value() const { return m_map->valueAt(m_index); }

        std::pair<common::DateTime, T> operator*() const { return {key(), value()}; }

        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }

        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const SampleMap *m_map;
        std::size_t m_index;
    };

    SampleMap() = default;

    /// Shares the series; its microsecond instants are read in UTC or in the local zone.
    explicit SampleMap(std::shared_ptr<const Series> series, bool utc = false)
        : m_series(std::move(series))
        , m_utc(utc)
    {}

    [[nodiscard]] std::size_t size() const { return m_series ? m_series->size() : 0; }

    [[nodiscard]] bool empty() const { return size() == 0; }

    [[nodiscard]] bool isUtc() const { return m_utc; }

    [[nodiscard]] std::int64_t timeUsAt(std::size_t index) const
    {
        return m_series->timesUs[index];
    }

    [[nodiscard]] common::DateTime timeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(timeUsAt(index), m_utc);
    }

    [[nodiscard]] T valueAt(std::size_t index) const { return m_series->values[index]; }

    [[nodiscard]] const_iterator begin() const { return {this, 0}; }

    [[nodiscard]] const_iterator end() const { return {this, size()}; }

    /// The value at an instant (compared as instants), or none.
    [[nodiscard]] std::optional<T> value(const common::DateTime &time) const
    {
        for (std::size_t i = 0; i < size(); ++i) {
            if (timeUsAt(i) == time.microsecondsSinceEpoch())
                return valueAt(i);
        }
        return std::nullopt;
    }

    /// Same instants (and zone kind) with equal values, whatever their order.
    bool operator==(const SampleMap &other) const
    {
        if (size() != other.size())
            return false;
        if (empty())
            return true;
        if (m_utc != other.m_utc)
            return false;
        if (m_series == other.m_series || *m_series == *other.m_series)
            return true;
        QHash<std::int64_t, std::size_t> indexOf;
        indexOf.reserve(static_cast<qsizetype>(other.size()));
        for (std::size_t i = 0; i < other.size(); ++i)
            indexOf.insert(other.timeUsAt(i), i);
        for (std::size_t i = 0; i < size(); ++i) {
            const auto found = indexOf.constFind(timeUsAt(i));
            if (found == indexOf.cend() || !(other.valueAt(*found) == valueAt(i)))
                return false;
        }
        return true;
    }

private:
    std::shared_ptr<const Series> m_series;
    bool m_utc = false;
};

/// Fills a SampleMap like a map: a new instant goes last, a known one keeps its place and takes
/// the new value. The first instant decides whether the map holds local or UTC times.
template<typename T>
class SampleMapBuilder final
{
public:
    void reserve(std::size_t count)
    {
        m_series.timesUs.reserve(count);
        m_series.values.reserve(count);
    }

    void set(const common::DateTime &time, T value)
    {
        const std::int64_t us = time.microsecondsSinceEpoch();
        if (m_series.empty()) {
            m_utc = time.isUtc();
        } else if (us <= m_latestUs) {
            // Out of order: instants may repeat, so they are looked up from here on.
            if (!m_indexed) {
                for (std::size_t i = 0; i < m_series.size(); ++i)
                    m_indexOf.insert(m_series.timesUs[i], i);
                m_indexed = true;
            }
            if (const auto found = m_indexOf.constFind(us); found != m_indexOf.cend()) {
                m_series.values[*found] = std::move(value);
                return;
            }
        }
        if (m_indexed)
            m_indexOf.insert(us, m_series.size());
        m_latestUs = m_series.empty() ? us : std::max(m_latestUs, us);
        m_series.append(us, std::move(value));
    }

    [[nodiscard]] bool empty() const { return m_series.empty(); }

    [[nodiscard]] SampleMap<T> build() &&
    {
        if (m_series.empty())
            return {};
        return SampleMap<T>(
            std::make_shared<const samplestore::SampleSeries<T>>(std::move(m_series)), m_utc);
    }

private:
    samplestore::SampleSeries<T> m_series;
    bool m_utc = false;
    std::int64_t m_latestUs = 0;
    bool m_indexed = false;
    QHash<std::int64_t, std::size_t> m_indexOf;
};

using IntSamples = SampleMap<int>;
using RealSamples = SampleMap<double>;
using samplestore::SleepPhase;
/// The phase that begins at each instant of a night.
using Hypnogram = SampleMap<SleepPhase>;

} // namespace tavrolo::sleep
