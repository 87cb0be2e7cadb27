/*
 * Turns separate time-keyed columns into one table with a row per distinct time, and writes such
 * tables to the store. Cells lie row after row in one flat array, with a parallel array of flags
 * telling a missing value from a real 0.0. Rows can be built from columns, picked by index, and
 * appended under a store id.
 */
#include "data/samplestore/wide_rows.h"

#include "data/samplestore/chunk_appender.h"

#include <algorithm>

namespace tavrolo::samplestore {

// Three times and two columns give six cells, none filled; the cell of row 2, column 1 is at 2 * 2
// + 1 = 5.
WideRows WideRows::withTimes(std::vector<std::int64_t> times, std::size_t columnCount)
{
    WideRows rows;
    rows.columnCount = columnCount;
    rows.times = std::move(times);
    rows.cells.assign(rows.times.size() * columnCount, 0.0);
    rows.filled.assign(rows.cells.size(), false);
    return rows;
}

// Columns with times 1, 3 and 2, 3 give the rows 1, 2, 3; row 1 is then filled in the first column
// only.
WideRows WideRows::fromColumns(std::span<const ColumnValues> columns)
{
    std::vector<std::int64_t> times;
    for (const ColumnValues &column : columns) {
        for (const auto &entry : column) {
            times.push_back(entry.first);
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    WideRows rows = withTimes(std::move(times), columns.size());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // Both sides ascend: one linear walk per column.
        std::size_t row = 0;
        for (const auto &[time, value] : columns[column]) {
            // Needs no end check while a column ascends, since each of its times was collected
            // into rows.times above.
            while (rows.times[row] != time) {
                ++row;
            }
            rows.set(row, column, value);
        }
    }
    return rows;
}

// Rows come out in the order of the given indexes, each of which must be below the number of
// times.
WideRows WideRows::select(std::span<const std::size_t> rowIndexes) const
{
    WideRows selected;
    selected.columnCount = columnCount;
    selected.times.reserve(rowIndexes.size());
    selected.cells.reserve(rowIndexes.size() * columnCount);
    selected.filled.reserve(rowIndexes.size() * columnCount);
    for (const std::size_t row : rowIndexes) {
        selected.times.push_back(times[row]);
        for (std::size_t cell = row * columnCount; cell < (row + 1) * columnCount; ++cell) {
            selected.cells.push_back(cells[cell]);
            selected.filled.push_back(filled[cell]);
        }
    }
    return selected;
}

std::size_t appendWideRows(ChunkAppender &appender, std::int64_t storeId, const WideRows &rows)
{
    const std::size_t rejectedBefore = appender.rejectedValues();
    constexpr std::size_t firstValueColumn = 2;
    for (std::size_t row = 0; row < rows.times.size(); ++row) {
        appender.beginRow();
        appender.setInteger(0, storeId);
        appender.setTimestamp(1, rows.times[row]);
        for (std::size_t column = 0; column < rows.columnCount; ++column) {
            if (rows.isFilled(row, column)) {
                appender.setNumber(firstValueColumn + column,
                                   rows.cells[row * rows.columnCount + column]);
            }
        }
        appender.endRow();
    }
    // The appender's count runs on across calls, so the difference is this call's share: 5 before
    // and 7 after returns 2.
    return appender.rejectedValues() - rejectedBefore;
}

} // namespace tavrolo::samplestore
