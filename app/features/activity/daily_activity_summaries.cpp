/*
 * Reads the daily activity rows of three providers from the database and converts them into one
 * common record, adding sample series where they are available. The range functions select rows,
 * look up each row's sample bundle by local midnight and pass both to that provider's converter.
 * Samples come from a separate store that may be absent or fail, in which case the database
 * figures are still returned. The functions are coroutines that take their arguments by value, so
 * each frame owns its dates and bundles across suspensions.
 */
#include "features/activity/daily_activity_summaries.h"

#include "common/parsing.h"
#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "data/samplestore/duckdb_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <chrono>

namespace tavrolo::activity {

namespace {
using common::DateTime;
using samplestore::ActivitySamplesData;

// Width of one slot in the Oura class string: index 12 lies 12 * 300,000 = 3,600,000 ms after
// midnight, which is 01:00 on a day without a clock change.
constexpr std::int64_t fiveMinutesMs = 300'000;

// The store keeps wall-clock times as UTC fields; the records carry them as local times.
DateTime localWallClock(const DateTime &stored)
{
    // The fields are copied one by one so that the clock reading stays put: a stored 08:30 UTC
    // becomes 08:30 local. Converting with toLocal() would instead shift it by the zone's offset.
    return DateTime::local(stored.year(),
                           stored.month(),
                           stored.day(),
                           stored.hour(),
                           stored.minute(),
                           stored.second(),
                           stored.millisecond());
}

// The caller picks the value type, and each sample is cast to it. If two samples fall on the same
// local time, emplace keeps the first and drops the later one.
template<typename T, typename Series>
std::map<DateTime, T> seriesMap(const Series &series)
{
    std::map<DateTime, T> map;
    for (std::size_t i = 0; i < series.size(); ++i)
        map.emplace(localWallClock(series.timeAt(i)), static_cast<T>(series.values[i]));
    return map;
}

// Unlike seriesMap, this keeps every sample, including those with equal times, in series order.
// The caller supplies the value key because it differs by provider. Integer rates are widened to
// double, so 62 is stored as 62.0.
std::vector<metric_query::Row> hrRecords(const samplestore::SampleSeries<int> &series,
                                         const QString &key)
{
    std::vector<metric_query::Row> records;
    records.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i)
        records.push_back(
            metric_query::Row{{QStringLiteral("time"), localWallClock(series.timeAt(i))},
                              {key, static_cast<double>(series.values[i])}});
    return records;
}

// Reduces the given time to its local midnight, the key form of the map, so a row stamped at any
// hour finds its day's bundle. The result is null when the day has no bundle, and otherwise points
// into `samples`, so it may be used only while that map is alive and the entry is still in it.
const ActivitySamplesData *bundleOf(const ActivitySamplesByDay &samples, const DateTime &day)
{
    const DateTime local = day.toLocal();
    const auto found = samples.find(DateTime::local(local.year(), local.month(), local.day()));
    return found == samples.end() ? nullptr : &found->second;
}

// Turns a reading of 0 or below into "no value", so that it is not reported as a real heart rate:
// 0 gives nothing, 58 gives 58.
std::optional<std::int64_t> positive(std::int64_t value)
{
    return value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace

// Copies the row's figures, then takes the class series from one of two sources. `row.day` is kept
// as it is for the record's date; only the slot times are computed from local midnight.
DailyActivity ouraSummaryToDailyActivity(const database::OuraActivity &row,
                                         bool getSamples,
                                         const std::vector<metric_query::Row> &hrSamples,
                                         const ActivitySamplesData *duckDbSamples)
{
    DailyActivity day;
    day.date = row.day;
    day.integration = QStringLiteral("oura");
    day.steps = row.steps;
    day.stepsTarget = row.targetMeters;
    day.caloriesActive = row.activeCalories;
    day.caloriesTotal = row.totalCalories;
    day.caloriesTarget = row.targetCalories;
    day.sedentaryMetMinutes = row.sedentaryMetMinutes;
    day.restingTime = row.restingTime;
    day.nonWearTime = row.nonWearTime;
    day.mediumActivityTime = row.mediumActivityTime;
    day.mediumActivityMetMinutes = row.mediumActivityMetMinutes;
    day.highActivityMetMinutes = row.highActivityMetMinutes;
    day.highActivityTime = row.highActivityTime;
    day.lowActivityTime = row.lowActivityTime;
    day.lowActivityMetMinutes = row.lowActivityMetMinutes;
    day.inactivityAlerts = row.inactivityAlerts;
    day.equivalentWalkingDistanceMeters = row.equivalentWalkingDistanceMeters;
    day.targetMeters = row.targetMeters;
    day.sedentaryTime = row.sedentaryTime;
    day.averageMetMinutes = row.averageMetMinutes;
    // The seconds are added before dividing, so partial minutes of the three levels count
    // together: 100 + 50 + 40 = 190 s gives 3 minutes.
    day.activeTimeMinutes =
        (row.lowActivityTime + row.mediumActivityTime + row.highActivityTime) / 60;
    day.score = row.score;
    day.averageHeartRate = row.averageHeartRate;
    day.maxHeartRate = row.maxHeartRate;
    day.minHeartRate = row.minHeartRate;
    day.hrSamples = hrSamples;
    // A non-empty bundle wins even if its class series is empty; the digits in the row are then
    // not consulted. It is also used when `getSamples` is false, since that flag governs only the
    // fallback below.
    if (duckDbSamples && !duckDbSamples->isEmpty()) {
        day.activityClasses = seriesMap<std::int64_t>(duckDbSamples->activityClassSamples);
        // Without this check an empty series would be stored as a list holding one empty map,
        // rather than as an empty list.
        if (!duckDbSamples->metSamples.empty())
            day.metSamples = {seriesMap<double>(duckDbSamples->metSamples)};
    } else if (getSamples) {
        // Slot times are offsets from local midnight, so the row's day is first brought to local
        // time and cut to its start.
        const DateTime midnight = row.day.toLocal().startOfDay();
        for (qsizetype i = 0; i < row.class5min.size(); ++i) {
            const QChar digit = row.class5min.at(i);
            // A character that is not a digit adds no entry but still uses up its slot, so later
            // times stay aligned: "1-3" gives class 1 at 00:00 and class 3 at 00:10.
            if (digit.isDigit())
                day.activityClasses.emplace(
                    midnight.add(std::chrono::milliseconds(i * fiveMinutesMs)), digit.digitValue());
        }
    }
    return day;
}

// Fields that have no counterpart assigned here, such as `stepsTarget`, `caloriesTarget` and
// `score`, keep their default of 0.
DailyActivity polarSummaryToDailyActivity(const database::PolarActivity &row,
                                          const ActivitySamplesData *duckDbSamples)
{
    // Maps an absent value to 0, the record's mark for a figure not delivered. Despite its name it
    // also serves counts, metres and MET minutes, and it converts no units.
    const auto seconds = [](const std::optional<std::int64_t> &value) { return value.value_or(0); };
    DailyActivity day;
    day.date = row.date;
    day.integration = QStringLiteral("polar");
    day.steps = row.activeSteps;
    day.caloriesActive = row.activeCalories;
    day.caloriesTotal = row.calories;
    day.sedentaryMetMinutes = seconds(row.sedentaryTimeSeconds) / 60;
    day.restingTime = seconds(row.sedentaryTimeSeconds);
    day.nonWearTime = seconds(row.nonWearTimeSeconds);
    day.mediumActivityTime = seconds(row.moderateActivityTimeSeconds);
    day.highActivityTime = seconds(row.highActivityTimeSeconds);
    day.lowActivityTime = seconds(row.lightActivityTimeSeconds);
    day.inactivityAlerts = seconds(row.inactivityAlertCount);
    day.equivalentWalkingDistanceMeters = seconds(row.equivalentWalkingDistanceMeters);
    day.sedentaryTime = seconds(row.sedentaryTimeSeconds);
    day.averageMetMinutes = static_cast<double>(seconds(row.averageMetMinutes));
    if (!row.duration.isEmpty()) {
        // A duration that cannot be parsed must not lose the whole day: the error is logged and
        // `activeTimeMinutes` stays 0. The fallback from the activity seconds is not tried in that
        // case, as it belongs to an empty duration. The cast drops leftover seconds, so 1 h 30 min
        // 45 s gives 90.
        try {
            day.activeTimeMinutes = std::chrono::duration_cast<std::chrono::minutes>(
                                        common::parseDuration(row.duration))
                                        .count();
        } catch (const std::exception &error) {
            logging::getLogger().warning(QStringLiteral("Error parsing duration '") + row.duration
                                         + QStringLiteral("': ") + QString::fromUtf8(error.what()));
        }
    } else {
        // Each level is cut to whole minutes before adding, so 100, 50 and 40 s give 1 + 0 + 0 =
        // 1, where the Oura conversion would give 3.
        day.activeTimeMinutes =
            day.lowActivityTime / 60 + day.mediumActivityTime / 60 + day.highActivityTime / 60;
    }
    day.averageHeartRate = row.averageHeartRate;
    day.maxHeartRate = row.maxHeartRate;
    day.minHeartRate = row.minHeartRate;
    // Once the bundle holds anything, the MET and step lists each get exactly one map, which may
    // itself be empty. With no bundle or an empty one, all three sample lists stay empty.
    if (duckDbSamples && !duckDbSamples->isEmpty()) {
        day.metSamples = {seriesMap<double>(duckDbSamples->metSamples)};
        day.stepSamples = {seriesMap<std::int64_t>(duckDbSamples->stepSamples)};
        day.hrSamples = hrRecords(duckDbSamples->hrSamples, QStringLiteral("activity.hr_samples"));
    }
    return day;
}

// Only the figures assigned here are filled; the remaining counters and the score stay 0. The
// distance cast drops any fraction, so 5230.9 m would become 5230.
DailyActivity garminActivityToDailyActivity(const database::GarminDailyActivity &row,
                                            const ActivitySamplesData *duckDbSamples)
{
    DailyActivity day;
    day.date = row.day;
    day.integration = QStringLiteral("garmin");
    day.steps = row.steps;
    day.stepsTarget = row.stepsGoal;
    day.caloriesActive = row.activeKilocalories;
    day.caloriesTotal = row.activeKilocalories + row.bmrKilocalories;
    day.equivalentWalkingDistanceMeters = static_cast<std::int64_t>(row.distanceInMeters);
    day.activeTimeMinutes = row.activeTimeInSeconds / 60;
    day.averageHeartRate = positive(row.averageHeartRateInBeatsPerMinute);
    day.maxHeartRate = positive(row.maxHeartRateInBeatsPerMinute);
    day.minHeartRate = positive(row.minHeartRateInBeatsPerMinute);
    // Tests the heart rate series itself because it is the only one used here. The null check has
    // to come first, since a day without samples arrives as a null pointer.
    if (duckDbSamples && !duckDbSamples->hrSamples.empty())
        day.hrSamples =
            hrRecords(duckDbSamples->hrSamples, QStringLiteral("garmin.activity.hr_samples"));
    return day;
}

// `samples` lives in the coroutine frame until the end, which keeps the pointers from bundleOf
// valid during the conversion loop. A default, empty map makes every lookup null, so the classes
// then come from the row's digits if `getSamples` is set.
QCoro::Task<std::vector<DailyActivity>> getOuraActivitiesForRange(ActivityServices services,
                                                                  DateTime start,
                                                                  DateTime end,
                                                                  bool getSamples,
                                                                  ActivitySamplesByDay samples)
{
    database::Query query = database::within(&database::OuraActivity::day, start, end);
    const auto rows =
        co_await services.database->select(database::OuraActivitySummaryTable{}, std::move(query));
    std::vector<DailyActivity> days;
    days.reserve(rows.size());
    // The heart rate argument is passed empty, so days built here carry no `hrSamples`, only the
    // average, maximum and minimum from the row.
    for (const database::OuraActivity &row : rows)
        days.push_back(ouraSummaryToDailyActivity(row, getSamples, {}, bundleOf(samples, row.day)));
    co_return days;
}

QCoro::Task<std::vector<DailyActivity>>
getPolarDailyActivityForRange(ActivityServices services,
                              DateTime start,
                              DateTime end,
                              bool getSamples,
                              ActivitySamplesByDay samples,
                              std::optional<QStringList> integrations)
{
    // A missing list and an empty list both mean "no restriction"; only a list that names other
    // providers ends the call here, before any database access.
    if (integrations && !integrations->isEmpty()
        && !integrations->contains(QStringLiteral("polar")))
        co_return std::vector<DailyActivity>{};
    database::Query query = database::within(&database::PolarActivity::date, start, end);
    const auto rows =
        co_await services.database->select(database::PolarActivitySummaryTable{}, std::move(query));
    // Without bundles of their own, asked-for samples are read for the range's days at once.
    if (getSamples && samples.empty() && services.sampleStore
        && services.sampleStore->isInitialized() && !rows.empty()) {
        // Dates are taken from the rows found rather than from the whole range, so days without a
        // summary are not requested from the store.
        std::vector<DateTime> days;
        for (const database::PolarActivity &row : rows)
            days.push_back(row.date);
        try {
            samples = co_await samplestore::getMultipleActivitySamplesFromDuckDB(
                services.sampleStore, std::move(days), QStringLiteral("polar"));
        } catch (...) {
            // The failure is logged and not passed on, so the caller still gets every summary row,
            // just without its series.
            logging::getLogger().warning(QStringLiteral("DuckDB sample loading failed"),
                                         runtime::describeError(std::current_exception()).message);
            samples.clear();
        }
    }
    std::vector<DailyActivity> result;
    result.reserve(rows.size());
    for (const database::PolarActivity &row : rows)
        result.push_back(polarSummaryToDailyActivity(row, bundleOf(samples, row.date)));
    co_return result;
}

// Hands back raw rows, unlike the Oura and Polar readers, so the caller does the conversion and
// chooses whether to attach a bundle.
QCoro::Task<std::vector<database::GarminDailyActivity>>
getGarminActivitiesForRange(ActivityServices services, DateTime start, DateTime end)
{
    database::Query query = database::within(&database::GarminDailyActivity::day, start, end);
    co_return co_await services.database->select(database::GarminDailyActivityEntitiesTable{},
                                                 std::move(query));
}

// Works in two stages: first the samples for all dates, one provider after another, then the
// database rows, each joined to its bundle. The result is grouped by provider, not sorted by date
// across providers.
QCoro::Task<std::vector<DailyActivity>>
getDailyActivitySummariesForRange(ActivityServices services, DateTime start, DateTime end)
{
    // These stay empty if the store is absent or not ready, and the later steps treat an empty map
    // as "no bundles".
    ActivitySamplesByDay oura;
    ActivitySamplesByDay polar;
    ActivitySamplesByDay garmin;
    if (services.sampleStore && services.sampleStore->isInitialized()) {
        std::vector<DateTime> dates;
        // The end is inclusive: from 1 May 00:00 to 3 May 23:59 this collects three dates. Each is
        // cut to local midnight, and a start after the end collects none, which skips the sample
        // reads.
        for (DateTime day = start; !day.isAfter(end); day = day.addCalendarDays(1))
            dates.push_back(day.toLocal().startOfDay());
        if (!dates.empty()) {
            QElapsedTimer timer;
            timer.start();
            // One handler covers all three reads, and each result is assigned as soon as it
            // arrives. If the Polar read throws, the Oura bundles are kept, the Garmin read is
            // skipped, and the rows are still loaded below.
            try {
                oura = co_await samplestore::getMultipleActivitySamplesFromDuckDB(
                    services.sampleStore, dates, QStringLiteral("oura"));
                polar = co_await samplestore::getMultipleActivitySamplesFromDuckDB(
                    services.sampleStore, dates, QStringLiteral("polar"));
                garmin = co_await samplestore::getMultipleActivitySamplesFromDuckDB(
                    services.sampleStore, dates, QStringLiteral("garmin"));
                logging::getLogger().debug(
                    QStringLiteral("[Activity Samples] DuckDB: %1ms (%2 dates)")
                        .arg(timer.elapsed())
                        .arg(dates.size()));
            } catch (...) {
                logging::getLogger().warning(
                    QStringLiteral("DuckDB sample loading failed"),
                    runtime::describeError(std::current_exception()).message);
            }
        }
    }
    // Samples are asked for as well as passed in, so a day without a usable bundle falls back to
    // the class digits of its row.
    std::vector<DailyActivity> days =
        co_await getOuraActivitiesForRange(services, start, end, true, std::move(oura));
    logging::getLogger().debug(QStringLiteral("Oura activities from db: %1").arg(days.size()));
    // Named before the suspension: g++ 12 mishandles temporaries of a co_await expression.
    std::optional<QStringList> everyProvider =
        QStringList{QStringLiteral("oura"), QStringLiteral("polar"), QStringLiteral("garmin")};
    // The list includes "polar", so the filter lets the call through. If the map handed over is
    // empty, the callee makes its own attempt to read samples for the rows it finds.
    std::vector<DailyActivity> polarDays = co_await getPolarDailyActivityForRange(
        services, start, end, true, std::move(polar), std::move(everyProvider));
    logging::getLogger().debug(
        QStringLiteral("Polar activities from db: %1").arg(polarDays.size()));
    days.insert(days.end(), polarDays.begin(), polarDays.end());
    const auto garminRows = co_await getGarminActivitiesForRange(services, start, end);
    logging::getLogger().debug(
        QStringLiteral("Garmin activities from db: %1").arg(garminRows.size()));
    // `garmin` was not moved from, unlike the other two maps, because the bundles are looked up
    // here.
    for (const database::GarminDailyActivity &row : garminRows)
        days.push_back(garminActivityToDailyActivity(row, bundleOf(garmin, row.day)));
    co_return days;
}

// Queries the providers one after another and appends their days in the order Oura, Polar, Garmin.
// No bundles are passed along, so Oura classes can come only from the row's digits, Polar reads
// its own samples when asked, and Garmin days have no series whatever `getSamples` says.
QCoro::Task<std::vector<DailyActivity>> getDailyActivitySummaryForDate(
    ActivityServices services, DateTime date, bool getSamples, std::optional<QString> integration)
{
    const DateTime start = date.toLocal().startOfDay();
    // The range includes its end, so it stops one second short of 24 hours; a full 24 hours could
    // also match a row stamped at the next midnight.
    const DateTime end =
        start.add(std::chrono::hours(23) + std::chrono::minutes(59) + std::chrono::seconds(59));
    // A missing name and one that matches none of the three are treated alike: `all` becomes true
    // and every provider is read. An unknown name therefore widens the result rather than emptying
    // it.
    const QString only = integration.value_or(QString());
    const bool all = only != u"oura" && only != u"polar" && only != u"garmin";
    std::vector<DailyActivity> days;
    if (all || only == u"oura") {
        auto oura = co_await getOuraActivitiesForRange(services, start, end, getSamples);
        days.insert(days.end(), oura.begin(), oura.end());
    }
    if (all || only == u"polar") {
        auto polar = co_await getPolarDailyActivityForRange(services, start, end, getSamples);
        days.insert(days.end(), polar.begin(), polar.end());
    }
    if (all || only == u"garmin") {
        const auto garmin = co_await getGarminActivitiesForRange(services, start, end);
        for (const database::GarminDailyActivity &row : garmin)
            days.push_back(garminActivityToDailyActivity(row));
    }
    co_return days;
}

DailyActivitySummariesAccess::DailyActivitySummariesAccess(ActivityServices services)
    : m_services(std::move(services))
{}

// Reduces each day to its provider and date, so a date with records from two providers gives two
// entries, and one without records gives an empty list.
QCoro::Task<std::vector<health_services::DailyActivitySummary>>
DailyActivitySummariesAccess::getDailyActivitySummaryForDate(DateTime date)
{
    // Copied before the first suspension: the access may be gone when the read resumes.
    const ActivityServices services = m_services;
    // The `activity::` prefix is needed to reach the free function, since the plain name would
    // find this one-argument member. Samples are declined because the summaries use none of them,
    // which spares the sample store read.
    const std::vector<DailyActivity> days =
        co_await activity::getDailyActivitySummaryForDate(services, date, false);
    std::vector<health_services::DailyActivitySummary> summaries;
    summaries.reserve(days.size());
    for (const DailyActivity &day : days)
        summaries.push_back({.integration = day.integration, .date = day.date});
    co_return summaries;
}

} // namespace tavrolo::activity
