/*
 * Answers metric variables of the form "domain.field" from stored Apple Health records.
 * queryAppleHealthData derives the wanted domains from the variables' prefixes, awaits one query
 * per domain in a fixed order and joins their rows. Sleep, training and activity give one row per
 * record, filled through tables that map a field name to a reader. Body and sensing instead group
 * measurements by local day and type, and reduce each group to one value. Every domain query gets
 * the full variable list and picks out its own.
 */
#include "features/integrations/apple_health/apple_health_metric_queries.h"

#include "data/database/apple_health_activities_table.h"
#include "data/database/apple_health_measurement.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/period/hr_samples.h"
#include "logging/log_manager.h"

#include <QHash>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>

namespace tavrolo::apple_health {

using common::DateTime;
using metric_query::Value;

namespace {

// Written into the rows and also used to select sessions from the training table, so both uses
// must keep the same spelling.
const QString integrationName = QStringLiteral("apple_health");

/// Both ends of the read: the whole last day counts.
DateTime rangeEnd(const DateTime &end)
{
    // An end at midnight on 7 May becomes 24 hours later, so a record of 7 May at 18:00 is still
    // read.
    return end.add(std::chrono::hours(24));
}

// "sleep.hr_max" gives "hr_max"; without a dot, lastIndexOf is -1 and the whole name is returned.
QString fieldOf(const QString &variable)
{
    return variable.mid(variable.lastIndexOf(u'.') + 1);
}

// The local calendar day as text, zero-padded so that 5 March ends in "-03-05". Heart rate
// statistics are stored and looked up under this key, and body and sensing group by it, so all of
// them must agree on the local zone.
QString dayKey(const DateTime &dateTime)
{
    const DateTime local = dateTime.toLocal();
    return QString::number(local.year()) + u'-'
           + QString::number(local.month()).rightJustified(2, u'0') + u'-'
           + QString::number(local.day()).rightJustified(2, u'0');
}

// An absent value becomes an empty Value, which still puts the key into the row.
template<typename T>
Value optionalValue(const std::optional<T> &value)
{
    return value ? Value(*value) : Value();
}

// Two kinds of absence are kept apart: nullopt leaves the variable out of the row, while an empty
// Value sets the key without a value and still counts as read.
template<typename Source>
using FieldReader = std::function<std::optional<Value>(const Source &)>;

/// Sets every requested variable of the domain whose field the table reads; true when the
/// row got at least one of them.
template<typename Source>
bool fillRequested(Row &row,
                   const Source &source,
                   const QStringList &variables,
                   const QString &prefix,
                   const QHash<QString, FieldReader<Source>> &fields)
{
    bool any = false;
    for (const QString &variable : variables) {
        if (!variable.startsWith(prefix))
            continue;
        // A field the table does not know is skipped without an error; if no other variable is
        // read, the record gives no row.
        const auto reader = fields.constFind(fieldOf(variable));
        if (reader == fields.cend())
            continue;
        if (const std::optional<Value> value = (*reader)(source)) {
            row.set(variable, *value);
            any = true;
        }
    }
    return any;
}

/// One record's row of the domain: its day, domain, integration and id, then the requested
/// variables its fields read; none when it got none of them.
template<typename Source>
std::optional<Row> requestedRow(Value date,
                                const QString &domain,
                                const QString &id,
                                const Source &source,
                                const QStringList &variables,
                                const QHash<QString, FieldReader<Source>> &fields)
{
    // These four keys are in each row that is returned, but they do not count as requested
    // variables, so they alone do not keep a row.
    Row row{{QStringLiteral("date"), std::move(date)},
            {QStringLiteral("domainType"), domain},
            {QStringLiteral("integration"), integrationName},
            {QStringLiteral("id"), id}};
    // The dot belongs to the prefix, so "sleep" takes "sleep.duration" but no variable of a domain
    // whose name merely begins with "sleep".
    if (!fillRequested(row, source, variables, domain + u'.', fields))
        return std::nullopt;
    return row;
}

// Wraps a plain read so that the optional is always engaged: a requested field then appears in the
// row even when the record has no value for it.
template<typename Source>
FieldReader<Source> always(std::function<Value(const Source &)> read)
{
    return [read = std::move(read)](const Source &source) { return std::optional(read(source)); };
}

// The readers for a night. Some fields answer to two names, such as "duration" and
// "total_sleep_duration", and share one reader so that both give the same value. The table is
// built on the first call and kept for the whole run, which makes returning a reference valid.
const QHash<QString, FieldReader<database::AppleHealthSleep>> &sleepFields()
{
    using S = database::AppleHealthSleep;
    static const QHash<QString, FieldReader<S>> fields = [] {
        QHash<QString, FieldReader<S>> f;
        const auto total = always<S>([](const S &s) { return Value(s.totalSleepDuration); });
        f.insert(QStringLiteral("duration"), total);
        f.insert(QStringLiteral("total_sleep_duration"), total);
        f.insert(QStringLiteral("rem_sleep_duration"),
                 always<S>([](const S &s) { return optionalValue(s.remSleepDuration); }));
        f.insert(QStringLiteral("deep_sleep_duration"),
                 always<S>([](const S &s) { return optionalValue(s.deepSleepDuration); }));
        f.insert(QStringLiteral("light_sleep_duration"),
                 always<S>([](const S &s) { return optionalValue(s.lightSleepDuration); }));
        f.insert(QStringLiteral("awake_duration"),
                 always<S>([](const S &s) { return optionalValue(s.awakeDuration); }));
        const auto inBed = always<S>([](const S &s) { return Value(s.timeInBed); });
        f.insert(QStringLiteral("time_in_bed_duration"), inBed);
        f.insert(QStringLiteral("time_in_bed"), inBed);
        f.insert(QStringLiteral("sleep_efficiency"),
                 always<S>([](const S &s) { return optionalValue(s.sleepEfficiency); }));
        // Bedtimes are turned to local time, as is the row's date in queryAppleHealthSleep.
        f.insert(QStringLiteral("bedtime_start"),
                 always<S>([](const S &s) { return Value(s.bedtimeStart.toLocal()); }));
        f.insert(QStringLiteral("bedtime_end"),
                 always<S>([](const S &s) { return Value(s.bedtimeEnd.toLocal()); }));
        f.insert(QStringLiteral("hr_average"),
                 always<S>([](const S &s) { return optionalValue(s.heartRateAvg); }));
        f.insert(QStringLiteral("hr_max"),
                 always<S>([](const S &s) { return optionalValue(s.heartRateMax); }));
        f.insert(QStringLiteral("hr_min"),
                 always<S>([](const S &s) { return optionalValue(s.heartRateMin); }));
        return f;
    }();
    return fields;
}

// The readers for a training session, with pairs of names such as "calories" and
// "total_energy_burned" on one reader. All of them go through always, so a session gives a row as
// soon as one known training field is requested, even if the session has no value for it.
const QHash<QString, FieldReader<database::TrainingSessionEntity>> &trainingFields()
{
    using S = database::TrainingSessionEntity;
    static const QHash<QString, FieldReader<S>> fields = [] {
        QHash<QString, FieldReader<S>> f;
        f.insert(QStringLiteral("duration"),
                 always<S>([](const S &s) { return optionalValue(s.durationSeconds); }));
        f.insert(QStringLiteral("type"), always<S>([](const S &s) { return Value(s.type); }));
        const auto calories = always<S>([](const S &s) { return optionalValue(s.caloriesTotal); });
        f.insert(QStringLiteral("calories"), calories);
        f.insert(QStringLiteral("total_energy_burned"), calories);
        const auto distance = always<S>([](const S &s) { return optionalValue(s.totalDistance); });
        f.insert(QStringLiteral("distance"), distance);
        f.insert(QStringLiteral("total_distance"), distance);
        const auto average = always<S>([](const S &s) { return optionalValue(s.hrAverage); });
        f.insert(QStringLiteral("hr_average"), average);
        f.insert(QStringLiteral("avg_heart_rate"), average);
        const auto maximum = always<S>([](const S &s) { return optionalValue(s.hrMax); });
        f.insert(QStringLiteral("hr_max"), maximum);
        f.insert(QStringLiteral("max_heart_rate"), maximum);
        // The table keeps no minimum: the key is there, without a value.
        const auto minimum = always<S>([](const S &) { return Value(); });
        f.insert(QStringLiteral("hr_min"), minimum);
        f.insert(QStringLiteral("min_heart_rate"), minimum);
        // The start is optional and is tested before it is converted; a session without one gets
        // the key with an empty value.
        f.insert(QStringLiteral("start_time"), always<S>([](const S &s) {
                     return s.startTime ? Value(s.startTime->toLocal()) : Value();
                 }));
        f.insert(QStringLiteral("end_time"), always<S>([](const S &s) {
                     return s.endTime ? Value(s.endTime->toLocal()) : Value();
                 }));
        return f;
    }();
    return fields;
}

/// One day's heart rate from the sample store.
struct HrStatistics
{
    double average = 0;
    // The zeros of maximum and minimum mean nothing until count is above 0; heartRateByDay keeps
    // no day whose count is 0.
    int maximum = 0;
    int minimum = 0;
    // Counts the samples that carry a heart rate, not all samples of the day.
    std::int64_t count = 0;
};

/// A day of activity with the statistics of its day, when there are any.
struct ActivityDay
{
    // Both pointers are borrowed from containers in queryAppleHealthActivities, which must outlive
    // this struct and stay unchanged while it is read.
    const database::AppleHealthActivity *row;
    // Null when the day has no statistics, or when no heart rate field was requested and none were
    // loaded.
    const HrStatistics *statistics;
};

// The readers for a day of activity. Plain columns go through always and set their key even when
// empty. The total calories and the heart rate fields return nullopt when their inputs are
// missing, so their keys are left out; a day for which only such fields were requested then gives
// no row.
const QHash<QString, FieldReader<ActivityDay>> &activityFields()
{
    using S = ActivityDay;
    static const QHash<QString, FieldReader<S>> fields = [] {
        QHash<QString, FieldReader<S>> f;
        f.insert(QStringLiteral("steps"),
                 always<S>([](const S &s) { return optionalValue(s.row->steps); }));
        const auto active =
            always<S>([](const S &s) { return optionalValue(s.row->activeEnergyBurned); });
        f.insert(QStringLiteral("calories_active"), active);
        f.insert(QStringLiteral("active_energy_burned"), active);
        const auto basal =
            always<S>([](const S &s) { return optionalValue(s.row->basalEnergyBurned); });
        f.insert(QStringLiteral("calories_basal"), basal);
        f.insert(QStringLiteral("basal_energy_burned"), basal);
        f.insert(QStringLiteral("calories_total"), [](const S &s) -> std::optional<Value> {
            // Both parts are required, since a sum with one part missing would look like a full
            // total.
            if (!s.row->activeEnergyBurned || !s.row->basalEnergyBurned)
                return std::nullopt;
            // Rounded once, after adding: 420.4 and 1500.4 give 1921, while rounding each part
            // first would give 1920.
            return Value(static_cast<std::int64_t>(
                std::llround(*s.row->activeEnergyBurned + *s.row->basalEnergyBurned)));
        });
        const auto walking =
            always<S>([](const S &s) { return optionalValue(s.row->distanceWalkingRunning); });
        f.insert(QStringLiteral("distance_walking_running"), walking);
        f.insert(QStringLiteral("equivalent_walking_distance_meters"), walking);
        f.insert(QStringLiteral("floors_climbed"),
                 always<S>([](const S &s) { return optionalValue(s.row->flightsClimbed); }));
        const auto exercise =
            always<S>([](const S &s) { return optionalValue(s.row->exerciseTime); });
        f.insert(QStringLiteral("exercise_time"), exercise);
        f.insert(QStringLiteral("active_time_minutes"), exercise);
        // Builds a reader from a function that picks one statistic, so the null test and the
        // rounding stand in one place; an average of 61.5 becomes 62. The lambdas passed in
        // capture nothing, which is what lets them convert to a function pointer.
        const auto statistic = [](double (*pick)(const HrStatistics &)) -> FieldReader<S> {
            return [pick](const S &s) -> std::optional<Value> {
                if (!s.statistics)
                    return std::nullopt;
                return Value(static_cast<std::int64_t>(std::llround(pick(*s.statistics))));
            };
        };
        f.insert(QStringLiteral("daily_hr_average"),
                 statistic([](const HrStatistics &h) { return h.average; }));
        f.insert(QStringLiteral("daily_hr_max"),
                 statistic([](const HrStatistics &h) { return double(h.maximum); }));
        f.insert(QStringLiteral("daily_hr_min"),
                 statistic([](const HrStatistics &h) { return double(h.minimum); }));
        f.insert(QStringLiteral("hr_sample_count"), [](const S &s) -> std::optional<Value> {
            if (!s.statistics)
                return std::nullopt;
            return Value(s.statistics->count);
        });
        return f;
    }();
    return fields;
}

// Decides whether the sample store is read at all. The names must match the heart rate readers in
// activityFields: a statistic added there but not here would find no samples when requested on its
// own.
bool asksForHeartRate(const QStringList &variables)
{
    static const QSet<QString> heartRateFields{QStringLiteral("daily_hr_average"),
                                               QStringLiteral("daily_hr_max"),
                                               QStringLiteral("daily_hr_min"),
                                               QStringLiteral("hr_sample_count")};
    for (const QString &variable : variables)
        if (variable.startsWith(QLatin1String("activity."))
            && heartRateFields.contains(fieldOf(variable)))
            return true;
    return false;
}

// Reduces the samples of each day to its statistics, keyed by dayKey. Without a sample store the
// result is empty, and days without a usable sample are absent, so a failed lookup is the one sign
// of "no data".
QCoro::Task<QHash<QString, HrStatistics>> heartRateByDay(
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore, DateTime start, DateTime end)
{
    QHash<QString, HrStatistics> byDay;
    if (!sampleStore)
        co_return byDay;
    const std::map<DateTime, std::vector<samplestore::HrSample>> samples =
        co_await samplestore::getHrSamplesByDate(std::move(sampleStore), start, end);
    for (const auto &[day, daySamples] : samples) {
        HrStatistics statistics;
        double sum = 0;
        for (const samplestore::HrSample &sample : daySamples) {
            if (!sample.hr)
                continue;
            const int hr = *sample.hr;
            // The first sample replaces the initial zero, otherwise the minimum would stay at 0.
            // This relies on count being raised last. Samples of 60, 50 and 70 give maximum 70,
            // minimum 50, count 3 and an average of 60.
            statistics.maximum = statistics.count == 0 ? hr : std::max(statistics.maximum, hr);
            statistics.minimum = statistics.count == 0 ? hr : std::min(statistics.minimum, hr);
            sum += hr;
            ++statistics.count;
        }
        // Also keeps the division below from dividing by 0 when no sample of the day has a heart
        // rate.
        if (statistics.count == 0)
            continue;
        statistics.average = sum / static_cast<double>(statistics.count);
        byDay.insert(dayKey(day), statistics);
    }
    co_return byDay;
}

/// The vitals a sensing variable stands for.
const QHash<QString, QString> &sensingVariableOfVital()
{
    // The key is the type stored with the measurement, the value the variable it answers.
    // queryAppleHealthSensing uses it both ways: by value to choose which types to read, by key to
    // name the result. The names can differ, as "blood_oxygen" and "sensing.spo2_percentage" do,
    // so neither can be derived from the other.
    static const QHash<QString, QString> map{
        {QStringLiteral("hrv_sdnn"), QStringLiteral("sensing.hrv_sdnn")},
        {QStringLiteral("respiratory_rate"), QStringLiteral("sensing.respiratory_rate")},
        {QStringLiteral("blood_oxygen"), QStringLiteral("sensing.spo2_percentage")},
    };
    return map;
}

// The excepted key is one the caller has set itself, which would otherwise make each row look
// filled.
bool hasDomainKey(const Row &row, const QString &prefix, const QString &except)
{
    for (const auto &entry : row)
        if (entry.key.startsWith(prefix) && entry.key != except)
            return true;
    return false;
}

} // namespace

// Tells whether a variable is written in one of the retired forms, and logs an error when it is,
// so each call with such a variable adds a log entry.
bool detectDeprecatedAppleHealthFormat(const QString &variable)
{
    // The patterns are anchored at the start and need a dot after the domain:
    // "health.activity.steps" matches, "activity.steps" does not. They are static so that they are
    // compiled once.
    static const QRegularExpression retired[] = {
        QRegularExpression(QStringLiteral(R"(^apple_health\.(sleep|training|activity|sensing)\.)")),
        QRegularExpression(QStringLiteral(R"(^health_[^.]+\.(sleep|activity|sensing)\.)")),
        QRegularExpression(QStringLiteral(R"(^health\.(sleep|training|activity|sensing)\.)")),
    };
    for (const QRegularExpression &pattern : retired) {
        if (!pattern.match(variable).hasMatch())
            continue;
        logging::getLogger().error(
            QStringLiteral("Deprecated Apple Health metric format: ") + variable
            + QStringLiteral("\nAfter task-086, use 2-part format: {domain}.{field}\n"
                             "Examples: sleep.total_sleep_duration, training.duration, "
                             "activity.steps"));
        return true;
    }
    return false;
}

// The domains named by the variables' prefixes. Variables of other domains are ignored, and
// several variables of one domain count once.
QSet<QString> getAppleHealthDataTypesFromVariables(const QStringList &variables)
{
    static const QString domains[] = {QStringLiteral("sleep"),
                                      QStringLiteral("training"),
                                      QStringLiteral("activity"),
                                      QStringLiteral("sensing"),
                                      QStringLiteral("body")};
    QSet<QString> types;
    for (const QString &variable : variables) {
        // One retired variable empties the whole answer, so queryAppleHealthData then returns no
        // rows for the valid variables either.
        if (detectDeprecatedAppleHealthFormat(variable))
            return {};
        for (const QString &domain : domains)
            if (variable.startsWith(domain + u'.'))
                types.insert(domain);
    }
    return types;
}

// Turns a stored type into the field part of a body variable: lower case, with each run of other
// characters as one underscore and none at the ends. "Body Mass (kg)" becomes "body_mass_kg".
// Words joined without a separator stay joined, so "BodyMass" becomes "bodymass". Text without a
// Latin letter or digit gives an empty string.
QString normalizeBodyDataType(const QString &dataType)
{
    QString normalized;
    normalized.reserve(dataType.size());
    for (const QChar c : dataType.toLower()) {
        // Only ASCII letters and digits are kept, so an accented letter is replaced like
        // punctuation.
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        const QChar next = kept ? c : QChar(u'_');
        // An underscore already in the text takes the same path, so it joins a neighbouring run
        // instead of doubling it.
        if (next == u'_' && normalized.endsWith(u'_'))
            continue;
        normalized += next;
    }
    while (normalized.startsWith(u'_'))
        normalized.remove(0, 1);
    while (normalized.endsWith(u'_'))
        normalized.chop(1);
    return normalized;
}

// Nights are selected by when they end but dated by the local day they begin. A night from 23:00
// on 4 May to 07:00 on 5 May is read for a range starting on 5 May, and its row carries 4 May. The
// latest bedtime comes first.
QCoro::Task<std::vector<Row>>
queryAppleHealthSleep(AppleHealthStores stores, DateTime start, DateTime end, QStringList variables)
{
    using S = database::AppleHealthSleep;
    database::Query query{
        .where = database::allOf({database::greaterOrEqual(&S::bedtimeEnd, start),
                                  database::lessOrEqual(&S::bedtimeEnd, rangeEnd(end))}),
        .orderBy = {database::orderBy(&S::bedtimeStart, database::SortOrder::Descending)}};
    const std::vector<S> nights =
        co_await stores.database->select(database::AppleHealthSleepsTable{}, std::move(query));
    std::vector<Row> rows;
    for (const S &night : nights) {
        if (auto row = requestedRow(night.bedtimeStart.toLocal().startOfDay(),
                                    QStringLiteral("sleep"),
                                    night.id,
                                    night,
                                    variables,
                                    sleepFields()))
            rows.push_back(std::move(*row));
    }
    co_return rows;
}

// One row per session, latest start first, dated by the local day of its start. The integration
// filter is needed because each row is labelled as Apple Health, whatever the session says.
QCoro::Task<std::vector<Row>> queryAppleHealthWorkouts(AppleHealthStores stores,
                                                       DateTime start,
                                                       DateTime end,
                                                       QStringList variables)
{
    using S = database::TrainingSessionEntity;
    database::Query query{
        .where = database::allOf({database::equals(&S::integration, integrationName),
                                  database::greaterOrEqual(&S::startTime, start),
                                  database::lessOrEqual(&S::startTime, rangeEnd(end))}),
        .orderBy = {database::orderBy(&S::startTime, database::SortOrder::Descending)}};
    const std::vector<S> sessions =
        co_await stores.database->select(database::TrainingSessionsTable{}, std::move(query));
    std::vector<Row> rows;
    for (const S &session : sessions) {
        // The start is optional in the entity, so the date stays empty when there is none.
        const Value day =
            session.startTime ? Value(session.startTime->toLocal().startOfDay()) : Value();
        if (auto row = requestedRow(
                day, QStringLiteral("training"), session.id, session, variables, trainingFields()))
            rows.push_back(std::move(*row));
    }
    co_return rows;
}

// One row per stored day that names its source, with heart rate joined in from the sample store.
// The two reads share the same range, and their results meet through the local day key.
QCoro::Task<std::vector<Row>> queryAppleHealthActivities(AppleHealthStores stores,
                                                         DateTime start,
                                                         DateTime end,
                                                         QStringList variables)
{
    QHash<QString, HrStatistics> heartRate;
    // Samples are read only when a heart rate field is requested; otherwise the hash stays empty
    // and each lookup below misses.
    if (asksForHeartRate(variables))
        heartRate = co_await heartRateByDay(stores.sampleStore, start, rangeEnd(end));
    using S = database::AppleHealthActivity;
    const std::vector<S> days = co_await stores.database->select(
        database::AppleHealthActivitiesTable{}, database::within(&S::date, start, rangeEnd(end)));
    std::vector<Row> rows;
    for (const S &day : days) {
        // A day with a missing or empty source name is left out, even when it has values.
        if (!day.sourceName || day.sourceName->isEmpty())
            continue;
        const auto statistics = heartRate.constFind(dayKey(day.date));
        // Points into days and heartRate, neither of which changes during this loop; a day without
        // statistics gets a null pointer.
        const ActivityDay source{&day, statistics == heartRate.cend() ? nullptr : &*statistics};
        if (auto row = requestedRow(day.date.toLocal(),
                                    QStringLiteral("activity"),
                                    day.id,
                                    source,
                                    variables,
                                    activityFields()))
            rows.push_back(std::move(*row));
    }
    co_return rows;
}

// Reduces body measurements to the latest one for each local day and normalized type. Readings of
// 80.1 at 07:00 and 79.6 at 21:00 give one row with 79.6. Each row holds one variable, so two
// requested types on the same day give two rows. The date is the text of dayKey, not a date value.
QCoro::Task<std::vector<Row>>
queryAppleHealthBody(AppleHealthStores stores, DateTime start, DateTime end, QStringList variables)
{
    using S = database::AppleHealthBodyMetric;
    const std::vector<S> measurements =
        co_await stores.database->select(database::AppleHealthBodyMetricsTable{},
                                         database::within(&S::timestamp, start, rangeEnd(end)));

    struct Group
    {
        QString day;
        QString type;
        // Borrowed from measurements, which therefore stays untouched until the rows are built.
        const S *latest;
    };

    // The vector keeps groups in the order they were first met, which a QHash would not. The hash
    // stores positions rather than pointers, because the vector may move its elements as it grows.
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupIndex;
    for (const S &measurement : measurements) {
        const QString day = dayKey(measurement.timestamp);
        // Grouping by the normalized name lets spellings such as "Body Mass" and "body_mass"
        // compete for the same latest value.
        const QString type = normalizeBodyDataType(measurement.dataType);
        // The day text holds no line break, so the separator keeps day and type from running
        // together.
        const QString key = day + u'\n' + type;
        const auto found = groupIndex.constFind(key);
        if (found == groupIndex.cend()) {
            // The size before push_back is the index the new group is about to get, so these two
            // lines must stay in this order.
            groupIndex.insert(key, groups.size());
            groups.push_back({day, type, &measurement});
        } else if (!(measurement.timestamp < groups[*found].latest->timestamp)) {
            // The later of two equal instants is the one read later.
            groups[*found].latest = &measurement;
        }
    }
    std::vector<Row> rows;
    for (const Group &group : groups) {
        Row row{{QStringLiteral("date"), group.day},
                {QStringLiteral("body.integration"), integrationName}};
        const QString variable = QStringLiteral("body.") + group.type;
        // All types are read and grouped; the requested ones are picked here, since the stored
        // names match a variable only after normalizing.
        if (variables.contains(variable))
            row.set(variable, group.latest->value);
        // The integration key is always present, so it is excepted; a group whose type was not
        // requested gives no row.
        if (hasDomainKey(row, QStringLiteral("body."), QStringLiteral("body.integration")))
            rows.push_back(std::move(row));
    }
    co_return rows;
}

// Averages each requested vital over the local day: readings of 14 and 16 give 15. Like the body
// rows, each row holds one variable and a text date. Groups keep the order of their first
// measurement, and the query sorts by time, so the rows run from the earliest day to the latest.
QCoro::Task<std::vector<Row>> queryAppleHealthSensing(AppleHealthStores stores,
                                                      DateTime start,
                                                      DateTime end,
                                                      QStringList variables)
{
    std::vector<QString> vitals;
    for (auto it = sensingVariableOfVital().cbegin(); it != sensingVariableOfVital().cend(); ++it)
        if (variables.contains(it.value()))
            vitals.push_back(it.key());
    // Without a known vital among the variables the database is not asked at all.
    if (vitals.empty())
        co_return std::vector<Row>{};
    using S = database::AppleHealthVital;
    database::Query query{
        .where = database::allOf({database::greaterOrEqual(&S::timestamp, start),
                                  database::lessOrEqual(&S::timestamp, rangeEnd(end)),
                                  database::isIn(&S::dataType, vitals)}),
        .orderBy = {database::orderBy(&S::timestamp, database::SortOrder::Ascending)}};
    const std::vector<S> measurements =
        co_await stores.database->select(database::AppleHealthVitalsTable{}, std::move(query));

    struct Group
    {
        QString day;
        QString type;
        double sum = 0;
        int count = 0;
    };

    std::vector<Group> groups;
    QHash<QString, std::size_t> groupIndex;
    for (const S &measurement : measurements) {
        const QString day = dayKey(measurement.timestamp);
        const QString key = day + u'\n' + measurement.dataType;
        auto found = groupIndex.constFind(key);
        if (found == groupIndex.cend()) {
            // Taking the iterator returned by insert lets the two lines after the branch serve new
            // and existing groups alike.
            found = groupIndex.insert(key, groups.size());
            // Sum and count start at their defaults of 0; the first measurement is added below
            // like any other.
            groups.push_back({day, measurement.dataType});
        }
        groups[*found].sum += measurement.value;
        ++groups[*found].count;
    }
    std::vector<Row> rows;
    rows.reserve(groups.size());
    for (const Group &group : groups) {
        // The division is valid because a group exists only once a measurement has been counted
        // into it. The name lookup finds an entry because the query reads only types taken from
        // the same map.
        rows.push_back(Row{{QStringLiteral("date"), group.day},
                           {QStringLiteral("sensing.integration"), integrationName},
                           {sensingVariableOfVital().value(group.type),
                            group.sum / static_cast<double>(group.count)}});
    }
    co_return rows;
}

// The entry point for all domains. The queries run one after another, each awaited before the next
// starts. Rows are joined domain by domain and not merged by date, so a day can appear in several
// rows. No known domain among the variables gives an empty result.
QCoro::Task<std::vector<Row>>
queryAppleHealthData(AppleHealthStores stores, DateTime start, DateTime end, QStringList variables)
{
    using DomainQuery =
        QCoro::Task<std::vector<Row>> (*)(AppleHealthStores, DateTime, DateTime, QStringList);
    // An array fixes the order of the result, which a QSet would not. The names must match those
    // in getAppleHealthDataTypesFromVariables: a domain listed here alone would never be queried.
    static const std::pair<QString, DomainQuery> order[] = {
        {QStringLiteral("sleep"), &queryAppleHealthSleep},
        {QStringLiteral("training"), &queryAppleHealthWorkouts},
        {QStringLiteral("activity"), &queryAppleHealthActivities},
        {QStringLiteral("body"), &queryAppleHealthBody},
        {QStringLiteral("sensing"), &queryAppleHealthSensing},
    };
    const QSet<QString> domains = getAppleHealthDataTypesFromVariables(variables);
    std::vector<Row> rows;
    for (const auto &[domain, query] : order) {
        if (!domains.contains(domain))
            continue;
        // Stores and variables are copied into each call, not moved, since the next domain needs
        // them again. The end is passed unchanged, because each query extends it by the last day
        // itself.
        std::vector<Row> part = co_await query(stores, start, end, variables);
        std::move(part.begin(), part.end(), std::back_inserter(rows));
    }
    co_return rows;
}

} // namespace tavrolo::apple_health
