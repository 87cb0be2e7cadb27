#pragma once

#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/samplestore/sleep/sleep_sample_types.h"
#include "features/sleep/sleep.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::sleep {

using SleepSamplesPtr = std::shared_ptr<const samplestore::SleepSamplesData>;

/// Local midnight of a stored "yyyy-MM-dd" day; throws SleepFormatError for another text.
[[nodiscard]] common::DateTime sleepDayFromText(const QString &day);

/// A Garmin night: its series from the sample store when it holds any (none otherwise: the
/// row's own series texts are not read), heart-rate figures from those series. Throws
/// SleepFormatError for a calendar date that is not a date.
[[nodiscard]] Sleep sleepFromGarmin(const database::GarminSleep &row,
                                    const SleepSamplesPtr &duckDbSamples = nullptr);

/// An Oura night: its series from the sample store when it holds any, else the hypnogram of
/// the row's phase digits. A bedtime before noon counts its minutes and hours from the
/// previous midnight (+1440, +24). Uses no service, so it may run on any thread. Throws
/// SleepFormatError for a day that is not a date.
[[nodiscard]] Sleep sleepFromOura(const database::OuraSleep &row,
                                  const SleepSamplesPtr &duckDbSamples = nullptr);

/// Oura nights without sample-store series, mapped in slices on the pool (on the calling
/// thread without one), in the rows' order. Throws SleepFormatError for the first row that
/// cannot be mapped.
QCoro::Task<std::vector<Sleep>> sleepsFromOura(std::shared_ptr<runtime::WorkerPool> pool,
                                               std::vector<database::OuraSleep> rows);

/// A Polar night (id: its date and "-polar"): heart-rate, HRV and breathing extremes from the
/// sample store's series (none without; the row's own extremes are not read). Throws
/// SleepFormatError for a date that is not a date.
[[nodiscard]] Sleep sleepFromPolar(const database::PolarSleep &row,
                                   const SleepSamplesPtr &duckDbSamples = nullptr);

/// An Apple Health night: its series from the sample store when it holds any, its health data
/// (a JSON object) with the phase percentages as integration data. A health data text that is
/// no JSON object is logged and read as {}. Throws SleepFormatError for a day that is not a
/// date.
[[nodiscard]] Sleep sleepFromAppleHealth(const database::AppleHealthSleep &row,
                                         const SleepSamplesPtr &duckDbSamples = nullptr);

/// The polar_sleeps row of a night (its phases are not part of it), with the Polar values
/// of its integration data. Throws SleepFormatError for an integration-data value of the
/// wrong kind.
[[nodiscard]] database::PolarSleep polarSleepFromSleepModel(const Sleep &sleep);

} // namespace tavrolo::sleep
