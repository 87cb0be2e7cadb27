/*
 * Turns stored nights of four providers into the common Sleep, and a Sleep back into a
 * polar_sleeps row. A forward mapper fills a SleepFields from the row and its sample series, lets
 * small helpers derive weekday, times of day and provider overrides, then moves the fields into a
 * Sleep. Order counts within a mapper: the times of day need start and end to be set, and the
 * provider overrides need the integration name. The batch mapper runs the single-row Oura mapper
 * on a worker pool and carries its failures back as text.
 */
#include "features/sleep/sleep_mappers.h"

#include "common/json_member.h"
#include "common/sample_utils.h"
#include "features/sleep/hydrated_sleep_samples.h"
#include "features/sleep/hypnogram_parsers.h"
#include "features/sleep/internal/sleep_calendar.h"
#include "features/sleep/internal/sleep_log.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_provider.h"
#include "runtime/worker_pool.h"

#include <cmath>
#include <variant>

namespace tavrolo::sleep {

namespace {

// One moment in three units, each counted from midnight and cut to whole units, not the parts of a
// clock reading: 23:15:30 is 23 hours, 1395 minutes and 83730 seconds.
struct TimeOfDay
{
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
};

// Computes from the clock fields rather than by subtracting midnight, so a day of 23 or 25 hours
// still gives what the clock shows.
TimeOfDay timeOfDay(const common::DateTime &time)
{
    const common::CalendarFields f = internal::calendarFields(time);
    return {f.hour, f.hour * 60 + f.minute, f.hour * 3600 + f.minute * 60 + f.second};
}

// Derives both weekday fields from the date just set, so the three agree. A bad day text throws
// before anything is written to f.
void setDay(SleepFields &f, const QString &day)
{
    f.date = sleepDayFromText(day);
    f.weekdayNumber = internal::calendarFields(f.date).weekday;
    f.weekday = internal::weekdayName(f.weekdayNumber);
}

// Carries an empty optional through as empty instead of 0, so a missing minimum stays distinct
// from a minimum of 0.
template<typename T>
std::optional<std::int64_t> widened(const std::optional<T> &value)
{
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

// ---- integration data of a Polar night ----

class IntegrationValues
{
public:
    // Keeps a pointer into the caller's optional, so that optional must outlive this object and
    // stay unchanged. Empty data and JSON that is not an object both become a null pointer, and
    // lookups then find nothing.
    explicit IntegrationValues(const std::optional<Json> &data)
        : m_data(data && data->is_object() ? &*data : nullptr)
    {}

    // Accepts a floating-point JSON number only: 85.0 passes, while 85 is an integer to the JSON
    // library and throws. A key that is not there gives an empty optional, not an error.
    [[nodiscard]] std::optional<double> real(const char *key) const
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_number_float())
            fail(key, "a real", *value);
        return value->get<double>();
    }

    // The mirror of real: 3 passes and 3.0 throws. The caller chooses between 0 and empty for an
    // absent key.
    [[nodiscard]] std::optional<std::int64_t> integer(const char *key) const
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_number_integer())
            fail(key, "a whole number", *value);
        return value->get<std::int64_t>();
    }

private:
    // Folds "no data at all" and "no such member" into one null result, so the two readers need a
    // single check.
    [[nodiscard]] const Json *find(const char *key) const
    {
        return m_data ? common::presentJsonMember(*m_data, key) : nullptr;
    }

    // Being noreturn, it lets the readers go on to get() without an else branch. The value is
    // dumped as JSON, so a text appears in its quotes and can be told from a number.
    [[noreturn]] static void fail(const char *key, const char *expected, const Json &value)
    {
        throw SleepFormatError(QStringLiteral("Polar sleep value ") + QLatin1String(key)
                               + QStringLiteral(" must be ") + QLatin1String(expected)
                               + QStringLiteral(", got ") + QString::fromStdString(value.dump()));
    }

    const Json *m_data;
};

// Monday comes first to match weekday numbers 1 to 7; the order must not change, as the Apple
// Health mapper indexes with the number minus one.
const QString englishWeekdays[] = {QStringLiteral("Monday"),
                                   QStringLiteral("Tuesday"),
                                   QStringLiteral("Wednesday"),
                                   QStringLiteral("Thursday"),
                                   QStringLiteral("Friday"),
                                   QStringLiteral("Saturday"),
                                   QStringLiteral("Sunday")};

// Reads startTime and endTime as they stand, so both must be assigned before the call. Each counts
// from the midnight of its own day: a night from 23:00 to 07:00 gives 1380 and 420 minutes, so the
// end can be the smaller number.
void setTimesOfDay(SleepFields &f)
{
    const TimeOfDay start = timeOfDay(f.startTime);
    const TimeOfDay end = timeOfDay(f.endTime);
    f.startTimeFromMidnightHours = start.hours;
    f.startTimeFromMidnightMinutes = start.minutes;
    f.startTimeFromMidnightSeconds = start.seconds;
    f.endTimeFromMidnightHours = end.hours;
    f.endTimeFromMidnightMinutes = end.minutes;
    f.endTimeFromMidnightSeconds = end.seconds;
}

// A night of the integration's own devices: its key and label name the integration only.
void setIntegrationProvider(SleepFields &f)
{
    // Both builders read f.integration, so a mapper has to assign it before it calls this.
    f.providerKeyOverride = buildSleepProviderKey(f.integration);
    f.providerLabelOverride = defaultSleepProviderLabel(f.integration);
}

// The night's further data as an object; anything else is {} (one bad row must not fail a
// whole load).
Json healthDataOf(const database::AppleHealthSleep &row)
{
    // An absent text is an ordinary case and gives {} without a log line, unlike a text that
    // cannot be used.
    if (!row.healthDataJson)
        return Json::object();
    // With exceptions switched off, broken text yields a discarded value. That is not an object
    // either, so the one test below covers broken text as well as a valid array or number.
    Json data = Json::parse(row.healthDataJson->toStdString(), nullptr, false);
    if (data.is_object())
        return data;
    internal::sleepLog(logging::LogLevel::Warning,
                       QStringLiteral("Apple Health sleep ") + row.id
                           + QStringLiteral(": health_data_json is not a JSON object, read as {}"));
    return Json::object();
}

} // namespace

common::DateTime sleepDayFromText(const QString &day)
{
    const auto date = internal::localDayOf(day);
    // The message quotes at most 100 characters, so a long corrupt text cannot flood it.
    if (!date)
        throw SleepFormatError(QStringLiteral("Invalid sleep date: ") + day.left(100));
    return *date;
}

Sleep sleepFromGarmin(const database::GarminSleep &row, const SleepSamplesPtr &duckDbSamples)
{
    const HydratedSleepSamples samples = hydrateSleepSamples(duckDbSamples, nullptr);
    SleepFields f;
    setDay(f, row.calendarDate);
    f.data = SleepData(row);
    f.integration = QStringLiteral("garmin");
    f.id = row.summaryId;
    f.type = QStringLiteral("long_sleep");
    f.startTime = row.startTime;
    f.endTime = row.endTime;
    f.duration = row.durationInSeconds;
    // The row's one duration serves as both the length of the night and the time in bed.
    f.totalTimeInBed = row.durationInSeconds;

    f.hrSamples = samples.hrSamples;
    // Without samples hrMin stays empty while hrMax and hrAvg become 0, so a 0 in those two can
    // mean "no data".
    f.hrMin = widened(common::minIntSample(samples.hrSamples));
    f.hrMax = common::maxIntSample(samples.hrSamples).value_or(0);
    f.hrAvg = common::averageIntSample(samples.hrSamples).value_or(0);

    f.hrvMin = row.hrvMin;
    std::optional<std::int64_t> hrvMax = row.hrvMax;
    f.hrvAvg = row.hrvAverage.value_or(0);
    // The row's HRV figures win over the series. Only when the row has neither bound does the
    // series step in, and it then replaces the average too, so that all three describe the same
    // samples. hrvMax is held as an optional until this choice is made, because the field itself
    // takes 0 for none.
    if (!samples.hrvSamples.empty() && !row.hrvMin && !row.hrvMax) {
        f.hrvMin = widened(common::minIntSample(samples.hrvSamples));
        hrvMax = widened(common::maxIntSample(samples.hrvSamples));
        f.hrvAvg = common::averageIntSample(samples.hrvSamples).value_or(0);
    }
    f.hrvMax = hrvMax.value_or(0);
    f.breathingAvg = common::averageDoubleSample(samples.breathingSamples).value_or(0.0);

    setTimesOfDay(f);

    f.remSleepDuration = row.remSleepInSeconds;
    f.deepSleepDuration = row.deepSleepDurationInSeconds;
    f.lightSleepDuration = row.lightSleepDurationInSeconds;
    f.awakeDuration = row.awakeDurationInSeconds;
    f.unmeasurableSleepDuration = row.unmeasurableSleepInSeconds;
    f.totalNapDuration = row.totalNapDurationInSeconds;
    f.startTimeOffsetInSeconds = row.startTimeOffsetInSeconds;
    f.stressAvg = row.stressAverage;
    f.stressMin = row.stressMin;
    f.stressMax = row.stressMax;
    f.sleepScore = row.sleepScore;
    f.sleepScoreDuration = row.sleepScoreDuration;
    f.sleepScoreStress = row.sleepScoreStress;
    f.sleepScoreAwakeCount = row.sleepScoreAwakeCount;
    f.sleepScoreRemPercentage = row.sleepScoreRemPercentage;
    f.sleepScoreRestlessness = row.sleepScoreRestlessness;
    f.sleepScoreLightPercentage = row.sleepScoreLightPercentage;
    f.sleepScoreDeepPercentage = row.sleepScoreDeepPercentage;
    f.hrvSamples = samples.hrvSamples;
    f.breathingSamples = samples.breathingSamples;
    f.spo2Samples = samples.spo2Samples;
    f.stressSamples = samples.stressSamples;
    f.hypnogram = samples.sleepPhaseSamples;
    setIntegrationProvider(f);
    return Sleep(std::move(f));
}

Sleep sleepFromOura(const database::OuraSleep &row, const SleepSamplesPtr &duckDbSamples)
{
    // The lambda leaves parsing of the phase digits to the hydration step, as its fallback. It
    // borrows row by reference, which is valid because row lives until this function returns.
    const HydratedSleepSamples samples = hydrateSleepSamples(duckDbSamples, [&row] {
        HydratedSleepSamples fromRow;
        fromRow.sleepPhaseSamples = parseOuraHypnogram(row.sleepPhase5Min, row.bedtimeStart);
        return fromRow;
    });
    SleepFields f;
    setDay(f, row.day);
    f.data = SleepData(row);
    f.integration = QStringLiteral("oura");
    f.id = row.id;
    f.type = row.type;
    f.startTime = row.bedtimeStart;
    f.endTime = row.bedtimeEnd;
    f.duration = row.totalSleepDuration;

    // Cuts toward zero, so 58.9 becomes 58. The average and lowest rates are the row's own
    // figures, while the highest comes from the series and is 0 without one.
    f.hrAvg = static_cast<std::int64_t>(std::trunc(row.averageHeartRate));
    f.hrMin = row.lowestHeartRate;
    f.hrMax = common::maxIntSample(samples.hrSamples).value_or(0);
    f.hrvAvg = row.averageHrv.value_or(0);
    f.hrvMax = common::maxIntSample(samples.hrvSamples).value_or(0);
    f.hrvMin = widened(common::minIntSample(samples.hrvSamples));

    setTimesOfDay(f);
    // A bedtime after midnight is later than one before it.
    if (f.startTimeFromMidnightHours < 12) {
        // 00:30 becomes 24 hours and 1470 minutes and so sorts after 23:30 with its 1410. This
        // must follow setTimesOfDay, which would overwrite the shift.
        f.startTimeFromMidnightHours += 24;
        f.startTimeFromMidnightMinutes += 1440;
    }

    f.remSleepDuration = row.remSleepDuration;
    f.deepSleepDuration = row.deepSleepDuration;
    f.lightSleepDuration = row.lightSleepDuration;
    f.awakeDuration = row.awakeTime;
    f.latency = row.latency;
    f.breathingAvg = row.averageBreath;
    f.sleepScore = row.sleepScore;
    f.readinessScore = row.readinessScore;
    f.totalTimeInBed = row.timeInBed;
    f.hrSamples = samples.hrSamples;
    f.hrvSamples = samples.hrvSamples;
    f.breathingSamples = samples.breathingSamples;
    f.hypnogram = samples.sleepPhaseSamples;
    setIntegrationProvider(f);
    return Sleep(std::move(f));
}

Sleep sleepFromPolar(const database::PolarSleep &row, const SleepSamplesPtr &duckDbSamples)
{
    const HydratedSleepSamples samples = hydrateSleepSamples(duckDbSamples, nullptr);
    SleepFields f;
    setDay(f, row.date);
    f.data = SleepData(row);
    f.integration = QStringLiteral("polar");
    f.id = row.date + QStringLiteral("-polar");
    f.type = QStringLiteral("sleep");
    f.startTime = row.startTime;
    f.endTime = row.endTime;
    setIntegrationProvider(f);
    // The time difference is in microseconds, hence the divisor. The result is the whole span from
    // start to end, interruptions included: 7.5 hours give 27000 seconds.
    f.duration = row.endTime.difference(row.startTime).count() / 1'000'000;

    f.hrSamples = samples.hrSamples;
    f.hrvSamples = samples.hrvSamples;
    f.breathingSamples = samples.breathingSamples;
    f.hypnogram = samples.sleepPhaseSamples;
    // The row's average wins; otherwise the mean of the series is cut toward zero, 57.8 to 57.
    // With neither, hrAvg keeps the default it has in SleepFields.
    if (row.heartRateAvg) {
        f.hrAvg = *row.heartRateAvg;
    } else if (const auto mean = common::averageDoubleSample(samples.hrSamples)) {
        f.hrAvg = static_cast<std::int64_t>(*mean);
    }
    f.hrMax = common::maxIntSample(samples.hrSamples).value_or(0);
    f.hrMin = widened(common::minIntSample(samples.hrSamples));
    f.hrvAvg = row.hrvAvg.value_or(0);
    f.hrvMax = common::maxIntSample(samples.hrvSamples).value_or(0);
    f.hrvMin = widened(common::minIntSample(samples.hrvSamples));
    f.breathingAvg = row.breathingRateAvg.value_or(0.0);
    f.breathingMax = common::maxDoubleSample(samples.breathingSamples).value_or(0.0);
    f.breathingMin = common::minDoubleSample(samples.breathingSamples);

    f.remSleepDuration = row.remSleep;
    f.deepSleepDuration = row.deepSleep;
    f.lightSleepDuration = row.lightSleep;
    f.awakeDuration = row.totalInterruptionDuration;
    f.unrecognizedSleepDuration = 0;
    f.sleepScore = row.sleepScore;
    f.readinessScore = row.nightlyRechargeStatus.value_or(0);
    setTimesOfDay(f);
    return Sleep(std::move(f));
}

Sleep sleepFromAppleHealth(const database::AppleHealthSleep &row,
                           const SleepSamplesPtr &duckDbSamples)
{
    const HydratedSleepSamples samples = hydrateSleepSamples(duckDbSamples, nullptr);
    SleepFields f;
    // Does the steps of setDay by hand, because the weekday name here comes from the English table
    // and not from internal::weekdayName.
    f.date = sleepDayFromText(row.day);
    f.weekdayNumber = internal::calendarFields(f.date).weekday;
    f.weekday = englishWeekdays[f.weekdayNumber - 1];
    const Json healthData = healthDataOf(row);
    // A copy, so that the percentages added below reach the integration data alone; SleepData gets
    // the health data as it was stored.
    Json integrationData = healthData;
    // The pairs hold references to the row's optionals, so this table is valid only while row is.
    const std::pair<const char *, const std::optional<double> &> percentages[] = {
        {"rem_sleep_percentage", row.remSleepPercentage},
        {"deep_sleep_percentage", row.deepSleepPercentage},
        {"light_sleep_percentage", row.lightSleepPercentage},
        {"awake_sleep_percentage", row.awakePercentage},
    };
    // An absent percentage adds no key and so differs from a stored 0. A present one replaces a
    // member of the same name that came with the health data.
    for (const auto &[key, value] : percentages) {
        if (value)
            integrationData[key] = *value;
    }
    f.data = SleepData(healthData);
    f.integrationData = std::move(integrationData);
    f.integration = QStringLiteral("apple_health");
    f.id = row.id;
    f.type = QStringLiteral("sleep");
    f.startTime = row.bedtimeStart;
    f.endTime = row.bedtimeEnd;
    f.duration = row.totalSleepDuration;
    f.unrecognizedSleepDuration = row.unrecognizedSleepDuration;
    f.remSleepDuration = row.remSleepDuration;
    f.deepSleepDuration = row.deepSleepDuration;
    f.lightSleepDuration = row.lightSleepDuration;
    f.awakeDuration = row.awakeDuration;
    f.latency = row.latency;
    f.hrAvg = row.heartRateAvg.value_or(0);
    f.hrMax = row.heartRateMax.value_or(0);
    f.hrMin = row.heartRateMin;
    f.hrvAvg = row.hrvAvg.value_or(0);
    f.hrvMax = row.hrvMax.value_or(0);
    f.hrvMin = row.hrvMin;
    f.breathingAvg = row.breathingRateAvg;
    f.breathingMin = row.breathingRateMin;
    f.breathingMax = row.breathingRateMax;
    f.hrSamples = samples.hrSamples;
    f.hrvSamples = samples.hrvSamples;
    f.breathingSamples = samples.breathingSamples;
    f.hypnogram = samples.sleepPhaseSamples;
    f.spo2Samples = samples.spo2Samples;
    f.deviceId = row.sourceDeviceId;
    // The source device and name go into key and label, where the other mappers pass the
    // integration alone: Apple Health gathers nights from several devices.
    f.providerKeyOverride =
        buildSleepProviderKey(f.integration, row.sourceDeviceId, row.sourceName);
    f.providerLabelOverride =
        buildSleepProviderLabel(f.integration, row.sourceDeviceId, row.sourceName);
    setTimesOfDay(f);
    return Sleep(std::move(f));
}

// Pool and rows are taken by value because the coroutine can be suspended at co_await after the
// caller's own variables are gone.
QCoro::Task<std::vector<Sleep>> sleepsFromOura(std::shared_ptr<runtime::WorkerPool> pool,
                                               std::vector<database::OuraSleep> rows)
{
    // A failure comes back as its message: exceptions do not cross the pool's threads.
    using Mapped = std::variant<Sleep, QString>;
    // Captures nothing, so slices running at the same time share no state through it.
    const auto map = [](const database::OuraSleep &row) -> Mapped {
        try {
            return sleepFromOura(row);
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    };
    // The rows are moved away here and must not be read afterwards.
    std::vector<Mapped> mapped =
        co_await runtime::mapInSlices(std::move(pool), std::move(rows), map);
    std::vector<Sleep> nights;
    nights.reserve(mapped.size());
    // Results are in row order, so the first failure met belongs to the earliest bad row. Throwing
    // drops the nights gathered so far: the caller gets the whole list or none of it.
    for (Mapped &night : mapped) {
        if (auto *failure = std::get_if<QString>(&night))
            throw SleepFormatError(*failure);
        nights.push_back(std::move(std::get<Sleep>(night)));
    }
    co_return nights;
}

// General figures come from the night's own fields, Polar's special ones from its integration data
// by key. A missing value becomes 0 in a plain column and stays empty in an optional one.
database::PolarSleep polarSleepFromSleepModel(const Sleep &sleep)
{
    const SleepFields &f = sleep.fields();
    // Borrows the night's integration data, so it must not be kept beyond this call.
    const IntegrationValues values(f.integrationData);
    database::PolarSleep row;
    row.date = sleepCalendarDateString(f.date);
    row.startTime = f.startTime;
    row.endTime = f.endTime;
    row.deviceId = f.deviceId.value_or(QString());
    row.continuity = values.real("continuity").value_or(0.0);
    row.continuityClass = values.integer("continuity_class").value_or(0);
    row.lightSleep = f.lightSleepDuration.value_or(0);
    row.deepSleep = f.deepSleepDuration.value_or(0);
    row.remSleep = f.remSleepDuration.value_or(0);
    row.unrecognizedSleep = f.unrecognizedSleepDuration.value_or(0);
    row.sleepScore = f.sleepScore.value_or(0);
    row.totalInterruptionDuration = values.integer("total_interruption_duration").value_or(0);
    row.shortInterruptionDuration = values.integer("short_interruption_duration").value_or(0);
    row.longInterruptionDuration = values.integer("long_interruption_duration").value_or(0);
    // The member is spelled sleepCharde, the JSON key sleep_charge; the two spellings must stay as
    // they are to match the row type and the data.
    row.sleepCharde = values.integer("sleep_charge").value_or(0);
    row.sleepGoal = values.integer("sleep_goal").value_or(0);
    row.sleepRating = values.integer("sleep_rating");
    row.sleepCycles = values.integer("sleep_cycles");
    row.groupDurationScore = values.real("group_duration_score");
    row.groupSolidityScore = values.real("group_solidity_score");
    row.groupRegenerationScore = values.real("group_regeneration_score");
    row.hypnogram = std::nullopt;
    row.heartRateAvg = f.hrAvg;
    row.heartRateMin = f.hrMin;
    row.heartRateMax = f.hrMax;
    row.beatToBeatAvg = values.integer("beat_to_beat_avg");
    row.beatToBeatMin = values.integer("beat_to_beat_min");
    row.beatToBeatMax = values.integer("beat_to_beat_max");
    row.hrvAvg = f.hrvAvg;
    row.hrvMin = f.hrvMin;
    row.hrvMax = f.hrvMax;
    row.breathingRateAvg = f.breathingAvg;
    row.breathingRateMin = f.breathingMin;
    row.breathingRateMax = f.breathingMax;
    row.nightlyRechargeStatus = values.integer("nightly_recharge_status");
    row.ansCharge = values.real("ans_charge");
    row.ansChargeStatus = values.integer("ans_charge_status");
    return row;
}

} // namespace tavrolo::sleep
