#pragma once

#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/training_samples.h"
#include "data/samplestore/wide_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace tavrolo::samplestore {

// The staged form: format, row count, mask of the columns present, mask of those with a value in
// every row, the instants (a first instant and a step when they are evenly spaced, else each
// one), then per present column a validity byte per row (left out for a full column) followed by
// one value per row in the column's stored type. Native byte order: the form lives only inside
// this store file.
static_assert(trainingColumnCount <= 32);

/// The bytes of one value of a column's stored type.
[[nodiscard]] std::size_t widthOf(ColumnKind kind);

namespace staged_form {

inline constexpr std::uint32_t version = 1;
inline constexpr std::size_t headerBytes = 4 * sizeof(std::uint32_t) + 1;

template<typename T>
inline T readAt(std::string_view bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace staged_form

/// A session's rows in the staged form, checked against its length.
class StagedRows final
{
public:
    explicit StagedRows(std::string_view bytes)
        : m_bytes(bytes)
    {
        if (bytes.size() < staged_form::headerBytes
            || staged_form::readAt<std::uint32_t>(bytes, 0) != staged_form::version) {
            throw SampleStoreError("Staged training rows have an unknown format");
        }
        m_rowCount = staged_form::readAt<std::uint32_t>(bytes, 4);
        m_columnMask = staged_form::readAt<std::uint32_t>(bytes, 8);
        m_denseMask = staged_form::readAt<std::uint32_t>(bytes, 12);
        m_evenlySpaced = staged_form::readAt<std::uint8_t>(bytes, 16) != 0;
        std::size_t offset = staged_form::headerBytes;
        if (m_evenlySpaced) {
            m_first =
                bytes.size() >= offset + 16 ? staged_form::readAt<std::int64_t>(bytes, offset) : 0;
            m_step = bytes.size() >= offset + 16
                         ? staged_form::readAt<std::int64_t>(bytes, offset + 8)
                         : 0;
            offset += 2 * sizeof(std::int64_t);
        } else {
            m_timesAt = offset;
            offset += std::size_t{m_rowCount} * sizeof(std::int64_t);
        }
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            if (!present(column)) {
                continue;
            }
            m_validityAt[column] = offset;
            if (!dense(column)) {
                offset += m_rowCount;
            }
            m_valuesAt[column] = offset;
            offset += std::size_t{m_rowCount} * widthOf(trainingColumnSpecs[column].kind);
        }
        if (offset != bytes.size()) {
            throw SampleStoreError("Staged training rows do not match their length");
        }
    }

    [[nodiscard]] std::size_t rowCount() const { return m_rowCount; }

    [[nodiscard]] bool present(std::size_t column) const
    {
        return (m_columnMask & (std::uint32_t{1} << column)) != 0;
    }

    [[nodiscard]] bool dense(std::size_t column) const
    {
        return (m_denseMask & (std::uint32_t{1} << column)) != 0;
    }

    [[nodiscard]] bool valid(std::size_t column, std::size_t row) const
    {
        return dense(column) || m_bytes[m_validityAt[column] + row] != 0;
    }

    [[nodiscard]] std::int64_t time(std::size_t row) const
    {
        return m_evenlySpaced ? m_first + static_cast<std::int64_t>(row) * m_step
                              : staged_form::readAt<std::int64_t>(
                                  m_bytes, m_timesAt + row * sizeof(std::int64_t));
    }

    /// Copies the instants of rows [first, first + count).
    void copyTimes(std::size_t first, std::size_t count, std::int64_t *out) const
    {
        if (!m_evenlySpaced) {
            std::memcpy(out,
                        m_bytes.data() + m_timesAt + first * sizeof(std::int64_t),
                        count * sizeof(std::int64_t));
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = time(first + i);
        }
    }

    [[nodiscard]] const std::byte *values(std::size_t column) const
    {
        return reinterpret_cast<const std::byte *>(m_bytes.data() + m_valuesAt[column]);
    }

private:
    std::string_view m_bytes;
    std::uint32_t m_rowCount = 0;
    std::uint32_t m_columnMask = 0;
    std::uint32_t m_denseMask = 0;
    bool m_evenlySpaced = false;
    std::int64_t m_first = 0;
    std::int64_t m_step = 0;
    std::size_t m_timesAt = 0;
    std::array<std::size_t, trainingColumnCount> m_validityAt{};
    std::array<std::size_t, trainingColumnCount> m_valuesAt{};
};

/// The number of rows of a session's rows in the staged form.
[[nodiscard]] std::uint32_t rowCountOf(const std::vector<std::byte> &rows);

/// Builds the rows of one session in the staged form: the instants and, per column, whether each
/// row holds a value and the value in the column's stored type. Column by column, so that a
/// column without values costs nothing.
class StagedRowsEncoder final
{
public:
    /// Rows at the given ascending, distinct instants.
    explicit StagedRowsEncoder(std::vector<std::int64_t> times);

    [[nodiscard]] const std::vector<std::int64_t> &times() const { return m_times; }

    /// Offers the value of a cell: the first one offered is kept, left out (NULL) and counted as
    /// rejected when it does not fit its column.
    void offer(std::size_t column, std::size_t row, double value);
    /// Offers the values of a series of the column, each at the row of its instant (one of the
    /// rows' instants), in order.
    void offerSeries(std::size_t column, std::span<const TimedValue> series);
    void offerSeries(std::size_t column, const SampleColumnView &series);

    /// The staged form; adds the values left out to `rejected`.
    [[nodiscard]] std::vector<std::byte> finish(std::size_t &rejected) const;

private:
    struct Column
    {
        /// Per row: 0 no value offered, 1 a value kept, 2 a value left out.
        std::vector<std::uint8_t> state;
        std::vector<std::byte> values;
        std::size_t kept = 0;
    };

    Column &column(std::size_t index);
    template<typename Series>
    void offerAny(std::size_t column, const Series &series);
    template<typename Stored, typename Series>
    void offerTyped(Column &target, ColumnKind kind, const Series &series);

    std::vector<std::int64_t> m_times;
    std::vector<Column> m_columns;
    std::size_t m_rejected = 0;
};

/// The rows in the staged form (StagedRowsEncoder); values that do not fit their column are
/// left out (NULL) and counted in `rejected`.
[[nodiscard]] std::vector<std::byte> encodeStagedRows(const WideRows &rows, std::size_t &rejected);

} // namespace tavrolo::samplestore
