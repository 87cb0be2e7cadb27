#pragma once

#include "common/date_time.h"
#include "data/samplestore/sleep/sleep_sample_types.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// An Oura sleep's series as Oura delivers them. An absent series leaves its column as stored;
/// a given one (even empty) replaces it.
struct OuraSleepSeries
{
    QString sleepId{};
    std::optional<QString> heartRate{}; // "60,null,,62": items every heartRateInterval s
    std::optional<QString> hrv{};       // as heart rate
    std::optional<QString> movement{};  // one digit per 30 s
    std::optional<common::DateTime> heartRateStart{};
    std::optional<common::DateTime> hrvStart{};
    std::optional<double> heartRateInterval{};
    std::optional<double> hrvInterval{};
    std::optional<common::DateTime> bedtimeStart{};
    std::optional<QString> phases{}; // sleep_phase_5_min: one digit per 5 minutes
};

/// A Garmin sleep's series: JSON objects from a time key (seconds from the start below
/// 100000000000, else ms since the epoch) to a value.
struct GarminSleepSeries
{
    QString summaryId{};
    std::optional<QString> hrv{};
    std::optional<QString> stress{};
    std::optional<QString> heartRate{};
    std::optional<QString> sleepLevels{};
    std::optional<QString> breathingRate{};
    std::optional<QString> spo2{};
    common::DateTime start{};
};

/// A Polar sleep's series: "ms;value,ms;value" lists or JSON objects keyed by ms.
struct PolarSleepSeries
{
    QString date{}; // the key of the sleep's relational row
    std::optional<QString> heartRate{};
    std::optional<QString> hrv{};
    std::optional<QString> breathingRate{};
    std::optional<QString> hypnogram{};
};

/// The batches the saves write; throw SleepSamplesFormatException for a series that cannot be
/// read.
[[nodiscard]] SleepSampleWriteBatch ouraSleepSampleBatch(const OuraSleepSeries &series);
[[nodiscard]] SleepSampleWriteBatch garminSleepSampleBatch(const GarminSleepSeries &series);
[[nodiscard]] SleepSampleWriteBatch polarSleepSampleBatch(const PolarSleepSeries &series);

/// Writes the batch in one transaction: each named column of the sleep holds exactly the new
/// series afterwards, other columns keep their values, rows left without a value are removed.
/// A batch without columns does nothing. Throws SleepSamplesStorageUnavailableException
/// without a store (a null service) or an open one, or the failure of the transaction (the
/// sleep keeps its samples).
QCoro::Task<void> saveSleepSampleBatch(std::shared_ptr<AbstractDuckDbService> service,
                                       SleepSampleWriteBatch batch);

/// Reads the series (all of them before the store is checked) and saves the batch.
QCoro::Task<void> saveOuraSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                       OuraSleepSeries series);
QCoro::Task<void> saveGarminSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                         GarminSleepSeries series);
QCoro::Task<void> savePolarSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                        PolarSleepSeries series);

} // namespace tavrolo::samplestore
