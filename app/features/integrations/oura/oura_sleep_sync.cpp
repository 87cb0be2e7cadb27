/*
 * Turns one joined Oura sleep record into a database row and a set of time series, and stores
 * both. saveOuraSleepJson hands two writers to storage::dualWrite: one leads through
 * saveOuraSleepJsonToDb and ouraSleepRowFromJson, the other through saveSeries and the series
 * converters. Both sides use the trimmed id, which ties the series to its row. Single values and
 * the lowest and highest readings go into the row, while the full series and the sleep phases go
 * to the sample store.
 */
#include "features/integrations/oura/oura_sleep_sync.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "data/storage/dual_write.h"
#include "features/integrations/oura/internal/oura_values.h"
#include "features/sleep/sleep_services.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::oura_integration {

namespace {

using database::OuraSleep;
using internal::_toBool;
using internal::_toDouble;
using internal::_toInt;
using internal::member;
using internal::nested;

/// A record that cannot become a row.
class OuraSleepFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// "id" as text; none when missing or null; a value of another kind is an error.
std::optional<QString> idOf(const Json &record)
{
    const Json *id = member(record, "id");
    if (id == nullptr || id->is_null())
        return std::nullopt;
    if (!id->is_string())
        throw OuraSleepFormatError("the Oura sleep id is not a text");
    return QString::fromStdString(id->get<std::string>());
}

const std::vector<Json> &emptyItems()
{
    static const std::vector<Json> none;
    return none;
}

/// The items of a series object or a bare list.
std::vector<Json> extractItems(const Json *series)
{
    if (series == nullptr)
        return emptyItems();
    // A bare list counts for the row's ranges, though _convertOuraTimeSeries gives no text for
    // one: heart rates [60, 52] still give a range of 52 to 60.
    if (series->is_array())
        return series->get<std::vector<Json>>();
    const Json *items = member(*series, "items");
    if (items != nullptr && items->is_array())
        return items->get<std::vector<Json>>();
    return emptyItems();
}

// Gives each item a text, nulls included, so that a reading keeps its place in the joined series:
// 60, null, 58 becomes "60,null,58".
QString itemText(const Json &item)
{
    if (item.is_null())
        return QStringLiteral("null");
    if (item.is_string())
        return QString::fromStdString(item.get<std::string>());
    return QString::fromStdString(item.dump());
}

/// Both ends of the heart-rate range; 255 is the ring's "no reading".
std::optional<std::pair<double, double>> heartRateRange(const Json &record)
{
    std::optional<std::pair<double, double>> range;
    for (const Json &item : extractItems(member(record, "heart_rate"))) {
        const std::optional<double> value = _toDouble(&item);
        // Skipped before the comparison, as a single 255 would otherwise become the maximum.
        // Readings 60, 255, 52 give 52 and 60; a series of nothing but 255 gives no range.
        if (!value || *value == 255)
            continue;
        range = range ? std::pair{std::min(range->first, *value), std::max(range->second, *value)}
                      : std::pair{*value, *value};
    }
    return range;
}

// Lowest and highest HRV as integers, built like heartRateRange but with no marker value to leave
// out. Items that _toInt cannot read are skipped, and without a readable item there is no range.
std::optional<std::pair<std::int64_t, std::int64_t>> hrvRange(const Json &record)
{
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    for (const Json &item : extractItems(member(record, "hrv"))) {
        const std::optional<std::int64_t> value = _toInt(&item);
        if (!value)
            continue;
        range = range ? std::pair{std::min(range->first, *value), std::max(range->second, *value)}
                      : std::pair{*value, *value};
    }
    return range;
}

// A missing or unreadable value is stored as 0 and can no longer be told from a real 0. Row fields
// read with _toInt alone keep that difference.
std::int64_t intOrZero(const Json &record, const char *key)
{
    return _toInt(member(record, key)).value_or(0);
}

// Reads two levels down, as in readiness.contributors.hrv_balance. A record without the
// contributors object gives none, so the score stays empty instead of becoming 0.
std::optional<std::int64_t> readiness(const Json &record, const char *key)
{
    const Json *contributors = nested(record, "readiness", "contributors");
    if (contributors == nullptr || !contributors->is_object())
        return std::nullopt;
    return _toInt(member(*contributors, key));
}

std::optional<std::int64_t> sleepContributor(const Json &record, const char *key)
{
    return _toInt(nested(record, "sleep_score_contributors", key));
}

/// The flat start keys must be texts when they are there.
const Json *flatStart(const Json &record, const char *key)
{
    const Json *value = member(record, key);
    // Missing and null pass through; a number throws. The check runs before ouraSleepSeriesStart
    // is entered, so it applies even when the series object has a usable timestamp of its own.
    if (value != nullptr && !value->is_null() && !value->is_string())
        throw OuraSleepFormatError(std::string("the Oura sleep's \"") + key + "\" is not a text");
    return value;
}

// Collects the whole series before the write starts, so a flat start of the wrong kind throws with
// nothing sent to the sample store. The parameters are held by value, so the coroutine owns the
// record that the pointers from member lead into.
QCoro::Task<void>
saveSeries(std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore, Json record, QString id)
{
    samplestore::OuraSleepSeries series;
    series.sleepId = id;
    series.heartRate = _convertOuraTimeSeries(member(record, "heart_rate"));
    series.hrv = _convertOuraTimeSeries(member(record, "hrv"));
    series.movement = _convertOuraTimeSeries(member(record, "movement_30_sec"));
    series.heartRateStart =
        ouraSleepSeriesStart(flatStart(record, "heart_rate_start"), member(record, "heart_rate"));
    series.hrvStart = ouraSleepSeriesStart(flatStart(record, "hrv_start"), member(record, "hrv"));
    series.heartRateInterval = ouraSleepSeriesInterval(member(record, "heart_rate_interval"),
                                                       member(record, "heart_rate"));
    series.hrvInterval =
        ouraSleepSeriesInterval(member(record, "hrv_interval"), member(record, "hrv"));
    series.bedtimeStart = internal::_parseDateTime(member(record, "bedtime_start"));
    series.phases = _nonEmptyString(member(record, "sleep_phase_5_min"));
    auto write = samplestore::saveOuraSleepSamples(std::move(sampleStore), std::move(series));
    co_await std::move(write);
}

/// A key's numeric value for the order of a series object; none for a key that is no number.
std::optional<double> numericKey(const std::string &key)
{
    bool ok = false;
    const double value = QString::fromStdString(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<QString> _convertOuraTimeSeries(const Json *value)
{
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (value->is_string()) {
        QString text = QString::fromStdString(value->get<std::string>());
        return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
    }
    if (!value->is_object()) {
        logging::getLogger().warning(QStringLiteral("Unexpected time series data type: ")
                                     + QString::fromLatin1(value->type_name()));
        return std::nullopt;
    }
    QStringList parts;
    // An "items" list is used even when it is empty, which gives none at the end; the keys matter
    // only when there is no such list.
    if (const Json *items = member(*value, "items"); items != nullptr && items->is_array()) {
        for (const Json &item : *items)
            parts.push_back(itemText(item));
    } else {
        // Keys are offsets: "10" comes after "2".
        std::vector<std::pair<std::string, const Json *>> entries;
        for (const auto &[key, entry] : value->items())
            entries.emplace_back(key, &entry);
        // Numeric keys come first by value, then the rest by text, so "10", "x", "2" become "2",
        // "10", "x". Comparing text alone would put "10" ahead of "2" and mix up the readings.
        // Keys of equal value, such as "1" and "1.0", keep their order in the record, because the
        // sort is stable and the JSON type preserves insertion order.
        std::stable_sort(entries.begin(), entries.end(), [](const auto &left, const auto &right) {
            const std::optional<double> a = numericKey(left.first);
            const std::optional<double> b = numericKey(right.first);
            if (a && b)
                return *a < *b;
            if (a || b)
                return a.has_value();
            return left.first < right.first;
        });
        for (const auto &entry : entries)
            parts.push_back(itemText(*entry.second));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u',');
}

std::optional<common::DateTime> ouraSleepSeriesStart(const Json *flatText, const Json *series)
{
    if (series != nullptr && series->is_object()) {
        if (const auto start = internal::_parseDateTime(member(*series, "timestamp")))
            return start;
    }
    return internal::_parseDateTime(flatText);
}

std::optional<double> ouraSleepSeriesInterval(const Json *flatValue, const Json *series)
{
    if (series != nullptr && series->is_object()) {
        if (const auto interval = _toDouble(member(*series, "interval")))
            return interval;
    }
    return _toDouble(flatValue);
}

std::optional<QString> _nonEmptyString(const Json *value)
{
    if (value == nullptr || !value->is_string() || value->get<std::string>().empty())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

OuraSleep ouraSleepRowFromJson(const Json &record, std::int64_t deviceId)
{
    if (!record.is_object())
        throw OuraSleepFormatError("the Oura sleep record is not a JSON object");
    // Missing, null and blank ids all become the empty text, so one check covers them. A padded id
    // such as " a1 " is stored as "a1", the form saveOuraSleepJson also uses for the series.
    const QString id = idOf(record).value_or(QString()).trimmed();
    if (id.isEmpty())
        throw OuraSleepFormatError("Missing Oura sleep id");

    OuraSleep row;
    row.id = id;
    const Json *type = member(record, "type");
    row.type = type != nullptr && type->is_string()
                   ? QString::fromStdString(type->get<std::string>())
                   : QStringLiteral("unknown");
    const Json *day = member(record, "day");
    row.day = day != nullptr && day->is_string() ? QString::fromStdString(day->get<std::string>())
                                                 : QString();
    // The fallback is the moment of conversion, so converting the same incomplete record twice can
    // give different bedtimes.
    row.bedtimeStart =
        internal::_parseDateTime(member(record, "bedtime_start")).value_or(common::DateTime::now());
    row.bedtimeEnd =
        internal::_parseDateTime(member(record, "bedtime_end")).value_or(common::DateTime::now());
    row.averageHeartRate = _toDouble(member(record, "average_heart_rate")).value_or(0);
    const auto heartRate = heartRateRange(record);
    // Needs averageHeartRate to be set already. With no usable reading and an average of 54.5 both
    // ends become 54.5; with no average either, both are 0.
    row.minHeartRate = heartRate ? heartRate->first : row.averageHeartRate;
    row.maxHeartRate = heartRate ? heartRate->second : row.averageHeartRate;
    // Stays empty when absent, while the range below falls back to a number: an average of 48
    // without readings gives 48 and 48, a missing average 0 and 0.
    row.averageHrv = _toInt(member(record, "average_hrv"));
    const auto hrv = hrvRange(record);
    row.minHrv = hrv ? hrv->first : row.averageHrv.value_or(0);
    row.maxHrv = hrv ? hrv->second : row.averageHrv.value_or(0);
    row.averageBreath = _toDouble(member(record, "average_breath")).value_or(0);
    row.lowestHeartRate = _toInt(member(record, "lowest_heart_rate"));
    row.awakeTime = intOrZero(record, "awake_time");
    row.deepSleepDuration = intOrZero(record, "deep_sleep_duration");
    row.lightSleepDuration = intOrZero(record, "light_sleep_duration");
    row.remSleepDuration = intOrZero(record, "rem_sleep_duration");
    row.totalSleepDuration = intOrZero(record, "total_sleep_duration");
    row.timeInBed = intOrZero(record, "time_in_bed");
    row.efficiency = intOrZero(record, "efficiency");
    row.latency = intOrZero(record, "latency");
    row.restlessPeriods = intOrZero(record, "restless_periods");
    row.period = _toInt(member(record, "period"));
    row.lowBatteryAlert = _toBool(member(record, "low_battery_alert")).value_or(false);
    row.readinessScore = _toInt(nested(record, "readiness", "score"));
    row.readinessScoreActivityBalance = readiness(record, "activity_balance");
    row.readinessScoreBodyTemperature = readiness(record, "body_temperature");
    row.readinessScoreHrvBalance = readiness(record, "hrv_balance");
    row.readinessScorePreviousDayActivity = readiness(record, "previous_day_activity");
    row.readinessScorePreviousNight = readiness(record, "previous_night");
    row.readinessScoreRecoveryIndex = readiness(record, "recovery_index");
    row.readinessScoreRestingHeartRate = readiness(record, "resting_heart_rate");
    row.readinessScoreSleepBalance = readiness(record, "sleep_balance");
    row.temperatureDeviation = _toDouble(nested(record, "readiness", "temperature_deviation"));
    row.temperatureTrendDeviation =
        _toDouble(nested(record, "readiness", "temperature_trend_deviation"));
    row.readinessScoreDelta = _toInt(member(record, "readiness_score_delta"));
    row.sleepScore = _toInt(member(record, "sleep_score"));
    row.sleepScoreDeepSleep = sleepContributor(record, "deep_sleep");
    row.sleepScoreEfficiency = sleepContributor(record, "efficiency");
    row.sleepScoreLatency = sleepContributor(record, "latency");
    row.sleepScoreRemSleep = sleepContributor(record, "rem_sleep");
    row.sleepScoreRestfulness = sleepContributor(record, "restfulness");
    row.sleepScoreTiming = sleepContributor(record, "timing");
    row.sleepScoreTotalSleep = sleepContributor(record, "total_sleep");
    row.sleepScoreDelta = _toInt(member(record, "sleep_score_delta"));
    // The phases live in the sample store.
    row.sleepPhase5Min = QString();
    row.deviceId = deviceId;
    return row;
}

QCoro::Task<void> saveOuraSleepJsonToDb(std::shared_ptr<database::TavroloDatabase> database,
                                        Json record,
                                        integrations::DeviceService devices)
{
    // The handler below only keeps the exception; the log entry and the rethrow come after it. The
    // record is a by-value parameter that is read but not moved from, so it is still whole for the
    // log.
    std::exception_ptr failure;
    try {
        // A record that cannot become a row fails before a device row is made for it.
        (void)ouraSleepRowFromJson(record, 0);
        auto device = devices.getOrCreateOuraDevice();
        const std::int64_t deviceId = co_await std::move(device);
        auto upsert = database->upsert(ouraSleepRowFromJson(record, deviceId));
        (void)co_await std::move(upsert);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logging::getLogger().error(
            QStringLiteral("Failed to parse/save Oura sleep JSON to DB. payload=")
                + internal::_safeJson(record),
            runtime::errorMessage(failure));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void>
saveOuraSleepJson(OuraStores stores, Json record, integrations::DeviceService devices)
{
    std::exception_ptr failure;
    try {
        const std::optional<QString> id = idOf(record);
        const auto database = stores.database;
        const auto sampleStore = stores.sampleStore;
        // A plain lambda that returns the task: the copies made for the by-value parameters belong
        // to the called coroutine, which therefore does not depend on these captures afterwards.
        std::function<QCoro::Task<void>()> writeRow = [database, record, devices] {
            return saveOuraSleepJsonToDb(database, record, devices);
        };
        // This lambda is itself a coroutine, so its captures live in the function object and not
        // in the coroutine frame. They are read only before its first suspension, when saveSeries
        // gets its own copies.
        std::function<QCoro::Task<void>()> writeSamples =
            [sampleStore, record, id]() -> QCoro::Task<void> {
            if (!id)
                co_return;
            auto write = saveSeries(sampleStore, record, id->trimmed());
            co_await std::move(write);
        };
        auto write = storage::dualWrite<void>(QStringLiteral("Oura sleep ")
                                                  + id.value_or(QString()).trimmed(),
                                              writeRow,
                                              writeSamples);
        co_await std::move(write);
        // Cleared after the write, since a reader could otherwise refill the cache from the old
        // row. The cache is optional, and an exception from the dual write skips this step and
        // leaves the cached averages in place.
        if (stores.sleepAverages)
            stores.sleepAverages->clear();
    } catch (...) {
        failure = std::current_exception();
    }
    // A row failure passed on by dualWrite is logged a second time here, after the entry from
    // saveOuraSleepJsonToDb, and then goes on to the caller.
    if (failure) {
        logging::getLogger().error(QStringLiteral("saveOuraSleepJson failed. payload=")
                                       + internal::_safeJson(record),
                                   runtime::errorMessage(failure));
        std::rethrow_exception(failure);
    }
}

} // namespace tavrolo::oura_integration
