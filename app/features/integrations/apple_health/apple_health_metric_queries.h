#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "data/database/database_fwd.h"

#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

// Apple Health's stored tables as metric rows: the rows the metric query engine merges with
// the other providers', keyed by the requested variables ("sleep.hr_average", "body.weight").
// Every domain query reads from `start` to `end` plus one day, both ends included; database
// errors reach the caller.
namespace tavrolo::apple_health {

using metric_query::Row;

/// The stores the queries read; without a sample store the heart-rate statistics are empty.
struct AppleHealthStores
{
    std::shared_ptr<database::TavroloDatabase> database{};
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore{};
};

/// The rows of every domain the variables name, in the order sleep, training, activity,
/// body, sensing; none when a variable is written in a retired form.
QCoro::Task<std::vector<Row>> queryAppleHealthData(AppleHealthStores stores,
                                                   common::DateTime start,
                                                   common::DateTime end,
                                                   QStringList variables);

/// "sleep", "training", "activity", "sensing", "body" as the variables use them; empty as soon
/// as one variable is in a retired form.
[[nodiscard]] QSet<QString> getAppleHealthDataTypesFromVariables(const QStringList &variables);

/// Whether the variable is written in a retired form ("apple_health.sleep.duration",
/// "health_x.sleep.y", "health.sleep.y"); such a variable is logged as an error.
[[nodiscard]] bool detectDeprecatedAppleHealthFormat(const QString &variable);

/// The type of a body measurement as variables name it: "Body Mass Index" is
/// "body_mass_index".
[[nodiscard]] QString normalizeBodyDataType(const QString &dataType);

/// Nights whose bedtime ends in the range, latest bedtime first.
QCoro::Task<std::vector<Row>> queryAppleHealthSleep(AppleHealthStores stores,
                                                    common::DateTime start,
                                                    common::DateTime end,
                                                    QStringList variables);
/// Apple Health's training sessions starting in the range, latest first.
QCoro::Task<std::vector<Row>> queryAppleHealthWorkouts(AppleHealthStores stores,
                                                       common::DateTime start,
                                                       common::DateTime end,
                                                       QStringList variables);
/// Days of activity in the range with a source, oldest first; the daily heart-rate fields
/// come from the sample store's heart rate of the day.
QCoro::Task<std::vector<Row>> queryAppleHealthActivities(AppleHealthStores stores,
                                                         common::DateTime start,
                                                         common::DateTime end,
                                                         QStringList variables);
/// One row per day and measured type: the day's latest measurement.
QCoro::Task<std::vector<Row>> queryAppleHealthBody(AppleHealthStores stores,
                                                   common::DateTime start,
                                                   common::DateTime end,
                                                   QStringList variables);
/// One row per day and vital: the day's mean.
QCoro::Task<std::vector<Row>> queryAppleHealthSensing(AppleHealthStores stores,
                                                      common::DateTime start,
                                                      common::DateTime end,
                                                      QStringList variables);

} // namespace tavrolo::apple_health
