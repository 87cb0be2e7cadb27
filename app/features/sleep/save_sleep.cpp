/*
 * Stores a night in the table of its provider and then drops the cached averages. A Polar night
 * becomes a database row plus, if it has any samples, a set of series for the sample store; an
 * Intervals night becomes a single row read from its wellness record. The two Polar writes share a
 * flag: the row write says whether its row went in, and the series write does nothing if it did
 * not.
 */
#include "features/sleep/save_sleep.h"

#include "common/json_member.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "data/storage/dual_write.h"
#include "features/sleep/internal/sleep_log.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_phases.h"
#include "features/sleep/sleep_provider.h"

#include <cmath>

namespace tavrolo::sleep {

namespace {

using Json = nlohmann::ordered_json;

// A series as a JSON object keyed by each sample's epoch milliseconds; none when empty.
template<typename T, typename ValueOf>
std::optional<QString> seriesJson(const SampleMap<T> &samples, ValueOf valueOf)
{
    // An empty series becomes no text at all, not "{}".
    if (samples.empty())
        return std::nullopt;
    Json object = Json::object();
    auto &entries = object.get_ref<Json::object_t &>();
    entries.reserve(samples.size());
    std::optional<std::int64_t> latest;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The key has no fraction: samples at 1000.2 ms and 1000.7 ms both become "1000".
        const std::int64_t millis = samples.timeAt(i).millisecondsSinceEpoch();
        std::string key = std::to_string(millis);
        // Only a key at or before one written may repeat it (samples apart by less than a
        // millisecond): then the later one replaces it.
        if (latest && millis <= *latest) {
            object[key] = valueOf(samples.valueAt(i));
            continue;
        }
        latest = millis;
        // Appended without the search for an equal key that operator[] makes; this holds because
        // the key is later than all before it.
        entries.emplace_back(std::move(key), valueOf(samples.valueAt(i)));
    }
    return QString::fromStdString(object.dump());
}

samplestore::PolarSleepSeries polarSeries(const QString &key, const SleepFields &f)
{
    return {
        .date = key,
        .heartRate = seriesJson(f.hrSamples, [](int value) { return Json(value); }),
        .hrv = seriesJson(f.hrvSamples, [](int value) { return Json(value); }),
        .breathingRate = seriesJson(f.breathingSamples, [](double value) { return Json(value); }),
        .hypnogram = seriesJson(f.hypnogram,
                                [](SleepPhase phase) { return Json(polarSleepPhaseCode(phase)); })};
}

// Only the four series that polarSeries stores count; a night with nothing but SpO2 or stress
// samples needs no second write.
bool hasSeries(const SleepFields &f)
{
    return !f.hrSamples.empty() || !f.hrvSamples.empty() || !f.breathingSamples.empty()
           || !f.hypnogram.empty();
}

// Puts the result of the insert where writePolarSeries reads it. The flag is shared because both
// tasks are made separately and either may outlive the function that started them.
QCoro::Task<void> writePolarRow(std::shared_ptr<database::TavroloDatabase> database,
                                database::PolarSleep row,
                                bool replace,
                                std::shared_ptr<bool> written)
{
    *written = co_await savePolarEntity(std::move(database), std::move(row), replace);
}

// A night kept in place of this one keeps its own series too.
QCoro::Task<void> writePolarSeries(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                   samplestore::PolarSleepSeries series,
                                   std::shared_ptr<const bool> written)
{
    // Read when the task runs, not when it is made, so the row write must have finished by then;
    // before that the flag is still false and the series would be skipped.
    if (*written)
        co_await samplestore::savePolarSleepSamples(std::move(store), std::move(series));
}

QCoro::Task<void> savePolarSleep(SleepServices services, Sleep sleep, bool replace)
{
    const QString key = sleepCalendarDateString(sleep->date);
    database::PolarSleep row = polarSleepFromSleepModel(sleep);
    // The row is all there is to store, so the sample store is left alone.
    if (!hasSeries(sleep.fields())) {
        (void)co_await savePolarEntity(services.database, std::move(row), replace);
        co_return;
    }
    const samplestore::PolarSleepSeries series = polarSeries(key, sleep.fields());
    const auto written = std::make_shared<bool>(false);
    // The work is in a coroutine function that takes its values as parameters. A coroutine that
    // used the lambda's captures would depend on the lambda still being there after a suspension,
    // while parameters live in the coroutine's own frame.
    const std::function<QCoro::Task<void>()> writeRow =
        [database = services.database, row = std::move(row), replace, written] {
            return writePolarRow(database, row, replace, written);
        };
    const std::function<QCoro::Task<void>()> writeSeries =
        [store = services.sampleStore, series, written] {
            return writePolarSeries(store, series, written);
        };
    const QString label = QStringLiteral("Polar sleep ") + key;
    // The label names the night by its calendar day. The row comes first, as the series depend on
    // the flag it sets.
    co_await storage::dualWrite<void>(label, writeRow, writeSeries);
}

template<typename T>
std::optional<T> wellnessValue(const Json &record, const char *key)
{
    // An absent value is no error and gives an empty field; only a value of the wrong kind throws.
    const auto *found = common::presentJsonMember(record, key);
    if (!found)
        return std::nullopt;
    if constexpr (std::is_same_v<T, std::int64_t>) {
        // Strict about the kind, not the amount: 27000 passes, but 27000.0 is a floating-point
        // number in JSON and throws.
        if (!found->is_number_integer())
            throw SleepFormatError(QStringLiteral("Intervals sleep value ") + QLatin1String(key)
                                   + QStringLiteral(" must be a whole number"));
        return found->get<std::int64_t>();
    } else {
        // Whole numbers are accepted too: 82 is read as 82.0.
        if (!found->is_number())
            throw SleepFormatError(QStringLiteral("Intervals sleep value ") + QLatin1String(key)
                                   + QStringLiteral(" must be a number"));
        return found->get<double>();
    }
}

QCoro::Task<void> saveIntervalsSleep(SleepServices services, Sleep sleep)
{
    const Json record = sleep->data.toJson();
    if (!record.is_object())
        throw SleepFormatError(
            QStringLiteral("An Intervals night's data must be its wellness record (a map)"));
    // All values are read before the upsert starts, so a value of the wrong kind leaves the stored
    // row as it was.
    database::IntervalsSleepsCompanion companion;
    companion.set(&database::IntervalsSleepEntity::id, sleep->id)
        .set(&database::IntervalsSleepEntity::date, sleep->date)
        .set(&database::IntervalsSleepEntity::sleepSecs,
             wellnessValue<std::int64_t>(record, "sleep_secs"))
        .set(&database::IntervalsSleepEntity::sleepScore,
             wellnessValue<double>(record, "sleep_score"))
        .set(&database::IntervalsSleepEntity::sleepQuality,
             wellnessValue<std::int64_t>(record, "sleep_quality"))
        .set(&database::IntervalsSleepEntity::avgSleepingHR,
             wellnessValue<double>(record, "avg_sleeping_hr"))
        .set(&database::IntervalsSleepEntity::readiness,
             wellnessValue<double>(record, "readiness"));
    (void)co_await services.database->upsert(std::move(companion));
    internal::sleepLog(logging::LogLevel::Debug,
                       QStringLiteral("Saved Intervals sleep ") + sleep->id);
}

} // namespace

// This alone doesn't clear the cached averages; saveSleep does that after its writes.
QCoro::Task<bool> savePolarEntity(std::shared_ptr<database::TavroloDatabase> database,
                                  database::PolarSleep row,
                                  bool replace)
{
    const auto write = [row = std::move(row), replace](database::Session &session) {
        // Replacing needs no lookup, since the row is written whether or not one is stored.
        if (replace) {
            session.insert(row, database::InsertMode::InsertOrReplace);
            return true;
        }
        // Looked up in the same transaction, so the answer is the insert's own.
        const auto stored = session.selectFirst<database::PolarSleeps>(
            database::Query{.where = database::equals(&database::PolarSleep::date, row.date)});
        if (stored)
            return false;
        session.insert(row, database::InsertMode::InsertOrIgnore);
        return true;
    };
    // The lambda owns the row and stays in this coroutine's frame until the transaction has been
    // awaited.
    co_return co_await database->transaction(write);
}

QCoro::Task<void> saveSleep(SleepServices services, Sleep sleep, bool replace)
{
    const QString &integration = sleep->integration;
    if (integration == u"polar")
        co_await savePolarSleep(services, sleep, replace);
    else if (integration == u"intervals")
        co_await saveIntervalsSleep(services, sleep);
    else
        throw UnknownSleepIntegrationError(integration);
    // Reached only when the write above did not throw; a night that failed to save leaves the
    // cache as it is. Clearing before the write would let old values be cached again while it is
    // under way.
    if (services.averages)
        services.averages->clear();
}

} // namespace tavrolo::sleep
