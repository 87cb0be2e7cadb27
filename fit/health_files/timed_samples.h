#pragma once

#include "common/date_time.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrolo::health_files {

/// A map from time to value that keeps the order in which times were first added; setting a
/// time again replaces its value in place.
template<typename V>
class TimedSamples final
{
public:
    using Entry = std::pair<common::DateTime, V>;

    void set(const common::DateTime &time, V value)
    {
        const auto key = time.microsecondsSinceEpoch();
        if (const auto found = m_index.find(key); found != m_index.end()) {
            m_entries[found->second].second = std::move(value);
            return;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(time, std::move(value));
    }

    [[nodiscard]] const V *find(const common::DateTime &time) const
    {
        const auto found = m_index.find(time.microsecondsSinceEpoch());
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

    [[nodiscard]] bool empty() const { return m_entries.empty(); }

    bool operator==(const TimedSamples &other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::int64_t, std::size_t> m_index;
};

} // namespace tavrolo::health_files
