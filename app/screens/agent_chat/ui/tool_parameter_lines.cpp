/*
 * Turns the JSON arguments of a metric query into titled sections of readable text.
 * metricQueryParameterSections() looks up the keys it knows and passes each value to its own
 * formatter; a key that is absent adds no section. A value of an unexpected shape is not dropped
 * but written out by plainTextOf(), so the user still sees what the call contains. The functions
 * keep no state between calls, and their labels are in English only.
 */
#include "screens/agent_chat/ui/tool_parameter_lines.h"

#include "agent_core/tool_aliases.h"
#include "common/date_time.h"
#include "common_components/datetime/date_format_helper.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/agent_chat/chat_json.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <QDate>
#include <QRegularExpression>

#include <array>
#include <optional>
#include <span>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

using chat_json::present;
using widget_spec::TavroloTimeRangeQuickSelection;

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

QString textOrPlain(const Json *value, const QString &fallback)
{
    if (value == nullptr)
        return fallback;
    return value->is_string() ? fromStd(value->get<std::string>()) : plainTextOf(*value);
}

// The lookup ignores case, and a key without a row is returned as it came: with the timeframe
// table "DAY" gives "Daily", while "Quarter" stays "Quarter". The names in a table must be in
// lower case to be found.
QString labelFor(const QString &key, std::span<const std::pair<const char *, const char *>> table)
{
    const QString lower = key.toLower();
    for (const auto &[name, label] : table) {
        if (lower == QLatin1String(name))
            return QString::fromUtf8(label);
    }
    return key;
}

constexpr std::array<std::pair<const char *, const char *>, 12> timeframeLabels{{
    {"second", "Per Second"},
    {"fivesecond", "Per 5 Seconds"},
    {"5second", "Per 5 Seconds"},
    {"min", "Per Minute"},
    {"minute", "Per Minute"},
    {"fivemin", "Per 5 Minutes"},
    {"5min", "Per 5 Minutes"},
    {"hour", "Hourly"},
    {"day", "Daily"},
    {"week", "Weekly"},
    {"month", "Monthly"},
    {"year", "Yearly"},
}};

constexpr std::array<std::pair<const char *, const char *>, 8> rollupTypeLabels{{
    {"avg", "Average"},
    {"average", "Average"},
    {"min", "Minimum"},
    {"minimum", "Minimum"},
    {"max", "Maximum"},
    {"maximum", "Maximum"},
    {"sum", "Sum"},
    {"count", "Count"},
}};

// Signs such as "≥" take several bytes in UTF-8, so they are read with fromUtf8(). The names are
// plain ASCII, which is why QLatin1String is enough to compare them.
constexpr std::array<std::pair<const char *, const char *>, 9> operatorSymbols{{
    {">", ">"},
    {"<", "<"},
    {">=", "≥"},
    {"<=", "≤"},
    {"==", "="},
    {"=", "="},
    {"!=", "≠"},
    {"contains", "contains"},
    {"in", "in"},
}};

QString operatorSymbol(const QString &comparison)
{
    // Exact match: "IN" is not an operator of the query.
    for (const auto &[name, symbol] : operatorSymbols) {
        if (comparison == QLatin1String(name))
            return QString::fromUtf8(symbol);
    }
    return comparison;
}

constexpr std::array<std::pair<TavroloTimeRangeQuickSelection, const char *>, 7>
    quickSelectionLabels{{
        {TavroloTimeRangeQuickSelection::CurrentCalendarWeek, "Current Week"},
        {TavroloTimeRangeQuickSelection::PastRolling7Days, "Last 7 Days"},
        {TavroloTimeRangeQuickSelection::CurrentCalendarMonth, "Current Month"},
        {TavroloTimeRangeQuickSelection::PastRolling28Days, "Last 28 Days"},
        {TavroloTimeRangeQuickSelection::CurrentCalendarYear, "Current Year"},
        {TavroloTimeRangeQuickSelection::PastRolling365Days, "Last 365 Days"},
        {TavroloTimeRangeQuickSelection::AllTime, "All Time"},
    }};

QString spanText(const common::DateTime &start, const common::DateTime &end)
{
    return datetime::DateFormatHelper::formatDate(start) + QStringLiteral(" - ")
           + datetime::DateFormatHelper::formatDate(end);
}

/// Calendar days, so a span across a daylight-saving change still counts its dates.
qint64 calendarDaysBetween(const common::DateTime &start, const common::DateTime &end)
{
    // Counts the steps from one date to the other, not the dates touched: 1 March to 8 March gives
    // 7, the same day gives 0, and an end before its start gives a negative number.
    return start.date().daysTo(end.date());
}

// Writes a named range as its label, dates and length. When parsing yields no selection, the last
// 28 days are used, and since label and dates are both taken from the selection, they always
// describe the same range.
QString quickSelectionText(const Json &type)
{
    constexpr auto values = widget_spec::enumValues<TavroloTimeRangeQuickSelection>();
    const TavroloTimeRangeQuickSelection selection =
        widget_spec::attemptToParseEnum<TavroloTimeRangeQuickSelection>(
            type, values, TavroloTimeRangeQuickSelection::PastRolling28Days)
            .value_or(TavroloTimeRangeQuickSelection::PastRolling28Days);
    const widget_spec::DateTimeRange range =
        kit_core::tavroloWidgetTimeRangeFromQuickSelection(selection).toDateTimeRange();
    // The text as given remains only for a selection that has no row in the label table; otherwise
    // the loop overwrites it.
    QString label = type.is_string() ? fromStd(type.get<std::string>()) : plainTextOf(type);
    for (const auto &[value, text] : quickSelectionLabels) {
        if (value == selection)
            label = QString::fromUtf8(text);
    }
    return label + QStringLiteral(" (") + spanText(range.start, range.end) + QStringLiteral(", ")
           + QString::number(calendarDaysBetween(range.start, range.end))
           + QStringLiteral(" days)");
}

// A missing key, a value that is not a string and a text that does not parse all give nullopt, so
// the caller has one case to handle.
std::optional<common::DateTime> dateAt(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return common::DateTime::tryParse(fromStd(value->get<std::string>()));
}

QString dateRangeText(const Json &dateRange)
{
    if (!dateRange.is_object())
        return plainTextOf(dateRange);
    // A "type" takes precedence: when it is there, "start" and "end" are not read.
    if (dateRange.contains("type"))
        return quickSelectionText(dateRange.at("type"));
    const std::optional<common::DateTime> start = dateAt(dateRange, "start");
    const std::optional<common::DateTime> end = dateAt(dateRange, "end");
    // Both ends are needed for a span. With one missing or unreadable the object is shown as it
    // stands, for example {start: 2024-01-01}.
    if (!start || !end)
        return plainTextOf(dateRange);
    return spanText(*start, *end) + QStringLiteral(" (")
           + QString::number(calendarDaysBetween(*start, *end)) + QStringLiteral(" days)");
}

// Writes one condition as metric, sign and values. The metric "session.avg_power" with ">=" and
// the values [200] becomes "Avg Power ≥ 200". A missing part leaves its place empty.
QString filterText(const Json &filter)
{
    if (!filter.is_object())
        return plainTextOf(filter);
    const QString metric = textOrPlain(present(filter, "metric"), QString());
    const QString comparison = textOrPlain(present(filter, "comparison"), QString());
    QStringList values;
    if (const Json *list = present(filter, "values")) {
        // A single value outside a list is accepted too and reads like a list of one.
        if (list->is_array()) {
            for (const Json &value : *list)
                values.append(plainTextOf(value));
        } else {
            values.append(plainTextOf(*list));
        }
    }
    // Only the part after the last dot is shown, so "a.b.pace" becomes "pace". Without a dot
    // lastIndexOf() gives -1 and the whole name is kept.
    const qsizetype dot = metric.lastIndexOf(QLatin1Char('.'));
    const QString shortName = dot < 0 ? metric : metric.mid(dot + 1);
    return formatMetricName(shortName) + QLatin1Char(' ') + operatorSymbol(comparison)
           + QLatin1Char(' ') + values.join(QStringLiteral(", "));
}

// Accepts a nested "rollup" as well as the flat keys "rollupType" and "rollupTimeframe". Once
// "rollup" is present the flat keys are not consulted, and an object with neither type nor
// timeframe counts as no rollup. A value that is not an object counts as one, and rollupText()
// writes it out.
bool hasRollup(const Json &arguments)
{
    if (const Json *rollup = present(arguments, "rollup")) {
        if (!rollup->is_object())
            return true;
        return present(*rollup, "type") != nullptr || present(*rollup, "timeframe") != nullptr;
    }
    return present(arguments, "rollupType") != nullptr
           || present(arguments, "rollupTimeframe") != nullptr;
}

// Call this only after hasRollup() returned true: the defaults fill in whatever is missing, so
// arguments without any rollup would still read "Daily Average". With just {"rollupType": "max"}
// the result is "Daily Maximum".
QString rollupText(const Json &arguments)
{
    const Json *rollup = present(arguments, "rollup");
    if (rollup != nullptr && !rollup->is_object())
        return plainTextOf(*rollup);
    const Json &source = rollup != nullptr ? *rollup : arguments;
    const QString type = textOrPlain(present(source, rollup != nullptr ? "type" : "rollupType"),
                                     QStringLiteral("avg"));
    const QString timeframe =
        textOrPlain(present(source, rollup != nullptr ? "timeframe" : "rollupTimeframe"),
                    QStringLiteral("day"));
    return labelFor(timeframe, timeframeLabels) + QLatin1Char(' ')
           + labelFor(type, rollupTypeLabels);
}

// A value that is not a list becomes a single item, written by plainTextOf() and not by textOf,
// which is meant for the elements.
QStringList itemsOf(const Json &value, QString (*textOf)(const Json &))
{
    QStringList items;
    if (!value.is_array()) {
        items.append(plainTextOf(value));
        return items;
    }
    for (const Json &item : value)
        items.append(textOf(item));
    return items;
}

} // namespace

// Two names are matched directly, and any other counts if its canonical name is "metric_query".
// The direct comparisons are case-sensitive.
bool isMetricQueryTool(const QString &toolName)
{
    return toolName == QLatin1String("tavrolo_query_tool")
           || toolName == QLatin1String("get_tavrolo_query")
           || agent_core::toCanonicalToolName(toolName) == QLatin1String("metric_query");
}

// Splits at underscores and where a small letter meets a capital, then capitalises each word:
// "avgHeartRate" gives "Avg Heart Rate" and "total_distance" gives "Total Distance". The rest of a
// word is lowered, so "maxHR" becomes "Max Hr". Doubled underscores leave no empty word, as empty
// parts are skipped.
QString formatMetricName(const QString &metric)
{
    static const QRegularExpression camelBoundary(QStringLiteral("([a-z])([A-Z])"));
    QString spaced = metric;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    spaced.replace(camelBoundary, QStringLiteral("\\1 \\2"));
    QStringList words;
    for (const QString &word : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.append(word.left(1).toUpper() + word.mid(1).toLower());
    return words.join(QLatin1Char(' '));
}

// Walks nested values recursively and writes keys and strings without quotes, so the result is for
// reading and cannot be parsed back as JSON: {"a": [1, "b"]} becomes {a: [1, b]}.
QString plainTextOf(const Json &value)
{
    if (value.is_string())
        return fromStd(value.get<std::string>());
    if (value.is_object()) {
        QStringList entries;
        for (const auto &[key, item] : value.items())
            entries.append(fromStd(key) + QStringLiteral(": ") + plainTextOf(item));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.is_array()) {
        QStringList entries;
        for (const Json &item : value)
            entries.append(plainTextOf(item));
        return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Numbers, booleans and null remain here, and their JSON form is already readable.
    return fromStd(value.dump());
}

// The order of the blocks below is the order of the sections, whatever order the keys have in the
// JSON. A section carries either one text, with a title ending in ": ", or a list of items, never
// both. Keys not looked up here produce nothing.
std::vector<ParameterSection> metricQueryParameterSections(const Json &arguments)
{
    std::vector<ParameterSection> sections;
    // The tool takes its metrics as "metrics"; older calls name them "variables".
    const Json *metrics = present(arguments, "metrics");
    if (metrics == nullptr)
        metrics = present(arguments, "variables");
    if (metrics != nullptr) {
        sections.push_back({ParameterSectionKind::metrics,
                            QStringLiteral("Metrics"),
                            QString(),
                            itemsOf(*metrics, &plainTextOf)});
    }
    if (const Json *dateRange = present(arguments, "dateRange")) {
        sections.push_back({ParameterSectionKind::dateRange,
                            QStringLiteral("Date Range: "),
                            dateRangeText(*dateRange),
                            {}});
    }
    // An empty filter list adds no section, so no heading stands over nothing.
    if (const Json *filters = present(arguments, "filters");
        filters != nullptr && !(filters->is_array() && filters->empty())) {
        sections.push_back({ParameterSectionKind::filters,
                            QStringLiteral("Filters"),
                            QString(),
                            itemsOf(*filters, &filterText)});
    }
    if (hasRollup(arguments)) {
        sections.push_back({ParameterSectionKind::aggregation,
                            QStringLiteral("Aggregation: "),
                            rollupText(arguments),
                            {}});
    }
    if (const Json *limit = present(arguments, "limit")) {
        sections.push_back({ParameterSectionKind::limit,
                            QStringLiteral("Limit: "),
                            plainTextOf(*limit) + QStringLiteral(" results"),
                            {}});
    }
    if (const Json *combining = present(arguments, "performDateCombining")) {
        // A real boolean becomes a word; anything else, such as the string "yes", is shown as
        // given.
        const QString value = !combining->is_boolean() ? plainTextOf(*combining)
                              : combining->get<bool>() ? QStringLiteral("Enabled")
                                                       : QStringLiteral("Disabled");
        sections.push_back(
            {ParameterSectionKind::dateCombining, QStringLiteral("Date Combining: "), value, {}});
    }
    return sections;
}

} // namespace tavrolo::agent_chat
