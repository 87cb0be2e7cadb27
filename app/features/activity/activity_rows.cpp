/*
 * Reads daily activity from three provider tables and turns it into flat rows with shared
 * "activity." keys. Planning comes first: the requested variables become a column set and a sample
 * flag per provider. Each wanted provider is then queried in turn, its columns are read by type
 * and renamed, minutes are derived, and the day's samples are attached from the separate sample
 * store. Failures are contained at three levels: a bad column drops one value, a failed sample
 * read drops the samples, and a failed query drops that provider's rows.
 */
#include "features/activity/activity_rows.h"

#include "common/parsing.h"
#include "data/database/sql_value.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "logging/log_manager.h"

#include <QSet>

#include <chrono>
#include <exception>
#include <map>

namespace tavrolo::activity {

namespace {
using common::DateTime;
using database::SqlValue;
using metric_query::Row;
using metric_query::Value;
using metric_query::ValueList;

// Added to the end of the range in both the table query and the sample query, so the two cover the
// same days.
constexpr std::chrono::seconds oneDay{86400};

// How a stored value is turned into a row value. Date stands for whole seconds since the epoch.
enum class ColumnType { Int, Real, Text, Date };

// One provider's table: its day column, renames, column types and sample columns.
struct ProviderTable
{
    // Matched against the caller's provider filter, passed to the sample store, and written to
    // each row as "integration".
    const char *integration;
    const char *label; // "Oura", "Polar", "Garmin" in log lines
    const char *table;
    const char *idColumn;
    const char *dayColumn;
    // Table column to row name, without the "activity." prefix. A column not listed keeps its own
    // name. For example, Polar's "active_steps" becomes "activity.steps", the same key Oura and
    // Garmin fill from "steps".
    QHash<QString, QString> rowNames;
    QHash<QString, ColumnType> types;
    // The type of a column missing from types. It is Int for all three tables, so a new column
    // holding text, fractions or dates needs its own entry in types.
    ColumnType otherColumns;
    // Columns added to the select only when samples are wanted.
    QStringList sampleColumns;
};

// Built on the first call and kept until the program ends, so a ProviderQuery can hold a plain
// pointer to it. The same holds for the other two tables.
const ProviderTable &ouraTable()
{
    static const ProviderTable table{
        "oura",
        "Oura",
        "oura_activity_summary",
        "id",
        "day",
        {{"day", "date"},
         {"active_calories", "calories_active"},
         {"total_calories", "calories_total"},
         {"target_calories", "calories_target"},
         {"average_heart_rate", "daily_hr_average"},
         {"max_heart_rate", "daily_hr_max"},
         {"min_heart_rate", "daily_hr_min"},
         {"class5min", "activity_classes"}},
        {{"day", ColumnType::Date},
         {"met_sample_time_stamp", ColumnType::Date},
         {"id", ColumnType::Text},
         {"class5min", ColumnType::Text},
         {"met_samples", ColumnType::Text},
         {"average_met_minutes", ColumnType::Real},
         {"met_sample_interval", ColumnType::Real}},
        ColumnType::Int,
        {"class5min", "met_samples", "met_sample_interval", "met_sample_time_stamp"}};
    return table;
}

// Here the day column is already called "date", so it needs no rename to reach "activity.date".
// The "duration" column is text and is turned into minutes by queryProvider instead of being read
// by type.
const ProviderTable &polarTable()
{
    static const ProviderTable table{"polar",
                                     "Polar",
                                     "polar_activity_summary",
                                     "id",
                                     "date",
                                     {{"active_steps", "steps"},
                                      {"active_calories", "calories_active"},
                                      {"calories", "calories_total"},
                                      {"inactivity_alert_count", "inactivity_alerts"},
                                      {"sedentary_time_seconds", "sedentary_time"},
                                      {"non_wear_time_seconds", "non_wear_time"},
                                      {"light_activity_time_seconds", "low_activity_time"},
                                      {"moderate_activity_time_seconds", "medium_activity_time"},
                                      {"high_activity_time_seconds", "high_activity_time"},
                                      {"average_heart_rate", "daily_hr_average"},
                                      {"max_heart_rate", "daily_hr_max"},
                                      {"min_heart_rate", "daily_hr_min"}},
                                     {{"date", ColumnType::Date},
                                      {"created", ColumnType::Date},
                                      {"duration", ColumnType::Text},
                                      {"step_samples", ColumnType::Text},
                                      {"zone_samples", ColumnType::Text}},
                                     ColumnType::Int,
                                     {"step_samples", "zone_samples"}};
    return table;
}

// The day and id columns are renamed to match the other providers' keys; attaching samples depends
// on "activity.date". There are no sample columns, so Garmin samples can come only from the sample
// store.
const ProviderTable &garminTable()
{
    static const ProviderTable table{
        "garmin",
        "Garmin",
        "garmin_daily_activity_entities",
        "summary_id",
        "day",
        {{"day", "date"},
         {"summary_id", "id"},
         {"active_kilocalories", "calories_active"},
         {"bmr_kilocalories", "calories_bmr"},
         {"duration_in_seconds", "duration_seconds"},
         {"active_time_in_seconds", "active_time_seconds"},
         {"average_heart_rate_in_beats_per_minute", "daily_hr_average"},
         {"max_heart_rate_in_beats_per_minute", "daily_hr_max"},
         {"min_heart_rate_in_beats_per_minute", "daily_hr_min"}},
        {{"day", ColumnType::Date},
         {"summary_id", ColumnType::Text},
         {"distance_in_meters", ColumnType::Real}},
        ColumnType::Int,
        {}};
    return table;
}

// An ordered set of column names.
class ColumnSet
{
public:
    // The initial names go through add as well, so duplicates and empty names are dropped here
    // too.
    explicit ColumnSet(QStringList initial)
    {
        for (const QString &column : initial)
            add(column);
    }

    // Keeps the order of first insertion, which becomes the order of the select. Empty names are
    // ignored, and this is how an empty cell of the variable map selects nothing.
    void add(const QString &column)
    {
        if (!column.isEmpty() && !m_seen.contains(column)) {
            m_seen.insert(column);
            m_columns.append(column);
        }
    }

    [[nodiscard]] const QStringList &columns() const { return m_columns; }

    [[nodiscard]] bool contains(const QString &column) const { return m_seen.contains(column); }

private:
    QStringList m_columns;
    QSet<QString> m_seen;
};

// The value of a column read with its type; none for NULL. Throws for a value of another kind.
std::optional<Value> readColumn(const SqlValue &sql, ColumnType type)
{
    if (database::isNull(sql))
        return std::nullopt;
    switch (type) {
    case ColumnType::Int:
        if (const auto *i = std::get_if<std::int64_t>(&sql))
            return Value(*i);
        // The fraction is cut off, not rounded: 12.9 becomes 12.
        if (const auto *d = std::get_if<double>(&sql))
            return Value(static_cast<std::int64_t>(*d));
        break;
    case ColumnType::Real:
        if (const auto *d = std::get_if<double>(&sql))
            return Value(*d);
        // Whole numbers are widened, so a stored 5 in a Real column becomes 5.0 and the row value
        // keeps one kind.
        if (const auto *i = std::get_if<std::int64_t>(&sql))
            return Value(static_cast<double>(*i));
        break;
    case ColumnType::Text:
        if (const auto *t = std::get_if<QString>(&sql))
            return Value(*t);
        // Text accepts every kind of value by formatting it, so this case never reaches the throw
        // below.
        return Value(database::sqlValueText(sql));
    case ColumnType::Date:
        // Only an integer counts as a date; a date stored as text or as a fraction ends in the
        // throw.
        if (const auto *i = std::get_if<std::int64_t>(&sql))
            return Value(DateTime::fromSecondsSinceEpoch(*i));
        break;
    }
    // Reached when a case breaks out without a match. queryProvider catches this per column, logs
    // it and leaves the key out of the row.
    throw std::runtime_error("unexpected value " + database::sqlValueText(sql).toStdString());
}

// Does not escape, so the identifier must not contain a double quote itself. The names passed in
// come from the constant tables and the variable map, never from the caller's variables.
QString quoted(const QString &identifier)
{
    return u'"' + identifier + u'"';
}

// The day's sample records as the rows carry them: one {timestamp, metric, value} map each,
// made when the list is first read. Years of minute samples as maps would take gigabytes, and
// most rows are only counted, filtered or charted by their day values.
Value sampleRecords(std::shared_ptr<const samplestore::ActivitySampleColumns> columns)
{
    // The closure shares ownership of the columns, so they stay alive after the map returned by
    // the reader is gone, for as long as the row value keeps the closure.
    return Value::deferredList([columns = std::move(columns)] {
        ValueList records;
        records.reserve(columns->size());
        for (std::size_t index = 0; index < columns->size(); ++index) {
            const samplestore::ActivitySampleEntry entry = columns->entry(index);
            records.emplace_back(Row{{QStringLiteral("timestamp"), entry.timestamp},
                                     {QStringLiteral("metric"), columnName(entry.metric)},
                                     {QStringLiteral("value"), entry.value}});
        }
        return records;
    });
}

// The work for one provider: what planColumns decided, joined with the constant description of its
// table.
struct ProviderQuery
{
    const ProviderTable *table;
    QStringList columns;
    bool includeSamples = false;
    // Asks for active minutes summed from the three activity levels. Only Oura sets it, because
    // Polar and Garmin derive theirs from a column of their own.
    bool includeActiveTime = false;
};

// The local calendar day of a row's day value, as the sample store keys its days.
DateTime sampleDayOf(const DateTime &day)
{
    // Converting first matters near midnight: in a zone two hours ahead of UTC, 22:30 UTC belongs
    // to the next local day. The time of day is then dropped, so the result can match a key of the
    // sample map.
    const DateTime local = day.toLocal();
    return DateTime::local(local.year(), local.month(), local.day());
}

QCoro::Task<std::vector<Row>>
queryProvider(ActivityServices services, ProviderQuery query, DateTime start, DateTime end)
{
    // The query and services are taken by value, so they live in the coroutine's frame across each
    // suspension. The table is a static object, so the reference to it stays valid as well.
    const ProviderTable &table = *query.table;
    const QString label = QString::fromLatin1(table.label);
    // A variable such as "step_samples" may have put its column in the list already; the check
    // keeps it from being selected twice.
    if (query.includeSamples)
        for (const QString &column : table.sampleColumns)
            if (!query.columns.contains(column))
                query.columns.append(column);
    QStringList quotedColumns;
    for (const QString &column : query.columns)
        quotedColumns.append(quoted(column));
    const QString day = quoted(QString::fromLatin1(table.dayColumn));
    // Column names come from the constant tables above; the range is bound.
    const QString sql = QStringLiteral("    SELECT ") + quotedColumns.join(QStringLiteral(", "))
                        + QStringLiteral("\n    FROM ") + quoted(QString::fromLatin1(table.table))
                        + QStringLiteral("\n    WHERE ") + day
                        + QStringLiteral(" BETWEEN ? AND ?\n    ORDER BY ") + day
                        + QStringLiteral("\n    ");
    // The bounds are bound in the order of the two placeholders, in epoch seconds like the stored
    // day values. BETWEEN includes both of them. For instance, a start of 0 and an end of 172800
    // bind 0 and 259200.
    std::vector<SqlValue> args{start.secondsSinceEpoch(), end.add(oneDay).secondsSinceEpoch()};
    const auto select = [sql, args](database::Session &session) {
        return session.select(sql, args);
    };
    // A local owner keeps the database object alive while the read is suspended.
    const std::shared_ptr<database::TavroloDatabase> db = services.database;
    const database::ResultRows rows = co_await db->read(select);

    samplestore::ActivitySampleDays samples;
    // Without a store the map stays empty, and the rows are built from the table alone.
    if (query.includeSamples && services.sampleStore) {
        try {
            samples = co_await samplestore::getActivitySampleColumnsForRange(
                services.sampleStore,
                start,
                end.add(oneDay),
                QString::fromLatin1(table.integration));
        } catch (const std::exception &error) {
            // The error stops here on purpose: the table rows are already read and are still
            // returned, just without "activity.duckdb_samples".
            logging::getLogger().warning(QStringLiteral("DuckDB read failed for ") + label
                                         + QStringLiteral(" activity samples: ")
                                         + QString::fromUtf8(error.what()));
        }
    }

    std::vector<Row> result;
    result.reserve(rows.size());
    for (const database::ResultRow &sqlRow : rows) {
        Row row;
        for (const QString &column : query.columns) {
            // Polar's duration text is replaced by whole minutes under another key, and the loop
            // moves on, so "activity.duration" is not set.
            if (table.integration == std::string_view("polar") && column == u"duration") {
                const auto *text = std::get_if<QString>(&sqlRow.value(column));
                std::int64_t minutes = 0;
                if (text && !text->isEmpty()) {
                    try {
                        // The cast drops the remaining seconds: a duration of 5430 seconds gives
                        // 90 minutes. A text that cannot be parsed is logged and leaves the 0 set
                        // above, as does a NULL or empty one.
                        minutes = std::chrono::duration_cast<std::chrono::minutes>(
                                      common::parseDuration(*text))
                                      .count();
                    } catch (const std::exception &error) {
                        logging::getLogger().warning(QStringLiteral("Error parsing duration '")
                                                     + *text + QStringLiteral("': ")
                                                     + QString::fromUtf8(error.what()));
                    }
                }
                row.set(QStringLiteral("activity.active_time_minutes"), minutes);
                continue;
            }
            // The try covers a single column, so one unexpected value does not cost the rest of
            // the row.
            try {
                const std::optional<Value> value =
                    readColumn(sqlRow.value(column), table.types.value(column, table.otherColumns));
                // NULL leaves the key out instead of storing a zero, so readers of the row can
                // tell "no value" from 0.
                if (value)
                    row.set(QStringLiteral("activity.") + table.rowNames.value(column, column),
                            *value);
            } catch (const std::exception &error) {
                logging::getLogger().warning(
                    QStringLiteral("Error reading column '") + column + QStringLiteral("' from ")
                    + label + QStringLiteral(" data: ") + QString::fromUtf8(error.what()));
            }
        }
        // A missing key or a value that is not an integer counts as 0, so the sums below work when
        // only some of the parts are present.
        const auto intOf = [&row](QStringView key) -> std::int64_t {
            const Value *value = row.find(key);
            return value && value->isInt() ? value->toInt() : 0;
        };
        // The levels are in seconds and are summed before the division, so remainders are not lost
        // part by part: 50 + 50 + 50 gives 150 / 60 = 2, where dividing each first would give 0.
        // This must run after the column loop, which puts the parts on the row. With all parts
        // missing the result is 0.
        if (query.includeActiveTime && !row.contains(u"activity.active_time_minutes"))
            row.set(QStringLiteral("activity.active_time_minutes"),
                    (intOf(u"activity.low_activity_time") + intOf(u"activity.medium_activity_time")
                     + intOf(u"activity.high_activity_time"))
                        / 60);
        // Derived only when the seconds were selected and are not NULL, so an unknown time does
        // not turn into 0 minutes. Integer division drops the rest: 3661 seconds give 61 minutes.
        // The seconds stay on the row under their own key.
        if (table.integration == std::string_view("garmin")
            && query.columns.contains(QStringLiteral("active_time_in_seconds"))
            && row.contains(u"activity.active_time_seconds"))
            row.set(QStringLiteral("activity.active_time_minutes"),
                    intOf(u"activity.active_time_seconds") / 60);
        // The day value is read back under its renamed key, which works for each provider because
        // the plan starts with the day column. A row whose date was NULL or unreadable gets no
        // samples.
        if (!samples.empty()) {
            if (const Value *dayValue = row.find(u"activity.date");
                dayValue && dayValue->isDateTime()) {
                // A day that is absent from the store or has no entries sets no key, so the key's
                // presence means there is at least one sample.
                const auto found = samples.find(sampleDayOf(dayValue->toDateTime()));
                if (found != samples.end() && found->second->size() > 0)
                    row.set(QStringLiteral("activity.duckdb_samples"),
                            sampleRecords(found->second));
            }
        }
        // Set after the columns and without the "activity." prefix, so a table column cannot
        // overwrite these two tags.
        row.set(QStringLiteral("domainType"), QStringLiteral("activity"));
        row.set(QStringLiteral("integration"), QString::fromLatin1(table.integration));
        result.push_back(std::move(row));
    }
    co_return result;
}

// What to select from each provider. The sets start with the id and day columns, which are
// therefore selected even when no variable names them; the day is needed to find a row's samples.
struct Plan
{
    ColumnSet oura{{"id", "day"}};
    ColumnSet polar{{"id", "date"}};
    ColumnSet garmin{{"summary_id", "day"}};
    bool ouraSamples = false;
    bool polarSamples = false;
    bool garminSamples = false;
    bool ouraActiveTime = false;
};

// Turns metric names into table columns. It plans all three providers regardless of the provider
// filter, which is applied later when the queries run.
Plan planColumns(const ActivityRowsOptions &options)
{
    Plan plan;
    // Only an absent list gives the defaults. A list that is present but empty goes through the
    // loop below without adding anything, leaving the id and day columns and no samples.
    if (!options.variables) {
        for (const char *c : {"steps",
                              "active_calories",
                              "total_calories",
                              "sedentary_met_minutes",
                              "resting_time",
                              "non_wear_time",
                              "medium_activity_time",
                              "high_activity_time",
                              "low_activity_time",
                              "score",
                              "average_heart_rate",
                              "max_heart_rate",
                              "min_heart_rate"})
            plan.oura.add(QString::fromLatin1(c));
        for (const char *c : {"active_steps",
                              "active_calories",
                              "calories",
                              "sedentary_time_seconds",
                              "non_wear_time_seconds",
                              "light_activity_time_seconds",
                              "moderate_activity_time_seconds",
                              "high_activity_time_seconds",
                              "average_heart_rate",
                              "max_heart_rate",
                              "min_heart_rate"})
            plan.polar.add(QString::fromLatin1(c));
        for (const char *c : {"steps",
                              "active_kilocalories",
                              "bmr_kilocalories",
                              "distance_in_meters",
                              "active_time_in_seconds",
                              "duration_in_seconds",
                              "floors_climbed",
                              "steps_goal",
                              "average_heart_rate_in_beats_per_minute",
                              "max_heart_rate_in_beats_per_minute",
                              "min_heart_rate_in_beats_per_minute"})
            plan.garmin.add(QString::fromLatin1(c));
        // Without variables, getSamples alone decides, for all three providers alike.
        plan.ouraSamples = plan.polarSamples = plan.garminSamples = options.getSamples;
        return plan;
    }
    const auto &map = activityVariableToColumnMap();
    for (const QString &variable : *options.variables) {
        // With three or more parts, the first one names the provider: "oura.activity.steps"
        // concerns Oura only, while "activity.steps" has two parts and concerns all three. The
        // split yields at least one part even for an empty string, so last() has something to
        // return.
        const QStringList parts = variable.split(u'.');
        const QString prefix = parts.size() >= 3 ? parts.first() : QString();
        QString name = parts.last();
        // These table-style names are accepted as aliases, because the map is keyed by the shared
        // row names. Without this step the lookup would miss and no heart rate column would be
        // added.
        if (name == u"average_heart_rate")
            name = QStringLiteral("daily_hr_average");
        else if (name == u"max_heart_rate")
            name = QStringLiteral("daily_hr_max");
        else if (name == u"min_heart_rate")
            name = QStringLiteral("daily_hr_min");
        // An unknown provider name in front makes all three false, so the variable selects
        // nothing.
        const auto forOura = prefix.isEmpty() || prefix == u"oura";
        const auto forPolar = prefix.isEmpty() || prefix == u"polar";
        const auto forGarmin = prefix.isEmpty() || prefix == u"garmin";
        // Oura's table description has no column for active minutes, so the three levels are
        // selected and queryProvider is told to add them up. The map entry below still supplies
        // the columns for Polar and Garmin.
        if (name == u"active_time_minutes" && forOura) {
            for (const char *c :
                 {"low_activity_time", "medium_activity_time", "high_activity_time"})
                plan.oura.add(QString::fromLatin1(c));
            plan.ouraActiveTime = true;
        }
        // A name missing from the map adds no column, so a variable's own text never enters the
        // SQL.
        if (const auto entry = map.constFind(name); entry != map.cend()) {
            // The provider name is put on each row anyway. The continue also skips the sample
            // check below, so this variable by itself does not request samples.
            if (name == u"integration")
                continue;
            const auto applies = [&entry](const char *provider) {
                return entry->integration == u"all"
                       || entry->integration == QLatin1String(provider);
            };
            // Both conditions must hold: the entry covers the provider and the variable is not
            // aimed at another one. "activity.score" thus adds a column for Oura only, and
            // "garmin.activity.score" adds none.
            if (applies("oura") && forOura && name != u"active_time_minutes")
                plan.oura.add(entry->ouraColumn);
            if (applies("polar") && forPolar)
                plan.polar.add(entry->polarColumn);
            if (applies("garmin") && forGarmin)
                plan.garmin.add(entry->garminColumn);
        }
        // Looks at the name, not the map, so "hr_samples" counts although its column cells are all
        // empty. The flags only ever switch on: "polar.activity.step_samples" sets Polar's and
        // leaves the others as earlier variables left them. With getSamples on, each variable that
        // gets here requests samples for the providers it concerns.
        if (name.contains(u"samples") || options.getSamples) {
            plan.ouraSamples = plan.ouraSamples || forOura;
            plan.polarSamples = plan.polarSamples || forPolar;
            plan.garminSamples = plan.garminSamples || forGarmin;
        }
    }
    return plan;
}
} // namespace

// Keys are the last part of a variable, without provider or domain. The first cell limits the
// providers, and the other three are the Oura, Polar and Garmin columns in that order. A column
// added here may also need a rename and a type in its ProviderTable, which decide the key and the
// kind of value on the row.
const QHash<QString, ActivityColumnEntry> &activityVariableToColumnMap()
{
    // Cells without a provider column select nothing there: every row carries its date,
    // provider and "domainType" anyway, and samples come through "activity.duckdb_samples".
    // Garmin's active minutes are its active seconds, turned into minutes on the row.
    static const QHash<QString, ActivityColumnEntry> map{
        {"date", {"all", "", "date", ""}},
        {"integration", {"all", "", "", ""}},
        {"steps", {"all", "steps", "active_steps", "steps"}},
        {"calories_active", {"all", "active_calories", "active_calories", "active_kilocalories"}},
        {"calories_total", {"all", "total_calories", "calories", "bmr_kilocalories"}},
        {"active_time_minutes", {"all", "", "duration", "active_time_in_seconds"}},
        {"daily_hr_average",
         {"all",
          "average_heart_rate",
          "average_heart_rate",
          "average_heart_rate_in_beats_per_minute"}},
        {"daily_hr_max",
         {"all", "max_heart_rate", "max_heart_rate", "max_heart_rate_in_beats_per_minute"}},
        {"daily_hr_min",
         {"all", "min_heart_rate", "min_heart_rate", "min_heart_rate_in_beats_per_minute"}},
        {"inactivity_alerts", {"all", "inactivity_alerts", "inactivity_alert_count", ""}},
        {"equivalent_walking_distance_meters",
         {"all", "equivalent_walking_distance_meters", "equivalent_walking_distance_meters", ""}},
        {"average_met_minutes", {"all", "average_met_minutes", "average_met_minutes", ""}},
        {"non_wear_time", {"all", "non_wear_time", "non_wear_time_seconds", ""}},
        {"sedentary_time", {"all", "sedentary_time", "sedentary_time_seconds", ""}},
        {"low_activity_time", {"all", "low_activity_time", "light_activity_time_seconds", ""}},
        {"medium_activity_time",
         {"all", "medium_activity_time", "moderate_activity_time_seconds", ""}},
        {"high_activity_time", {"all", "high_activity_time", "high_activity_time_seconds", ""}},
        {"steps_target", {"oura", "target_meters", "", ""}},
        {"calories_target", {"oura", "target_calories", "", ""}},
        {"sedentary_met_minutes", {"oura", "sedentary_met_minutes", "", ""}},
        {"resting_time", {"oura", "resting_time", "", ""}},
        {"score", {"oura", "score", "", ""}},
        {"duration", {"polar", "", "duration", ""}},
        {"distance_in_meters", {"garmin", "", "", "distance_in_meters"}},
        {"floors_climbed", {"garmin", "", "", "floors_climbed"}},
        {"floors_climbed_goal", {"garmin", "", "", "floors_climbed_goal"}},
        {"steps_goal", {"garmin", "", "", "steps_goal"}},
        {"duration_seconds", {"garmin", "", "", "duration_in_seconds"}},
        {"active_time_seconds", {"garmin", "", "", "active_time_in_seconds"}},
        {"hr_samples", {"all", "", "", ""}},
        {"step_samples", {"all", "", "step_samples", ""}},
        {"met_samples", {"all", "met_samples", "", ""}},
    };
    return map;
}

QCoro::Task<std::vector<Row>> getActivitySummariesForRangeMap(ActivityServices services,
                                                              DateTime start,
                                                              DateTime end,
                                                              ActivityRowsOptions options)
{
    // Garmin has to be named explicitly. A filter that is present but empty matches no provider
    // and gives no rows.
    const QStringList providers =
        options.integrations ? *options.integrations
                             : QStringList{QStringLiteral("oura"), QStringLiteral("polar")};
    const Plan plan = planColumns(options);
    // The order of this array sets the order of the rows in the result; the order of names in the
    // filter has no effect.
    const ProviderQuery queries[] = {
        {&ouraTable(), plan.oura.columns(), plan.ouraSamples, plan.ouraActiveTime},
        {&polarTable(), plan.polar.columns(), plan.polarSamples, false},
        {&garminTable(), plan.garmin.columns(), plan.garminSamples, false},
    };
    std::vector<Row> rows;
    // Providers are read one after another: each query is awaited before the next one starts.
    for (const ProviderQuery &query : queries) {
        const QString integration = QString::fromLatin1(query.table->integration);
        if (!providers.contains(integration))
            continue;
        // Rows are appended only after the provider's query has finished, so a failure partway
        // leaves none of its rows behind and the loop goes on to the next provider.
        try {
            std::vector<Row> providerRows = co_await queryProvider(services, query, start, end);
            // Moves the rows out of the temporary list instead of copying their maps.
            rows.insert(rows.end(),
                        std::make_move_iterator(providerRows.begin()),
                        std::make_move_iterator(providerRows.end()));
        } catch (const std::exception &error) {
            logging::getLogger().error(
                QStringLiteral("Error querying ") + QString::fromLatin1(query.table->label)
                + QStringLiteral(" activity data: ") + QString::fromUtf8(error.what()));
        }
    }
    // An empty result can mean no data, no matching provider or failed queries; only the log tells
    // the last case apart.
    co_return rows;
}

} // namespace tavrolo::activity
