#pragma once

#include "data/samplestore/column_spec.h"
#include "data/samplestore/sample_series.h"
#include "data/samplestore/wide_rows.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrolo::samplestore {

/// The value columns of "activity_samples", in stored order.
// One byte: range reads hold one per stored value.
enum class ActivitySampleColumn : std::uint8_t {
    Met,
    ActivityClass,
    Steps,
    ZoneIndex,
    ZoneDuration,
    Hr
};

inline constexpr std::size_t activitySampleColumnCount = 6;

/// Name and type of each ActivitySampleColumn, indexed by the enum.
inline constexpr std::array<ColumnSpec, activitySampleColumnCount> activityColumnSpecs = {{
    {"met", ColumnKind::Real},
    {"activity_class", ColumnKind::UTinyInt},
    {"steps", ColumnKind::USmallInt},
    {"zone_index", ColumnKind::UTinyInt},
    {"zone_duration", ColumnKind::Integer},
    {"hr", ColumnKind::UTinyInt},
}};

/// "ActivitySampleColumn.met", "ActivitySampleColumn.activityClass", ...
[[nodiscard]] QString toString(ActivitySampleColumn column);

/// The stored column name: "met", "activity_class", ...
[[nodiscard]] QString columnName(ActivitySampleColumn column);

/// One day record's samples as a save writes them: the source, the record's relational id and
/// one series per column keyed by stored wall-clock time (µs, local fields read as UTC).
struct ActivitySampleWriteBatch
{
    QString source;
    QString recordId;
    std::array<ColumnValues, activitySampleColumnCount> series;

    [[nodiscard]] ColumnValues &operator[](ActivitySampleColumn column)
    {
        return series[static_cast<std::size_t>(column)];
    }

    [[nodiscard]] const ColumnValues &operator[](ActivitySampleColumn column) const
    {
        return series[static_cast<std::size_t>(column)];
    }
};

/// One day of one source's activity samples. Times are the stored wall-clock times as UTC
/// date-times (timeAt): their fields are the wall-clock fields.
struct ActivitySamplesData
{
    SampleSeries<double> metSamples;
    SampleSeries<int> activityClassSamples;
    SampleSeries<int> stepSamples;
    SampleSeries<int> hrSamples;

    [[nodiscard]] bool isEmpty() const
    {
        return metSamples.empty() && activityClassSamples.empty() && stepSamples.empty()
               && hrSamples.empty();
    }

    bool operator==(const ActivitySamplesData &) const = default;
};

} // namespace tavrolo::samplestore
