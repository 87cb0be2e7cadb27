/*
 * Turns an Intervals wellness record into a table row and upserts it. The record is checked in
 * full while the row is built, so a bad one throws before the database is asked to write anything.
 */
#include "features/activity/sync/intervals_activity_metrics.h"

#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/wellness_columns.h"
#include "features/activity/sync/internal/json_fields.h"

#include <QDate>

#include <stdexcept>

namespace tavrolo::activity_sync {

namespace {

using database::IntervalsActivityMetricsEntity;

IntervalsActivityMetricsEntity intervalsRowOf(const internal::Json &metrics)
{
    if (!metrics.is_object())
        throw std::runtime_error("the Intervals activity metrics are not a JSON object");
    IntervalsActivityMetricsEntity row;
    row.id = internal::requiredText(metrics, "id");
    // The id doubles as the day, so it has to be a real calendar date: "2024-02-30" is refused.
    const QDate date = QDate::fromString(row.id, Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error("\"id\" is not a date");
    row.date = common::DateTime::local(date.year(), date.month(), date.day());
    // Missing or null steps leave the field at its initial value; a reported 0 is assigned.
    if (!internal::isAbsent(metrics, "steps"))
        row.steps = internal::requiredInteger(metrics, "steps");
    return row;
}

QCoro::Task<void> storeIntervalsMetrics(std::shared_ptr<database::TavroloDatabase> database,
                                        internal::Json metrics)
{
    auto upsert = database->upsert(database::wellnessRecordCompanion(intervalsRowOf(metrics)));
    (void)co_await std::move(upsert);
}

} // namespace

SaveIntervalsActivityMetrics
saveIntervalsActivityMetricsJson(std::shared_ptr<database::TavroloDatabase> database)
{
    // The lambda is no coroutine: it passes its pointer by value into the coroutine's frame, so a
    // running task doesn't depend on this function object.
    return [database](internal::Json metrics) {
        return storeIntervalsMetrics(database, std::move(metrics));
    };
}

} // namespace tavrolo::activity_sync
