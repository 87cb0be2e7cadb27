/*
 * Turns one session's training values into the compact byte form that StagedRows reads back and
 * the merge copies into DuckDB vectors. StagedRowsEncoder fixes the instants first, then takes
 * values through offer or offerSeries into a buffer per column, and finish writes header, instants
 * and filled columns in one pass. Both ways in share the per-cell state and the rejected count, so
 * the first value offered for a cell decides it. encodeStagedRows drives the same encoder from a
 * table of cells.
 */
#include "data/samplestore/training/staged_rows_form.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <type_traits>

namespace tavrolo::samplestore {

namespace {

// The value must have passed valueFitsColumn, because casting a double outside the target's range
// is undefined. Integers are rounded rather than cut off: 2.7 is stored as 3. The bytes written
// per kind must equal widthOf, since offer steps through the buffer by that width.
void storeTyped(ColumnKind kind, double value, std::byte *out)
{
    // Copied bytewise because the target is a plain byte buffer.
    const auto put = [out](auto typed) { std::memcpy(out, &typed, sizeof(typed)); };
    switch (kind) {
    case ColumnKind::UTinyInt:
        put(static_cast<std::uint8_t>(std::nearbyint(value)));
        break;
    case ColumnKind::USmallInt:
        put(static_cast<std::uint16_t>(std::nearbyint(value)));
        break;
    case ColumnKind::Integer:
        put(static_cast<std::int32_t>(std::nearbyint(value)));
        break;
    case ColumnKind::Real:
        put(static_cast<float>(value));
        break;
    default:
        put(value);
        break;
    }
}

template<typename T>
void append(std::vector<std::byte> &out, const T &value)
{
    const auto *bytes = reinterpret_cast<const std::byte *>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Fewer than three instants count as evenly spaced, as there is no second gap to differ. 0, 10, 20
// passes; 0, 10, 25 fails because 15 is not 10.
bool evenlySpaced(const std::vector<std::int64_t> &times)
{
    for (std::size_t i = 2; i < times.size(); ++i) {
        if (times[i] - times[i - 1] != times[1] - times[0]) {
            return false;
        }
    }
    return true;
}

} // namespace

// The encoder's buffers, the offsets StagedRows computes and the merge's copies all rest on these
// widths; one changed alone would shift every value behind it.
std::size_t widthOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::UTinyInt:
        return 1;
    case ColumnKind::USmallInt:
        return 2;
    case ColumnKind::Integer:
    case ColumnKind::Real:
        return 4;
    default:
        return 8;
    }
}

/// The value as the appender stores it (setNumber): integers rounded, reals narrowed.
std::uint32_t rowCountOf(const std::vector<std::byte> &rows)
{
    // Goes through the StagedRows constructor, so bytes of an unknown format or the wrong length
    // throw SampleStoreError instead of yielding a count.
    return StagedRows(std::string_view(reinterpret_cast<const char *>(rows.data()), rows.size()))
        .rowCount();
}

StagedRowsEncoder::StagedRowsEncoder(std::vector<std::int64_t> times)
    : m_times(std::move(times))
    , m_columns(trainingColumnCount)
{}

StagedRowsEncoder::Column &StagedRowsEncoder::column(std::size_t index)
{
    Column &target = m_columns[index];
    // Buffers are allocated at the first use of a column. Zeroed values matter because finish
    // writes the whole buffer, including cells that hold no value.
    if (target.state.empty()) {
        target.state.assign(m_times.size(), 0);
        target.values.assign(m_times.size() * widthOf(trainingColumnSpecs[index].kind),
                             std::byte{0});
    }
    return target;
}

void StagedRowsEncoder::offer(std::size_t column, std::size_t row, double value)
{
    Column &target = this->column(column);
    const ColumnKind kind = trainingColumnSpecs[column].kind;
    // A rejected cell (state 2) is closed as well: a later value that would fit does not fill it.
    if (target.state[row] != 0) {
        return;
    }
    if (!valueFitsColumn(kind, value)) {
        target.state[row] = 2;
        ++m_rejected;
        return;
    }
    target.state[row] = 1;
    storeTyped(kind, value, target.values.data() + row * widthOf(kind));
    ++target.kept;
}

namespace {

// The two kinds of series offered, read through one interface.
std::size_t seriesSize(std::span<const TimedValue> series)
{
    return series.size();
}

std::int64_t timeAt(std::span<const TimedValue> series, std::size_t index)
{
    return series[index].time.microsecondsSinceEpoch();
}

double valueAt(std::span<const TimedValue> series, std::size_t index)
{
    return series[index].value;
}

std::size_t seriesSize(const SampleColumnView &series)
{
    return series.size();
}

std::int64_t timeAt(const SampleColumnView &series, std::size_t index)
{
    return series.times[index];
}

double valueAt(const SampleColumnView &series, std::size_t index)
{
    return series.valueAt(index);
}

} // namespace

// The loop of offer for one stored type, with its test of fit (valueFitsColumn) inline: a series
// offers some thousand values.
template<typename Stored, typename Series>
void StagedRowsEncoder::offerTyped(Column &target, ColumnKind kind, const Series &series)
{
    // Dereferenced below for the integer types only, so integerRange must yield a range for their
    // kinds.
    const std::optional<IntegerRange> range = integerRange(kind);
    auto *values = target.values.data();
    std::size_t cursor = 0;
    const std::size_t count = seriesSize(series);
    for (std::size_t index = 0; index < count; ++index) {
        const std::int64_t time = timeAt(series, index);
        // A series that follows the rows without gaps needs no search. With rows at 10, 20, 30 and
        // a series at 20, 30, the first value searches and finds row 1, the second matches row 2
        // directly. A repeated instant misses the cursor, is searched again and lands on its
        // decided row. The instant must exist among the rows, as the row found is used without
        // comparing.
        if (cursor >= m_times.size() || m_times[cursor] != time) {
            cursor = static_cast<std::size_t>(std::lower_bound(m_times.begin(), m_times.end(), time)
                                              - m_times.begin());
        }
        const std::size_t row = cursor++;
        if (target.state[row] != 0) {
            continue;
        }
        const double value = valueAt(series, index);
        Stored stored{};
        bool fits = std::isfinite(value);
        if constexpr (std::is_integral_v<Stored>) {
            const double rounded = std::nearbyint(value);
            // The rounded value is tested, so with a maximum of 255, 255.4 is kept and 255.6
            // rejected. NaN and infinity already failed, and the cast happens only after the test.
            fits = fits && rounded >= range->min && rounded <= range->max;
            stored = fits ? static_cast<Stored>(rounded) : Stored{};
        } else if constexpr (std::is_same_v<Stored, float>) {
            // Tested before narrowing, since a double beyond the float range has no defined
            // conversion.
            fits = fits && std::fabs(value) <= FLT_MAX;
            stored = fits ? static_cast<float>(value) : 0.0F;
        } else {
            stored = value;
        }
        if (!fits) {
            target.state[row] = 2;
            ++m_rejected;
            continue;
        }
        target.state[row] = 1;
        std::memcpy(values + row * sizeof(Stored), &stored, sizeof(Stored));
        ++target.kept;
    }
}

template<typename Series>
void StagedRowsEncoder::offerAny(std::size_t column, const Series &series)
{
    // Returns before column() would allocate buffers for a series without values.
    if (seriesSize(series) == 0) {
        return;
    }
    Column &target = this->column(column);
    const ColumnKind kind = trainingColumnSpecs[column].kind;
    switch (kind) {
    case ColumnKind::UTinyInt:
        offerTyped<std::uint8_t>(target, kind, series);
        break;
    case ColumnKind::USmallInt:
        offerTyped<std::uint16_t>(target, kind, series);
        break;
    case ColumnKind::Integer:
        offerTyped<std::int32_t>(target, kind, series);
        break;
    case ColumnKind::Real:
        offerTyped<float>(target, kind, series);
        break;
    case ColumnKind::Double:
        offerTyped<double>(target, kind, series);
        break;
    // Kinds without a typed loop go cell by cell through offer, which tests the fit itself.
    default:
        for (std::size_t index = 0; index < seriesSize(series); ++index) {
            const std::int64_t time = timeAt(series, index);
            const auto row = static_cast<std::size_t>(
                std::lower_bound(m_times.begin(), m_times.end(), time) - m_times.begin());
            offer(column, row, valueAt(series, index));
        }
        break;
    }
}

void StagedRowsEncoder::offerSeries(std::size_t column, std::span<const TimedValue> series)
{
    offerAny(column, series);
}

void StagedRowsEncoder::offerSeries(std::size_t column, const SampleColumnView &series)
{
    offerAny(column, series);
}

std::vector<std::byte> StagedRowsEncoder::finish(std::size_t &rejected) const
{
    // Added to the caller's count, so one counter can run over several sessions; a second call
    // would add the same values again.
    rejected += m_rejected;
    const std::size_t rowCount = m_times.size();
    std::uint32_t mask = 0;
    std::uint32_t dense = 0;
    // An upper bound used only to reserve: it counts both the first instant with its step and the
    // full list, of which one is written.
    std::size_t bytes =
        staged_form::headerBytes + 2 * sizeof(std::int64_t) + rowCount * sizeof(std::int64_t);
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        const Column &source = m_columns[column];
        // A column whose values were all rejected is left out too and reads as NULL. With no rows
        // every column is left out.
        if (source.kept == 0) {
            continue;
        }
        mask |= std::uint32_t{1} << column;
        if (source.kept == rowCount) {
            dense |= std::uint32_t{1} << column;
        } else {
            bytes += rowCount;
        }
        bytes += source.values.size();
    }
    const bool even = evenlySpaced(m_times);
    std::vector<std::byte> out;
    out.reserve(bytes);
    // StagedRows reads these fields at offsets 0, 4, 8, 12 and 16, so their order and types are
    // part of the format. Three evenly spaced rows with one Real column holding two values take 17
    // header, 16 instant, 3 validity and 12 value bytes, 48 in all.
    append(out, staged_form::version);
    append(out, static_cast<std::uint32_t>(rowCount));
    append(out, mask);
    append(out, dense);
    append(out, static_cast<std::uint8_t>(even ? 1 : 0));
    if (even) {
        // No rows give 0 and 0, a single row its instant and step 0.
        append(out, rowCount > 0 ? m_times[0] : std::int64_t{0});
        append(out, rowCount > 1 ? m_times[1] - m_times[0] : std::int64_t{0});
    } else {
        const auto *times = reinterpret_cast<const std::byte *>(m_times.data());
        out.insert(out.end(), times, times + rowCount * sizeof(std::int64_t));
    }
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        const Column &source = m_columns[column];
        if ((mask & (std::uint32_t{1} << column)) == 0) {
            continue;
        }
        if ((dense & (std::uint32_t{1} << column)) == 0) {
            for (const std::uint8_t state : source.state) {
                // Rejected and never offered cells both become 0; the difference survives only in
                // the rejected count.
                out.push_back(state == 1 ? std::byte{1} : std::byte{0});
            }
        }
        out.insert(out.end(), source.values.begin(), source.values.end());
    }
    return out;
}

std::vector<std::byte> encodeStagedRows(const WideRows &rows, std::size_t &rejected)
{
    StagedRowsEncoder encoder(rows.times);
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        for (std::size_t row = 0; row < rows.times.size(); ++row) {
            if (rows.isFilled(row, column)) {
                // Cells lie row by row: with 3 columns, row 2 and column 1 is cell 7.
                encoder.offer(column, row, rows.cells[row * rows.columnCount + column]);
            }
        }
    }
    return encoder.finish(rejected);
}

} // namespace tavrolo::samplestore
