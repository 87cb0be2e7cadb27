#pragma once

#include "common/result.h"
#include "core/metric_query/metric_value.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::metric_query {

/// A value found in a row that is of another kind than the caller asked for.
struct ValueKindError
{
    QString message;
};

/// The entry of the first key (in the row's order) that contains `key`, compared
/// case-insensitively; an empty key matches the first entry. Null when no key matches.
[[nodiscard]] const RowEntry *findEntryByPartialKey(const Row &row, QStringView key);

/// The value of the first entry whose key contains `key` (see findEntryByPartialKey) as T, or
/// none without a match or for a null value. As text every value gives its text form ("null",
/// "3", "2.5"); for the other kinds a value of another kind is a ValueKindError. T is one of
/// QString, bool, std::int64_t, double, common::DateTime and Row.
template<typename T>
[[nodiscard]] common::Result<std::optional<T>, ValueKindError> findValueFromMap(const Row &row,
                                                                                QStringView key);

/// The largest finite number under key in the rows; a map contributes each of its finite
/// values; everything else is passed over. 0 without any.
[[nodiscard]] double getMaxForVariable(QStringView key, const Rows &rows);
/// As getMaxForVariable with the smallest number.
[[nodiscard]] double getMinForVariable(QStringView key, const Rows &rows);
/// The mean of the numbers getMaxForVariable considers; 0 without any.
[[nodiscard]] double getAverageForVariable(QStringView key, const Rows &rows);
/// The sum of the numbers getMaxForVariable considers; 0 without any.
[[nodiscard]] double getSumForVariable(QStringView key, const Rows &rows);

/// The items grouped by keyOf(item), keys in the order of their first item, items in their own
/// order. K needs operator<; an optional K puts the items without a key in a group of their own.
template<typename K, typename Item, typename KeyOf>
[[nodiscard]] std::vector<std::pair<K, std::vector<Item>>> groupBy(const std::vector<Item> &items,
                                                                   KeyOf keyOf)
{
    std::vector<std::pair<K, std::vector<Item>>> groups;
    std::map<K, std::size_t> indexByKey;
    for (const Item &item : items) {
        K key = keyOf(item);
        const auto [found, isNew] = indexByKey.try_emplace(key, groups.size());
        if (isNew)
            groups.emplace_back(std::move(key), std::vector<Item>{});
        groups[found->second].second.push_back(item);
    }
    return groups;
}

} // namespace tavrolo::metric_query
