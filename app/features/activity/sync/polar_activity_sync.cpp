/*
 * Brings Polar daily activities into the local stores, from two sources: the backend's proxy, read
 * in date ranges, and days handed over by an archive import. On the sync path a chunk is fetched,
 * its items are brought to one key form, reduced to the latest per date, and stored day by day:
 * first the summary row, then the step and zone texts for the sample store. Normalising has to
 * come first, because the row reader and the text builder look up the normalised keys. Both paths
 * meet in the summary table, where the date and the created time decide which row of a day
 * survives. The public functions mostly bind a database or registry into a callable and leave the
 * work to the coroutines above them.
 */
#include "features/activity/sync/polar_activity_sync.h"

#include "common/json_member.h"
#include "common/json_text.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/activity/sync/internal/json_fields.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tavrolo::activity_sync {

namespace {

using common::DateTime;
using database::PolarActivity;
using internal::Json;

const QString activitiesPath = QStringLiteral("/api/polar/proxy/v3/users/activities");

/// A sample's time: a date-time text, or milliseconds since the epoch.
std::optional<DateTime> timeOf(const Json &value)
{
    if (value.is_string())
        return DateTime::tryParse(QString::fromStdString(value.get<std::string>()));
    // The floor rounds towards the past on both sides of the epoch: 3.9 gives 3 and -0.5 gives -1,
    // where a bare cast would give 0.
    if (value.is_number())
        return DateTime::fromMillisecondsSinceEpoch(
            static_cast<std::int64_t>(std::floor(value.get<double>())));
    return std::nullopt;
}

std::int64_t wholeSecondsBetween(const DateTime &from, const DateTime &to)
{
    // The cast drops the fraction of a second, so a gap of 59,900 ms counts as 59 seconds.
    return std::chrono::duration_cast<std::chrono::seconds>(to.difference(from)).count();
}

// Turns an unreadable time into an exception, so that no sample is written under a made-up time.
// The key serves the message alone.
std::int64_t millisOf(const Json &value, const char *key)
{
    const auto time = timeOf(value);
    if (!time)
        throw std::runtime_error(std::string("a sample's \"") + key + "\" is not a time");
    return time->millisecondsSinceEpoch();
}

// A target that is present is kept, even when its value is null, since contains() looks at the key
// and not at the value. The source key stays in the item.
void copyWhenMissing(Json &item, const char *from, const char *to)
{
    if (item.contains(from) && !item.contains(to))
        item[to] = item[from];
}

// Gives the "samples" array inside the object stored under the key, or null when either level is
// absent or of another kind. The result points into `object`, so it must not be used after that
// object is changed or destroyed.
const Json *listAt(const Json &object, const char *key)
{
    const Json *found = common::jsonMember(object, key);
    if (!found || !found->is_object())
        return nullptr;
    const Json *samples = common::jsonMember(*found, "samples");
    return samples && samples->is_array() ? samples : nullptr;
}

// Entries carry a start but no length, so each one lasts until the next begins, and the last until
// the item's "end_time". With LIGHT at 08:00, MODERATE at 08:10 and an end at 08:15, LIGHT gets
// 600 seconds and MODERATE 300. The spans are then grouped by timestamp into "zone_samples" and
// summed by zone into the activity times.
void normalizeZones(Json &item, const Json &entries)
{
    struct Entry
    {
        // The timestamp is kept as it came, for grouping and for the output; the parsed time
        // beside it serves sorting and the durations.
        Json timestamp;
        std::optional<DateTime> time;
        QString zone;
        std::int64_t seconds = 0;
    };

    std::vector<Entry> sorted;
    for (const Json &entry : entries) {
        if (!entry.is_object())
            continue;
        const Json timestamp = entry.value("timestamp", Json());
        // An entry without a zone text counts as SEDENTARY. Upper case is needed because the sums
        // and polarZoneIndex compare names exactly.
        sorted.push_back(
            {timestamp,
             timeOf(timestamp),
             common::jsonTextMember(entry, "zone").value_or(QStringLiteral("SEDENTARY")).toUpper(),
             0});
    }
    // Durations are taken between neighbours, so the entries must be in time order first. Being
    // stable, the sort keeps entries of equal time in their incoming order; of two such entries
    // the first gets 0 seconds and the second the whole span up to the next time. An entry without
    // a readable time sorts as a default DateTime.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) {
        return a.time.value_or(DateTime()) < b.time.value_or(DateTime());
    });
    const std::optional<DateTime> end =
        timeOf(item.is_object() ? item.value("end_time", Json()) : Json());
    std::map<QString, std::int64_t> sums{{QStringLiteral("SEDENTARY"), 0},
                                         {QStringLiteral("LIGHT"), 0},
                                         {QStringLiteral("MODERATE"), 0},
                                         {QStringLiteral("VIGOROUS"), 0},
                                         {QStringLiteral("HIGH"), 0},
                                         {QStringLiteral("NON_WEAR"), 0}};
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        Entry &entry = sorted[i];
        const std::optional<DateTime> next = i + 1 < sorted.size() ? sorted[i + 1].time : end;
        // Both ends must be known for a duration. An entry without a time, the one just before it,
        // and a last entry without an "end_time" all get 0.
        entry.seconds = entry.time && next ? wholeSecondsBetween(*entry.time, *next) : 0;
        // A name outside the six above gets a sum of its own here, which none of the activity
        // times below includes; its entry still appears in the zone samples.
        sums[entry.zone] += entry.seconds;
    }
    Json groups = Json::array();
    // Runs parallel to `groups`: the timestamp at position i belongs to the group at position i,
    // so both must grow together.
    std::vector<Json> groupTimes;
    for (const Entry &entry : sorted) {
        // Timestamps are compared as JSON values, so the same moment written once as text and once
        // as a number makes two groups.
        const auto group = std::find(groupTimes.begin(), groupTimes.end(), entry.timestamp);
        // NON_WEAR has no index of its own and gets 0 like SEDENTARY; the "zone" name keeps the
        // two apart in the item.
        const Json zone{{"index", polarZoneIndex(entry.zone)},
                        {"inzone", entry.seconds},
                        {"zone", entry.zone.toStdString()}};
        if (group == groupTimes.end()) {
            groupTimes.push_back(entry.timestamp);
            groups.push_back(Json{{"time", entry.timestamp}, {"activity-zones", Json::array()}});
            groups.back()["activity-zones"].push_back(zone);
        } else {
            groups[static_cast<std::size_t>(group - groupTimes.begin())]["activity-zones"]
                .push_back(zone);
        }
    }
    // Replaces a "zone_samples" already in the item, and the activity times below are likewise
    // overwritten, so that series and totals come from the same entries.
    item["zone_samples"] = Json{{"samples", groups}};
    item["sedentary-time-seconds"] = sums[QStringLiteral("SEDENTARY")];
    item["light-activity-time-seconds"] = sums[QStringLiteral("LIGHT")];
    item["moderate-activity-time-seconds"] = sums[QStringLiteral("MODERATE")];
    // The row has one column for both upper zones: 300 seconds of VIGOROUS and 120 of HIGH are
    // stored as 420.
    item["high-activity-time-seconds"] =
        sums[QStringLiteral("VIGOROUS")] + sums[QStringLiteral("HIGH")];
    item["non-wear-time-seconds"] = sums[QStringLiteral("NON_WEAR")];
}

// Expects a normalised item. The fields read with the required helpers make the item fail when
// they are missing, while the integerOr ones fall back to 0.
PolarActivity polarRowOfItem(const Json &item, std::int64_t deviceId)
{
    PolarActivity row;
    row.id = internal::requiredInteger(item, "id");
    row.date = internal::requiredDateTime(item, "date");
    row.created = internal::requiredDateTime(item, "created");
    row.calories = internal::requiredInteger(item, "calories");
    row.activeCalories = internal::requiredInteger(item, "active-calories");
    row.duration = internal::requiredText(item, "duration");
    row.activeSteps = internal::requiredInteger(item, "active-steps");
    row.inactivityAlertCount = internal::integerOr(item, "inactivity-alert-count", 0);
    row.sedentaryTimeSeconds = internal::integerOr(item, "sedentary-time-seconds", 0);
    row.nonWearTimeSeconds = internal::integerOr(item, "non-wear-time-seconds", 0);
    row.lightActivityTimeSeconds = internal::integerOr(item, "light-activity-time-seconds", 0);
    row.moderateActivityTimeSeconds =
        internal::integerOr(item, "moderate-activity-time-seconds", 0);
    row.highActivityTimeSeconds = internal::integerOr(item, "high-activity-time-seconds", 0);
    row.averageMetMinutes = internal::integerOr(item, "average-met-minutes", 0);
    row.equivalentWalkingDistanceMeters =
        internal::integerOr(item, "equivalent-walking-distance-meters", 0);
    // The series are left out of the row; storePolarDay hands them to the sample store instead.
    row.stepSamples = QString();
    row.zoneSamples = QString();
    row.deviceId = deviceId;
    return row;
}

/// The synced day's decision and write in one writer transaction, so no other write lands
/// between the removal of the day's older rows and the insert of the new one.
struct StoreSyncedDay
{
    PolarActivity row;

    // Compares the new row with the latest stored one of its date. With a stored creation time of
    // 10:00, a row from 09:00 returns false and writes nothing, one from 10:00 is upserted without
    // a removal, and one from 11:00 first clears the date.
    bool operator()(database::Session &session) const
    {
        const database::Where sameDate = database::equals(&PolarActivity::date, row.date);
        const auto stored =
            session.selectRows<database::PolarActivitySummary>(database::Query{sameDate});
        // Without this check max_element would return the end iterator for a date with no rows,
        // and the comparisons below would dereference it.
        if (!stored.empty()) {
            const auto latest = std::max_element(
                stored.begin(), stored.end(), [](const PolarActivity &a, const PolarActivity &b) {
                    return a.created < b.created;
                });
            if (latest->created > row.created)
                return false;
            // The whole date is cleared, not just one id, because an archive row of the same day
            // has another id and the upsert alone would leave it beside the new row.
            if (row.created > latest->created)
                session.deleteWhere<database::PolarActivitySummary>(sameDate);
        }
        session.upsert(row);
        return true;
    }
};

/// The archive's day replaces every row of its date, the synced one (id yyyymmdd) included.
struct StoreArchiveDay
{
    PolarActivity row;

    void operator()(database::Session &session) const
    {
        // The delete goes by date because a synced row's id, such as 20240305, differs from the
        // archive row's epoch milliseconds, so an upsert by id would leave two rows for the day.
        session.deleteWhere<database::PolarActivitySummary>(
            database::equals(&PolarActivity::date, row.date));
        session.upsert(row);
    }
};

// Takes its arguments by value so that the coroutine's frame owns them across the awaits, whatever
// happens to the caller's copies.
QCoro::Task<bool> storeSyncedItem(std::shared_ptr<database::TavroloDatabase> database,
                                  Json item,
                                  integrations::DeviceService devices)
{
    // The row is read first, so that an item without its required keys makes no device.
    (void)polarRowOfItem(item, 0);
    auto device = devices.getOrCreatePolarDevice(QStringLiteral("generic"));
    const std::int64_t deviceId = co_await std::move(device);
    // The row is read a second time, now with the real device id; the first reading with id 0
    // served to raise errors early.
    StoreSyncedDay body{polarRowOfItem(item, deviceId)};
    auto write = database->transaction(std::move(body));
    co_return co_await std::move(write);
}

// Flattens the series into one list, by ascending time within each map. Series are not merged, so
// a time found in two of them gives two entities.
std::vector<samplestore::GenericPeriodEntity>
genericPeriodsOf(const std::vector<std::map<DateTime, double>> &series,
                 samplestore::GenericPeriodType type,
                 int integration)
{
    std::vector<samplestore::GenericPeriodEntity> entities;
    for (const auto &map : series) {
        for (const auto &[time, value] : map)
            entities.push_back({time, value, type, integration});
    }
    return entities;
}

PolarActivity archiveRow(const activity::DailyActivity &day)
{
    PolarActivity row;
    // Milliseconds since the epoch, unlike the yyyymmdd ids of synced rows: midnight UTC of 5
    // March 2024 gives 1709596800000 here and 20240305 there.
    row.id = day.date.millisecondsSinceEpoch();
    row.date = day.date;
    // The import time counts as the creation time. A synced item of the same date created before
    // the import is therefore turned away by StoreSyncedDay, and one created after it replaces the
    // archive row.
    row.created = DateTime::now();
    row.calories = day.caloriesTotal;
    row.activeCalories = day.caloriesActive;
    row.activeSteps = day.steps;
    // An ISO 8601 duration in plain seconds over the four worn states; non-wear time is left out.
    // 3600 sedentary, 1800 low, 600 medium and 0 high give "PT6000S".
    row.duration = QStringLiteral("PT%1S").arg(day.sedentaryTime + day.lowActivityTime
                                               + day.mediumActivityTime + day.highActivityTime);
    row.inactivityAlertCount = day.inactivityAlerts;
    row.sedentaryTimeSeconds = day.sedentaryTime;
    row.nonWearTimeSeconds = day.nonWearTime;
    row.lightActivityTimeSeconds = day.lowActivityTime;
    row.moderateActivityTimeSeconds = day.mediumActivityTime;
    row.highActivityTimeSeconds = day.highActivityTime;
    // The fraction is cut off, not rounded: 512.9 is stored as 512.
    row.averageMetMinutes = static_cast<std::int64_t>(day.averageMetMinutes);
    row.equivalentWalkingDistanceMeters = day.equivalentWalkingDistanceMeters;
    return row;
}

// Writes the summary row, then the steps, then the MET values, each awaited before the next
// starts. The sample saves are outside the row's transaction, so an error in one of them reaches
// the caller with the row already stored.
QCoro::Task<activity::DailyActivity>
storeArchiveDay(std::shared_ptr<database::TavroloDatabase> database,
                std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                activity::DailyActivity day)
{
    StoreArchiveDay body{archiveRow(day)};
    auto write = database->transaction(std::move(body));
    co_await std::move(write);
    auto steps = dailyActivityStepsToGenericPeriods(day);
    if (!steps.empty()) {
        auto save = samplestore::saveGenericPeriod(samples, std::move(steps));
        co_await std::move(save);
    }
    auto met = dailyActivityMetToGenericPeriods(day);
    if (!met.empty()) {
        auto save = samplestore::saveGenericPeriod(samples, std::move(met));
        co_await std::move(save);
    }
    co_return day;
}

struct HeldItem
{
    // The item's own date text, which latestPerDate compares as text and the log lines print.
    QString date;
    DateTime created;
    Json item;
};

/// One item per date text, the one created last (the first of equal times), in the order in
/// which the dates first appear.
std::vector<HeldItem> latestPerDate(const std::vector<Json> &items)
{
    std::vector<HeldItem> held;
    for (const Json &item : items) {
        const auto date = common::jsonTextMember(item, "date");
        const auto createdText = common::jsonTextMember(item, "created");
        const auto created = createdText ? DateTime::tryParse(*createdText) : std::nullopt;
        // An item that cannot be placed on a date or ranked by creation time is dropped with a
        // warning, so that the other days of the chunk are still stored. Items that are not
        // objects end here too.
        if (!date || !created) {
            const auto valueText = [&item](const char *key) {
                return item.is_object() && item.contains(key) ? internal::logText(item[key])
                                                              : QStringLiteral("null");
            };
            logging::getLogger().warning(
                QStringLiteral("Skipping activity with invalid date or created: date=")
                + valueText("date") + QStringLiteral(", created=") + valueText("created"));
            continue;
        }
        const auto same = std::find_if(
            held.begin(), held.end(), [&date](const HeldItem &h) { return h.date == *date; });
        // A later item takes over the slot of the earlier one, which keeps the order of dates.
        // Items for 5 March at 08:00, 6 March, and 5 March at 09:00 leave the 09:00 item first and
        // 6 March second.
        if (same == held.end())
            held.push_back({*date, *created, item});
        else if (*created > same->created)
            *same = {*date, *created, item};
    }
    return held;
}

// Built outside the coroutines: g++ 12 destroys temporaries of a co_return expression twice.
PolarActivityFetch itemsResult(std::vector<Json> items)
{
    return common::Success<std::vector<Json>>{std::move(items)};
}

PolarActivityFetch failureResult(const QString &text)
{
    return common::Failure<QString>{text};
}

QString itemIdText(const Json &item)
{
    return item.is_object() && item.contains("id") ? internal::logText(item["id"])
                                                   : QStringLiteral("none");
}

QCoro::Task<void> polarActivityChunk(std::shared_ptr<http::HttpClient> client,
                                     std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                                     SavePolarActivitySummary save,
                                     DateTime from,
                                     DateTime to,
                                     integrations::DeviceService devices);

// Reports failed requests, unexpected statuses and unknown body shapes as failure values with a
// readable text, so callers have to check the result and not rely on an exception.
QCoro::Task<PolarActivityFetch>
fetchPolarActivities(std::shared_ptr<http::HttpClient> client, DateTime from, DateTime to)
{
    const QString fromText = internal::dateText(from);
    const QString toText = internal::dateText(to);
    logging::getLogger().info(QStringLiteral("Fetching Polar activities from ") + fromText
                              + QStringLiteral(" to ") + toText);
    http::HttpRequest request;
    request.path = activitiesPath;
    request.query = {{QStringLiteral("from"), fromText},
                     {QStringLiteral("to"), toText},
                     {QStringLiteral("steps"), QStringLiteral("true")},
                     {QStringLiteral("activity_zones"), QStringLiteral("true")}};
    auto sending = client->send(std::move(request));
    const http::HttpResult result = co_await std::move(sending);
    if (result.isFailure()) {
        const http::HttpError error = *result.errorOrNull();
        // With a response the backend's error code picks the message for the user; without one
        // there is just the client's own error text to pass on.
        if (error.response) {
            const backend_error::ApiError apiError = backend_error::parseApiError(error.response);
            logging::getLogger().error(QStringLiteral("Failed to fetch Polar activity data"),
                                       QString::fromStdString(apiError.toJson().dump()));
            co_return failureResult(
                backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Polar")));
        }
        logging::getLogger().error(QStringLiteral("Unexpected error during Polar activity sync"),
                                   error.message);
        co_return failureResult(QStringLiteral("Failed to fetch activity data: ") + error.message);
    }
    const http::HttpResponse response = *result.dataOrNull();
    // 204 means no content, so it is a success with no items and has to be handled before the body
    // is looked at.
    if (response.statusCode == 204)
        co_return itemsResult(std::vector<Json>());
    if (response.statusCode != 200)
        co_return failureResult(QStringLiteral("Failed to fetch activities: ")
                                + QString::number(response.statusCode));
    const Json &body = response.data;
    // Points into `response`, which stays in the coroutine's frame until the items are built. A
    // bare array and an object with an "activities" array are both accepted.
    const Json *list = nullptr;
    if (body.is_array())
        list = &body;
    else if (body.is_object() && body.contains("activities") && body["activities"].is_array())
        list = &body["activities"];
    if (!list)
        co_return failureResult(QStringLiteral("Invalid API response structure"));
    std::vector<Json> items;
    items.reserve(list->size());
    for (const Json &item : *list)
        items.push_back(normalizePolarActivity(item));
    co_return itemsResult(std::move(items));
}

// Stores the summary first, because its outcome decides whether the samples are written at all.
QCoro::Task<void> storePolarDay(std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                                SavePolarActivitySummary save,
                                HeldItem held,
                                integrations::DeviceService devices)
{
    auto store = save(held.item, devices);
    // An item older than the stored day leaves the day's samples as they are too.
    if (!co_await std::move(store))
        co_return;
    // The summary row is already stored at this point and stays when the samples fail. Syncing the
    // same item again can still write them, since StoreSyncedDay accepts an equal creation time
    // and returns true.
    try {
        const PolarSampleTexts texts = polarSampleTexts(held.item);
        samplestore::PolarActivitySeries series{
            internal::requiredDateTime(held.item, "date"), texts.steps, texts.zones};
        auto write = samplestore::savePolarActivitySamples(samples, std::move(series));
        co_await std::move(write);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to save Polar samples to DuckDB"),
                                   runtime::errorMessage(std::current_exception()));
        // Raised again so that polarActivityChunk can log which day failed and end the chunk.
        throw;
    }
    logging::getLogger().debug(QStringLiteral("Saved Polar activity samples to DuckDB: ")
                               + held.date);
}

QCoro::Task<void> polarActivityChunk(std::shared_ptr<http::HttpClient> client,
                                     std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                                     SavePolarActivitySummary save,
                                     DateTime from,
                                     DateTime to,
                                     integrations::DeviceService devices)
{
    auto fetch = fetchPolarActivities(client, from, to);
    const PolarActivityFetch fetched = co_await std::move(fetch);
    // Ends without an exception, so the caller cannot tell a failed fetch from a finished chunk
    // except through the log.
    if (fetched.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to sync Polar activities: ")
                                   + *fetched.errorOrNull());
        co_return;
    }
    const std::vector<HeldItem> held = latestPerDate(*fetched.dataOrNull());
    QStringList dates;
    for (const HeldItem &day : held) {
        logging::getLogger().info(QStringLiteral("Saving activity for date: ") + day.date);
        // Days are stored one after another. When one fails, those before it stay stored and those
        // after it are not tried.
        try {
            auto store = storePolarDay(samples, save, day, devices);
            co_await std::move(store);
        } catch (...) {
            // The day is named by its id and date; the item itself may be large.
            logging::getLogger().error(QStringLiteral("Failed to save activity for date ")
                                           + day.date,
                                       runtime::errorMessage(std::current_exception()));
            logging::getLogger().error(QStringLiteral("Activity data that failed: id=")
                                       + itemIdText(day.item) + QStringLiteral(", date=")
                                       + day.date);
            throw;
        }
        // Reached for a day whose item was older than the stored row as well, since storePolarDay
        // returns normally then. The closing log line thus lists the days handled, not the rows
        // written.
        dates << day.date;
    }
    logging::getLogger().info(QStringLiteral("Fetched ") + QString::number(held.size())
                              + QStringLiteral(" Polar activities for days: ")
                              + dates.join(QStringLiteral(", ")));
}

// Updates all rows of the date in one statement and drops the update's result, so a date without
// rows passes silently.
QCoro::Task<void> updateDay(std::shared_ptr<database::TavroloDatabase> database,
                            database::PolarActivitySummaryCompanion values,
                            DateTime date)
{
    auto update = database->update(std::move(values), database::equals(&PolarActivity::date, date));
    (void)co_await std::move(update);
}

} // namespace

int polarZoneIndex(const QString &zone)
{
    // The position in this array is the index that goes into the zone texts, so reordering the
    // names would change the meaning of samples already saved.
    static const std::array<QString, 5> names{QStringLiteral("SEDENTARY"),
                                              QStringLiteral("LIGHT"),
                                              QStringLiteral("MODERATE"),
                                              QStringLiteral("VIGOROUS"),
                                              QStringLiteral("HIGH")};
    // The match is exact: "LIGHT" gives 1, but "light" is not found and gives 0.
    const auto found = std::find(names.begin(), names.end(), zone);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

Json normalizePolarActivity(const Json &original)
{
    // Passed on unchanged; latestPerDate later skips it with a warning.
    if (!original.is_object())
        return original;
    Json item = original;
    // Runs before the id is derived, because the id comes from "date". "2024-03-05T07:30:00" sets
    // "date" to "2024-03-05" and "created" to the whole text, replacing values the item already
    // had.
    if (const auto start = common::jsonTextMember(item, "start_time")) {
        item["date"] = start->section(u'T', 0, 0).toStdString();
        item["created"] = start->toStdString();
    }
    if (const auto date = common::jsonTextMember(item, "date")) {
        const QStringList parts = date->split(u'-');
        bool isNumber = false;
        const qlonglong id = parts.join(QString()).toLongLong(&isNumber);
        // "2024-03-05" has three parts that join to 20240305. Any other shape, such as "2024-03",
        // leaves the item's id as it was.
        if (parts.size() == 3 && isNumber)
            item["id"] = static_cast<std::int64_t>(id);
    }
    copyWhenMissing(item, "active_calories", "active-calories");
    copyWhenMissing(item, "steps", "active-steps");
    copyWhenMissing(item, "active_duration", "duration");
    copyWhenMissing(item, "inactivity_alert_count", "inactivity-alert-count");
    copyWhenMissing(item, "distance_from_steps", "distance-from-steps");
    if (item.contains("samples") && item["samples"].is_object()) {
        // A copy, because the lists below are read through pointers while keys are added to
        // `item`. An ordered JSON object keeps its members in a vector, so an insertion can move
        // them and leave pointers into it dangling.
        const Json samples = item["samples"];
        if (const Json *steps = listAt(samples, "steps")) {
            Json moved = Json::array();
            for (Json sample : *steps) {
                // Renamed to "time", the key polarSampleTexts looks for first. Samples without a
                // "timestamp" are carried over as they are.
                if (sample.is_object() && sample.contains("timestamp")) {
                    sample["time"] = sample["timestamp"];
                    sample.erase("timestamp");
                }
                moved.push_back(std::move(sample));
            }
            item["step_samples"] = Json{{"samples", std::move(moved)}};
        }
        if (const Json *zones = listAt(samples, "activity_zones"))
            normalizeZones(item, *zones);
    }
    // Comes after the "samples" block, so that a series built there wins over one the item carried
    // under the hyphenated key.
    copyWhenMissing(item, "step-samples", "step_samples");
    copyWhenMissing(item, "zone-samples", "zone_samples");
    return item;
}

// Builds the texts from a normalised item. A step sample at 1709596800000 with 120 steps becomes
// "1709596800000;120"; an item without series gives two empty texts. A sample without a readable
// time throws, which fails the whole day.
PolarSampleTexts polarSampleTexts(const Json &item)
{
    PolarSampleTexts texts;
    QStringList steps;
    if (const Json *list = listAt(item, "step_samples")) {
        for (const Json &sample : *list) {
            // Series copied over from "step-samples" did not go through the renaming, so their
            // "timestamp" is accepted too.
            const Json time =
                sample.contains("time") ? sample["time"] : sample.value("timestamp", Json());
            steps << QString::number(millisOf(time, "time")) + u';'
                         + QString::number(internal::integerOr(sample, "steps", 0));
        }
    }
    QStringList zones;
    if (const Json *list = listAt(item, "zone_samples")) {
        for (const Json &sample : *list) {
            // Read before the zones are checked, so a group needs a valid time even when it holds
            // no zones.
            const std::int64_t millis = millisOf(sample.value("time", Json()), "time");
            const auto *entries = common::jsonMember(sample, "activity-zones");
            if (!entries || !entries->is_array())
                continue;
            for (const Json &zone : *entries) {
                // The group's time is repeated for each of its zones: at 1000 ms, index 1 for 600
                // seconds and index 2 for 300 become "1000;1;600,1000;2;300".
                zones << QString::number(millis) + u';'
                             + QString::number(internal::integerOr(zone, "index", 0)) + u';'
                             + QString::number(internal::integerOr(zone, "inzone", 0));
            }
        }
    }
    texts.steps = steps.join(u',');
    texts.zones = zones.join(u',');
    return texts;
}

QCoro::Task<PolarActivityFetch> fetchPolarActivityForRange(DateTime from, DateTime to)
{
    return fetchPolarActivityForRange(runtime::ServiceRegistry::instance(), from, to);
}

QCoro::Task<PolarActivityFetch>
fetchPolarActivityForRange(runtime::ServiceRegistry &registry, DateTime from, DateTime to)
{
    // The client is looked up here, outside the coroutine, and the shared pointer passed on keeps
    // it alive while the request runs.
    return fetchPolarActivities(registry.find<http::HttpClient>(), from, to);
}

SavePolarActivitySummary
savePolarActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database)
{
    // The lambda is a plain function that calls a coroutine, not a coroutine itself. The database
    // pointer is copied into the coroutine's frame, so the task may outlive this callable;
    // captures of a coroutine lambda would end with it.
    return [database](Json item, integrations::DeviceService devices) {
        return storeSyncedItem(database, std::move(item), std::move(devices));
    };
}

PolarActivityChunkSync syncPolarActivityForRange(SavePolarActivitySummary save)
{
    return syncPolarActivityForRange(runtime::ServiceRegistry::instance(), std::move(save));
}

PolarActivityChunkSync syncPolarActivityForRange(runtime::ServiceRegistry &registry,
                                                 SavePolarActivitySummary save)
{
    // The registry is held by reference, so it must outlive the returned callable. `save` is
    // copied into each chunk, which lets the callable be used repeatedly.
    return [&registry, save = std::move(save)](
               DateTime from, DateTime to, integrations::DeviceService devices) {
        // Looked up when called; the chunk's frame holds them from then on.
        return polarActivityChunk(registry.find<http::HttpClient>(),
                                  samplestore::registeredSampleStore(registry),
                                  save,
                                  from,
                                  to,
                                  std::move(devices));
    };
}

SavePolarDailyActivity
savePolarDailyActivity(std::shared_ptr<database::TavroloDatabase> database,
                       std::shared_ptr<samplestore::AbstractDuckDbService> samples)
{
    return [database, samples](activity::DailyActivity day) {
        return storeArchiveDay(database, samples, std::move(day));
    };
}

std::vector<samplestore::GenericPeriodEntity>
dailyActivityStepsToGenericPeriods(const activity::DailyActivity &day)
{
    std::vector<std::map<DateTime, double>> series;
    for (const activity::StepSeries &steps : day.stepSamples) {
        std::map<DateTime, double> values;
        // Counts are widened to double so that steps and MET values can share genericPeriodsOf.
        // emplace keeps the first value should a time occur twice in a series.
        for (const auto &[time, count] : steps)
            values.emplace(time, static_cast<double>(count));
        series.push_back(std::move(values));
    }
    return genericPeriodsOf(
        series, samplestore::GenericPeriodType::Steps, samplestore::sourceToInt(day.integration));
}

std::vector<samplestore::GenericPeriodEntity>
dailyActivityMetToGenericPeriods(const activity::DailyActivity &day)
{
    // The MET series already have the map form that genericPeriodsOf takes, so no conversion is
    // needed.
    return genericPeriodsOf(day.metSamples,
                            samplestore::GenericPeriodType::Met,
                            samplestore::sourceToInt(day.integration));
}

SetPolarHrDataAverages setPolarHrDataAverages(std::shared_ptr<database::TavroloDatabase> database)
{
    return [database](std::optional<std::int64_t> average,
                      std::optional<std::int64_t> maximum,
                      std::optional<std::int64_t> minimum,
                      DateTime date) {
        // All three columns are set on each call, including those whose argument holds no value.
        database::PolarActivitySummaryCompanion companion;
        companion.set(&PolarActivity::averageHeartRate, average)
            .set(&PolarActivity::maxHeartRate, maximum)
            .set(&PolarActivity::minHeartRate, minimum);
        // Rows are matched by equality with the stored date, so a time such as 07:30 on the same
        // day would not find a row dated midnight.
        return updateDay(database, std::move(companion), date);
    };
}

} // namespace tavrolo::activity_sync
