/*
 * Turns a query string into a metric query and answers its rows as JSON text. Control runs from
 * handleQuery through parseQueryParameters, which reads the texts, to executeQuery, which checks
 * them with validateQueryRequest, maps operator and rollup names onto engine values, awaits the
 * query and has the answer written on the worker pool. The name tables serve both the check and
 * the mapping, so a name that passes the check is found again later. Refusals leave as
 * ApiException with status 400; failures while the query runs become a 500.
 */
#include "http_api/query_service.h"

#include "common/capped_json_parse.h"
#include "common/uuid.h"
#include "core/metric_query_engine/integrations_with_data.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "http_api/api_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QElapsedTimer>

#include <array>
#include <stdexcept>

namespace tavrolo::http_api {

namespace {

using metric_query::RollupTimeframe;
using widget_spec::QuerableItemFilterComparison;

// 365 days are 31,536,000 seconds, so 31,536,000,000,000 microseconds. The LL suffix makes the
// product 64-bit; it would overflow a 32-bit int.
constexpr std::int64_t maxRangeMicros = 365LL * 24 * 3600 * 1'000'000;
constexpr std::int64_t maxLimit = 10000;

// A client's name for a comparison and the engine's value for it. An empty comparison marks a name
// that validation accepts but executeQuery refuses: such an operator gets "Unsupported filter
// operator", an unknown one "Invalid filter operator".
struct OperatorName
{
    const char *name;
    std::optional<QuerableItemFilterComparison> comparison;
};

// Short and long spellings share a comparison, so "gte" and "greater_than_equal" build the same
// filter. Change the array size along with the rows: a size larger than the number of rows would
// leave entries with a null name.
constexpr std::array<OperatorName, 15> operators{{
    {"eq", QuerableItemFilterComparison::Equal},
    {"equal", QuerableItemFilterComparison::Equal},
    {"ne", QuerableItemFilterComparison::NotEqual},
    {"not_equal", QuerableItemFilterComparison::NotEqual},
    {"gt", QuerableItemFilterComparison::MoreThan},
    {"greater_than", QuerableItemFilterComparison::MoreThan},
    {"gte", QuerableItemFilterComparison::MoreThanOrEqual},
    {"greater_than_equal", QuerableItemFilterComparison::MoreThanOrEqual},
    {"lt", QuerableItemFilterComparison::LessThan},
    {"less_than", QuerableItemFilterComparison::LessThan},
    {"lte", QuerableItemFilterComparison::LessThanOrEqual},
    {"less_than_equal", QuerableItemFilterComparison::LessThanOrEqual},
    {"in", std::nullopt},
    {"not_in", std::nullopt},
    {"contains", std::nullopt},
}};

// Matched by case: "fiveMin" is found, "fivemin" is not.
constexpr std::array<std::pair<const char *, RollupTimeframe>, 9> timeframes{{
    {"second", RollupTimeframe::Second},
    {"fiveSecond", RollupTimeframe::FiveSecond},
    {"min", RollupTimeframe::Min},
    {"fiveMin", RollupTimeframe::FiveMin},
    {"hour", RollupTimeframe::Hour},
    {"day", RollupTimeframe::Day},
    {"week", RollupTimeframe::Week},
    {"month", RollupTimeframe::Month},
    {"year", RollupTimeframe::Year},
}};

// The first dotted part of a variable must be one of these; "tag" and "custom." names are let
// through separately in isValidVariable.
constexpr std::array<const char *, 8> variableDomains{
    "garmin", "polar", "oura", "sleep", "training", "activity", "stress", "sensing"};

// Does not return, so code after a call may rely on the condition that was tested.
[[noreturn]] void refuseQuery(const QString &message)
{
    throw ApiException(ApiError::badRequest(message));
}

// The pointer leads into the static table and stays valid after the call; null means the name is
// unknown.
const OperatorName *findOperator(const QString &name)
{
    for (const OperatorName &entry : operators) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

std::optional<RollupTimeframe> findTimeframe(const QString &name)
{
    for (const auto &[text, timeframe] : timeframes) {
        if (name == QLatin1String(text))
            return timeframe;
    }
    return std::nullopt;
}

std::optional<metric_query::RollupType> findRollupType(const QString &name)
{
    // The names are the lower-case case names; nothing else is accepted.
    if (name != name.toLower())
        return std::nullopt;
    return metric_query::rollupTypeFromName(name);
}

// Checks the form alone, not whether the metric exists. "garmin.x" passes, "garmin" fails for want
// of a dot, and "Garmin.x" fails because the domain is compared by case. The "custom." prefix is
// looser: surrounding spaces and capitals are ignored, so " Custom.x" passes.
bool isValidVariable(const QString &variable)
{
    if (variable == u"tag" || variable.trimmed().toLower().startsWith(u"custom."))
        return true;
    const QStringList parts = variable.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    return std::ranges::any_of(variableDomains, [&parts](const char *domain) {
        return parts.front() == QLatin1String(domain);
    });
}

/// A format error of a parameter: its message follows "Invalid parameter format: ".
struct FormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throws FormatError instead of refusing by itself, so that parseQueryParameters can put the
// shared prefix before the message.
common::DateTime parseDateTime(const QString &text)
{
    if (auto parsed = common::DateTime::tryParse(text))
        return *parsed;
    throw FormatError("Invalid date format: " + text.toStdString());
}

// Text the JSON parser rejects raises FormatError, while JSON of the wrong shape raises
// std::invalid_argument; the caller words the two differently. An empty array gives an empty list,
// which still counts as set in the request.
std::vector<ApiFilter> parseFilters(const QString &text)
{
    // The string_view borrows these bytes, so the array must live until the parse is done.
    const QByteArray utf8 = text.toUtf8();
    auto parsed = common::parseCappedJson(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!parsed)
        throw FormatError(parsed.error());
    const nlohmann::ordered_json &list = parsed.value();
    if (!list.is_array())
        throw std::invalid_argument("filters must be a JSON array");
    std::vector<ApiFilter> filters;
    for (const auto &element : list) {
        if (!element.is_object())
            throw std::invalid_argument("each filter must be a JSON object");
        filters.push_back(ApiFilter::fromJson(element));
    }
    return filters;
}

} // namespace

// Converts the texts but leaves their meaning to validateQueryRequest: date order, variable names,
// operators and the limit's range are not judged here. Missing parameters are refused in the order
// variables, start, end.
QueryRequest parseQueryParameters(const QUrlQuery &parameters)
{
    // Tells a missing parameter (nullopt) from one sent empty. Percent escapes are decoded here;
    // QUrlQuery leaves a "+" as it is, so a time offset such as +02:00 keeps its sign.
    const auto value = [&parameters](const char *key) -> std::optional<QString> {
        const QString name = QString::fromLatin1(key);
        if (!parameters.hasQueryItem(name))
            return std::nullopt;
        return parameters.queryItemValue(name, QUrl::FullyDecoded);
    };
    // An empty value counts as missing: "start=" is refused like no start at all.
    const auto required = [&value](const char *key) {
        std::optional<QString> found = value(key);
        if (!found || found->isEmpty())
            refuseQuery(QStringLiteral("Missing required parameter: ") + QLatin1String(key));
        return *found;
    };
    const QString variables = required("variables");
    const QString start = required("start");
    const QString end = required("end");

    QueryRequest request;
    // "a, ,b," gives a and b: blank pieces are dropped, and a text of nothing but commas and
    // spaces ends in the refusal below.
    for (const QString &piece : variables.split(QLatin1Char(','))) {
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            request.metrics << trimmed;
    }
    if (request.metrics.isEmpty())
        refuseQuery(QStringLiteral("Variables parameter cannot be empty"));

    // FormatError must be caught before std::exception, from which it derives; the other way round
    // its own message prefix would be out of reach.
    try {
        request.dateRange = {parseDateTime(start), parseDateTime(end)};
        if (const auto filters = value("filters"); filters && !filters->isEmpty())
            request.filters = parseFilters(*filters);
        const auto rollupType = value("rollupType");
        const auto rollupTimeframe = value("rollupTimeframe");
        // A rollup needs both parts; one alone leaves the request without a rollup.
        if (rollupType && rollupTimeframe)
            request.rollup = ApiRollup{*rollupType, *rollupTimeframe};
    } catch (const FormatError &error) {
        refuseQuery(QStringLiteral("Invalid parameter format: ") + QString::fromUtf8(error.what()));
    } catch (const std::exception &error) {
        refuseQuery(QStringLiteral("Failed to parse query parameters: ")
                    + QString::fromUtf8(error.what()));
    }

    // An empty limit counts as none. "10.5" or a number beyond 64 bits fails the conversion; 0 and
    // negative numbers pass here and are refused by validateQueryRequest.
    if (const auto limit = value("limit"); limit && !limit->isEmpty()) {
        bool ok = false;
        const qlonglong parsed = limit->toLongLong(&ok);
        if (!ok)
            refuseQuery(QStringLiteral("Invalid limit parameter: must be an integer"));
        request.limit = parsed;
    }
    return request;
}

// The first failing check decides the message the client gets, so moving a check changes answers.
// executeQuery relies on this having run: it reads the operator's table entry without a null test.
void validateQueryRequest(const QueryRequest &request)
{
    if (request.metrics.isEmpty())
        refuseQuery(QStringLiteral("Metrics list cannot be empty"));
    const ApiDateRange &range = request.dateRange;
    // Equal start and end pass, and so does a span of exactly 365 days; one microsecond more is
    // refused.
    if (range.start.isAfter(range.end))
        refuseQuery(QStringLiteral("Start date must be before end date"));
    if (range.end.microsecondsSinceEpoch() - range.start.microsecondsSinceEpoch() > maxRangeMicros)
        refuseQuery(QStringLiteral("Date range cannot exceed 365 days"));
    for (const QString &variable : request.metrics) {
        if (!isValidVariable(variable))
            refuseQuery(QStringLiteral("Invalid variable format: ") + variable);
    }
    for (const ApiFilter &filter : request.filters.value_or(std::vector<ApiFilter>{})) {
        if (!findOperator(filter.op))
            refuseQuery(QStringLiteral("Invalid filter operator: ") + filter.op);
        if (!isValidVariable(filter.field))
            refuseQuery(QStringLiteral("Invalid filter field format: ") + filter.field);
    }
    if (request.rollup) {
        if (!findRollupType(request.rollup->type))
            refuseQuery(QStringLiteral("Invalid rollup type: ") + request.rollup->type);
        if (!findTimeframe(request.rollup->timeframe))
            refuseQuery(QStringLiteral("Invalid rollup timeframe: ") + request.rollup->timeframe);
    }
    if (request.limit) {
        if (*request.limit < 1)
            refuseQuery(QStringLiteral("Limit must be a positive integer"));
        if (*request.limit > maxLimit)
            refuseQuery(QStringLiteral("Limit cannot exceed 10000"));
    }
}

// Both arguments come by value, so they live in the coroutine's frame across its suspensions. Two
// try blocks split the outcomes: the first logs a refusal as a warning and rethrows it, the second
// turns whatever goes wrong into a 500.
QCoro::Task<QByteArray> executeQuery(ApiContextPtr context, QueryRequest request)
{
    QElapsedTimer elapsed;
    elapsed.start();
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("HTTP API: Executing query with %1 metrics for date range %2 to %3")
                  .arg(request.metrics.size())
                  .arg(request.dateRange.start.toString(), request.dateRange.end.toString()));
    metric_query::MetricQueryParameters parameters;
    try {
        validateQueryRequest(request);
        parameters.metrics = request.metrics;
        parameters.range = {request.dateRange.start, request.dateRange.end};
        if (request.filters) {
            std::vector<widget_spec::TavroloFilter> filters;
            for (const ApiFilter &filter : *request.filters) {
                // Not null, since validation found the same name. For "in" the entry exists but
                // its comparison is empty, which leads to the refusal.
                const OperatorName *op = findOperator(filter.op);
                if (!op->comparison)
                    refuseQuery(QStringLiteral("Unsupported filter operator: ") + filter.op);
                widget_spec::TavroloFilter converted;
                converted.id = common::generateUuidV1();
                converted.metric = filter.field;
                converted.comparison = *op->comparison;
                converted.values = {filter.value};
                filters.push_back(std::move(converted));
            }
            parameters.filters = std::move(filters);
        }
        if (request.rollup) {
            parameters.rollupType = findRollupType(request.rollup->type);
            parameters.rollupTimeframe = findTimeframe(request.rollup->timeframe);
        }
        parameters.limit = request.limit;
    } catch (const ApiException &error) {
        log.warning(QStringLiteral("HTTP API: Query validation error: ") + error.error().message);
        throw;
    }

    // Carries the exception out of the handler to be reported after it. Even an ApiException
    // raised in this block becomes the 500, with its text passed along.
    std::exception_ptr failure;
    try {
        runtime::ServiceRegistry &registry = *context->registry;
        metric_query::Rows rows =
            co_await metric_query_engine::tavroloMetricQuery(std::move(parameters), registry);
        // Stays empty when no database is registered; the rows are answered all the same.
        QStringList integrations;
        if (auto database = registry.tryFind<database::TavroloDatabase>())
            integrations = co_await metric_query_engine::getIntegrationsBasedOnDbData(*database);
        // The time is in milliseconds and covers validation, the query and the integrations
        // lookup, but not the writing of the JSON. The rows are counted here, before they are
        // moved to the pool.
        ApiQueryMetadata metadata{
            elapsed.elapsed(), static_cast<std::int64_t>(rows.size()), std::move(integrations)};
        logging::getLogger().debug(
            QStringLiteral(
                "HTTP API: Query completed successfully in %1ms, returned %2 data points")
                .arg(metadata.queryTime)
                .arg(metadata.dataPoints));
        // Thousands of rows take longer to write than a frame lasts: off the window's thread.
        co_return co_await runtime::runOnPool(context->registry->tryFind<runtime::WorkerPool>(),
                                              &queryResponseJsonText,
                                              std::move(rows),
                                              std::move(metadata));
    } catch (...) {
        failure = std::current_exception();
    }
    logging::getLogger().error(QStringLiteral("HTTP API: Query execution failed"),
                               runtime::errorMessage(failure));
    throw ApiException(ApiError::internalServerError(QStringLiteral("Query execution failed"),
                                                     runtime::errorMessage(failure)));
}

// Parsing stands before the try, so its refusals leave untouched. After that an ApiException keeps
// its status and message, and another exception is wrapped in a 500.
QCoro::Task<http::HttpServerResponse>
handleQuery(ApiContextPtr context, ApiRequest request, QString)
{
    QueryRequest parsed = parseQueryParameters(QUrlQuery(QString::fromUtf8(request.http.query())));
    std::exception_ptr failure;
    try {
        QByteArray body = co_await executeQuery(std::move(context), std::move(parsed));
        co_return jsonResponse(200, std::move(body));
    } catch (const ApiException &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    throw ApiException(ApiError::internalServerError(
        QStringLiteral("Failed to process query request"), runtime::errorMessage(failure)));
}

} // namespace tavrolo::http_api
