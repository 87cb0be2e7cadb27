/*
 * Drives metricQueryTool with JSON arguments against in-memory sources and checks what it fetches,
 * returns, logs or refuses. The fixture registers one fake source each for "training" and "sleep"
 * and pins the clock, so relative ranges give the same dates on each run. Most calls go through
 * query(), which supplies a range if none is written; refusal() wraps it and turns a thrown
 * InvalidToolArgument into its message. The fakes collect requests across calls, so a test that
 * inspects them after several calls clears the list in between. The last test needs no fixture and
 * checks the output helpers directly.
 */
#include "features/agent/tools/metric_query_tool.h"

#include "agent_core/validation/tavrolo_date_range.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/agent/tools/metric_query_output.h"
#include "features/agent/tools/tool_argument_error.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavrolo::agent_tools {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Rows;
using metric_query_engine::DomainFetchRequest;
using metric_query_engine::FetchedItem;
using metric_query_engine::MetricDomainSource;
using tavrolo::testing::awaitTask;
using Json = ToolMap;
using testing::json;

// Returns the same rows whatever the request asks, so filtering, ordering, limiting or averaging
// seen in a result happened after the fetch. What the tool asked for is checked through the
// recorded requests.
class FakeDomainSource final : public MetricDomainSource
{
public:
    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest request) override
    {
        requests.push_back(request);
        co_return std::vector<FetchedItem>(rows.begin(), rows.end());
    }

    // Left empty for the sleep source, so naming a sleep metric adds no rows to a result.
    Rows rows;
    std::vector<DomainFetchRequest> requests;
};

Row trainingRow(const char *id, DateTime start, double distance)
{
    return Row{{QStringLiteral("id"), QString::fromUtf8(id)},
               {QStringLiteral("start_time"), start},
               {QStringLiteral("integration"), QStringLiteral("garmin")},
               {QStringLiteral("training.distance"), distance},
               {QStringLiteral("training.calories"), 400}};
}

/// The engine over fake training and sleep sources, at a fixed "now".
class MetricQueryToolTest : public ::testing::Test
{
protected:
    MetricQueryToolTest()
    {
        // Both sources share one interface type and are told apart by name. The registry gets the
        // same shared pointers the fixture holds, so rows set and requests read through the
        // members belong to the objects the tool uses.
        registry.put<MetricDomainSource>(training, QStringLiteral("training"));
        registry.put<MetricDomainSource>(sleep, QStringLiteral("sleep"));
        // Three sessions of one week.
        training->rows = {trainingRow("a", DateTime::local(2025, 1, 6, 8), 5),
                          trainingRow("b", DateTime::local(2025, 1, 7, 8), 10),
                          trainingRow("c", DateTime::local(2025, 1, 8, 8), 15)};
    }

    /// The rows of the call; over all time when the arguments name no range.
    Json query(const char *arguments)
    {
        Json parsed = json(arguments);
        // A range given as null still counts as present, so it reaches the tool unchanged and can
        // be refused there.
        if (parsed.is_object() && !parsed.contains("dateRange"))
            parsed["dateRange"] = "allTime";
        return awaitTask(metricQueryTool(registry, std::move(parsed)));
    }

    /// The refusal's message, or none when the call went through.
    std::optional<QString> refusal(const char *arguments)
    {
        try {
            (void)query(arguments);
        } catch (const InvalidToolArgument &error) {
            // Checked in passing for each refusal. A mismatch is recorded without stopping, so the
            // message is still returned.
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Invalid argument(s): ") + error.message());
            return error.message();
        }
        return std::nullopt;
    }

    // The January rows lie inside "last 365 days" and the year to date, but outside "last 7 days".
    // As the first member, the fixed time is in force before the others are built and until they
    // are gone.
    tavrolo::testing::ScopedNow now{DateTime::local(2025, 6, 15, 12)};
    runtime::ServiceRegistry registry;
    std::shared_ptr<FakeDomainSource> training = std::make_shared<FakeDomainSource>();
    std::shared_ptr<FakeDomainSource> sleep = std::make_shared<FakeDomainSource>();
};

// A name such as garmin.training.distance is split: garmin joins the request's integration list
// and training.distance is left to fetch. An integration filter written by the caller wins over
// the inferred list, so the second case gives polar alone.
TEST_F(MetricQueryToolTest, IntegrationPrefixesBecomeOneIntegrationFilter)
{
    const struct
    {
        const char *arguments;
        // No value means that the request must carry no integration list at all, which is not the
        // same as an empty one.
        std::optional<QStringList> integrations;
    } cases[] = {
        {R"({"metrics": ["garmin.training.distance", "intervals.sleep.duration"]})",
         QStringList{QStringLiteral("garmin"), QStringLiteral("intervals")}},
        {R"({"metrics": ["garmin.training.distance", "intervals.sleep.duration"],
             "filters": [{"metric": "integration", "comparison": "=", "values": ["polar"]}]})",
         QStringList{QStringLiteral("polar")}},
        // A filter's own prefix joins the inferred ones.
        {R"({"metrics": "training.distance",
             "filters": {"metric": "oura.training.type", "comparison": "=", "values": "run"}})",
         QStringList{QStringLiteral("oura")}},
        {R"({"metrics": ["training.distance"], "orderBy": "polar.training.distance"})",
         QStringList{QStringLiteral("polar")}},
        // Two parts, or a prefix that is not an integration's, stay as written.
        {R"({"metrics": ["training.distance", "polar.distance", "Garmin.training.distance"]})",
         std::nullopt},
    };

    for (const auto &[arguments, integrations] : cases) {
        SCOPED_TRACE(arguments);
        training->requests.clear();
        (void)query(arguments);
        // Stops the test if nothing was fetched, since front() on an empty vector is undefined.
        ASSERT_EQ(training->requests.size(), 1u);
        EXPECT_EQ(training->requests.front().integrations, integrations);
        // The prefix must be gone from the names as well. The comparison is case-sensitive, so a
        // Garmin name kept as written does not trip it.
        for (const QString &variable : training->requests.front().fetchVariables)
            EXPECT_FALSE(variable.startsWith(QStringLiteral("garmin.training")));
    }
    training->requests.clear();
    (void)query(R"({"metrics": ["polar.distance", "strava.training.distance"]})");
    // Without a plain training.distance in the list nothing reaches the training source, which
    // shows that strava.training.distance was not shortened to it.
    EXPECT_EQ(training->requests.size(), 0u);
}

// The average sets in with two metrics and a long span, and not when the caller names a timeframe.
// Counted from 1 January, 2 March is 60 days away and 3 March 61, so the first two cases fix the
// limit between them.
TEST_F(MetricQueryToolTest, SeveralMetricsOverALongRangeComeBackAsWeeklyAverages)
{
    const struct
    {
        const char *arguments;
        bool rolledUp;
    } cases[] = {
        {R"({"metrics": ["training.distance", "sleep.duration"],
             "dateRange": {"start": "2025-01-01", "end": "2025-03-02"}})",
         false},
        {R"({"metrics": ["training.distance", "sleep.duration"],
             "dateRange": {"start": "2025-01-01", "end": "2025-03-03"}})",
         true},
        {R"({"metrics": ["training.distance", "sleep.duration"], "dateRange": "last 365 days"})",
         true},
        {R"({"metrics": ["training.distance"], "dateRange": {"type": "pastRolling365Days"}})",
         false},
        {R"({"metrics": ["training.distance", "sleep.duration"],
             "dateRange": {"type": "allTime"}, "rollupTimeframe": "day"})",
         false},
    };

    for (const auto &[arguments, rolledUp] : cases) {
        SCOPED_TRACE(arguments);
        // A new capture for each case keeps a rollup message of an earlier one from being counted.
        const tavrolo::testing::LogCapture log;
        const Json rows = query(arguments);
        // 6 to 8 January 2025 are Monday to Wednesday, so a weekly rollup leaves one row with (5 +
        // 10 + 15) / 3 = 10. The "day" timeframe still gives three rows, because each session has
        // a day of its own.
        EXPECT_EQ(rows.size(), rolledUp ? 1u : 3u);
        if (rolledUp) {
            EXPECT_DOUBLE_EQ(rows[0]["training.distance"].get<double>(), 10.0);
        }
        EXPECT_EQ(log.messages(logging::LogLevel::Info)
                      .contains(QStringLiteral("Auto-applying weekly average rollup for long date "
                                               "range query with 2 metrics")),
                  rolledUp);
    }
}

// Spellings are matched loosely: "last 7 days" and "Past-Rolling-7-Days" give the same selection.
// In written dates a trailing Z means UTC, no zone means local time, and a missing time means
// midnight. A start equal to the end is accepted.
TEST_F(MetricQueryToolTest, DateRangesInTheirWrittenForms)
{
    using widget_spec::TavroloTimeRange;
    using widget_spec::TavroloTimeRangeQuickSelection;
    // The expected range comes from TavroloTimeRange itself under the fixed clock, so these cases
    // prove which selection a spelling maps to, not where its limits lie.
    const auto resolved = [](TavroloTimeRangeQuickSelection selection) {
        const auto range = TavroloTimeRange{.type = selection}.toDateTimeRange();
        return metric_query::DateRange{range.start, range.end};
    };

    const struct
    {
        const char *dateRange;
        metric_query::DateRange range;
    } cases[] = {
        {R"("last 7 days")", resolved(TavroloTimeRangeQuickSelection::PastRolling7Days)},
        {R"({"type": "Past-Rolling-7-Days"})",
         resolved(TavroloTimeRangeQuickSelection::PastRolling7Days)},
        {R"("ytd")", resolved(TavroloTimeRangeQuickSelection::CurrentCalendarYearToDate)},
        {R"({"start": "2025-01-01T00:00:00Z", "end": "2025-01-01T00:00:00Z"})",
         {DateTime::utc(2025, 1, 1), DateTime::utc(2025, 1, 1)}},
        {R"({"type": "custom", "start": "2025-02-01", "end": "2025-02-03T10:00:00"})",
         {DateTime::local(2025, 2, 1), DateTime::local(2025, 2, 3, 10)}},
    };

    for (const auto &[dateRange, range] : cases) {
        SCOPED_TRACE(dateRange);
        training->requests.clear();
        (void)awaitTask(metricQueryTool(
            registry, Json{{"metrics", "training.distance"}, {"dateRange", json(dateRange)}}));
        ASSERT_EQ(training->requests.size(), 1u);
        EXPECT_EQ(training->requests.front().range, range);
    }
}

// Each message is compared in full. Where a case names no range, query() adds a valid one, so the
// range cannot be the cause of the refusal. In " , ," the parts between the commas are empty and
// do not count as metrics.
TEST_F(MetricQueryToolTest, RefusalsTellTheModelWhatToFix)
{
    // Taken from the shared function, so the case checks that the tool passes that text on and
    // holds even if the wording changes.
    const QString invalidPrevious7Days =
        agent_core::describeInvalidTavroloDateRange(json(R"({"type": "previous7days"})"));

    const struct
    {
        const char *arguments;
        QString message;
    } cases[] = {
        {R"({})",
         QStringLiteral("Metrics list cannot be empty (provide `metrics` or legacy `variables`)")},
        {R"({"metrics": []})",
         QStringLiteral("Metrics list cannot be empty (provide `metrics` or legacy `variables`)")},
        {R"({"metrics": " , ,"})",
         QStringLiteral("Metrics list cannot be empty (provide `metrics` or legacy `variables`)")},
        {R"({"metrics": "training.distance", "dateRange": {"type": "previous7days"}})",
         invalidPrevious7Days},
        {R"({"metrics": "training.distance", "dateRange": {"type": "custom"}})",
         QStringLiteral(
             R"(Date range must have either a predefined "type" or both "start" and "end" fields)")},
        {R"({"metrics": "training.distance", "dateRange": null})",
         QStringLiteral(
             R"(Date range must have either a predefined "type" or both "start" and "end" fields)")},
        {R"({"metrics": "training.distance", "dateRange": {"start": "2025-01-01"}})",
         QStringLiteral(
             R"(Date range must have either a predefined "type" or both "start" and "end" fields)")},
        {R"({"metrics": "training.distance", "dateRange": {"start": "1 Jan", "end": "2025-01-02"}})",
         QStringLiteral(
             R"(Invalid date format. Use ISO8601 format (e.g., "2025-01-01T00:00:00Z"))")},
        {R"({"metrics": "training.distance", "dateRange": {"start": "2025-01-01", "end": "2024-12-31"}})",
         QStringLiteral("End date cannot be before start date")},
        {R"({"metrics": "training.distance", "orderDirection": "up"})",
         QStringLiteral("Invalid orderDirection: up. Supported: asc, desc")},
        {R"({"metrics": "training.distance", "rollupType": "Median"})",
         QStringLiteral("Invalid rollup type: Median. Supported types: avg, min, max, sum, count")},
        {R"({"metrics": "training.distance", "rollup": {"type": "avg", "timeframe": "minutes"}})",
         QStringLiteral("Invalid rollup timeframe: minutes. Supported timeframes: record, second, "
                        "fiveSecond, min, fiveMin, hour, day, week, month, year")},
        {R"({"metrics": "training.distance", "filters": [{"metric": "training.type", "values": ["run"]}]})",
         QStringLiteral("Invalid filters format: filters[0].comparison: A comparison is required")},
        {R"({"metrics": "training.distance", "filters": [1]})",
         QStringLiteral(
             R"(Invalid filters format: filters[0] must be an object with "metric", "comparison" and "values")")},
    };

    for (const auto &[arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        // The fallback text makes a call that went through show up as a readable mismatch instead
        // of an access to an empty optional.
        EXPECT_EQ(refusal(arguments).value_or(QStringLiteral("(no refusal)")).toStdString(),
                  message.toStdString());
    }
}

// A filters text that cannot be read is refused: the rows of an unfiltered query would read as
// the answer to the filtered question.
TEST_F(MetricQueryToolTest, AFiltersTextThatDoesNotDecodeIsRefused)
{
    const tavrolo::testing::LogCapture log;
    const std::optional<QString> message =
        refusal(R"({"metrics": "training.distance", "filters": "only runs please"})");
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(QStringLiteral("Invalid filters format: ")))
        << message->toStdString();
    EXPECT_GT(message->size(), QStringLiteral("Invalid filters format: ").size());
    // The refusal comes before the training source is asked for anything.
    EXPECT_TRUE(training->requests.empty());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error executing Tavrolo query")));
}

// Filters may be an object, a list, or JSON text; the texts {} and [] mean no filter. The source
// returns 5, 10 and 15 each time, so "greater than 7" leaves two rows and "less than 7" leaves
// one.
TEST_F(MetricQueryToolTest, FiltersInTheFormsModelsWriteThem)
{
    const struct
    {
        const char *filters;
        // A filter adds its metric to the names to fetch without removing duplicates, hence
        // training.distance twice where the filter uses the metric that was asked for.
        QStringList fetched;
        std::size_t rows;
    } cases[] = {
        {R"("")", {QStringLiteral("training.distance")}, 3},
        {R"("{}")", {QStringLiteral("training.distance")}, 3},
        {R"("[]")", {QStringLiteral("training.distance")}, 3},
        // A key followed by an equals sign after its colon is repaired.
        {R"("[{\"metric\": = \"training.distance\", \"comparison\":= \">\", \"values\": [7]}]")",
         {QStringLiteral("training.distance"), QStringLiteral("training.distance")},
         2},
        {R"({"metric": "training.distance", "comparison": "<", "values": 7})",
         {QStringLiteral("training.distance"), QStringLiteral("training.distance")},
         1},
    };

    for (const auto &[filters, fetched, rows] : cases) {
        SCOPED_TRACE(filters);
        training->requests.clear();
        const Json result = awaitTask(metricQueryTool(registry,
                                                      Json{{"metrics", "training.distance"},
                                                           {"filters", json(filters)},
                                                           {"dateRange", "allTime"}}));
        ASSERT_EQ(training->requests.size(), 1u);
        EXPECT_EQ(training->requests.front().fetchVariables, fetched);
        EXPECT_EQ(result.size(), rows);
    }
}

TEST_F(MetricQueryToolTest, MetricsOrderLimitAndRollupAsWritten)
{
    const auto distances = [](const Json &rows) {
        std::vector<double> values;
        for (const Json &row : rows)
            values.push_back(row["training.distance"].get<double>());
        return values;
    };
    EXPECT_EQ(
        distances(query(R"({"variables": ["training.distance"], "orderBy": "training.distance",
                                  "orderDirection": "ASC"})")),
        (std::vector<double>{5, 10, 15}));
    // With no direction given the order is descending. The gap between the two commas is dropped,
    // and 30 days is short enough for two metrics to stay unaveraged.
    EXPECT_EQ(distances(query(R"({"metrics": "training.distance,,sleep.duration",
                                  "dateRange": {"start": "2025-01-01", "end": "2025-01-31"},
                                  "orderBy": "training.distance"})")),
              (std::vector<double>{15, 10, 5}));
    // The limit applies after sorting; cutting the fetched rows first would leave 5.
    EXPECT_EQ(distances(query(R"({"metrics": ["training.distance"], "orderBy": "training.distance",
                                  "limit": 1})")),
              (std::vector<double>{15}));
    // A limit written as text is refused rather than converted, and one entry of the wrong kind
    // refuses the whole metrics list.
    EXPECT_THROW(query(R"({"metrics": ["training.distance"], "limit": "1"})"), InvalidToolArgument);
    EXPECT_THROW(query(R"({"metrics": ["training.distance", 3]})"), InvalidToolArgument);

    // Only white space: past the emptiness check, then nothing to query.
    training->requests.clear();
    // Unlike the text " , ," this list has an entry when it is checked for emptiness, so the
    // answer is an empty array and not a refusal.
    EXPECT_EQ(query(R"({"metrics": ["  "]})"), Json::array());
    EXPECT_TRUE(training->requests.empty());

    const tavrolo::testing::LogCapture log;
    // The rollup object wins over the separate rollupType: the average is 10, while the sum would
    // give 30. The long name "Average" is accepted for avg.
    const Json weekly = query(R"({"metrics": ["training.distance"],
                                  "rollup": {"type": "Average", "timeframe": "week"},
                                  "rollupType": "sum"})");
    ASSERT_EQ(weekly.size(), 1u);
    EXPECT_DOUBLE_EQ(weekly[0]["training.distance"].get<double>(), 10.0);
    (void)query(
        R"({"metrics": ["training.distance"], "rollupType": "maximum", "rollupTimeframe": "5min"})");
    // The logged line shows the normalised names: "maximum" became max and "5min" became fiveMin.
    // Comparing just the end leaves the rest of the line free to change.
    const QStringList debug = log.messages(logging::LogLevel::Debug);
    EXPECT_TRUE(std::ranges::any_of(debug, [](const QString &line) {
        return line.endsWith(QStringLiteral(", rollupType: max, rollupTimeframe: fiveMin"));
    })) << debug.join(u'\n').toStdString();
}

TEST(MetricQueryOutputTest, RowsKeepTheirDatesTheAskedMetricsAndTheirIdentity)
{
    // The calories were not asked for and must be dropped. The second row's date-like keys stay
    // without being asked for, whatever their capitals or value type.
    const Rows rows{
        Row{{QStringLiteral("date"), DateTime::utc(2025, 1, 6)},
            {QStringLiteral("training.distance"), 5.0},
            {QStringLiteral("training.calories"), 400},
            {QStringLiteral("training.start_time"), DateTime::utc(2025, 1, 6, 8)},
            {QStringLiteral("id"), QStringLiteral("a")}},
        Row{{QStringLiteral("type"), QStringLiteral("running")},
            {QStringLiteral("source"), QStringLiteral("fit")},
            {QStringLiteral("Sleep_Date"), QStringLiteral("x")},
            {QStringLiteral("timestamp"), 1},
            {QStringLiteral("training.distance"), 7}},
    };
    // The distance is listed twice and must still appear once in each row.
    const QStringList metrics{QStringLiteral("training.distance"),
                              QStringLiteral("training.start_time"),
                              QStringLiteral("training.distance")};
    // Texts are compared, so the written form of a number counts too: 5.0 keeps its decimal and 7
    // stays whole.
    EXPECT_EQ(
        filterOutputFields(rows, metrics).dump(),
        json(
            R"([{"date": "2025-01-06T00:00:00.000Z", "training.start_time": "2025-01-06T08:00:00.000Z",
                        "training.distance": 5.0, "id": "a"},
                       {"Sleep_Date": "x", "timestamp": 1, "training.distance": 7,
                        "source": "fit", "type": "running"}])")
            .dump());
    EXPECT_EQ(filterOutputFields({}, metrics), Json::array());

    // Close pairs mark the edges of the rule: date_of_birth and bedtime count as dates or times,
    // while "dates" does not, nor does "update", although it ends in "date".
    const std::pair<const char *, bool> keys[] = {
        {"date", true},
        {"DateTime", true},
        {"timestamp", true},
        {"date_of_birth", true},
        {"sleep.end_date", true},
        {"bedtime", true},
        {"update", false},
        {"dates", false},
        {"training.distance", false},
    };
    for (const auto &[key, isDateTime] : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(isDateTimeField(QString::fromUtf8(key)), isDateTime);
    }
}

} // namespace
} // namespace tavrolo::agent_tools
