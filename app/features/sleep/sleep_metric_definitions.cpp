/*
 * Declares which metric fields each sleep table offers and turns stored cells into rows with
 * "sleep." keys. The definition lists are the single source: column maps and name lookups are
 * built from them. The steps build on one another: a selection names the columns and types to
 * read, the row builder converts the cells by those types, and the computed fields then need the
 * start and end it has set. Further functions bring rows with other key styles to the same form
 * and add a calendar day. Lists and maps are built at first use and then shared as constants.
 */
#include "features/sleep/sleep_metric_definitions.h"

#include "features/sleep/internal/sleep_calendar.h"
#include "features/sleep/sleep_provider.h"

#include <cmath>

namespace tavrolo::sleep {

namespace {

using metric_query::Row;
using metric_query::Value;
using T = SleepMetricValueType;

// The missing column and the true flag both mark a field that the query selection must not ask the
// database for.
SleepMetricDefinition computed(const char *field, T type)
{
    return {QString::fromLatin1(field), std::nullopt, type, {}, true};
}

// Aliases are further names a request may use for the same field: for Apple Health, time_in_bed
// leads to total_time_in_bed.
SleepMetricDefinition stored(const char *field,
                             const char *column,
                             T type,
                             std::initializer_list<const char *> aliases = {})
{
    QStringList names;
    for (const char *alias : aliases)
        names << QString::fromLatin1(alias);
    return {QString::fromLatin1(field), QString::fromLatin1(column), type, names, false};
}

// Reads a cell by the type declared for its field, since the type found in the cell can differ.
// Where the two do not fit, the result is a null Value, which the row builder leaves out.
Value readValue(const database::SqlValue &stored, SleepMetricValueType kind)
{
    const auto *integer = std::get_if<std::int64_t>(&stored);
    const auto *real = std::get_if<double>(&stored);
    const auto *text = std::get_if<QString>(&stored);
    switch (kind) {
    case T::StringType:
        // A cell that is not text is rendered as text rather than dropped.
        return text ? Value(*text) : Value(database::sqlValueText(stored));
    case T::IntType:
        if (integer)
            return Value(*integer);
        // Cuts toward zero, 61.9 to 61 and -0.5 to 0. The isfinite test has to come before the
        // cast, because converting NaN or infinity to an integer is undefined behaviour in C++.
        return real && std::isfinite(*real) ? Value(static_cast<std::int64_t>(std::trunc(*real)))
                                            : Value();
    case T::DoubleType:
        // An integer cell is widened, so 14 in a double field reads as 14.0 instead of being lost.
        return real ? Value(*real) : integer ? Value(static_cast<double>(*integer)) : Value();
    case T::DateTimeType:
        // Stored as whole seconds since the epoch, read as local date-times.
        return integer ? Value(common::DateTime::fromSecondsSinceEpoch(*integer)) : Value();
    case T::BoolType:
        return integer ? Value(*integer != 0) : Value();
    }
    // Reached only by a kind outside the cases above. The switch has no default, so compilers can
    // warn when a new type is added without a case.
    return Value();
}

// Absent and wrongly typed values both come back empty, so callers need one test for the two.
std::optional<common::DateTime> dateTimeOf(const Value &value)
{
    return value.isDateTime() ? std::optional(value.toDateTime()) : std::nullopt;
}

// A local date or date-time text. The stores' plain days go through the thread's calendar
// (the parser's zone lookups lock the system zone, shared by all of the pool's threads).
std::optional<common::DateTime> parsedLocalTime(const QString &text)
{
    if (const auto day = internal::localDayOf(text))
        return day;
    return common::DateTime::tryParse(text);
}

// The Apple Health and Polar lists declare the date as text, so text is tried first. A number is
// not taken as a day here, unlike in tryParseSleepDay.
std::optional<common::DateTime> dayOf(const Value &value)
{
    if (value.isText())
        return parsedLocalTime(value.toText());
    return dateTimeOf(value);
}

} // namespace

// The names must match the keys in addCommonComputedSleepFields. One that is listed here but not
// there would be accepted in a request and then produce no value.
const SleepMetricDefinitions &computedSleepMetricDefinitions()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together, and the returned reference stays valid until the program ends.
    static const SleepMetricDefinitions definitions{
        computed("duration", T::IntType),
        computed("start_time_from_midnight_minutes", T::IntType),
        computed("start_time_from_midnight_seconds", T::IntType),
        computed("start_time_from_midnight_hours", T::IntType),
        computed("end_time_from_midnight_minutes", T::IntType),
        computed("end_time_from_midnight_seconds", T::IntType),
        computed("end_time_from_midnight_hours", T::IntType),
        computed("weekday", T::StringType),
        computed("weekday_number", T::IntType),
    };
    return definitions;
}

// The type of a field belongs to the provider, not to the name: efficiency is a double and
// hr_average an integer here, the other way round for Oura. Code that reads these fields across
// providers must accept both.
const SleepMetricDefinitions &appleHealthSleepMetricDefinitions()
{
    static const SleepMetricDefinitions definitions{
        stored("start_time", "bedtime_start", T::DateTimeType),
        stored("end_time", "bedtime_end", T::DateTimeType),
        stored("duration", "total_sleep_duration", T::IntType, {"total_sleep_duration"}),
        stored("date", "day", T::StringType),
        stored("light_sleep_duration", "light_sleep_duration", T::IntType),
        stored("deep_sleep_duration", "deep_sleep_duration", T::IntType),
        stored("rem_sleep_duration", "rem_sleep_duration", T::IntType),
        stored("awake_duration", "awake_duration", T::IntType),
        stored("unrecognized_sleep_duration", "unrecognized_sleep_duration", T::IntType),
        stored("total_time_in_bed", "time_in_bed", T::IntType, {"time_in_bed"}),
        stored("efficiency", "sleep_efficiency", T::DoubleType, {"sleep_efficiency"}),
        stored("latency", "latency", T::IntType),
        stored("rem_sleep_percentage", "rem_sleep_percentage", T::DoubleType),
        stored("deep_sleep_percentage", "deep_sleep_percentage", T::DoubleType),
        stored("light_sleep_percentage", "light_sleep_percentage", T::DoubleType),
        stored("awake_percentage", "awake_percentage", T::DoubleType),
        stored("hr_average", "heart_rate_avg", T::IntType),
        stored("hr_min", "heart_rate_min", T::IntType),
        stored("hr_max", "heart_rate_max", T::IntType),
        stored("hrv_average", "hrv_avg", T::IntType, {"hrv_avg"}),
        stored("hrv_min", "hrv_min", T::IntType),
        stored("hrv_max", "hrv_max", T::IntType),
        stored("breathing_average", "breathing_rate_avg", T::DoubleType, {"breathing_rate_avg"}),
        stored("breathing_min", "breathing_rate_min", T::DoubleType, {"breathing_rate_min"}),
        stored("breathing_max", "breathing_rate_max", T::DoubleType, {"breathing_rate_max"}),
    };
    return definitions;
}

// The column total_interruption_duration backs two fields, awake_duration and the one of its own
// name, so a single cell fills both. The list has no duration; that field comes from start and end
// through the computed definitions.
const SleepMetricDefinitions &polarSleepMetricDefinitions()
{
    static const SleepMetricDefinitions definitions{
        stored("start_time", "start_time", T::DateTimeType),
        stored("end_time", "end_time", T::DateTimeType),
        stored("date", "date", T::StringType),
        stored("light_sleep_duration", "light_sleep", T::IntType),
        stored("deep_sleep_duration", "deep_sleep", T::IntType),
        stored("rem_sleep_duration", "rem_sleep", T::IntType),
        stored("awake_duration", "total_interruption_duration", T::IntType),
        stored("unrecognized_sleep_duration", "unrecognized_sleep", T::IntType),
        stored("sleep_phase", "hypnogram", T::StringType),
        stored("sleep_score", "sleep_score", T::IntType),
        stored("hr_average", "heart_rate_avg", T::IntType),
        stored("hr_min", "heart_rate_min", T::IntType),
        stored("hr_max", "heart_rate_max", T::IntType),
        stored("hrv_average", "hrv_avg", T::IntType),
        stored("hrv_min", "hrv_min", T::IntType),
        stored("hrv_max", "hrv_max", T::IntType),
        stored("beat_to_beat_average", "beat_to_beat_avg", T::IntType),
        stored("beat_to_beat_min", "beat_to_beat_min", T::IntType),
        stored("beat_to_beat_max", "beat_to_beat_max", T::IntType),
        stored("breathing_average", "breathing_rate_avg", T::DoubleType),
        stored("breathing_min", "breathing_rate_min", T::DoubleType),
        stored("breathing_max", "breathing_rate_max", T::DoubleType),
        stored("total_interruption_duration", "total_interruption_duration", T::IntType),
        stored("short_interruption_duration", "short_interruption_duration", T::IntType),
        stored("long_interruption_duration", "long_interruption_duration", T::IntType),
        // The stored column of the sleep charge is spelled "charde".
        stored("sleep_charge", "sleep_charde", T::IntType),
        stored("sleep_goal", "sleep_goal", T::IntType),
        stored("sleep_rating", "sleep_rating", T::IntType),
        stored("ans_charge", "ans_charge", T::DoubleType),
        stored("ans_charge_status", "ans_charge_status", T::IntType),
        stored("nightly_recharge_status", "nightly_recharge_status", T::IntType),
    };
    return definitions;
}

// There is no date field in this list, so a row gets its day through the date column that is named
// to the row builder.
const SleepMetricDefinitions &ouraSleepMetricDefinitions()
{
    // The 30-second movement series lives in the sample store, not in a column of the table:
    // "movement" has no definition here, so a request for it reads nothing.
    static const SleepMetricDefinitions definitions{
        stored("start_time", "bedtime_start", T::DateTimeType),
        stored("end_time", "bedtime_end", T::DateTimeType),
        stored("duration", "total_sleep_duration", T::IntType),
        stored("deep_sleep_duration", "deep_sleep_duration", T::IntType),
        stored("light_sleep_duration", "light_sleep_duration", T::IntType),
        stored("rem_sleep_duration", "rem_sleep_duration", T::IntType),
        stored("awake_duration", "awake_time", T::IntType),
        stored("efficiency", "efficiency", T::IntType),
        stored("latency", "latency", T::IntType),
        stored("hr_average", "average_heart_rate", T::DoubleType),
        stored("hr_min", "min_heart_rate", T::DoubleType),
        stored("hr_max", "max_heart_rate", T::DoubleType),
        stored("hrv_average", "average_hrv", T::IntType),
        stored("hrv_min", "min_hrv", T::IntType),
        stored("hrv_max", "max_hrv", T::IntType),
        stored("breathing_average", "average_breath", T::DoubleType),
        stored("sleep_score", "sleep_score", T::IntType),
        stored("readiness_score", "readiness_score", T::IntType),
        stored("sleep_phase", "sleep_phase5_min", T::StringType),
        stored("total_time_in_bed", "time_in_bed", T::IntType),
        stored("type", "type", T::StringType),
    };
    return definitions;
}

// Turns the definitions round, from column to the fields it fills. The value is a list because one
// column may serve several fields: for Polar, total_interruption_duration leads to awake_duration
// and total_interruption_duration, in the order of the definitions.
SleepColumnFields buildSleepColumnToCanonicalFieldMap(const SleepMetricDefinitions &definitions)
{
    SleepColumnFields fields;
    for (const SleepMetricDefinition &definition : definitions) {
        if (definition.column)
            fields[*definition.column].append(definition.field);
    }
    return fields;
}

// insert replaces an earlier entry with the same key, so the later definition wins when a name or
// alias occurs twice. Callers set the precedence through the order of the list.
QHash<QString, SleepMetricDefinition>
buildSleepMetricDefinitionLookup(const SleepMetricDefinitions &definitions)
{
    QHash<QString, SleepMetricDefinition> lookup;
    for (const SleepMetricDefinition &definition : definitions) {
        lookup.insert(definition.field, definition);
        for (const QString &alias : definition.aliases)
            lookup.insert(alias, definition);
    }
    return lookup;
}

// Derived from the definition list at first use, like the two maps below, so a new column needs an
// entry in the list alone.
const SleepColumnFields &appleHealthSleepColumnToVariableMap()
{
    static const SleepColumnFields fields =
        buildSleepColumnToCanonicalFieldMap(appleHealthSleepMetricDefinitions());
    return fields;
}

const SleepColumnFields &polarSleepColumnToVariableMap()
{
    static const SleepColumnFields fields =
        buildSleepColumnToCanonicalFieldMap(polarSleepMetricDefinitions());
    return fields;
}

const SleepColumnFields &ouraSleepColumnToVariableMap()
{
    static const SleepColumnFields fields =
        buildSleepColumnToCanonicalFieldMap(ouraSleepMetricDefinitions());
    return fields;
}

// Keeps the field of "sleep.hr_min" as well as a bare "hr_min". A name with two or more dots, such
// as "oura.sleep.hr_min", is left out. Duplicates stay in, which the query selection tolerates.
QStringList extractFieldNamesFromVariables(const QStringList &variables)
{
    QStringList names;
    for (const QString &variable : variables) {
        const QStringList parts = variable.split(u'.');
        if (parts.size() == 2)
            names << parts[1];
        else if (parts.size() == 1)
            names << parts[0];
    }
    return names;
}

// Base columns come first and stay in whether requested or not; requests add to them. For Apple
// Health a request for hrv_avg records the field hrv_average and adds the column hrv_avg, read as
// a whole number.
SleepQuerySelection
buildSleepQuerySelection(const QHash<QString, SleepMetricValueType> &baseColumnTypes,
                         const QStringList &baseColumns,
                         const SleepMetricDefinitions &definitions,
                         const std::optional<QStringList> &requestedFields)
{
    SleepMetricDefinitions all = definitions;
    const SleepMetricDefinitions &common = computedSleepMetricDefinitions();
    // The computed definitions go last so that they win in the lookup. A request for duration
    // therefore finds the computed one even where the table has a stored duration, and adds no
    // column of its own.
    all.insert(all.end(), common.begin(), common.end());
    const QHash<QString, SleepMetricDefinition> lookup = buildSleepMetricDefinitionLookup(all);

    SleepQuerySelection selection{baseColumns, baseColumnTypes, {}};
    // No request list gives the base columns alone, the same as an empty list.
    if (!requestedFields)
        return selection;
    for (const QString &name : *requestedFields) {
        const auto found = lookup.constFind(name);
        // An unknown name is passed over, so a metric that this provider lacks does not fail the
        // whole query.
        if (found == lookup.cend())
            continue;
        // Records the canonical name even when an alias was asked for, and does so before computed
        // fields are skipped: addCommonComputedSleepFields looks for its names in such a set.
        selection.requestedFields.insert(found->field);
        if (found->computed || !found->column)
            continue;
        // A column can be a base column already or serve two requested fields; the check keeps it
        // in the query once.
        if (!selection.columns.contains(*found->column))
            selection.columns << *found->column;
        // The field's type replaces one that the base types gave for the same column.
        selection.columnTypes.insert(*found->column, found->valueType);
    }
    return selection;
}

Row buildCanonicalSleepRowFromQuery(const SleepColumnFields &columnToFields,
                                    const QHash<QString, SleepMetricValueType> &columnTypes,
                                    const QStringList &columns,
                                    const QString &dateColumn,
                                    const QString &idColumn,
                                    const database::ResultRow &row,
                                    const QSet<QString> &skippedColumns)
{
    static const QString prefix = QStringLiteral("sleep.");
    Row canonical;
    // A capacity only, not a limit: a column can fill several keys, and date and id come on top.
    canonical.reserve(static_cast<int>(columns.size()) + 8);
    for (const QString &column : columns) {
        if (skippedColumns.contains(column))
            continue;
        // A column without a declared type is read as text.
        const Value value = readValue(row.value(column),
                                      columnTypes.value(column, SleepMetricValueType::StringType));
        // A null cell leaves no key behind, so the row holds no null for it.
        if (value.isNull())
            continue;
        // A column missing from the map fills no "sleep." key here but can still supply the date
        // or id below.
        for (const QString &field : columnToFields.value(column))
            canonical.set(prefix + field, value);
        // The bare keys are set beside the prefixed ones: with Polar's date as the date column,
        // the row gets both "sleep.date" and "date". addCommonComputedSleepFields reads the bare
        // one.
        if (column == dateColumn)
            canonical.set(QStringLiteral("date"), value);
        if (column == idColumn)
            canonical.set(QStringLiteral("id"), value);
    }
    return canonical;
}

// Uses the same builders and inputs as sleepFromAppleHealth does for its overrides, so a queried
// row and a mapped night of one source agree on key and label.
void addSleepProviderMetadata(Row &row,
                              const QString &integration,
                              const std::optional<QString> &sourceId,
                              const std::optional<QString> &sourceName)
{
    row.set(QStringLiteral("sleep.provider_key"),
            buildSleepProviderKey(integration, sourceId, sourceName));
    row.set(QStringLiteral("sleep.provider_label"),
            buildSleepProviderLabel(integration, sourceId, sourceName));
}

// Needs a row that already holds start and end as date-times, so both columns must have been read
// even if nobody requested them. Without either one nothing is added, not even the weekday.
void addCommonComputedSleepFields(Row &row, const QSet<QString> &requestedFields)
{
    const auto start = dateTimeOf(row.value(u"sleep.start_time"));
    const auto end = dateTimeOf(row.value(u"sleep.end_time"));
    if (!start || !end)
        return;
    const common::CalendarFields s = internal::calendarFields(*start);
    const common::CalendarFields e = internal::calendarFields(*end);
    // The weekday follows the row's date and falls back to the start: a night that begins on
    // Monday at 23:00 and is dated Tuesday counts as Tuesday.
    const common::DateTime day = dayOf(row.value(u"date")).value_or(*start);
    const int weekdayNumber = internal::calendarFields(day).weekday;
    // Worked example: 23:00 to 07:00 gives a duration of 28800 seconds, a start of 1380 minutes
    // and an end of 420, each counted from the midnight of its own day.
    const std::pair<const char *, Value> computedValues[] = {
        {"duration", Value(static_cast<std::int64_t>(end->difference(*start).count() / 1'000'000))},
        {"start_time_from_midnight_minutes", Value(s.hour * 60 + s.minute)},
        {"start_time_from_midnight_seconds", Value(s.hour * 3600 + s.minute * 60 + s.second)},
        {"start_time_from_midnight_hours", Value(s.hour)},
        {"end_time_from_midnight_minutes", Value(e.hour * 60 + e.minute)},
        {"end_time_from_midnight_seconds", Value(e.hour * 3600 + e.minute * 60 + e.second)},
        {"end_time_from_midnight_hours", Value(e.hour)},
        {"weekday", Value(internal::weekdayName(weekdayNumber))},
        {"weekday_number", Value(weekdayNumber)},
    };
    for (const auto &[field, value] : computedValues) {
        const QString name = QString::fromLatin1(field);
        // Only requested names are written, and a requested one is set even if a stored column has
        // already filled it.
        if (requestedFields.contains(name))
            row.set(QStringLiteral("sleep.") + name, value);
    }
}

// A key with a dot counts as prefixed already, so a second pass over the result changes nothing.
Row addSleepPrefix(const Row &row)
{
    Row prefixed;
    prefixed.reserve(row.size());
    // The row's keys are distinct: until a key is renamed none can meet another, and only
    // then is each one looked up.
    bool renamed = false;
    for (const metric_query::RowEntry &entry : row) {
        const bool kept = entry.key.contains(u'.') || entry.key == u"integration"
                          || entry.key == u"id" || entry.key == u"date" || entry.key == u"tags";
        // Once true it stays true, since a renamed key can meet a later one. With "hr_min"
        // followed by "sleep.hr_min", the first becomes "sleep.hr_min" and the second must go
        // through set, or the row would hold that key twice.
        renamed = renamed || !kept;
        const QString key = kept ? entry.key : QStringLiteral("sleep.") + entry.key;
        if (renamed)
            prefixed.set(key, entry.value);
        else
            prefixed.append(key, entry.value);
    }
    return prefixed;
}

// Drops the provider in front of a sleep key: "oura.sleep.hr_min" becomes "sleep.hr_min". Keys
// such as "sleep.hr_min" or "date" pass unchanged, as does a three-part key whose middle part is
// not "sleep".
Row convertToDomainPrefixed(const Row &row)
{
    Row converted;
    // Room for the integration and calendar day the rows' readers add.
    converted.reserve(row.size() + 2);
    // As in addSleepPrefix: keys are looked up only once one was renamed.
    bool renamed = false;
    for (const metric_query::RowEntry &entry : row) {
        const QStringView key = entry.key;
        const qsizetype first = key.indexOf(u'.');
        const qsizetype second = first < 0 ? -1 : key.indexOf(u'.', first + 1);
        // For "oura.sleep.hr_min" the dots are at 4 and 10, so the middle part is the 5 characters
        // from position 5. The test for a second dot must come first, because sliced needs
        // positions inside the text.
        const bool renames = second >= 0 && key.sliced(first + 1, second - first - 1) == u"sleep";
        renamed = renamed || renames;
        const QString newKey =
            renames ? QStringLiteral("sleep.") + key.sliced(second + 1).toString() : entry.key;
        // Two providers can end up with the same key here, and the entry that comes later in the
        // row then decides the value.
        if (renamed)
            converted.set(newKey, entry.value);
        else
            converted.append(newKey, entry.value);
    }
    return converted;
}

// A whole number counts as milliseconds since the epoch, whereas readValue takes stored date-times
// in seconds. A present-day time passed here in seconds would land in January 1970.
std::optional<QDate> tryParseSleepDay(const Value &value)
{
    if (value.isDateTime())
        return internal::calendarDate(value.toDateTime());
    if (value.isInt())
        return internal::calendarDate(common::DateTime::fromMillisecondsSinceEpoch(value.toInt()));
    if (value.isText()) {
        if (const auto parsed = parsedLocalTime(value.toText()))
            return internal::calendarDate(*parsed);
    }
    return std::nullopt;
}

Row enrichSleepRowCalendarDate(Row row)
{
    // A calendar date that is already there is kept, so calling this twice is harmless.
    if (row.contains(u"sleep.calendar_date"))
        return row;
    // Explicit dates come before the start time, because a night that starts at 23:30 may be dated
    // to the next day. A key that is absent or cannot be read passes the search on to the next
    // one.
    for (const char16_t *key : {u"sleep.date", u"date", u"sleep.start_time"}) {
        if (const auto day = tryParseSleepDay(row.value(QStringView(key)))) {
            row.set(QStringLiteral("sleep.calendar_date"), internal::dayText(*day));
            return row;
        }
    }
    // With no usable source the row goes back without a calendar date instead of failing, so
    // readers must allow for its absence.
    return row;
}

} // namespace tavrolo::sleep
