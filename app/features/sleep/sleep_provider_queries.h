#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/metric_value.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/database_fwd.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"
#include "features/sleep/sleep_metric_definitions.h"
#include "runtime/runtime_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::sleep {

/// What one provider's selective row query reads: its table, the columns always read and how,
/// the range, order, date and id columns, the columns kept out of the row, and the definitions
/// that name every other column it may read.
struct SleepRowQuery
{
    QString integration;
    QString table;
    QStringList baseColumns;
    QHash<QString, SleepMetricValueType> baseColumnTypes;
    QString rangeColumn;
    QString orderColumn;
    QString dateColumn;
    QString idColumn;
    QSet<QString> skippedColumns;
    const SleepMetricDefinitions &(*definitions)();
    const SleepColumnFields &(*columnFields)();
    /// The select list of declared columns; a column the table lacks is refused.
    common::Result<QString, QString> (*selectList)(const std::vector<QString> &columns);
    /// Whether a long-sleeps-only request keeps only the type "long_sleep".
    bool filtersLongSleep = false;
    /// Whether the provider key and label come from the row's source id and name.
    bool namesItsSource = false;
};

[[nodiscard]] const SleepRowQuery &ouraSleepRowQuery();
[[nodiscard]] const SleepRowQuery &polarSleepRowQuery();
[[nodiscard]] const SleepRowQuery &appleHealthSleepRowQuery();

/// The metric rows of one provider's nights whose range column lies from `start` to `end` plus
/// 24 hours, latest first, with the base values, the requested fields (only their columns are
/// read), the provider key and label and "integration". The rows are built on the pool when
/// one is given. Database errors reach the caller.
QCoro::Task<std::vector<metric_query::Row>>
getSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                     const SleepRowQuery &query,
                     common::DateTime start,
                     common::DateTime end,
                     QStringList fieldNames,
                     bool longSleepOnly = false,
                     std::shared_ptr<runtime::WorkerPool> pool = {});

// The provider tables' nights of a range, latest first (database errors reach the caller).

/// Oura: bedtime_end from `start` to `end` plus 24 hours; only "long_sleep" when asked.
QCoro::Task<std::vector<database::OuraSleep>>
getOuraSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                         common::DateTime start,
                         common::DateTime end,
                         bool longSleepOnly = false);
/// Polar: start_time from `start` to `end`.
QCoro::Task<std::vector<database::PolarSleep>>
getPolarSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                          common::DateTime start,
                          common::DateTime end);
/// Apple Health: bedtime_end from `start` to `end` plus 24 hours.
QCoro::Task<std::vector<database::AppleHealthSleep>>
getAppleHealthSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                                common::DateTime start,
                                common::DateTime end);
/// Garmin: calendar_date from the day of `start` to the day of `end`, compared as texts.
QCoro::Task<std::vector<database::GarminSleep>>
getGarminSleepForRange(std::shared_ptr<database::TavroloDatabase> database,
                       common::DateTime start,
                       common::DateTime end);

// One night's row by its key, or none.
QCoro::Task<std::optional<database::PolarSleep>>
getPolarSleepById(std::shared_ptr<database::TavroloDatabase> database, QString date);
QCoro::Task<std::optional<database::OuraSleep>>
getOuraSleepById(std::shared_ptr<database::TavroloDatabase> database, QString id);
QCoro::Task<std::optional<database::GarminSleep>>
getGarminSleepById(std::shared_ptr<database::TavroloDatabase> database, QString summaryId);
QCoro::Task<std::optional<database::AppleHealthSleep>>
getAppleHealthSleepById(std::shared_ptr<database::TavroloDatabase> database, QString id);

} // namespace tavrolo::sleep
