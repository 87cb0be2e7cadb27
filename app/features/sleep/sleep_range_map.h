#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "features/sleep/sleep_services.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::sleep {

struct SleepRangeMapOptions
{
    /// One provider; wins over `integrations`.
    std::optional<QString> integration{};
    /// These providers in order (repeats dropped); all four when none.
    std::optional<QStringList> integrations{};
    /// Oura (and Apple Health's request, which ignores it): long sleeps only.
    bool longSleepOnly = false;
    /// Metric variables ("sleep.duration"): only the fields they name are read.
    QStringList variables{};
};

/// The metric rows of the nights of a range, each provider's rows in its query's order
/// (Oura, Polar, Garmin, Apple Health for all providers), with "integration", the provider key
/// and label and the night's calendar day ("sleep.calendar_date"). Oura, Polar and Apple
/// Health rows hold only the requested fields; Garmin rows are whole nights in their metric
/// form, their heart-rate series read from the sample store (in one read) only when a
/// heart-rate field is asked. A provider of another name gives no rows. Errors of a query or
/// of the sample store reach the caller.
QCoro::Task<std::vector<metric_query::Row>> getSleepForRangeMap(SleepServices services,
                                                                common::DateTime start,
                                                                common::DateTime end,
                                                                SleepRangeMapOptions options = {});

} // namespace tavrolo::sleep
