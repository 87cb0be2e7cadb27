/*
 * Follows a metric query from its URL text to the JSON of its answer. Text goes through
 * parseQueryParameters() and then validateQueryRequest(), and either may refuse it with an
 * ApiException, whose message and status are the contract checked here. Later tests give a parsed
 * request to executeQuery() and turn finished rows into the response envelope.
 */
#include "http_api/query_service.h"

#include "http_api/api_error.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::http_api {
namespace {

// Parses and then validates, and returns the message of the first refusal, or an empty string when
// the query is accepted. An exception of another type is not caught and fails the test that
// called.
QString refusalOf(const QString &query)
{
    try {
        validateQueryRequest(parseQueryParameters(QUrlQuery(query)));
    } catch (const ApiException &error) {
        // Checked here so that every refusal is also tested for its status, without a column for
        // it in the tables.
        EXPECT_EQ(error.error().statusCode, 400) << query.toStdString();
        return error.error().message;
    }
    return {};
}

// A valid query on its own; tests add further parameters to it, starting with an ampersand.
const QString base = QStringLiteral("variables=training.distance&start=2025-01-01&end=2025-01-31");

struct RefusalCase
{
    // Plain characters, so that a failing case can print its query directly.
    const char *query;
    const char *message;
};

// A query with several faults reports the first in a fixed order. The second case lacks an end as
// well as variables, yet the variables are named.
TEST(QueryParameters, RefusalsInTheirOrder)
{
    // Several cases sit just past a limit. The year 2025 has 365 days, so an end one microsecond
    // into 2026 is too far, and 10001 is one above the highest limit. A list of commas and blanks
    // is not a missing parameter but an empty one, with its own message. Rollup types are compared
    // by case, so AVG is refused where avg passes.
    const std::vector<RefusalCase> cases{
        {"start=2025-01-01&end=2025-01-02", "Missing required parameter: variables"},
        {"variables=&start=2025-01-01", "Missing required parameter: variables"},
        {"variables=tag&end=2025-01-02", "Missing required parameter: start"},
        {"variables=tag&start=2025-01-01", "Missing required parameter: end"},
        {"variables=,, ,&start=2025-01-01&end=2025-01-02", "Variables parameter cannot be empty"},
        {"variables=tag&start=2025-02-01&end=2025-01-01", "Start date must be before end date"},
        {"variables=tag&start=2025-01-01T00:00:00Z&end=2026-01-01T00:00:00.000001Z",
         "Date range cannot exceed 365 days"},
        {"variables=wellness.hrv&start=2025-01-01&end=2025-01-02",
         "Invalid variable format: wellness.hrv"},
        {"variables=distance&start=2025-01-01&end=2025-01-02", "Invalid variable format: distance"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&limit=0",
         "Limit must be a positive integer"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&limit=10001", "Limit cannot exceed 10000"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&limit=ten",
         "Invalid limit parameter: must be an integer"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&rollupType=AVG&rollupTimeframe=day",
         "Invalid rollup type: AVG"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&rollupType=avg&rollupTimeframe=5min",
         "Invalid rollup timeframe: 5min"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&filters=[{\"field\":\"tag\",\"operator\":"
         "\"like\",\"value\":1}]",
         "Invalid filter operator: like"},
        {"variables=tag&start=2025-01-01&end=2025-01-02&filters=[{\"field\":\"x\",\"operator\":"
         "\"eq\",\"value\":1}]",
         "Invalid filter field format: x"},
    };
    for (const RefusalCase &c : cases)
        EXPECT_EQ(refusalOf(QString::fromUtf8(c.query)), QString::fromUtf8(c.message)) << c.query;
}

TEST(QueryParameters, FormatAndShapeErrorsOfParameters)
{
    // Only the beginning is compared, since the rest of the message carries the detail of the
    // failure.
    EXPECT_TRUE(refusalOf(base + u"&filters=[notjson").startsWith(u"Invalid parameter format: "));
    EXPECT_TRUE(refusalOf(QStringLiteral("variables=tag&start=yesterday&end=2025-01-02"))
                    .startsWith(u"Invalid parameter format: "));
    // This is valid JSON of the wrong shape, an object in place of a list, and gets a different
    // prefix from text that cannot be parsed.
    EXPECT_TRUE(refusalOf(base + u"&filters={\"field\":\"tag\"}")
                    .startsWith(u"Failed to parse query parameters: "));
    EXPECT_TRUE(refusalOf(base + u"&filters=[{\"field\":1,\"operator\":\"eq\"}]")
                    .startsWith(u"Failed to parse query parameters: "));
}

TEST(QueryParameters, AcceptedRequests)
{
    // Exactly 365 days, equal ends, custom metrics and tags pass.
    EXPECT_EQ(refusalOf(QStringLiteral(
                  "variables=tag&start=2025-01-01T00:00:00Z&end=2026-01-01T00:00:00Z")),
              QString());
    // The blank after the comma is dropped, or " tag" would be refused as an unknown format. A
    // start equal to its end is allowed.
    EXPECT_EQ(
        refusalOf(QStringLiteral("variables=custom.myScore, tag&start=2025-01-01&end=2025-01-01")),
        QString());
    // The filters are percent-encoded, as a client sends them in a URL; the checks below read them
    // decoded.
    const QueryRequest parsed = parseQueryParameters(QUrlQuery(
        base
        + u"&rollupType=avg&limit=10000&filters=%5B%7B%22field%22%3A%22training.distance%22%2C"
          u"%22operator%22%3A%22gte%22%2C%22value%22%3A10%7D%5D"));
    EXPECT_EQ(parsed.metrics, QStringList{QStringLiteral("training.distance")});
    EXPECT_FALSE(parsed.rollup) << "a type without a timeframe is no rollup";
    // Exactly the highest limit, which validation below accepts.
    EXPECT_EQ(parsed.limit, 10000);
    ASSERT_TRUE(parsed.filters);
    ASSERT_EQ(parsed.filters->size(), 1U);
    EXPECT_EQ(parsed.filters->front().op, QStringLiteral("gte"));
    EXPECT_EQ(parsed.filters->front().value, 10);
    EXPECT_NO_THROW(validateQueryRequest(parsed));
}

// "in", "not_in" and "contains" pass validation and are refused when converted, before the
// metric query runs.
TEST(QueryService, SetOperatorsAreRefusedAsUnsupported)
{
    // Nothing is registered, so the refusal has to come without the help of any service.
    runtime::ServiceRegistry registry;
    auto context = std::make_shared<ApiContext>(ApiContext{&registry, 0, std::nullopt});
    for (const char *op : {"in", "not_in", "contains"}) {
        QueryRequest request = parseQueryParameters(QUrlQuery(base));
        // Set on the parsed request directly, with a list as the value, which is what a set
        // operator would take.
        request.filters = std::vector<ApiFilter>{{QStringLiteral("training.distance"),
                                                  QString::fromLatin1(op),
                                                  nlohmann::ordered_json::array({1, 2})}};
        try {
            (void)tavrolo::testing::awaitTask(executeQuery(context, request));
            // Reached only when the query did not throw.
            ADD_FAILURE() << op;
        } catch (const ApiException &error) {
            EXPECT_EQ(error.error().message,
                      QStringLiteral("Unsupported filter operator: ") + QLatin1String(op));
            EXPECT_EQ(error.error().statusCode, 400);
        }
    }
}

TEST(QueryEnvelope, RowsKeepTheirOrderAndDateTimesBecomeIsoText)
{
    const common::DateTime day = common::DateTime::utc(2025, 1, 15, 9, 0, 0);
    metric_query::Rows rows;
    rows.push_back(metric_query::Row{
        {QStringLiteral("training.date"), metric_query::Value(day)},
        {QStringLiteral("training.distance"), metric_query::Value(5000.5)},
        {QStringLiteral("training.sport"), metric_query::Value(QStringLiteral("run"))}});
    // Parsed as ordered JSON because the plain type sorts its keys, which would hide the order
    // that the next checks are about.
    const auto json = nlohmann::ordered_json::parse(
        queryResponseJsonText(rows, {12, 1, {QStringLiteral("garmin")}}).toStdString());
    EXPECT_EQ(json.begin().key(), "success");
    const auto &row = json["data"][0];
    EXPECT_EQ(row.begin().key(), "training.date");
    EXPECT_EQ(row["training.date"], day.toIso8601String().toStdString());
    EXPECT_EQ(row["training.distance"], 5000.5);
    EXPECT_EQ(row["training.sport"], "run");
    // Objects of this type compare their keys in order too, so the metadata must come in exactly
    // this sequence.
    EXPECT_EQ(json["metadata"],
              (nlohmann::ordered_json{
                  {"queryTime", 12}, {"dataPoints", 1}, {"integrations", {"garmin"}}}));
}

} // namespace
} // namespace tavrolo::http_api
