/*
 * Turns the loosely written arguments of a tool call into strict query parameters, runs the query
 * and trims its rows. queryParameters does all the reading and checking before anything is
 * queried, and a refusal leaves it as InvalidToolArgument. While metrics, filters and the sort key
 * are read, integration prefixes are stripped and gathered in one InferredIntegrations, from which
 * ensureIntegrationFilter builds a filter. runQuery then awaits the engine and passes the rows to
 * filterOutputFields, and metricQueryTool logs and rethrows whatever fails.
 */
#include "features/agent/tools/metric_query_tool.h"

#include "agent_core/validation/tavrolo_date_range.h"
#include "common/capped_json_parse.h"
#include "common/json_member.h"
#include "common/json_text.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/agent/tools/metric_query_output.h"
#include "features/agent/tools/tool_argument_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

using metric_query::DateRange;
using metric_query::MetricQueryParameters;
using metric_query::OrderType;
using metric_query::RollupTimeframe;
using metric_query::RollupType;
using widget_spec::TavroloFilter;
using Filters = std::vector<TavroloFilter>;

// Compared with the first dot-separated segment of a path, with letter case respected: "garmin"
// matches and "Garmin" does not.
constexpr std::array<QStringView, 5> integrationPrefixes = {
    u"garmin", u"polar", u"oura", u"apple_health", u"intervals"};

// These names count as long whatever they span at the moment, so "currentCalendarYear" is long
// even in the first week of January.
const std::array<QString, 4> longRangeTypes = {QStringLiteral("currentCalendarYear"),
                                               QStringLiteral("previousCalendarYear"),
                                               QStringLiteral("pastRolling365Days"),
                                               QStringLiteral("allTime")};

/// A range that spans this many whole days or more counts as long.
constexpr int longRangeDays = 61;

// One accepted spelling and its meaning. Several entries may share a value, which is how aliases
// are expressed.
template<typename T>
struct AcceptedText
{
    QStringView text;
    T value;
};

// The spellings in these tables must be lower case, because acceptedValue lowers only the given
// text before comparing; an entry with a capital could never match.
constexpr std::array<AcceptedText<RollupType>, 8> rollupTypeTexts = {{
    {u"avg", RollupType::Avg},
    {u"average", RollupType::Avg},
    {u"min", RollupType::Min},
    {u"minimum", RollupType::Min},
    {u"max", RollupType::Max},
    {u"maximum", RollupType::Max},
    {u"sum", RollupType::Sum},
    {u"count", RollupType::Count},
}};

// "min" means a minute in this table but the minimum in rollupTypeTexts, so the two tables cannot
// be merged. The documented "fiveSecond" is found here as "fivesecond".
constexpr std::array<AcceptedText<RollupTimeframe>, 13> rollupTimeframeTexts = {{
    {u"record", RollupTimeframe::Record},
    {u"second", RollupTimeframe::Second},
    {u"fivesecond", RollupTimeframe::FiveSecond},
    {u"5second", RollupTimeframe::FiveSecond},
    {u"min", RollupTimeframe::Min},
    {u"minute", RollupTimeframe::Min},
    {u"fivemin", RollupTimeframe::FiveMin},
    {u"5min", RollupTimeframe::FiveMin},
    {u"hour", RollupTimeframe::Hour},
    {u"day", RollupTimeframe::Day},
    {u"week", RollupTimeframe::Week},
    {u"month", RollupTimeframe::Month},
    {u"year", RollupTimeframe::Year},
}};

constexpr std::array<AcceptedText<OrderType>, 4> orderDirectionTexts = {{
    {u"asc", OrderType::Ascending},
    {u"ascending", OrderType::Ascending},
    {u"desc", OrderType::Descending},
    {u"descending", OrderType::Descending},
}};

// Returns nothing for an unknown spelling, which leaves the wording of the refusal to the caller,
// who knows the argument's name.
template<typename T, std::size_t N>
std::optional<T> acceptedValue(const std::array<AcceptedText<T>, N> &table, const QString &given)
{
    const QString lower = given.toLower();
    for (const AcceptedText<T> &accepted : table) {
        if (accepted.text == lower)
            return accepted.value;
    }
    return std::nullopt;
}

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// Refuses other JSON types instead of converting them. The name goes into the message, so a number
// inside the metrics array reads: "metrics[]" must be a string, not number.
QString textOf(const ToolMap &value, const QString &name)
{
    if (!value.is_string())
        throw InvalidToolArgument(QStringLiteral("\"%1\" must be a string, not %2")
                                      .arg(name, QLatin1String(value.type_name())));
    return fromStd(value.get<std::string>());
}

/// An insertion-ordered set of integration names.
class InferredIntegrations final
{
public:
    void add(const QString &integration)
    {
        // Keeps the order of first mention, which becomes the order of the values in the generated
        // filter; a repeated name is ignored.
        if (!m_names.contains(integration))
            m_names.append(integration);
    }

    [[nodiscard]] bool isEmpty() const { return m_names.isEmpty(); }

    [[nodiscard]] const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
};

struct NormalizedMetric
{
    QString metric;
    // Empty when the path carried no known prefix and was kept whole.
    std::optional<QString> integration;
};

// Splits "garmin.training.distance" into the metric "training.distance" and the integration
// "garmin". "training.distance" comes back unchanged apart from outer spaces.
NormalizedMetric normalizeMetricPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    // At least three segments are required, so something is still qualified after the prefix is
    // cut: "garmin.distance" has two and stays whole.
    if (parts.size() >= 3
        && std::ranges::find(integrationPrefixes, QStringView(parts.front()))
               != integrationPrefixes.end())
        return {.metric = parts.mid(1).join(QLatin1Char('.')), .integration = parts.front()};
    return {.metric = trimmed, .integration = std::nullopt};
}

// "metrics" wins over "variables" when both are present; the two are not merged. A string is split
// at commas, so "a, ,b" yields a and b.
QStringList rawMetricList(const ToolMap &arguments)
{
    const ToolMap *given = common::presentJsonMember(arguments, "metrics");
    // Remembers which key was used, so that a refusal names the one the caller wrote.
    const QString name = given != nullptr ? QStringLiteral("metrics") : QStringLiteral("variables");
    if (given == nullptr)
        given = common::presentJsonMember(arguments, "variables");
    QStringList metrics;
    if (given != nullptr && given->is_string()) {
        for (const QString &piece : fromStd(given->get<std::string>()).split(QLatin1Char(','))) {
            if (!piece.trimmed().isEmpty())
                metrics << piece.trimmed();
        }
    } else if (given != nullptr && given->is_array()) {
        for (const ToolMap &element : *given)
            metrics << textOf(element, name + QStringLiteral("[]"));
    }
    // A value that is neither a string nor an array also ends up here, since nothing was collected
    // from it.
    if (metrics.isEmpty())
        throw InvalidToolArgument(QStringLiteral(
            "Metrics list cannot be empty (provide `metrics` or legacy `variables`)"));
    return metrics;
}

// Besides returning the stripped metrics, adds each prefix it finds to integrations. The result
// keeps the given order, and repeated metrics stay repeated.
QStringList normalizeMetricPaths(const QStringList &metrics, InferredIntegrations &integrations)
{
    QStringList normalized;
    for (const QString &path : metrics) {
        NormalizedMetric metric = normalizeMetricPath(path);
        if (metric.metric.isEmpty())
            continue;
        normalized << metric.metric;
        if (metric.integration)
            integrations.add(*metric.integration);
    }
    return normalized;
}

// A missing range becomes an empty object, which customRange later refuses for having neither a
// type nor bounds; there is no default period for it.
ToolMap coerceDateRangeArg(const ToolMap &arguments)
{
    const ToolMap *raw = common::presentJsonMember(arguments, "dateRange");
    if (raw == nullptr)
        return ToolMap::object();
    std::optional<ToolMap> coerced = agent_core::tryCoerceTavroloDateRangeArg(*raw);
    if (!coerced)
        throw InvalidToolArgument(agent_core::describeInvalidTavroloDateRange(*raw));
    return std::move(*coerced);
}

// Both bounds are required and must parse as dates. Equal bounds pass, as only an end before the
// start is refused.
DateRange customRange(const ToolMap &dateRange)
{
    const ToolMap *start = common::presentJsonMember(dateRange, "start");
    const ToolMap *end = common::presentJsonMember(dateRange, "end");
    if (start == nullptr || end == nullptr)
        throw InvalidToolArgument(QStringLiteral(
            R"(Date range must have either a predefined "type" or both "start" and "end" fields)"));
    const auto from = common::DateTime::tryParse(textOf(*start, QStringLiteral("dateRange.start")));
    const auto to = common::DateTime::tryParse(textOf(*end, QStringLiteral("dateRange.end")));
    if (!from || !to)
        throw InvalidToolArgument(QStringLiteral(
            R"(Invalid date format. Use ISO8601 format (e.g., "2025-01-01T00:00:00Z"))"));
    if (to->isBefore(*from))
        throw InvalidToolArgument(QStringLiteral("End date cannot be before start date"));
    return {*from, *to};
}

// A name that matches no quick selection is not refused: the selection keeps its starting value,
// and the query covers the past rolling 28 days.
DateRange rangeFromType(const QString &type)
{
    using widget_spec::TavroloTimeRangeQuickSelection;
    auto selection = TavroloTimeRangeQuickSelection::PastRolling28Days;
    for (const TavroloTimeRangeQuickSelection value :
         widget_spec::enumValues<TavroloTimeRangeQuickSelection>()) {
        const std::string_view name = widget_spec::enumName(value);
        // The view is built with an explicit size because a string_view does not promise a
        // terminating zero.
        if (type == QLatin1String(name.data(), static_cast<qsizetype>(name.size())))
            selection = value;
    }
    const widget_spec::DateTimeRange range =
        widget_spec::TavroloTimeRange{.type = selection}.toDateTimeRange();
    return {range.start, range.end};
}

// Explicit bounds are read only when "type" is absent or "custom"; with another type, any "start"
// and "end" beside it are ignored.
DateRange resolveDateRange(const ToolMap &dateRange)
{
    const auto type = dateRange.find("type");
    if (type == dateRange.end())
        return customRange(dateRange);
    const QString name = textOf(*type, QStringLiteral("dateRange.type"));
    if (name == u"custom")
        return customRange(dateRange);
    return rangeFromType(name);
}

// Needs the raw argument as well as the resolved range, because the resolved range no longer tells
// which named period it came from.
bool isLongDateRange(const DateRange &range, const ToolMap &dateRange)
{
    const auto type = dateRange.find("type");
    if (type != dateRange.end() && type->is_string()
        && std::ranges::find(longRangeTypes, fromStd(type->get<std::string>()))
               != longRangeTypes.end())
        return true;
    // The cast drops the unfinished day: 60 days and 23 hours count as 60 and are not long, while
    // exactly 61 days are.
    const auto days =
        std::chrono::duration_cast<std::chrono::days>(range.end.difference(range.start)).count();
    return days >= longRangeDays;
}

// Marked noreturn so that decodeFiltersText may end with this call and callers can go on without a
// branch for the failed case.
[[noreturn]] void refuseFilters(const QString &why)
{
    logging::getLogger().error(QStringLiteral("Error parsing filters"), why);
    throw InvalidToolArgument(QStringLiteral("Invalid filters format: ") + why);
}

/// A filters text as the model wrote it; "key": = "value" is repaired before a second try.
ToolMap decodeFiltersText(const QString &text)
{
    // The untouched text is tried first, so valid JSON whose string values happen to contain such
    // a sequence is never rewritten.
    auto decoded = common::parseCappedJson(text.toStdString());
    if (decoded)
        return std::move(*decoded);
    // Turns "comparison": = "equal" into "comparison":"equal". The quote is part of the pattern,
    // so an equals sign before a number is left alone. Being static, the expression is built once.
    static const QRegularExpression colonEquals(QStringLiteral(R"(:\s*=\s*")"));
    QString cleaned = text;
    cleaned.replace(colonEquals, QStringLiteral(":\""));
    auto repaired = common::parseCappedJson(cleaned.toStdString());
    if (repaired)
        return std::move(*repaired);
    // Rows of an unfiltered query would read as the answer to the filtered question.
    refuseFilters(QString::fromStdString(repaired.error()));
}

// No value means that no filters were given. One bad element refuses the whole list, since
// dropping it would widen the query unnoticed.
std::optional<Filters> parseFilters(const ToolMap &arguments)
{
    const ToolMap *raw = common::presentJsonMember(arguments, "filters");
    if (raw == nullptr
        || (raw->is_string()
            && (raw->get<std::string>().empty() || raw->get<std::string>() == "{}")))
        return std::nullopt;
    // Filters may arrive as JSON or as text holding JSON. A single filter object is then wrapped
    // into a list of one, so the loop below handles one shape.
    ToolMap decoded = raw->is_string() ? decodeFiltersText(fromStd(raw->get<std::string>())) : *raw;
    if (!decoded.is_array())
        decoded = ToolMap::array({std::move(decoded)});
    // Checked before the reserve and the per-element parsing, so an oversized list costs no
    // further work.
    if (decoded.size() > widget_spec::maxFilterCount)
        refuseFilters(
            QStringLiteral("at most %1 filters are allowed").arg(widget_spec::maxFilterCount));
    Filters filters;
    filters.reserve(decoded.size());
    for (std::size_t index = 0; index < decoded.size(); ++index) {
        const ToolMap &element = decoded[index];
        if (!element.is_object())
            refuseFilters(QStringLiteral("filters[%1] must be an object with \"metric\", "
                                         "\"comparison\" and \"values\"")
                              .arg(index));
        // The parser's own error is prefixed with the position, so a fault in the second filter is
        // reported under filters[1].
        auto filter = TavroloFilter::fromMap(element);
        if (!filter)
            refuseFilters(
                filter.error().within(QStringLiteral("filters[%1]").arg(index)).toString());
        filters.push_back(std::move(*filter));
    }
    return filters;
}

// Strips prefixes the same way as for metrics, so a filter on "garmin.training.distance" tests
// "training.distance" and also contributes "garmin" to the inferred integrations.
void normalizeFilters(Filters &filters, InferredIntegrations &integrations)
{
    for (TavroloFilter &filter : filters) {
        NormalizedMetric metric = normalizeMetricPath(filter.metric);
        if (!metric.integration)
            continue;
        filter = filter.copyWith([&metric](TavroloFilter &f) { f.metric = metric.metric; });
        integrations.add(*metric.integration);
    }
}

// Adds one filter that holds all inferred names: garmin and polar become a single "integration"
// filter with two values. A filter on "integration" that is already in the list takes precedence
// and is left as it is. Without inferred names the input is returned untouched, including its
// absence.
std::optional<Filters> ensureIntegrationFilter(std::optional<Filters> filters,
                                               const InferredIntegrations &integrations)
{
    if (integrations.isEmpty())
        return filters;
    Filters ensured = filters ? std::move(*filters) : Filters{};
    const bool hasIntegrationFilter = std::ranges::any_of(
        ensured, [](const TavroloFilter &filter) { return filter.metric == u"integration"; });
    if (hasIntegrationFilter)
        return ensured;
    std::vector<widget_spec::Json> values;
    for (const QString &name : integrations.names())
        values.emplace_back(name.toStdString());
    ensured.push_back(
        TavroloFilter{.metric = QStringLiteral("integration"),
                      .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                      .values = std::move(values),
                      .id = QStringLiteral("auto_integration_filter_")
                            + QString::number(common::DateTime::now().microsecondsSinceEpoch())});
    return ensured;
}

// No value means that no limit was given. Negative integers are passed on as they are, and a
// number with a fraction part, even 10.0, is refused.
std::optional<std::int64_t> parseLimit(const ToolMap &arguments)
{
    const ToolMap *limit = common::presentJsonMember(arguments, "limit");
    if (limit == nullptr)
        return std::nullopt;
    // The JSON library counts unsigned numbers as integers too, so they are excluded here and
    // handled below.
    if (limit->is_number_integer() && !limit->is_number_unsigned())
        return limit->get<std::int64_t>();
    // Values beyond the signed range are clamped before the cast: 18446744073709551615 becomes
    // 9223372036854775807 and not -1.
    if (limit->is_number_unsigned())
        return static_cast<std::int64_t>(std::min<std::uint64_t>(
            limit->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    throw InvalidToolArgument(QStringLiteral("\"limit\" must be an integer"));
}

// Sorts descending when nothing is given. Letter case does not matter, so "ASC" is accepted; an
// unknown word is refused instead of falling back to the default.
OrderType parseOrderDirection(const ToolMap &arguments)
{
    const ToolMap *direction = common::presentJsonMember(arguments, "orderDirection");
    if (direction == nullptr)
        return OrderType::Descending;
    const QString given = textOf(*direction, QStringLiteral("orderDirection"));
    if (const auto value = acceptedValue(orderDirectionTexts, given))
        return *value;
    throw InvalidToolArgument(QStringLiteral("Invalid orderDirection: ") + given
                              + QStringLiteral(". Supported: asc, desc"));
}

// The two parts are independent, and either may be set without the other.
struct Rollup
{
    std::optional<RollupType> type;
    std::optional<RollupTimeframe> timeframe;
};

// A nested "rollup" object replaces both flat keys. With {"rollup": {"type": "avg"},
// "rollupTimeframe": "week"} only the type is set, as the flat timeframe is not read.
Rollup parseRollup(const ToolMap &arguments)
{
    const ToolMap *rollup = common::presentJsonMember(arguments, "rollup");
    if (rollup != nullptr && !rollup->is_object())
        throw InvalidToolArgument(QStringLiteral(
            R"("rollup" must be an object such as {"type": "avg", "timeframe": "week"})"));
    const ToolMap *type = rollup != nullptr ? common::presentJsonMember(*rollup, "type")
                                            : common::presentJsonMember(arguments, "rollupType");
    const ToolMap *timeframe = rollup != nullptr
                                   ? common::presentJsonMember(*rollup, "timeframe")
                                   : common::presentJsonMember(arguments, "rollupTimeframe");
    Rollup parsed;
    if (type != nullptr) {
        const QString given = textOf(*type, QStringLiteral("rollupType"));
        parsed.type = acceptedValue(rollupTypeTexts, given);
        if (!parsed.type)
            throw InvalidToolArgument(
                QStringLiteral("Invalid rollup type: ") + given
                + QStringLiteral(". Supported types: avg, min, max, sum, count"));
    }
    if (timeframe != nullptr) {
        const QString given = textOf(*timeframe, QStringLiteral("rollupTimeframe"));
        parsed.timeframe = acceptedValue(rollupTimeframeTexts, given);
        if (!parsed.timeframe)
            throw InvalidToolArgument(
                QStringLiteral("Invalid rollup timeframe: ") + given
                + QStringLiteral(". Supported timeframes: record, second, fiveSecond, min, "
                                 "fiveMin, hour, day, week, month, year"));
    }
    return parsed;
}

// Writes the final parameters, after prefixes were stripped and any automatic rollup was applied.
void logQuery(const MetricQueryParameters &parameters, const InferredIntegrations &integrations)
{
    QString line = QStringLiteral("Executing Tavrolo query with metrics: [")
                   + parameters.metrics.join(QStringLiteral(", "))
                   + QStringLiteral("], inferredIntegrations: {")
                   + integrations.names().join(QStringLiteral(", "))
                   + QStringLiteral("}, dateRange: ") + parameters.range.start.toIso8601String()
                   + QStringLiteral(" to ") + parameters.range.end.toIso8601String();
    if (parameters.rollupType)
        line +=
            QStringLiteral(", rollupType: ") + metric_query::rollupTypeName(*parameters.rollupType);
    if (parameters.rollupTimeframe)
        line += QStringLiteral(", rollupTimeframe: ")
                + metric_query::rollupTimeframeCaseName(*parameters.rollupTimeframe);
    logging::getLogger().debug(line);
}

/// Every step before the query, in the order the first refusal wins.
MetricQueryParameters queryParameters(const ToolMap &arguments)
{
    if (!arguments.is_object())
        throw InvalidToolArgument(QStringLiteral("the arguments must be an object"));
    InferredIntegrations integrations;
    MetricQueryParameters parameters;
    parameters.metrics = normalizeMetricPaths(rawMetricList(arguments), integrations);
    // Kept beside the resolved range because isLongDateRange needs the type name further down.
    const ToolMap dateRange = coerceDateRangeArg(arguments);
    parameters.range = resolveDateRange(dateRange);
    parameters.filters = parseFilters(arguments);
    // Must run before the next step, which builds the filter from the integrations found in both
    // metrics and filters.
    if (parameters.filters && !parameters.filters->empty())
        normalizeFilters(*parameters.filters, integrations);
    parameters.filters = ensureIntegrationFilter(std::move(parameters.filters), integrations);
    parameters.limit = parseLimit(arguments);
    if (const ToolMap *orderBy = common::presentJsonMember(arguments, "orderBy")) {
        // The sort key loses its prefix just as the metrics do; otherwise
        // "garmin.training.distance" would not match the column "training.distance".
        NormalizedMetric order = normalizeMetricPath(textOf(*orderBy, QStringLiteral("orderBy")));
        if (order.integration) {
            integrations.add(*order.integration);
            parameters.filters =
                ensureIntegrationFilter(std::move(parameters.filters), integrations);
        }
        parameters.orderBy = order.metric;
    }
    parameters.orderDirection = parseOrderDirection(arguments);
    const Rollup rollup = parseRollup(arguments);
    parameters.rollupType = rollup.type;
    parameters.rollupTimeframe = rollup.timeframe;
    // Long ranges of several metrics would otherwise answer with a row per day or session.
    if (!rollup.type && !rollup.timeframe && parameters.metrics.size() >= 2
        && isLongDateRange(parameters.range, dateRange)) {
        // Naming either a rollup type or a timeframe switches this off. Two metrics over 90 days
        // with neither come back as weekly averages, while a single metric over the same span
        // keeps its rows.
        logging::getLogger().info(
            QStringLiteral("Auto-applying weekly average rollup for long date range query with ")
            + QString::number(parameters.metrics.size()) + QStringLiteral(" metrics"));
        parameters.rollupType = RollupType::Avg;
        parameters.rollupTimeframe = RollupTimeframe::Week;
    }
    // The level is tested first so that the line is not put together when it would be discarded.
    if (logging::getLogger().minimumLevel() <= logging::LogLevel::Debug)
        logQuery(parameters, integrations);
    return parameters;
}

} // namespace

namespace {

// Takes the parameters by value so that the coroutine owns them while it is suspended.
QCoro::Task<ToolMap> runQuery(runtime::ServiceRegistry &registry, MetricQueryParameters parameters)
{
    // Copied because the parameters are moved into the query, and the stripped names are needed
    // afterwards to pick the columns.
    const QStringList metrics = parameters.metrics;
    const metric_query::Rows rows =
        co_await metric_query_engine::tavroloMetricQuery(std::move(parameters), registry);
    logging::getLogger().debug(QStringLiteral("Tavrolo query returned ")
                               + QString::number(rows.size()) + QStringLiteral(" data points"));
    co_return filterOutputFields(rows, metrics);
}

} // namespace

QCoro::Task<ToolMap> metricQueryTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    try {
        MetricQueryParameters parameters = queryParameters(arguments);
        // Awaited inside the try block on purpose: handing back the inner task unawaited would let
        // a failing query bypass the log below.
        co_return co_await runQuery(registry, std::move(parameters));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error executing Tavrolo query"),
                                   runtime::errorMessage());
        throw;
    }
}

} // namespace tavrolo::agent_tools
