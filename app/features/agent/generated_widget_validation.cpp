/*
 * Checks the JSON of a generated widget and refuses it with a message that names the broken rule.
 * parseAndValidateWidgetArg takes an object or a string that holds one, and passes the object to
 * validateGeneratedWidgetV2. The rules run in a fixed order and stop at the first broken one,
 * because later rules read members that earlier ones have proved to exist. Two further functions
 * read the version number by looser rules than the validation uses.
 */
#include "features/agent/generated_widget_validation.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"
#include "common/json_text.h"
#include "core/widget_spec/tavrolo_color.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "core/widget_spec/widget_view.h"
#include "logging/log_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

namespace tavrolo::agent {

namespace {

using widget_spec::Json;

// Starts the messages built by invalid(); the parse failures reported by parseAndValidateWidgetArg
// go without it.
constexpr std::string_view prefix = "Invalid TavroloWidgetSpecV2: ";
constexpr std::string_view metricsQueryType = "metricsQuery";

// Serves both as the test and as the list quoted in the messages, so a type added here shows up in
// both. The alias "analyticsQuery" is accepted through normalizedDataType and is not listed.
constexpr std::array<std::string_view, 3> dataTypes = {
    "metricsQuery", "entitySelection", "staticContent"};
// Compared with case, hence the two spellings of markdown.
constexpr std::array<std::string_view, 6> legacyTopLevelTypes = {
    "graph", "queryValue", "queryTable", "note", "markdown", "markDown"};
// Chart styling that belongs on presentation.series, never on a query's metric.
constexpr std::array<std::string_view, 13> presentationOnlyFields = {"color",
                                                                     "type",
                                                                     "graphType",
                                                                     "yAxisSide",
                                                                     "xAxisSide",
                                                                     "baseGraphType",
                                                                     "coordinatesType",
                                                                     "showAverage",
                                                                     "showLinearTrend",
                                                                     "showMovingAverage",
                                                                     "showLabel",
                                                                     "showMin",
                                                                     "showMax"};

// Begins with a space because it is appended straight after the full stop of another sentence.
const char *const seriesKeyAdvice =
    " chart series keys must match data.metrics keys; move chart styling into "
    "presentation.series and metric query fields into data.metrics.";

// Exact comparison with case, so "Chart" does not match "chart". The length is a template
// parameter so that arrays of different sizes, the enum name tables among them, can be passed.
template<std::size_t N>
bool isOneOf(const std::array<std::string_view, N> &values, std::string_view value)
{
    return std::ranges::find(values, value) != values.end();
}

/// Each in double quotes, joined by ", ".
template<std::size_t N>
QString quotedList(const std::array<std::string_view, N> &values)
{
    QStringList quoted;
    // The size is passed along because a string_view need not end in a null character.
    for (const std::string_view value : values)
        quoted.append(u'"' + QString::fromUtf8(value.data(), std::ssize(value)) + u'"');
    return quoted.join(QStringLiteral(", "));
}

QString invalid(const QString &message)
{
    return QString::fromLatin1(prefix.data(), std::ssize(prefix)) + message;
}

// The value must hold a string, otherwise get throws; callers test the type first.
QString text(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Takes a pointer so that a missing member, a wrong type and an empty string fail in one test.
// After true the caller may dereference the pointer and read a string. A string of blanks counts
// as text.
bool isNonEmptyText(const Json *value)
{
    return value && value->is_string() && !value->get_ref<const std::string &>().empty();
}

bool isVersionTwo(const Json *version)
{
    // Numbers are compared as doubles, so 2 and 2.0 both pass. The string "2" does not, although
    // parseTavroloWidgetSpecVersion reads it as 2.
    return version && version->is_number() && version->get<double>() == 2.0;
}

// The version comes first, so an old payload that has neither a version nor the new sections is
// told about the version before its other legacy fields.
std::optional<QString> checkLegacyShape(const Json &map)
{
    if (!isVersionTwo(common::jsonMember(map, "version"))) {
        return invalid(QStringLiteral(
            "missing or wrong \"version\". Generated widget JSON must use V2 sections, set "
            "\"version\": 2 at the top level and use the \"data\" + \"presentation\" sections "
            "(not the legacy \"type\"/\"graphConfiguration\" shape)."));
    }
    // The string test must precede get, which throws on other types. A "type" that is no string,
    // or a string outside the legacy list, passes this rule.
    if (const Json *type = common::jsonMember(map, "type");
        type && type->is_string() && isOneOf(legacyTopLevelTypes, type->get<std::string>())) {
        return invalid(
            QStringLiteral("legacy top-level \"type\": \"") + text(*type)
            + QStringLiteral(
                "\" is not a V2 field. Generated widget JSON must use V2 sections, move the "
                "widget kind into \"kind\" (\"visualization\"/\"content\"), the data source into "
                "\"data\" (with \"data.type\"), and rendering into \"presentation\" (with "
                "\"presentation.view\"). Remove the top-level \"type\" field."));
    }
    if (common::jsonMember(map, "graphConfiguration") || common::jsonMember(map, "queryVariable")) {
        return invalid(QStringLiteral(
            "legacy field \"graphConfiguration\"/\"queryVariable\" is not a V2 field. Generated "
            "widget JSON must use V2 sections, move chart series into \"presentation.series\" "
            "and metric query fields into \"data.metrics\"."));
    }
    return std::nullopt;
}

bool isMap(const Json *value)
{
    return value && value->is_object();
}

// Proves that both sections are objects; firstBrokenRule relies on this when it takes them with
// at() and hands them to the rules for their members.
std::optional<QString> checkSections(const Json &map)
{
    if (!isMap(common::jsonMember(map, "data"))) {
        return invalid(QStringLiteral("missing required \"data\" section. Generated widget JSON "
                                      "must use a V2 \"data\" section with \"data.type\" (one of ")
                       + quotedList(dataTypes)
                       + QStringLiteral(") and, for queries, a \"data.metrics\" array."));
    }
    if (!isMap(common::jsonMember(map, "presentation"))) {
        return invalid(QStringLiteral(
            "missing required \"presentation\" section. Generated widget JSON must use a V2 "
            "\"presentation\" section with \"presentation.view\" (e.g. \"chart\", \"statCard\", "
            "\"table\", \"note\")."));
    }
    return std::nullopt;
}

std::optional<QString> checkKind(const Json &map)
{
    const Json *kind = common::jsonMember(map, "kind");
    if (!isNonEmptyText(kind)) {
        return invalid(
            QStringLiteral("missing or empty \"kind\". Set \"kind\" to \"visualization\" "
                           "(charts/cards/tables/maps/calendars) or \"content\" (note/markdown)."));
    }
    // The names come from the enum's own table, so the test and the list in the message follow the
    // enum when it changes.
    const auto &kinds = widget_spec::EnumInfo<widget_spec::WidgetKind>::names;
    if (!isOneOf(kinds, kind->get<std::string>())) {
        return invalid(QStringLiteral("\"kind\" \"") + text(*kind)
                       + QStringLiteral("\" is not a V2 widget kind. Use one of: ")
                       + quotedList(kinds) + u'.');
    }
    return std::nullopt;
}

// Treats "analyticsQuery" as another name for "metricsQuery" and returns other names as they are.
// The result is used for comparisons, so the accepted JSON keeps the name it came with.
std::string normalizedDataType(const std::string &type)
{
    return type == "analyticsQuery" ? std::string(metricsQueryType) : type;
}

std::optional<QString> checkDataType(const Json &data)
{
    const Json *type = common::jsonMember(data, "type");
    if (!isNonEmptyText(type)) {
        return invalid(QStringLiteral("\"data\" is missing the required \"type\" field. Set "
                                      "\"data.type\" to one of ")
                       + quotedList(dataTypes) + u'.');
    }
    if (!isOneOf(dataTypes, normalizedDataType(type->get<std::string>()))) {
        return invalid(QStringLiteral("\"data.type\" \"") + text(*type)
                       + QStringLiteral("\" is not a V2 data type. Use one of: ")
                       + quotedList(dataTypes) + u'.');
    }
    return std::nullopt;
}

// Looks at the view by itself; whether it suits the widget's kind is not tested here.
std::optional<QString> checkView(const Json &presentation)
{
    const Json *view = common::jsonMember(presentation, "view");
    if (!isNonEmptyText(view)) {
        return invalid(QStringLiteral(
            "\"presentation\" is missing the required \"view\" field. Set \"presentation.view\" "
            "(e.g. \"chart\", \"statCard\", \"table\", \"note\")."));
    }
    const auto &views = widget_spec::EnumInfo<widget_spec::WidgetView>::names;
    if (!isOneOf(views, view->get<std::string>())) {
        return invalid(QStringLiteral("\"presentation.view\" \"") + text(*view)
                       + QStringLiteral("\" is not a V2 view. Use one of: ") + quotedList(views)
                       + u'.');
    }
    return std::nullopt;
}

// Lets a missing or non-array "metrics" and entries that are not objects pass. For a chart the
// series rules still catch this, as no series key can then match.
std::optional<QString> checkMetricFields(const Json &data)
{
    const Json *metrics = common::jsonMember(data, "metrics");
    if (!metrics || !metrics->is_array())
        return std::nullopt;
    for (std::size_t index = 0; index < metrics->size(); ++index) {
        const Json &entry = (*metrics)[index];
        if (!entry.is_object())
            continue;
        // Gathers the misplaced fields of one entry before refusing, so they can be corrected
        // together. If metrics[0] has none and metrics[1] has "color" and "showMax", the message
        // names both fields and data.metrics[1]; later entries are not looked at.
        QStringList offending;
        for (const auto &[key, value] : entry.items()) {
            if (isOneOf(presentationOnlyFields, key))
                offending.append(u'"' + QString::fromStdString(key) + u'"');
        }
        if (offending.isEmpty())
            continue;
        return invalid(
            QStringLiteral("presentation-only field(s) ") + offending.join(QStringLiteral(", "))
            + QStringLiteral(" found on data.metrics[") + QString::number(index)
            + QStringLiteral("]. Move chart styling (color, graphType, yAxisSide, xAxisSide, ...) "
                             "into presentation.series and keep only query fields (key, metric, "
                             "name, calculationType, filters, timeRange) in data.metrics."));
    }
    return std::nullopt;
}

// Entries without a text key are skipped and repeated keys collapse into one. An empty set makes
// the series rules refuse the chart.
std::set<std::string> metricKeysOf(const Json &data)
{
    std::set<std::string> keys;
    const Json *metrics = common::jsonMember(data, "metrics");
    if (!metrics || !metrics->is_array())
        return keys;
    for (const Json &entry : *metrics) {
        if (const Json *key = common::jsonMember(entry, "key"); key && key->is_string())
            keys.insert(key->get<std::string>());
    }
    return keys;
}

/// A range series is drawn from child metrics: one child of a known key is enough.
bool hasKnownChild(const Json &series, const std::set<std::string> &metricKeys)
{
    const Json *children = common::jsonMember(series, "children");
    if (!children || !children->is_array())
        return false;
    // An empty children array gives false, so it does not excuse an unknown series key.
    return std::ranges::any_of(*children, [&metricKeys](const Json &child) {
        const Json *key = common::jsonMember(child, "key");
        return key && key->is_string() && metricKeys.contains(key->get<std::string>());
    });
}

// Words a refused colour for the message: a string as it is, anything else by its JSON type name
// such as "object", since text() would throw on it.
QString colourValueText(const Json &value)
{
    return value.is_string() ? text(value) : QString::fromLatin1(value.type_name());
}

// The steps build on one another: the object test comes before the member lookups, and the key
// must be non-empty text before it is compared. The index goes into the message so that the faulty
// series can be found.
std::optional<QString>
checkOneSeries(const Json &series, std::size_t index, const std::set<std::string> &metricKeys)
{
    const QString at = QStringLiteral("presentation.series[") + QString::number(index) + u']';
    if (!series.is_object()) {
        return invalid(at
                       + QStringLiteral(" is not an object. Each presentation.series item must "
                                        "be an object with at least \"key\" and "
                                        "\"graphType\"."));
    }
    const Json *key = common::jsonMember(series, "key");
    if (!isNonEmptyText(key)) {
        return invalid(at + QStringLiteral(".key is missing or empty.")
                       + QString::fromLatin1(seriesKeyAdvice));
    }
    // With the metric keys low and high, a series keyed range passes if one of its children has
    // the key low, and is refused if it has no children. A series whose own key is known needs no
    // children.
    if (!metricKeys.contains(key->get<std::string>()) && !hasKnownChild(series, metricKeys)) {
        return invalid(at + QStringLiteral(".key \"") + text(*key)
                       + QStringLiteral("\" does not match any data.metrics[*].key.")
                       + QString::fromLatin1(seriesKeyAdvice));
    }
    const Json *colour = common::jsonMember(series, "color");
    // The colour is optional: absent or null passes, and other values must be readable by the
    // colour parser.
    if (colour && !colour->is_null() && !widget_spec::tryParseTavroloColor(*colour)) {
        return invalid(at
                       + QStringLiteral(".color must be a valid ARGB32 integer or color string "
                                        "(for example 0xFF2196F3, #2196F3, #FF2196F3, or "
                                        "\"blue\"), not \"")
                       + colourValueText(*colour) + QStringLiteral("\"."));
    }
    return std::nullopt;
}

std::optional<QString> validateChartSeries(const Json &presentation, const Json &data)
{
    // Collected once here and shared by the series checks below, instead of walking the metrics
    // again for each series.
    const std::set<std::string> metricKeys = metricKeysOf(data);
    const Json *series = common::jsonMember(presentation, "series");
    // An empty array is refused like a missing one: a chart needs at least one series.
    if (!series || !series->is_array() || series->empty()) {
        return invalid(QStringLiteral(
            "chart presentation is missing a \"series\" array. Add at least one "
            "presentation.series item and make every presentation.series[*].key match a "
            "data.metrics[*].key."));
    }
    for (std::size_t index = 0; index < series->size(); ++index) {
        if (auto error = checkOneSeries((*series)[index], index, metricKeys))
            return error;
    }
    return std::nullopt;
}

// The order matters: at() throws on a missing member, so the sections are proved before they are
// taken, and the type and view before they are read further down.
std::optional<QString> firstBrokenRule(const Json &map)
{
    if (auto error = checkLegacyShape(map))
        return error;
    if (auto error = checkSections(map))
        return error;
    if (auto error = checkKind(map))
        return error;
    const Json &data = map.at("data");
    const Json &presentation = map.at("presentation");
    if (auto error = checkDataType(data))
        return error;
    if (auto error = checkView(presentation))
        return error;
    // Entity selections and static content end here as valid, since the remaining rules concern
    // metrics. The type can be read without a test because checkDataType has proved it to be
    // non-empty text.
    if (normalizedDataType(data.at("type").get<std::string>()) != metricsQueryType)
        return std::nullopt;
    // Applies to metrics queries under whatever view, tables and cards included; the series rules
    // below are for charts.
    if (auto error = checkMetricFields(data))
        return error;
    if (presentation.at("view") == "chart")
        return validateChartSeries(presentation, data);
    return std::nullopt;
}

// The source stands in front of the message in the log but not in the returned error.
ParsedWidget refused(const QString &source, const QString &message)
{
    logging::getLogger().warning(source + QStringLiteral(": ") + message);
    return {.widgetJson = std::nullopt, .error = message};
}

} // namespace

// The map should be a JSON object, which parseAndValidateWidgetArg makes sure of before it calls.
// The error stays empty when the widget is valid.
WidgetValidation validateGeneratedWidgetV2(const widget_spec::Json &map)
{
    if (auto error = firstBrokenRule(map))
        return {.valid = false, .error = *error};
    return {.valid = true, .error = {}};
}

QString toString(const WidgetValidation &validation)
{
    return validation.valid ? QStringLiteral("GeneratedWidgetValidation.valid") : validation.error;
}

// The result holds either the widget or an error, never both: refusals leave widgetJson empty and
// success leaves error empty. Refusals are also logged under the source.
ParsedWidget parseAndValidateWidgetArg(const widget_spec::Json &value, const QString &source)
{
    if (value.is_null())
        return refused(source, QStringLiteral("No widget data in response"));
    // Stays null when the value is neither an object nor a string, for example a number or an
    // array, so the object test below refuses it.
    Json map;
    if (value.is_object()) {
        map = value;
    } else if (value.is_string()) {
        // Decoded once: text that decodes to another string, or to an array, fails the object test
        // below.
        auto decoded = common::parseCappedJson(value.get_ref<const std::string &>());
        if (!decoded) {
            return refused(source,
                           QStringLiteral("Failed to parse widget data: ")
                               + QString::fromStdString(decoded.error()));
        }
        map = std::move(*decoded);
    }
    if (!map.is_object())
        return refused(source,
                       QStringLiteral("The agent returned a widget in an unexpected format"));
    const WidgetValidation validation = validateGeneratedWidgetV2(map);
    if (!validation.valid) {
        // Logged here and not through refused(), because the log line has the words "rejected
        // payload" that the returned error leaves out.
        logging::getLogger().warning(source + QStringLiteral(": rejected payload: ")
                                     + validation.error);
        return {.widgetJson = std::nullopt, .error = validation.error};
    }
    return {.widgetJson = std::move(map), .error = std::nullopt};
}

// Reads a version leniently: 2, 2.9 and " 2 " give 2. The string "2.0" gives none, since toInt
// takes whole numbers, and so do booleans, null, arrays and objects.
std::optional<int> parseTavroloWidgetSpecVersion(const widget_spec::Json &value)
{
    if (value.is_number_integer()) {
        // Compared in the wider type before the cast, so 3000000000 gives none instead of a
        // changed number.
        const auto whole = value.get<long long>();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(whole);
    }
    if (value.is_number_float()) {
        // Cut towards zero before the range test, so 2147483647.5 still gives the largest int.
        // Infinity, NaN and numbers out of range must be turned away first, because casting them
        // to int is undefined.
        const double truncated = std::trunc(value.get<double>());
        if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min()
            || truncated > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(truncated);
    }
    if (value.is_string()) {
        bool ok = false;
        // The flag is needed because a failed toInt returns 0, which is also what the text "0"
        // gives.
        const int parsed = text(value).trimmed().toInt(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

// A missing or null version counts as the current one here, while the validation refuses it. A
// readable version is returned whatever its number, so 1 comes back as 1 and the caller has to
// judge it; an unreadable one throws.
int normalizeTavroloWidgetSpecVersionFromMap(const widget_spec::Json &map)
{
    const Json *version = common::jsonMember(map, "version");
    if (!version || version->is_null())
        return widget_spec::TavroloWidgetSpecV2::version;
    if (const auto parsed = parseTavroloWidgetSpecVersion(*version))
        return *parsed;
    throw WidgetVersionFormatError(
        QString(QStringLiteral("Invalid TavroloWidgetSpecV2 \"version\" value: ")
                + common::jsonValueText(*version))
            .toStdString());
}

WidgetValidation GeneratedWidgetV2Validator::validateGeneratedWidgetV2(const Json &map) const
{
    // The namespace must be named: inside the class the bare name finds this method, which would
    // call itself without end.
    return agent::validateGeneratedWidgetV2(map);
}

} // namespace tavrolo::agent
