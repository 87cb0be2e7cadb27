/*
 * Sorts table rows by cell value, date or number of tags. Each public sort supplies a key function
 * and a three-way comparison to one shared template, which sorts row indices by the precomputed
 * keys and then rebuilds the row list in that order. The date sort takes its key from the same
 * function that gives a row's displayed date.
 */
#include "ui_kit/content_widgets/data_table_sort.h"

#include "core/metric_query/row_dates.h"
#include "ui_kit/content_widgets/cell_value_order.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavrolo::content_widgets {

namespace {

using metric_query::Row;
using metric_query::Rows;

/// Sorts by keys computed once per row, then moves the rows into that order.
template<typename Key, typename KeyOf, typename Compare>
void sortRowsByKey(Rows &rows, KeyOf keyOf, Compare compare, bool ascending)
{
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const Row &row : rows)
        keys.push_back(keyOf(row));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // order both ways: keys 2, 1, 2 give indices 1, 0, 2 ascending and 0, 2, 1 descending.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? compare(keys[a], keys[b]) < 0 : compare(keys[b], keys[a]) < 0;
    });
    Rows sorted;
    sorted.reserve(rows.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

int compareWholeNumbers(std::int64_t a, std::int64_t b)
{
    // Compares instead of subtracting, as a difference of two 64-bit values can overflow.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

std::optional<common::DateTime> rowDate(const Row &row)
{
    auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
    if (!date.isSuccess())
        return std::nullopt;
    return date.value();
}

void sortRowsByCellValue(Rows &rows, const QString &key, bool ascending)
{
    sortRowsByKey<CellSortKey>(
        rows,
        [&key](const Row &row) { return CellSortKey::of(row.value(key)); },
        compareCellSortKeys,
        ascending);
}

void sortRowsByDate(Rows &rows, bool ascending, const common::DateTime &now)
{
    // Rows without a date share the one passed `now`, so they tie and keep their order among
    // themselves.
    sortRowsByKey<std::int64_t>(
        rows,
        [&now](const Row &row) { return rowDate(row).value_or(now).microsecondsSinceEpoch(); },
        compareWholeNumbers,
        ascending);
}

void sortRowsByTagCount(Rows &rows, bool ascending)
{
    sortRowsByKey<std::int64_t>(
        rows,
        [](const Row &row) {
            // A "tags" value that is not a list also counts as 0.
            const auto *tags = row.find(u"tags");
            return tags && tags->isList() ? static_cast<std::int64_t>(tags->toList().size()) : 0;
        },
        compareWholeNumbers,
        ascending);
}

} // namespace tavrolo::content_widgets
