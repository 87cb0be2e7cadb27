/*
 * Runs the tools that list metrics and sport types against a temporary database and checks their
 * JSON answers. The fixture adds the metrics provider to its own registry; a test stores bare
 * sessions, calls a tool with arguments parsed from text and inspects the result. Sessions must be
 * stored before the call, because they decide which metrics have data. The metrics tool answers in
 * two shapes, a listing grouped by domain or the detail of one metric, depending on the metric
 * argument.
 */
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/list_metrics_tool.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "features/agent/tools/tool_argument_error.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/log_capture.h"
#include "support/registry_database_test.h"
#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::agent_tools {
namespace {

using Json = ToolMap;
using metric_query_engine::QueryableMetricsProvider;
using tavrolo::testing::awaitTask;
using testing::json;

/// A temporary database with the tools' services in a registry of the test's own.
class ListToolsTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    ListToolsTest()
    {
        registry.put<QueryableMetricsProvider>(
            std::make_shared<QueryableMetricsProvider>(registry));
    }

    void storeSession(const char *id, const char *integration, const char *type)
    {
        tavrolo::testing::storeBareSession(*database, id, integration, type);
    }

    Json listMetrics(const char *arguments = "{}")
    {
        // The default is an empty object and not null: a call without any filter.
        return awaitTask(listMetricsTool(registry, json(arguments)));
    }

    // Flattens the listing into plain variable names, so a test can look for a metric without
    // knowing its domain or position.
    QStringList listedVariables(const Json &listing)
    {
        QStringList variables;
        for (const auto &[domain, group] : listing["domains"].items())
            for (const Json &metric : group["metrics"])
                variables << QString::fromStdString(metric["variable"].get<std::string>());
        return variables;
    }
};

TEST_F(ListToolsTest, ListsOnlyMetricsWithDataUnlessAskedForTheWholeCatalogue)
{
    storeSession("s1", "polar", "running");
    const Json available = listMetrics();
    const QStringList withData = listedVariables(available);
    EXPECT_TRUE(withData.contains(QStringLiteral("training.distance")));
    EXPECT_FALSE(withData.contains(QStringLiteral("sleep.duration")));
    const Json &distance = available["domains"]["training"]["metrics"][0];
    EXPECT_EQ(distance["hasData"], Json(true));
    EXPECT_FALSE(distance["integrations"].empty());
    // The keys are gathered in the object's own order and compared as a sequence, so a moved key
    // fails the check just as a missing or added one does.
    std::vector<std::string> keys;
    for (const auto &[key, value] : distance.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"variable",
                                        "description",
                                        "hasData",
                                        "integrations",
                                        "isIntraDay",
                                        "isCategorizable",
                                        "kind",
                                        "unit",
                                        "producedByTavrolo",
                                        "validRollups"}));

    const Json whole = listMetrics(R"({"onlyAvailable": false})");
    const auto provider = registry.find<QueryableMetricsProvider>();
    // With onlyAvailable off, totalAvailable counts the whole catalogue too, including metrics
    // without data.
    EXPECT_EQ(whole["totalMetrics"], Json(provider->allMetrics().size()));
    EXPECT_EQ(whole["totalAvailable"], Json(provider->allMetrics().size()));
    EXPECT_EQ(available["totalAvailable"], Json(provider->availableMetrics().size()));
    // No sleep data is stored. In a listing such a metric keeps its integrations key, with an
    // empty array as the value.
    for (const Json &metric : whole["domains"]["sleep"]["metrics"]) {
        EXPECT_EQ(metric["hasData"], Json(false));
        EXPECT_EQ(metric["integrations"], Json::array());
    }
    // The active integrations are those of the listed metrics with data, sorted, each once.
    const Json &active = available["activeIntegrations"];
    EXPECT_TRUE(std::is_sorted(active.begin(), active.end()));
    // is_sorted accepts equal neighbours, so a list with "polar" twice would pass it; the set
    // would then be smaller than the list.
    EXPECT_EQ(std::set<Json>(active.begin(), active.end()).size(), active.size());
    EXPECT_TRUE(std::ranges::find(active, Json("polar")) != active.end());
}

TEST_F(ListToolsTest, FiltersKeepTheDomainsWholeCatalogueCount)
{
    storeSession("s1", "polar", "running");

    // Letter case is ignored but blanks count: "SLEEP" finds the domain, while " sleep" matches
    // none and gives an empty listing instead of an error.
    const struct
    {
        const char *arguments;
        bool listsSleep;
    } domainCases[] = {
        {R"({"onlyAvailable": false, "domain": "Sleep"})", true},
        {R"({"onlyAvailable": false, "domain": "SLEEP"})", true},
        {R"({"onlyAvailable": false, "domain": " sleep"})", false},
    };

    for (const auto &[arguments, listsSleep] : domainCases) {
        SCOPED_TRACE(arguments);
        const Json listing = listMetrics(arguments);
        EXPECT_EQ(listing["domains"].contains("sleep"), listsSleep);
        EXPECT_EQ(listing["domains"].size(), listsSleep ? 1u : 0u);
        if (!listsSleep) {
            EXPECT_EQ(listing, json(R"({"domains": {}, "totalAvailable": 0, "totalMetrics": 0,
                                        "activeIntegrations": []})"));
        }
    }

    const Json searched =
        listMetrics(R"({"onlyAvailable": false, "search": "TOTAL DISTANCE COVERED"})");
    // Fatal, because operator[] on a const Json must not be given a missing key.
    ASSERT_TRUE(searched["domains"].contains("training"));
    const Json &training = searched["domains"]["training"];
    EXPECT_EQ(training["available"], Json(training["metrics"].size()));
    // available counts the metrics that passed the filter, total those the domain has in the
    // catalogue. The strict comparison also proves that the search left some out.
    EXPECT_GT(training["total"].get<int>(), training["available"].get<int>());
    const Json everything = listMetrics(R"({"onlyAvailable": false})");
    EXPECT_EQ(training["total"], everything["domains"]["training"]["total"]);

    // The one stored session is from polar, yet metrics are found: with onlyAvailable off, the
    // filter goes by the integrations a metric supports and not by stored data.
    const Json byIntegration = listMetrics(R"({"onlyAvailable": false, "integration": "OURA"})");
    const auto &catalogue = registry.find<QueryableMetricsProvider>()->allMetrics();
    for (const auto &[domain, group] : byIntegration["domains"].items()) {
        for (const Json &listed : group["metrics"]) {
            const auto metric = std::ranges::find_if(catalogue, [&listed](const auto &m) {
                return m.variable.toStdString() == listed["variable"].get<std::string>();
            });
            // Must be fatal, since the next line reads through the iterator.
            ASSERT_NE(metric, catalogue.end());
            EXPECT_TRUE(metric->supportedIntegrations.contains(QStringLiteral("oura")));
        }
    }
    // An empty answer would pass the loop above, which would then have nothing to check.
    EXPECT_FALSE(byIntegration["domains"].empty());
    EXPECT_LT(byIntegration["totalAvailable"].get<int>(), everything["totalAvailable"].get<int>());
}

TEST_F(ListToolsTest, OneMetricsDetailWhateverItsData)
{
    // The blanks around the name are trimmed before the lookup. The domain does not fit a sleep
    // metric, but it has no effect once a metric is named.
    const Json detail = listMetrics(R"({"metric": " sleep.duration ", "domain": "training"})");
    ASSERT_EQ(detail["found"], Json(true));
    const Json &metric = detail["metric"];
    std::vector<std::string> keys;
    for (const auto &[key, value] : metric.items())
        keys.push_back(key);
    // Catalogue metrics have no child metrics, so that key is left out.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"variable",
                                        "description",
                                        "kind",
                                        "unit",
                                        "unitSymbol",
                                        "isIntraDay",
                                        "isCategorizable",
                                        "producedByTavrolo",
                                        "hasData",
                                        "integrations",
                                        "validRollups"}));
    EXPECT_EQ(metric["variable"], Json("sleep.duration"));
    EXPECT_EQ(metric["hasData"], Json(false));
    // Unlike the listing, the detail names integrations even for a metric without data.
    EXPECT_FALSE(metric["integrations"].empty());

    // An unknown name is a regular answer with a hint on how to go on, not an exception.
    EXPECT_EQ(listMetrics(R"({"metric": "sleep.nothing"})"),
              json(R"({"found": false, "metric": "sleep.nothing",
                       "message": "No metric named \"sleep.nothing\" exists. Call list_metrics without a metric arg to discover available keys."})"));
    // Exact letter case only.
    EXPECT_EQ(listMetrics(R"({"metric": "Sleep.Duration"})")["found"], Json(false));
    // Trimming leaves nothing, which counts as no metric named, so the ordinary listing comes
    // back.
    EXPECT_TRUE(listMetrics(R"({"metric": "   "})").contains("domains"));
}

TEST_F(ListToolsTest, ArgumentsOfTheWrongKindFailTheCall)
{
    const tavrolo::testing::LogCapture log;
    // Values are not converted: the text "false" is not read as a boolean, nor an array of one
    // name as that name.
    for (const char *arguments : {R"({"onlyAvailable": "false"})",
                                  R"({"domain": 3})",
                                  R"({"metric": ["sleep.duration"]})"}) {
        SCOPED_TRACE(arguments);
        EXPECT_THROW(listMetrics(arguments), InvalidToolArgument);
    }
    // EXPECT_THROW looks at the type alone, so checking the wording takes a catch of its own.
    try {
        listMetrics(R"({"domain": 3})");
        ADD_FAILURE() << "a domain of another kind was read";
    } catch (const InvalidToolArgument &refusal) {
        EXPECT_EQ(refusal.message(), QStringLiteral("\"domain\" must be a string"));
    }
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error in listMetricsTool")));
}

TEST_F(ListToolsTest, SportTypesByIntegrationEachOnceAndSorted)
{
    EXPECT_EQ(awaitTask(listSportTypesTool(registry, Json::object())), Json::object());

    storeSession("s1", "garmin", "running");
    storeSession("s2", "garmin", "cycling");
    // Repeats the integration and type of s1, so the list must drop one of them.
    storeSession("s3", "garmin", "running");
    storeSession("s4", "polar", "swimming");
    storeSession("s5", "garmin", "Walking");
    const Json types = awaitTask(listSportTypesTool(registry, json(R"({"ignored": 1})")));
    EXPECT_EQ(types.size(), 2u);
    // Sorted by character code and not by the alphabet: "W" is 87 and "c" is 99, so "Walking"
    // comes before "cycling".
    EXPECT_EQ(types["garmin"], json(R"(["Walking", "cycling", "running"])"));
    EXPECT_EQ(types["polar"], json(R"(["swimming"])"));
}

TEST(ListSportTypesTest, WithoutTheDatabaseTheCallFails)
{
    // With nothing registered the tool cannot get at a database. The type of the exception is left
    // open; the log entry shows which tool failed.
    runtime::ServiceRegistry empty;
    const tavrolo::testing::LogCapture log;
    EXPECT_ANY_THROW(awaitTask(listSportTypesTool(empty, Json::object())));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error getting user sport types by integration")));
}

} // namespace
} // namespace tavrolo::agent_tools
