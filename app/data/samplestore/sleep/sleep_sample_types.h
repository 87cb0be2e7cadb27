#pragma once

#include "data/samplestore/column_spec.h"
#include "data/samplestore/sample_series.h"
#include "data/samplestore/wide_rows.h"

#include <QString>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tavrolo::samplestore {

/// The phases of a hypnogram, in the sleep subsystem's order.
enum class SleepPhase { Rem, Deep, Light, Awake };

/// Whose samples: the integration name of the source and the provider's id of the sleep.
struct SleepSampleKey
{
    QString source;
    QString id;

    /// "source:id".
    [[nodiscard]] QString toString() const { return source + u':' + id; }

    bool operator==(const SleepSampleKey &) const = default;
};

std::size_t qHash(const SleepSampleKey &key, std::size_t seed = 0);

/// The value columns of "sleep_samples", in stored order.
enum class SleepSampleColumn { Hr, Hrv, BreathingRate, SleepPhase, Spo2, Stress, Movement };

inline constexpr std::size_t sleepSampleColumnCount = 7;

/// Name and type of each SleepSampleColumn, indexed by the enum.
inline constexpr std::array<ColumnSpec, sleepSampleColumnCount> sleepColumnSpecs = {{
    {"hr", ColumnKind::UTinyInt},
    {"hrv", ColumnKind::USmallInt},
    {"breathing_rate", ColumnKind::Real},
    {"sleep_phase", ColumnKind::UTinyInt},
    {"spo2", ColumnKind::UTinyInt},
    {"stress", ColumnKind::UTinyInt},
    {"movement", ColumnKind::Real},
}};

/// "SleepSampleColumn.hr", "SleepSampleColumn.breathingRate", ...
[[nodiscard]] QString toString(SleepSampleColumn column);

/// Everything one save writes for one sleep: the columns it replaces (in the order the save
/// handled them; a column may be named with an empty series, which empties it) and the new
/// values per column, keyed by UTC instant (µs since the epoch).
class SleepSampleWriteBatch final
{
public:
    explicit SleepSampleWriteBatch(SleepSampleKey key)
        : m_key(std::move(key))
    {}

    [[nodiscard]] const SleepSampleKey &key() const { return m_key; }

    /// Names the column as replaced by this save (once).
    void replaceColumn(SleepSampleColumn column);

    [[nodiscard]] const std::vector<SleepSampleColumn> &columns() const { return m_columns; }

    [[nodiscard]] ColumnValues &series(SleepSampleColumn column)
    {
        return m_series[static_cast<std::size_t>(column)];
    }

    [[nodiscard]] const ColumnValues &series(SleepSampleColumn column) const
    {
        return m_series[static_cast<std::size_t>(column)];
    }

    [[nodiscard]] const std::array<ColumnValues, sleepSampleColumnCount> &allSeries() const
    {
        return m_series;
    }

    [[nodiscard]] bool hasChanges() const { return !m_columns.empty(); }

private:
    SleepSampleKey m_key;
    std::vector<SleepSampleColumn> m_columns;
    std::array<ColumnValues, sleepSampleColumnCount> m_series;
};

/// The series of one sleep as the readers return them: ascending instants (read them as local
/// date-times with localTimeAt), a stored NULL gives no entry.
struct SleepSamplesData
{
    SampleSeries<int> hrSamples;
    SampleSeries<int> hrvSamples;
    SampleSeries<double> breathingSamples;
    SampleSeries<SleepPhase> sleepPhaseSamples;
    SampleSeries<int> spo2Samples;
    SampleSeries<int> stressSamples;
    SampleSeries<double> movementSamples;

    bool operator==(const SleepSamplesData &) const = default;
};

/// The phase of a stored code, by the integration name of the sleep's source.
[[nodiscard]] SleepPhase sleepPhaseFromCode(const QString &source, int code);

/// A series text that cannot be read.
class SleepSamplesFormatException final : public std::runtime_error
{
public:
    explicit SleepSamplesFormatException(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

/// The sample store is not available for a sleep save.
class SleepSamplesStorageUnavailableException final : public std::runtime_error
{
public:
    explicit SleepSamplesStorageUnavailableException(const std::string &message)
        : std::runtime_error(message)
    {}
};

} // namespace tavrolo::samplestore
