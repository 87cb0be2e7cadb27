/*
 * Keeps named values in a vector, in the order their names first arrived, and merges repeated
 * names while it is being built. Lookup scans that vector, and equality walks two index lists
 * sorted by name, so the stored order is left alone. No method adds entries later, which keeps
 * names unique for both.
 */
#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::training {

/// An insertion-ordered map from zone name (as the athlete's zone settings name it) to a value.
/// A name given twice keeps its first position and takes the last value.
template<typename V>
class ZoneMap final
{
public:
    using Entry = std::pair<QString, V>;

    ZoneMap() = default;

    ZoneMap(std::initializer_list<Entry> entries)
        : ZoneMap(std::vector<Entry>(entries))
    {}

    explicit ZoneMap(std::vector<Entry> entries)
    {
        // Maps each name to its index in m_entries; needed only while merging.
        QHash<QString, std::size_t> positions;
        positions.reserve(static_cast<qsizetype>(entries.size()));
        m_entries.reserve(entries.size());
        for (auto &entry : entries) {
            const auto found = positions.constFind(entry.first);
            if (found != positions.constEnd()) {
                // For A=1, B=2, A=3 the third entry lands here and overwrites index 0, leaving
                // A=3, B=2.
                m_entries[*found].second = std::move(entry.second);
                continue;
            }
            // Must precede the push: the current size is the index the entry is about to get, and
            // its name is moved away afterwards.
            positions.insert(entry.first, m_entries.size());
            m_entries.push_back(std::move(entry));
        }
    }

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }

    [[nodiscard]] std::optional<V> value(const QString &zone) const
    {
        for (const auto &[name, value] : m_entries) {
            if (name == zone) {
                return value;
            }
        }
        // An empty result keeps an absent zone apart from one stored as 0.
        return std::nullopt;
    }

    /// Same names with equal values, in any order.
    bool operator==(const ZoneMap &other) const
    {
        if (size() != other.size()) {
            return false;
        }
        // Names are unique within a map, so each has exactly one sorted order and equal maps line
        // up index by index.
        const auto mine = sortedOrder();
        const auto theirs = other.sortedOrder();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const Entry &a = m_entries[mine[i]];
            const Entry &b = other.m_entries[theirs[i]];
            if (a.first != b.first || !(a.second == b.second)) {
                return false;
            }
        }
        return true;
    }

private:
    [[nodiscard]] std::vector<std::size_t> sortedOrder() const
    {
        // Sorts indices instead of entries: names Z2, Z1 give the order 1, 0.
        std::vector<std::size_t> order(m_entries.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return m_entries[a].first < m_entries[b].first;
        });
        return order;
    }

    std::vector<Entry> m_entries;
};

} // namespace tavrolo::training
