#pragma once

#include "common/date_time.h"
#include "data/samplestore/activity/activity_sample_types.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// A Garmin daily-activity record's heart rate: a JSON object from the offset in seconds
/// since the day's start to bpm. The day starts at startTimeInSeconds; its wall-clock midnight
/// is that instant plus startTimeOffsetInSeconds.
struct GarminActivitySeries
{
    QString summaryId{};
    QString timeOffsetHeartRateSamples{};
    std::int64_t startTimeInSeconds = 0;
    std::int64_t startTimeOffsetInSeconds = 0;
};

/// An Oura daily-activity record: MET values every metInterval seconds and activity classes
/// every 5 minutes ("rest, low, ..." or Oura's digit string "0123..."), both from start.
struct OuraActivitySeries
{
    QString id{};
    QString met{};
    QString activityClasses{};
    common::DateTime start{};
    double metInterval = 60;
};

/// A Polar day: steps "ms;steps,..." and zones "ms;zone;seconds,...".
struct PolarActivitySeries
{
    common::DateTime day{};
    QString steps{};
    QString zones{};
};

/// The rows the saves write. Malformed items are dropped (Garmin: reading stops at the first
/// malformed entry, earlier samples remain).
[[nodiscard]] ActivitySampleWriteBatch
garminActivitySampleBatch(const GarminActivitySeries &series);
[[nodiscard]] ActivitySampleWriteBatch ouraActivitySampleBatch(const OuraActivitySeries &series);
[[nodiscard]] ActivitySampleWriteBatch polarActivitySampleBatch(const PolarActivitySeries &series);

/// Replaces the record's stored samples by the batch's, delete and insert in one transaction.
/// Without a store (a null service) or an open one it skips; a failed write is logged as a
/// warning and the earlier samples stay.
QCoro::Task<void> saveActivitySampleBatch(std::shared_ptr<AbstractDuckDbService> service,
                                          ActivitySampleWriteBatch batch);

QCoro::Task<void> saveGarminActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                            GarminActivitySeries series);
QCoro::Task<void> saveOuraActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                          OuraActivitySeries series);
QCoro::Task<void> savePolarActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                           PolarActivitySeries series);

} // namespace tavrolo::samplestore
