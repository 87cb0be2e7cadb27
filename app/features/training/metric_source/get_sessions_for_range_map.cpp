/*
 * Answers a request for training variables over a date range with one key-value row per session,
 * newest first. planFor turns the variables into table columns and sample needs, one SQL query
 * reads the sessions, and the samples, splits, devices, settings and zone revisions they need are
 * then loaded into a RangeContext. After that mapRow works from the row and this context alone,
 * without waiting for anything, which lets the mapping run on a worker thread. Everything
 * asynchronous therefore has to be finished before the rows and the context are moved into the
 * shared input.
 */
#include "features/training/metric_source/get_sessions_for_range_map.h"

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/queries/get_training_samples.h"
#include "features/training/data/queries/session_rows.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/data/zone_sources.h"
#include "features/training/model/number_list.h"
#include "features/training/model/training_units.h"
#include "features/training/split_analysis/split_analysis_repository.h"
#include "features/training/zones/zone_series.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <set>

namespace tavrolo::training {

using metric_query::Row;
using metric_query::Value;
using metric_query::ValueList;
using samplestore::SampleColumn;

namespace {

// Read for every request, whatever was asked. mapRow and the loaders need the id, integration,
// device and zone revision, and the splits need both times, so dropping a column here breaks those
// steps.
const QStringList baseColumns{QStringLiteral("id"),
                              QStringLiteral("start_time"),
                              QStringLiteral("end_time"),
                              QStringLiteral("integration"),
                              QStringLiteral("device_id"),
                              QStringLiteral("type"),
                              QStringLiteral("zone_revision_id")};

/// A selected column with everything its values need, worked out once per request.
struct SelectedColumn
{
    QString column;
    ColumnValueType type = ColumnValueType::Text;
    QString metric;
    /// "training." + the metric name, then the requested aliases of the column.
    QStringList keys;
};

// The best pace is the pace of the session's top speed, as its page shows it beside the speed.
constexpr const char *topSpeedColumn = "speed_max";

/// What one request reads and computes, worked out from its variables once.
struct Plan
{
    QStringList columns = baseColumns;
    // Metric names as metricNameOf gives them, without the full variable. They decide which
    // aliases and which sample lists a row receives.
    QSet<QString> requested;
    // The sample kinds from which zones, the lowest heart rate, the best pace or the trail are
    // computed. They also add their columns to the sample query.
    SampleNeeds needs;
    bool bestPace = false;
    /// The top speed column is read for the best pace only, not handed out itself.
    bool topSpeedForPaceOnly = false;
    bool splits = false;
    /// The lowest heart rate is asked for: read from the samples when they are read anyway,
    /// else one figure a session from the sample store.
    bool hrMinimum = false;
    std::vector<SelectedColumn> selected;
};

// Works out the output keys of each column ahead of the rows, so that mapRow need not search the
// alias table for every session. An alias gets its key only when it was requested and differs from
// the column's own metric name, so one value may be stored under several keys.
std::vector<SelectedColumn> selectedColumns(const Plan &plan)
{
    std::vector<SelectedColumn> selected;
    for (const QString &column : plan.columns) {
        SelectedColumn entry{column, getColumnType(column), columnToVariable(column), {}};
        // The entry keeps an empty key list: the column is still part of the query, but mapRow
        // stores nothing under its name.
        if (plan.topSpeedForPaceOnly && column == QLatin1String(topSpeedColumn)) {
            selected.push_back(std::move(entry));
            continue;
        }
        entry.keys << QStringLiteral("training.") + entry.metric;
        for (const VariableColumn &alias : variableToColumnMap()) {
            const QString aliasMetric = QString::fromLatin1(alias.metric);
            if (column == QLatin1String(alias.column) && plan.requested.contains(aliasMetric)
                && aliasMetric != entry.metric) {
                entry.keys << QStringLiteral("training.") + aliasMetric;
            }
        }
        selected.push_back(std::move(entry));
    }
    return selected;
}

// Each variable can only switch needs on, never off, so the order of the variables changes at most
// the order of the columns. Names that match nothing add no column and no need.
Plan planFor(const QStringList &variables)
{
    Plan plan;
    for (const QString &variable : variables) {
        const QString metric = metricNameOf(variable);
        const QString last = lastPartOf(variable);
        plan.requested.insert(metric);
        if (const VariableColumn *row = variableColumn(metric)) {
            const QString column = QString::fromLatin1(row->column);
            // A calculated variable has no column to select. The best pace also asks for the speed
            // samples, because a session may have no stored top speed.
            if (row->calculated) {
                if (column == QLatin1String("pace_max")) {
                    plan.bestPace = true;
                    plan.needs.speed = true;
                }
            } else if (isTrainingSessionColumn(column) && !plan.columns.contains(column)) {
                // Sample variables name no column: they are served from the samples instead.
                plan.columns << column;
            }
        }
        // Zones are matched by prefix on the last part, so a request for a single zone loads the
        // whole series, and all zones of that kind are then written.
        plan.needs.heartRate = plan.needs.heartRate || metric == QLatin1String("hr_samples")
                               || last.startsWith(QLatin1String("hr_zone"));
        plan.hrMinimum = plan.hrMinimum || metric == QLatin1String("hr_min");
        plan.needs.speed = plan.needs.speed || metric == QLatin1String("speed_samples")
                           || last.startsWith(QLatin1String("pace_zone"));
        plan.needs.position = plan.needs.position || metric == QLatin1String("position_samples");
        plan.needs.power = plan.needs.power || last.startsWith(QLatin1String("power_zone"))
                           || metric == QLatin1String("power_samples");
        plan.splits = plan.splits || variable.contains(QLatin1String("split_type"))
                      || variable.contains(QLatin1String("split_difference"));
    }
    // This waits for the end of the loop, when it is known whether a variable brought the top
    // speed column in by itself. Asked for the best pace alone, the plan adds the column and marks
    // it as internal; if the column is already there, it keeps its keys.
    if (plan.bestPace && !plan.columns.contains(QLatin1String(topSpeedColumn))) {
        plan.columns << QString::fromLatin1(topSpeedColumn);
        plan.topSpeedForPaceOnly = true;
    }
    // Comes last because the keys depend on the finished column list, the requested names and the
    // flag set just above.
    plan.selected = selectedColumns(plan);
    return plan;
}

// The marks are bound by position: start, end, then one per integration, and the caller must build
// its arguments in that order. Two integrations give "AND integration IN (?,?)"; with none the
// condition is left out, as an empty list would match no session.
QString statementText(const QStringList &columns, qsizetype integrationCount)
{
    const QString indent(6, u' ');
    QString sql = indent + QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    sql += u'\n' + indent + QStringLiteral("FROM training_sessions");
    sql += u'\n' + indent + QStringLiteral("WHERE start_time BETWEEN ? AND ?");
    sql += u'\n' + indent;
    if (integrationCount > 0) {
        QStringList marks;
        for (qsizetype i = 0; i < integrationCount; ++i) {
            marks << QStringLiteral("?");
        }
        sql += QStringLiteral("AND integration IN (") + marks.join(u',') + u')';
    }
    sql += u'\n' + indent + QStringLiteral("ORDER BY start_time DESC") + u'\n' + indent;
    return sql;
}

// Converts by the column's declared type, not by how the database happened to store the value. A
// whole 5 in a Real column becomes 5.0, and 7.9 in an Integer column is cut to 7. A stored type
// that does not fit gives a null value, which mapRow then leaves out.
Value readValue(const database::SqlValue &stored, ColumnValueType type)
{
    if (database::isNull(stored)) {
        return {};
    }
    const auto *integer = std::get_if<std::int64_t>(&stored);
    const auto *real = std::get_if<double>(&stored);
    const auto *text = std::get_if<QString>(&stored);
    switch (type) {
    case ColumnValueType::Text:
        return text ? Value(*text) : Value(database::sqlValueText(stored));
    case ColumnValueType::Integer:
        return integer ? Value(*integer) : real ? Value(static_cast<std::int64_t>(*real)) : Value();
    case ColumnValueType::Real:
        return real ? Value(*real) : integer ? Value(static_cast<double>(*integer)) : Value();
    case ColumnValueType::DateTime:
        // Times are stored as whole seconds since the epoch; a real or a text here gives null.
        return integer ? Value(common::DateTime::fromSecondsSinceEpoch(*integer)) : Value();
    case ColumnValueType::Boolean:
        return integer ? Value(*integer != 0) : Value();
    }
    return {};
}

template<typename V>
ValueList sampleList(const TimeSeries<V> &series)
{
    ValueList list;
    list.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        Value value;
        // Positions become a nested row with the short names lat and lng, unlike the trail in
        // addSampleValues, which uses latitude and longitude.
        if constexpr (std::is_same_v<V, Coordinate>) {
            value = Row{{QStringLiteral("lat"), series.valueAt(i).latitude},
                        {QStringLiteral("lng"), series.valueAt(i).longitude}};
        } else {
            value = series.valueAt(i);
        }
        list.emplace_back(Row{{QStringLiteral("time"), series.timeAt(i)},
                              {QStringLiteral("value"), std::move(value)}});
    }
    return list;
}

/// A sample variable's series as a list of {time, value}, when its column was loaded.
std::optional<ValueList> sampleVariable(const QString &metric, const TrainingSamplesData &s)
{
    if (metric == QLatin1String("hr_samples")) {
        return sampleList(s.hrSamples());
    }
    if (metric == QLatin1String("altitude_samples")) {
        return sampleList(s.altitudeSamples());
    }
    if (metric == QLatin1String("position_samples")) {
        return sampleList(s.positionSamples());
    }
    if (metric == QLatin1String("distance_samples")) {
        return sampleList(s.distanceSamples());
    }
    if (metric == QLatin1String("speed_samples")) {
        return sampleList(s.speedSamples());
    }
    if (metric == QLatin1String("cadence_samples")) {
        return sampleList(s.cadenceSamples());
    }
    if (metric == QLatin1String("power_samples")) {
        return sampleList(s.powerSamples());
    }
    // Any other metric is no sample variable, and the caller skips it. A known name gives a list
    // even when its series is empty.
    return std::nullopt;
}

// Zones are numbered from 1 in the keys: seconds of {60, 120} after the prefix "training.hr_zone_"
// become hr_zone_1 = 60 and hr_zone_2 = 120.
void putZoneSeconds(Row &map, const char *prefix, const std::vector<std::int64_t> &seconds)
{
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        map.set(QLatin1String(prefix) + QString::number(i + 1), seconds[i]);
    }
}

/// Everything a row needs besides itself, fetched once for the whole range.
struct RangeContext
{
    Plan plan;
    // The zones and threshold here apply to sessions whose own zone revision does not replace
    // them.
    AthleteSettings settings;
    QHash<std::int64_t, Device> devices;
    std::map<QString, split_analysis::SplitAnalysis> splits;
    // Keyed by revision id. An id that could not be resolved is simply absent.
    QHash<QString, ResolvedZoneRevision> revisions;
    // Keyed by session id, and empty when the request needed no sample column.
    SamplesBySession samples;
    /// Each session's lowest heart rate, when it was asked for without the samples.
    QHash<QString, std::int64_t> hrMinimums;
};

// Adds what is computed from the samples. It has to run after the stored columns and the stored
// best pace are in the map, because it fills the pace only where that key is still free.
void addSampleValues(Row &map, const QString &id, const QString &revisionId, const RangeContext &c)
{
    const auto found = c.samples.constFind(id);
    if (found == c.samples.constEnd()) {
        return;
    }
    const TrainingSamplesData &s = *found;
    // These are views into the context, not copies, so a change of zones below costs nothing. They
    // are valid while the context lives.
    std::span<const HeartRateZone> hrZones = c.settings.heartRateZones;
    std::span<const PaceZone> paceZones = c.settings.paceZones;
    std::span<const PowerZone> powerZones = c.settings.powerZones;
    std::int64_t ftp = c.settings.ftp;
    // A revision replaces only the zones of its own type. With a pace revision, the heart rate and
    // power zones still come from the athlete's settings. An empty or unknown revision id finds
    // nothing and leaves all three as they are.
    if (const auto revision = c.revisions.constFind(revisionId);
        revision != c.revisions.constEnd()) {
        switch (revision->zoneType) {
        case ResolvedZoneType::HeartRate:
            hrZones = revision->heartRateZones;
            break;
        case ResolvedZoneType::Pace:
            paceZones = revision->paceZones;
            break;
        case ResolvedZoneType::Power:
            powerZones = revision->powerZones;
            // A power revision without its own ftp keeps the one from the settings.
            ftp = revision->ftp.value_or(ftp);
            break;
        case ResolvedZoneType::Cadence:
            break;
        }
    }
    const SampleNeeds &needs = c.plan.needs;
    // The test for an empty series also protects the minimum below, since min_element on an empty
    // range gives no element to read. The minimum is written even when no zones are set.
    if (needs.heartRate && !s.hrSamples().isEmpty()) {
        if (!hrZones.empty()) {
            putZoneSeconds(
                map, "training.hr_zone_", zones::heartRateZoneSeconds(s.hrSamples(), hrZones));
        }
        const auto values = s.hrSamples().values();
        map.set(QStringLiteral("training.hr_min"), *std::min_element(values.begin(), values.end()));
    }
    if (needs.speed && !s.speedSamples().isEmpty()) {
        // The pace from the stored top speed goes first. The samples only step in when that column
        // was null or gave no pace above zero.
        if (c.plan.bestPace && !map.contains(u"training.pace_max")) {
            // Without a stored top speed, the pace of the samples' top speed: the fewest seconds
            // per kilometre. The slowest pace would be a standstill's, thousands of seconds.
            const auto speeds = s.speedSamples().values();
            const double topSpeed = *std::max_element(speeds.begin(), speeds.end());
            map.set(QStringLiteral("training.pace_max"), bestPace(topSpeed, {}));
        }
        if (!paceZones.empty()) {
            putZoneSeconds(map,
                           "training.pace_zone_",
                           zones::paceZoneSecondsFromSpeeds(
                               s.speedSamples(), paceZones, c.settings.usesMiles()));
        }
    }
    if (needs.position && !s.positionSamples().isEmpty()) {
        ValueList trail;
        const PositionSeries &positions = s.positionSamples();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            trail.emplace_back(Row{{QStringLiteral("latitude"), positions.valueAt(i).latitude},
                                   {QStringLiteral("longitude"), positions.valueAt(i).longitude},
                                   {QStringLiteral("time"), positions.timeAt(i)}});
        }
        // This key carries no "training." prefix, and mapRow looks for it under exactly this name
        // afterwards.
        map.set(QStringLiteral("crumbTrailLocations"), std::move(trail));
    }
    if (needs.power && !s.powerSamples().isEmpty() && !powerZones.empty()) {
        putZoneSeconds(map,
                       "training.power_zone_",
                       zones::powerZoneSeconds(s.powerSamples(), powerZones, ftp));
    }
    // Goes through all requested names, including plain columns, and relies on sampleVariable to
    // give nothing for those that are not sample lists.
    for (const QString &metric : c.plan.requested) {
        if (auto list = sampleVariable(metric, s)) {
            map.set(QStringLiteral("training.") + metric, std::move(*list));
        }
    }
}

// Builds the row from the cheapest source up: stored columns, best pace, device, split, lowest
// heart rate, then samples. The fixed keys are set last, so they hold whatever came before.
Row mapRow(const database::ResultRow &row, const RangeContext &c)
{
    Row map;
    // Values stay metric whatever the athlete's unit: views convert when they show them.
    for (const SelectedColumn &column : c.plan.selected) {
        const Value value = readValue(row.value(column.column), column.type);
        // A null column leaves no key at all, so a missing key is how a reader learns that there
        // is no value.
        if (value.isNull()) {
            continue;
        }
        for (const QString &key : column.keys) {
            map.set(key, value);
        }
    }
    if (c.plan.bestPace) {
        // The maximum pace is the best one: the pace of the top speed, as the session page and
        // a script's session read it.
        const Value topSpeed =
            readValue(row.value(QLatin1String(topSpeedColumn)), ColumnValueType::Real);
        // A pace of zero means there was no usable top speed. Leaving the key out lets
        // addSampleValues fill it from the samples.
        if (const double pace = topSpeed.isNumber() ? bestPace(topSpeed.toDouble(), {}) : 0.0;
            pace > 0.0) {
            map.set(QStringLiteral("training.pace_max"), pace);
        }
    }
    // The id must be text: std::get throws on anything else, null included, and mapRows then gives
    // up the whole request.
    const QString id = std::get<QString>(row.value(QStringLiteral("id")));
    const database::SqlValue &deviceId = row.value(QStringLiteral("device_id"));
    if (const auto *number = std::get_if<std::int64_t>(&deviceId)) {
        if (const auto device = c.devices.constFind(*number); device != c.devices.constEnd()) {
            map.set(QStringLiteral("training.device_name"), device->product());
            map.set(QStringLiteral("training.device_type"), device->deviceType());
            map.set(QStringLiteral("training.device_manufacturer"), device->manufacturer());
        }
    }
    if (c.plan.splits) {
        if (const auto split = c.splits.find(id); split != c.splits.end()) {
            map.set(QStringLiteral("training.tavrolo_split_type"),
                    split_analysis::splitTypeName(split->second.splitType));
            map.set(QStringLiteral("training.tavrolo_split_difference_percent"),
                    split->second.differencePercent);
        }
    }
    // These minimums are fetched only when the heart rate samples are not needed, so this value
    // and the one from the samples do not compete.
    if (const auto lowest = c.hrMinimums.constFind(id); lowest != c.hrMinimums.constEnd()) {
        map.set(QStringLiteral("training.hr_min"), *lowest);
    }
    const database::SqlValue &revision = row.value(QStringLiteral("zone_revision_id"));
    // A null revision is passed as an empty id, which revisionsOf is never asked for, so the
    // session falls back to the athlete's settings.
    addSampleValues(
        map, id, database::isNull(revision) ? QString() : database::sqlValueText(revision), c);
    // The trail is present in every row, as an empty list when there are no positions, so readers
    // need not test for the key.
    if (!map.contains(u"crumbTrailLocations")) {
        map.set(QStringLiteral("crumbTrailLocations"), ValueList{});
    }
    map.set(QStringLiteral("id"), id);
    map.set(QStringLiteral("integration"),
            std::get<QString>(row.value(QStringLiteral("integration"))));
    map.set(QStringLiteral("domainType"), QStringLiteral("training"));
    return map;
}

QString columnNames(const std::set<SampleColumn> &columns)
{
    QStringList names;
    for (const SampleColumn column : columns) {
        names << samplestore::toString(column);
    }
    return u'{' + names.join(QStringLiteral(", ")) + u'}';
}

// Keeps the log line short: 18 variables print as the first 15 followed by " ... +3".
QString variablesText(const QStringList &variables)
{
    if (variables.size() <= 15) {
        return variables.join(QStringLiteral(", "));
    }
    return variables.mid(0, 15).join(QStringLiteral(", ")) + QStringLiteral(" ... +")
           + QString::number(variables.size() - 15);
}

// Settings given by the caller win and save the load. Next comes the registered repository, and
// the defaults apply only when there is none.
QCoro::Task<AthleteSettings> settingsFor(runtime::ServiceRegistry &registry,
                                         std::optional<AthleteSettings> given)
{
    if (given) {
        co_return *given;
    }
    if (!registry.isRegistered<AbstractAthleteSettingsRepository>()) {
        logging::getLogger().warning(
            QStringLiteral("[getTrainingSessionsForRangeMap] AbstractAthleteSettingsRepository "
                           "not registered; using default athlete settings"));
        co_return AthleteSettings::defaultSettings();
    }
    co_return co_await loadAthleteSettings(registry);
}

// The ids are taken by value because the coroutine still needs them after it has been suspended.
// The database is only referenced and has to outlive the task.
QCoro::Task<QHash<std::int64_t, Device>> devicesOf(database::TavroloDatabase &database,
                                                   std::vector<std::int64_t> ids)
{
    QHash<std::int64_t, Device> devices;
    // Without ids there is nothing to look up, so no query is sent.
    if (ids.empty()) {
        co_return devices;
    }
    const database::Query query{.where = database::isIn(&database::DeviceEntity::id, ids)};
    const auto rows = co_await database.select(database::DevicesTable{}, query);
    for (const auto &row : rows) {
        devices.insert(row.id, toModel(row));
    }
    co_return devices;
}

QCoro::Task<QHash<QString, ResolvedZoneRevision>> revisionsOf(runtime::ServiceRegistry &registry,
                                                              QStringList ids)
{
    QHash<QString, ResolvedZoneRevision> revisions;
    // Checked before the lookup, so a registry without a revision source gives an empty result and
    // all sessions use the athlete's zones.
    if (ids.isEmpty() || !registry.isRegistered<ZoneRevisionLookup>()) {
        co_return revisions;
    }
    const auto repository = registry.find<ZoneRevisionLookup>();
    for (const QString &id : ids) {
        // An unknown revision is skipped and does not fail the request. The lookups run one after
        // another, which is why the caller passes each id only once.
        if (auto revision = co_await repository->getRevision(id)) {
            revisions.insert(id, std::move(*revision));
        }
    }
    co_return revisions;
}

/// Each session's own span from its row, so that samples recorded after it count in neither
/// half of its split.
std::vector<split_analysis::SplitWindow> splitWindows(const database::ResultRows &rows)
{
    std::vector<split_analysis::SplitWindow> windows;
    for (const database::ResultRow &row : rows) {
        const auto *start = std::get_if<std::int64_t>(&row.value(QStringLiteral("start_time")));
        const auto *end = std::get_if<std::int64_t>(&row.value(QStringLiteral("end_time")));
        // A session lacking either time gets no window, and so no split keys in its row.
        if (!start || !end) {
            continue;
        }
        // The table holds seconds and the window takes microseconds: 1,700,000,000 becomes
        // 1,700,000,000,000,000, well within 64 bits.
        windows.push_back({std::get<QString>(row.value(QStringLiteral("id"))),
                           *start * 1'000'000,
                           *end * 1'000'000});
    }
    return windows;
}

struct MapInput
{
    database::ResultRows rows;
    RangeContext context;
};

// Holds either the rows or a failure; with a failure set, the rows are empty.
struct MappedRows
{
    std::vector<Row> rows;
    std::exception_ptr failure;
};

// One constant object behind a shared pointer: copying the mapping closure copies the pointer, not
// the rows and samples, and the last copy frees them.
std::shared_ptr<const MapInput> mapInput(database::ResultRows rows, RangeContext context)
{
    return std::make_shared<const MapInput>(MapInput{std::move(rows), std::move(context)});
}

// Ten years of rows take tens of milliseconds to map: on the worker pool when there is one, so
// the window keeps drawing. A failure is carried back and thrown on the caller's thread.
MappedRows mapRows(const MapInput &input)
{
    MappedRows mapped;
    try {
        mapped.rows.reserve(input.rows.size());
        for (const database::ResultRow &row : input.rows) {
            mapped.rows.push_back(mapRow(row, input.context));
        }
    } catch (...) {
        // Rows mapped before the failure are dropped, so a partial result cannot pass for a full
        // one.
        mapped.rows.clear();
        mapped.failure = std::current_exception();
    }
    return mapped;
}

} // namespace

std::optional<std::set<SampleColumn>>
trainingSampleColumnsForRangeQuery(const QStringList &variables, const SampleNeeds &needs)
{
    // No value means that no variables were named at all, while an empty set means that those
    // named need no samples. The range query skips the sample store in both cases.
    if (variables.isEmpty()) {
        return std::nullopt;
    }
    std::set<SampleColumn> columns;
    for (const QString &variable : variables) {
        const QString last = lastPartOf(variable);
        if (last == QLatin1String("hr_samples") || last.startsWith(QLatin1String("hr_zone"))) {
            columns.insert(SampleColumn::Hr);
        }
        // The best pace counts as a speed request here too, since its fallback reads the top speed
        // from the samples.
        if (last == QLatin1String("speed_samples") || last.startsWith(QLatin1String("pace_zone"))
            || last == QLatin1String("pace_max")) {
            columns.insert(SampleColumn::Speed);
        }
        if (last == QLatin1String("position_samples")) {
            columns.insert(SampleColumn::Position);
        }
        if (last == QLatin1String("altitude_samples")) {
            columns.insert(SampleColumn::Altitude);
        }
        if (last == QLatin1String("distance_samples") || last == QLatin1String("total_distance")) {
            columns.insert(SampleColumn::Distance);
        }
        if (last == QLatin1String("cadence_samples")) {
            columns.insert(SampleColumn::Cadence);
        }
        if (last == QLatin1String("power_samples")
            || last.startsWith(QLatin1String("power_zone"))) {
            columns.insert(SampleColumn::Power);
        }
    }
    // The needs are merged with what the names gave. The set drops repeats, so heart rate asked
    // for by name and by need is still one column.
    const std::pair<bool, SampleColumn> flags[] = {{needs.heartRate, SampleColumn::Hr},
                                                   {needs.speed, SampleColumn::Speed},
                                                   {needs.position, SampleColumn::Position},
                                                   {needs.power, SampleColumn::Power}};
    for (const auto &[needed, column] : flags) {
        if (needed) {
            columns.insert(column);
        }
    }
    return columns;
}

// Both references must stay valid until the task is done, as they are used again after several
// suspensions. The variables and integrations come by value and live with the task.
QCoro::Task<std::vector<Row>> getTrainingSessionsForRangeMap(database::TavroloDatabase &database,
                                                             runtime::ServiceRegistry &registry,
                                                             common::DateTime start,
                                                             common::DateTime end,
                                                             RangeMapOptions options)
{
    RangeContext context;
    context.plan = planFor(options.variables);
    // The end is moved by a fixed 24 hours so that its own day counts: an end of 10 March 00:00
    // reaches sessions up to 11 March 00:00. BETWEEN includes both limits. The integrations follow
    // in the order of the marks.
    std::vector<database::SqlValue> args{start.secondsSinceEpoch(),
                                         end.add(std::chrono::seconds(86'400)).secondsSinceEpoch()};
    for (const QString &integration : options.integrations) {
        args.emplace_back(integration);
    }
    database::ResultRows rows = co_await database.customSelect(
        statementText(context.plan.columns, options.integrations.size()), std::move(args));
    // With no sessions, none of the other sources is asked.
    if (rows.empty()) {
        co_return std::vector<Row>{};
    }

    QStringList ids;
    std::set<std::int64_t> deviceIds;
    QStringList revisionIds;
    for (const database::ResultRow &row : rows) {
        ids << std::get<QString>(row.value(QStringLiteral("id")));
        // Null, zero and negative device ids are left out, and the set keeps each device once,
        // however many sessions share it.
        if (const auto *device = std::get_if<std::int64_t>(&row.value(QStringLiteral("device_id")));
            device && *device > 0) {
            deviceIds.insert(*device);
        }
        // Empty and repeated revision ids are dropped here because every id left costs a lookup of
        // its own.
        if (const auto *revision =
                std::get_if<QString>(&row.value(QStringLiteral("zone_revision_id")));
            revision && !revision->isEmpty() && !revisionIds.contains(*revision)) {
            revisionIds << *revision;
        }
    }

    const auto sampleColumns =
        trainingSampleColumnsForRangeQuery(options.variables, context.plan.needs);
    if (sampleColumns && !sampleColumns->empty()) {
        logging::getLogger().debug(
            QStringLiteral("[getTrainingSessionsForRangeMap] DuckDB training_samples: ")
            + QString::number(ids.size()) + QStringLiteral(" sessions, sampleColumns=")
            + columnNames(*sampleColumns) + QStringLiteral(", variables=[")
            + variablesText(options.variables) + u']');
        context.samples = co_await getTrainingSamples(registry, ids, *sampleColumns);
    }
    // When heart rate samples are read anyway, addSampleValues takes the minimum from them, and
    // this second request would be wasted.
    if (context.plan.hrMinimum && !context.plan.needs.heartRate) {
        context.hrMinimums = co_await getMinimumHeartRates(registry, ids);
    }
    if (context.plan.splits) {
        // Splits are computed in the sample store: asking for them without one fails.
        const split_analysis::SplitAnalysisRepository splits(
            registry.find<samplestore::AbstractDuckDbService>());
        // The windows are made from the rows, so this has to come before the rows are moved into
        // the input.
        context.splits = co_await splits.getSplitsForSessionsWithin(splitWindows(rows));
    }
    context.devices =
        co_await devicesOf(database, std::vector<std::int64_t>(deviceIds.begin(), deviceIds.end()));
    context.settings = co_await settingsFor(registry, std::move(options.athleteSettings));
    const SampleNeeds &needs = context.plan.needs;
    // Revisions matter only for zones, and those are computed from these three kinds of samples
    // alone.
    if (needs.heartRate || needs.power || needs.speed) {
        context.revisions = co_await revisionsOf(registry, revisionIds);
    }

    // Rows and context are given up here. The reference to the needs above points into the moved
    // context and must not be read from now on.
    const auto input = mapInput(std::move(rows), std::move(context));
    // The closure owns a share of the input, so the data lives as long as a worker still holds the
    // closure.
    const auto map = [input] { return mapRows(*input); };
    const auto pool = registry.tryFind<runtime::WorkerPool>();
    MappedRows mapped;
    if (pool) {
        mapped = co_await pool->run(map);
    } else {
        mapped = map();
    }
    // Rethrown after the wait, so the caller sees the exception from the mapping itself. One
    // derived from std::exception is logged first; any other passes on without a log entry.
    if (mapped.failure) {
        try {
            std::rethrow_exception(mapped.failure);
        } catch (const std::exception &error) {
            logging::getLogger().error(
                QStringLiteral("[getTrainingSessionsForRangeMap] Error mapping rows: ")
                    + QString::fromUtf8(error.what()),
                QString::fromUtf8(error.what()));
            throw;
        }
    }
    // The rows are a member of a local and not a local themselves, so without the move they would
    // be copied.
    co_return std::move(mapped.rows);
}

} // namespace tavrolo::training
