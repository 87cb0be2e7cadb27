/*
 * Gathers the stored nights of four providers into one list and computes means of chosen sleep
 * fields over the last 28 days. For the list, allRows reads each provider's table with just the
 * columns its mapper uses, resultsOf turns the rows into SleepSessionSearchResult values, and the
 * joined parts are sorted by day. Column names given to allRows and those read by the mapper are
 * tied together only by their text, so change both at once. For the means, nights become JSON maps
 * that are averaged key by key, and the outcome is kept in the services' averages cache when there
 * is one.
 */
#include "features/sleep/sleep_search.h"

#include "data/database/column_selection.h"
#include "data/database/schema_sql.h"
#include "data/database/tavrolo_database.h"
#include "features/sleep/internal/joined_parts.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_provider.h"
#include "features/sleep/sleep_queries.h"
#include "runtime/clock.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::sleep {

namespace {

using database::ResultRow;
using database::SqlValue;
using Json = nlohmann::ordered_json;

std::optional<std::int64_t> integerOf(const ResultRow &row, const char *column)
{
    const SqlValue &value = row.value(QString::fromLatin1(column));
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    // The finite check must come before the cast, because converting NaN or infinity to an integer
    // is undefined behaviour in C++.
    if (const auto *real = std::get_if<double>(&value); real && std::isfinite(*real))
        return static_cast<std::int64_t>(std::trunc(*real));
    return std::nullopt;
}

// Gives an empty string for a cell that holds no text; a number is not converted. Callers
// therefore can't tell a null cell from an empty one.
QString textOf(const ResultRow &row, const char *column)
{
    const auto *text = std::get_if<QString>(&row.value(QString::fromLatin1(column)));
    return text ? *text : QString();
}

// Goes through integerOf, so a real number of seconds loses its fraction and a null cell gives no
// time rather than the epoch.
std::optional<common::DateTime> timeOf(const ResultRow &row, const char *column)
{
    if (const auto seconds = integerOf(row, column))
        return common::DateTime::fromSecondsSinceEpoch(*seconds);
    return std::nullopt;
}

/// Every row of a table, with the named columns, latest first by `order`.
template<typename D>
QCoro::Task<database::ResultRows> allRows(std::shared_ptr<database::TavroloDatabase> database,
                                          std::vector<QString> columns,
                                          QString order)
{
    // The list is built for the table type D and can fail; the failure becomes a logic_error.
    // Since this is a coroutine, the exception is held in the task and thrown where the task is
    // awaited, not where allRows is called.
    const auto list = database::declaredColumnList<D>(columns);
    if (!list)
        throw std::logic_error(list.error().toStdString());
    // Named before the suspension: g++ 12 destroys temporaries of a co_await expression twice.
    QString sql = QStringLiteral("SELECT ") + *list + QStringLiteral(" FROM ")
                  + database::quoteIdentifier(QString::fromLatin1(D::tableName))
                  + QStringLiteral(" ORDER BY ") + database::quoteIdentifier(order)
                  + QStringLiteral(" DESC");
    // The database pointer is a by-value parameter, so the coroutine frame keeps the database
    // alive while the query is pending.
    co_return co_await database->customSelect(std::move(sql));
}

std::vector<QString> names(std::initializer_list<const char *> columns)
{
    std::vector<QString> list;
    for (const char *column : columns)
        list.push_back(QString::fromLatin1(column));
    return list;
}

// Missing scores, heart rates and stage lengths stay empty, but a missing total becomes a duration
// of 0, since duration is not optional. The night's own type is kept here, while the other mappers
// write a fixed "sleep".
SleepSessionSearchResult ouraResult(const ResultRow &row)
{
    SleepSessionSearchResult result{.id = textOf(row, "id"),
                                    .type = textOf(row, "type"),
                                    .date = sleepDayFromText(textOf(row, "day")),
                                    .startTime = timeOf(row, "bedtime_start"),
                                    .endTime = timeOf(row, "bedtime_end"),
                                    .duration = integerOf(row, "total_sleep_duration").value_or(0),
                                    .sleepScore = integerOf(row, "sleep_score"),
                                    .readinessScore = integerOf(row, "readiness_score"),
                                    .hrAvg = integerOf(row, "average_heart_rate"),
                                    .hrvAvg = integerOf(row, "average_hrv"),
                                    .remSleepDuration = integerOf(row, "rem_sleep_duration"),
                                    .deepSleepDuration = integerOf(row, "deep_sleep_duration"),
                                    .lightSleepDuration = integerOf(row, "light_sleep_duration"),
                                    .integration = QStringLiteral("oura")};
    return result;
}

// The columns read for this provider include no id and no total, so both are derived. The id is
// the date text with "-polar" appended. The duration is the sum of the three stages: deep 5400,
// light 14400 and a null rem give 19800, while remSleepDuration itself stays empty instead of
// showing 0.
SleepSessionSearchResult polarResult(const ResultRow &row)
{
    const auto deep = integerOf(row, "deep_sleep");
    const auto light = integerOf(row, "light_sleep");
    const auto rem = integerOf(row, "rem_sleep");
    const QString date = textOf(row, "date");
    return {.id = date + QStringLiteral("-polar"),
            .type = QStringLiteral("sleep"),
            .date = sleepDayFromText(date),
            .startTime = timeOf(row, "start_time"),
            .endTime = timeOf(row, "end_time"),
            .duration = deep.value_or(0) + light.value_or(0) + rem.value_or(0),
            .sleepScore = integerOf(row, "sleep_score"),
            .hrAvg = integerOf(row, "heart_rate_avg"),
            .hrvAvg = integerOf(row, "hrv_avg"),
            .remSleepDuration = rem,
            .deepSleepDuration = deep,
            .lightSleepDuration = light,
            .integration = QStringLiteral("polar")};
}

// The members not named here (readinessScore, hrAvg, hrvAvg and the two overrides) keep their
// empty defaults, and toMap then writes the three readings as null. Designated initializers must
// follow the order in which the struct declares its members, so a new one has to go in its
// declared place.
SleepSessionSearchResult garminResult(const ResultRow &row)
{
    return {.id = textOf(row, "summary_id"),
            .type = QStringLiteral("sleep"),
            .date = sleepDayFromText(textOf(row, "calendar_date")),
            .startTime = timeOf(row, "start_time"),
            .endTime = timeOf(row, "end_time"),
            .duration = integerOf(row, "duration_in_seconds").value_or(0),
            .sleepScore = integerOf(row, "sleep_score"),
            .remSleepDuration = integerOf(row, "rem_sleep_in_seconds"),
            .deepSleepDuration = integerOf(row, "deep_sleep_duration_in_seconds"),
            .lightSleepDuration = integerOf(row, "light_sleep_duration_in_seconds"),
            .integration = QStringLiteral("garmin")};
}

// The one mapper that fills the provider overrides. Its key and label are built from the source
// device and source name as well as the integration; those two are not stored in the result, so
// providerKey() could not rebuild them later.
SleepSessionSearchResult appleHealthResult(const ResultRow &row)
{
    const QString integration = QStringLiteral("apple_health");
    const QString sourceId = textOf(row, "source_device_id");
    const QString sourceName = textOf(row, "source_name");
    return {.id = textOf(row, "id"),
            .type = QStringLiteral("sleep"),
            .date = sleepDayFromText(textOf(row, "day")),
            .startTime = timeOf(row, "bedtime_start"),
            .endTime = timeOf(row, "bedtime_end"),
            .duration = integerOf(row, "total_sleep_duration").value_or(0),
            .hrAvg = integerOf(row, "heart_rate_avg"),
            .hrvAvg = integerOf(row, "hrv_avg"),
            .remSleepDuration = integerOf(row, "rem_sleep_duration"),
            .deepSleepDuration = integerOf(row, "deep_sleep_duration"),
            .lightSleepDuration = integerOf(row, "light_sleep_duration"),
            .integration = integration,
            .providerKeyOverride = buildSleepProviderKey(integration, sourceId, sourceName),
            .providerLabelOverride = buildSleepProviderLabel(integration, sourceId, sourceName)};
}

// The results of one provider's read, in its order.
QCoro::Task<std::vector<SleepSessionSearchResult>>
resultsOf(QCoro::Task<database::ResultRows> read,
          SleepSessionSearchResult (*toResult)(const ResultRow &))
{
    // The task is a by-value parameter and lives in this coroutine's frame until the rows arrive.
    // An error from the read is rethrown here and travels on through this task to whoever awaits
    // it.
    const database::ResultRows rows = co_await std::move(read);
    std::vector<SleepSessionSearchResult> results;
    results.reserve(rows.size());
    for (const ResultRow &row : rows)
        results.push_back(toResult(row));
    co_return results;
}

// An empty value becomes JSON null, so the key stays in the map instead of vanishing.
Json optionalJson(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json();
}

Json timeJson(const std::optional<common::DateTime> &time)
{
    return time ? Json(time->toIso8601String().toStdString()) : Json();
}

// A number that may count: finite, and above 0 when asked.
bool counts(double number, const SleepAverageOptions &options)
{
    // With skipNonPositive, 0 and -1 are dropped and 0.5 counts; without it all three count. NaN
    // and infinity are dropped either way, as a single one would spoil the whole sum.
    return std::isfinite(number) && (!options.skipNonPositive || number > 0);
}

// Serves both as the keys looked up in each night's map and as the names a caller may ask for. A
// field added here is averaged and cached with the others, and has values of 0 and below skipped
// unless the test on "sleep_score" is extended.
const QStringList averagedFields{QStringLiteral("hr_average"),
                                 QStringLiteral("hrv_average"),
                                 QStringLiteral("breathing_average"),
                                 QStringLiteral("sleep_score")};

// Passed to the cache's fresh(), where an age of exactly 300 seconds is already too old.
constexpr int averagesMaxAgeSeconds = 300;
// 28 × 86,400 seconds: a fixed span counted back from now, not from a midnight.
constexpr std::int64_t twentyEightDaysSeconds = 2'419'200;

} // namespace

// The fallback is built on each call, even when an override is set, because value_or evaluates its
// argument first. An override that holds an empty string still wins over the fallback.
QString SleepSessionSearchResult::providerKey() const
{
    return providerKeyOverride.value_or(buildSleepProviderKey(integration));
}

QString SleepSessionSearchResult::providerLabel() const
{
    return providerLabelOverride.value_or(buildSleepProviderLabel(integration));
}

// The ordered JSON type keeps the keys in the order written here, which is also their order in
// toJson(). The braces make an object only as long as each entry is a pair that starts with a
// string; an entry of another shape would turn the whole value into an array.
Json SleepSessionSearchResult::toMap() const
{
    return Json{{"id", id.toStdString()},
                {"type", type.toStdString()},
                {"date", date.toIso8601String().toStdString()},
                {"startTime", timeJson(startTime)},
                {"endTime", timeJson(endTime)},
                {"duration", duration},
                {"sleepScore", optionalJson(sleepScore)},
                {"readinessScore", optionalJson(readinessScore)},
                {"hrAvg", optionalJson(hrAvg)},
                {"hrvAvg", optionalJson(hrvAvg)},
                {"remSleepDuration", optionalJson(remSleepDuration)},
                {"deepSleepDuration", optionalJson(deepSleepDuration)},
                {"lightSleepDuration", optionalJson(lightSleepDuration)},
                {"integration", integration.toStdString()},
                {"providerKey", providerKey().toStdString()},
                {"providerLabel", providerLabel().toStdString()},
                {"resultType", "sleep"}};
}

QString SleepSessionSearchResult::toJson() const
{
    // dump() without an indent gives one compact line. The strings went in as UTF-8 through
    // toStdString, which is what dump() and fromStdString expect.
    return QString::fromStdString(toMap().dump());
}

// A QCoro task starts running when its coroutine is called, so the four reads are begun one after
// another before the first co_await here. Each holds its own copy of the database pointer.
QCoro::Task<std::vector<SleepSessionSearchResult>>
getSleepSearchResults(std::shared_ptr<database::TavroloDatabase> database)
{
    // Only the columns a result shows are read.
    auto oura = allRows<database::OuraSleeps>(database,
                                              names({"id",
                                                     "type",
                                                     "day",
                                                     "bedtime_start",
                                                     "bedtime_end",
                                                     "total_sleep_duration",
                                                     "sleep_score",
                                                     "readiness_score",
                                                     "average_heart_rate",
                                                     "average_hrv",
                                                     "rem_sleep_duration",
                                                     "deep_sleep_duration",
                                                     "light_sleep_duration"}),
                                              QStringLiteral("day"));
    // Ordered by start time rather than by date, so within this provider nights of the same date
    // come with the latest start first.
    auto polar = allRows<database::PolarSleeps>(database,
                                                names({"date",
                                                       "start_time",
                                                       "end_time",
                                                       "deep_sleep",
                                                       "light_sleep",
                                                       "rem_sleep",
                                                       "sleep_score",
                                                       "heart_rate_avg",
                                                       "hrv_avg"}),
                                                QStringLiteral("start_time"));
    auto garmin = allRows<database::GarminSleeps>(database,
                                                  names({"summary_id",
                                                         "calendar_date",
                                                         "start_time",
                                                         "end_time",
                                                         "duration_in_seconds",
                                                         "sleep_score",
                                                         "rem_sleep_in_seconds",
                                                         "deep_sleep_duration_in_seconds",
                                                         "light_sleep_duration_in_seconds"}),
                                                  QStringLiteral("start_time"));
    // The source columns are needed only for the provider key and label that appleHealthResult
    // builds.
    auto appleHealth = allRows<database::AppleHealthSleeps>(database,
                                                            names({"id",
                                                                   "day",
                                                                   "bedtime_start",
                                                                   "bedtime_end",
                                                                   "total_sleep_duration",
                                                                   "heart_rate_avg",
                                                                   "hrv_avg",
                                                                   "rem_sleep_duration",
                                                                   "deep_sleep_duration",
                                                                   "light_sleep_duration",
                                                                   "source_device_id",
                                                                   "source_name"}),
                                                            QStringLiteral("bedtime_start"));
    // Filled by push_back because tasks can be moved but not copied, which rules out an
    // initializer list.
    std::vector<QCoro::Task<std::vector<SleepSessionSearchResult>>> parts;
    // Each read must be paired with its own mapper. All mappers share one signature, so the
    // compiler would accept a swapped pair and the wrong column names would be looked up.
    parts.push_back(resultsOf(std::move(oura), &ouraResult));
    parts.push_back(resultsOf(std::move(polar), &polarResult));
    parts.push_back(resultsOf(std::move(garmin), &garminResult));
    parts.push_back(resultsOf(std::move(appleHealth), &appleHealthResult));
    auto joined = internal::joinedParts(std::move(parts));
    std::vector<SleepSessionSearchResult> results = co_await std::move(joined);
    // Only the day is compared, and the stable sort leaves nights of one day in the order
    // joinedParts gave them. The comparison must stay strict: with >= two equal days would each
    // come before the other, which sorting algorithms don't allow.
    std::stable_sort(results.begin(), results.end(), [](const auto &a, const auto &b) {
        return a.date > b.date;
    });
    co_return results;
}

// Each sample weighs the same as a plain value; no mean per row is taken first. For the key in two
// rows, one holding 50 and the other a map with 60 and 70, the result is 180 / 3 = 60, not the
// 57.5 that averaging the rows' means would give.
double getAverageForVariable(const QString &name,
                             const std::vector<Json> &rows,
                             SleepAverageOptions options)
{
    const std::string key = name.toStdString();
    double sum = 0;
    std::int64_t count = 0;
    // Shared by plain values and map samples, so both pass the same tests. Null, text and booleans
    // are not numbers to the JSON library and are left out of both sum and count.
    const auto add = [&](const Json &value) {
        if (!value.is_number())
            return;
        const double number = value.get<double>();
        if (!counts(number, options))
            return;
        sum += number;
        ++count;
    };
    for (const Json &row : rows) {
        // find() also gives end() for a row that is not an object, so such a row is passed over
        // like one without the key.
        const auto found = row.find(key);
        if (found == row.end())
            continue;
        if (found->is_object()) {
            // Only the samples matter, not their keys. The search goes one level deep: a map or
            // list inside the map is not a number and is skipped.
            for (const auto &[sampleKey, sample] : found->items())
                add(sample);
            continue;
        }
        add(*found);
    }
    // Guards against 0 / 0, which would give NaN. A caller can't tell this 0 from a true mean of
    // 0.
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// Answers from the cache when it is fresh, else loads the nights of the range, computes all the
// averaged fields and stores them. The parameters are taken by value because the coroutine can
// suspend and must not refer to a caller's variables.
QCoro::Task<SleepFieldAverages> getAverageForSleepFields(SleepServices services,
                                                         QStringList fieldNames)
{
    std::optional<QHash<QString, double>> averages;
    if (services.averages)
        averages = services.averages->fresh(averagesMaxAgeSeconds);
    if (!averages) {
        // The range ends at the time of the cache's clock when there is a cache, so the nights
        // chosen and the age of the stored averages are measured by the same clock.
        const QDateTime now =
            services.averages ? services.averages->now() : runtime::Clock::shared()->now();
        const common::DateTime end = common::DateTime::fromQDateTime(now);
        const common::DateTime start = end.subtract(std::chrono::seconds(twentyEightDaysSeconds));
        const std::vector<Sleep> nights = co_await getSleepForRange(services, start, end);
        // Each night is turned into its map once, and the same maps serve the pass for each field.
        std::vector<Json> rows;
        rows.reserve(nights.size());
        for (const Sleep &night : nights)
            rows.push_back(night.toMap());
        QHash<QString, double> computed;
        // All fields are computed, not just those asked for. The cache holds one set for every
        // caller, so a partial set would make the next request for another name come back without
        // it.
        for (const QString &field : averagedFields) {
            // A night without series has a heart rate of 0: it says nothing of the average.
            const bool skipNonPositive = field != u"sleep_score";
            computed.insert(
                field, getAverageForVariable(field, rows, {.skipNonPositive = skipNonPositive}));
        }
        // Stores a copy; this has to happen before computed is moved from below.
        if (services.averages)
            services.averages->store(computed);
        averages = std::move(computed);
    }
    SleepFieldAverages answer;
    // Follows the caller's list, so a name asked for twice is answered twice. With no nights in
    // the range, known names are still answered, with 0.
    for (const QString &name : fieldNames) {
        if (averages->contains(name))
            answer.emplace_back(name, averages->value(name));
    }
    co_return answer;
}

} // namespace tavrolo::sleep
