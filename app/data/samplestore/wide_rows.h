#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace tavrolo::samplestore {

class ChunkAppender;

/// One time series per column: instant (µs since the epoch) → value. A later value at the same
/// instant replaces the earlier one.
using ColumnValues = std::map<std::int64_t, double>;

/// Wide table rows: one row per distinct ascending instant, cells row-major in column order; a
/// cell without a value is written as NULL.
struct WideRows
{
    std::size_t columnCount = 0;
    std::vector<std::int64_t> times;
    std::vector<double> cells;
    std::vector<bool> filled;

    /// Rows for the given ascending, distinct instants, every cell empty.
    static WideRows withTimes(std::vector<std::int64_t> times, std::size_t columnCount);
    /// One row per instant of any of the columns (index = column).
    static WideRows fromColumns(std::span<const ColumnValues> columns);

    [[nodiscard]] bool empty() const { return times.empty(); }

    /// The given rows (ascending indexes) with all their cells.
    [[nodiscard]] WideRows select(std::span<const std::size_t> rowIndexes) const;

    void set(std::size_t row, std::size_t column, double value)
    {
        const std::size_t cell = row * columnCount + column;
        cells[cell] = value;
        filled[cell] = true;
    }

    [[nodiscard]] bool isFilled(std::size_t row, std::size_t column) const
    {
        return filled[row * columnCount + column];
    }
};

/// Appends one table row per wide row: the store id in column 0, the instant in column 1 and the
/// cells from column 2 on. Returns the values written as NULL because they did not fit.
std::size_t appendWideRows(ChunkAppender &appender, std::int64_t storeId, const WideRows &rows);

} // namespace tavrolo::samplestore
