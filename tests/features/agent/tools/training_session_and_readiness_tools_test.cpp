/*
 * Checks that a stored training session reaches the agent without its sample series, and that
 * readiness is written as a plain text report. The session tests work on a temporary database, the
 * report is built from scores made in memory, and the readiness tool runs on an empty registry to
 * show its failure. Both tools answer trouble with a result whose success is false instead of
 * letting an exception out.
 */
#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/get_readiness_tool.h"
#include "features/agent/tools/get_training_session_tool.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/data/queries/get_session_by_id_as_map.h"
#include "features/wellness/readiness.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/registry_database_test.h"
#include "tests/features/agent/tools/tool_json.h"
#include "tests/features/training/data/session_rows.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::agent_tools {
namespace {

using Json = ToolMap;
using tavrolo::testing::awaitTask;
using testing::json;

// Searches lists and maps at every depth for a key with the suffix "_samples". It is used in both
// directions: it must find one in the stored map and none in the tool's answer.
bool anyKeyEndsInSamples(const Json &value)
{
    if (value.is_array()) {
        for (const Json &element : value)
            if (anyKeyEndsInSamples(element))
                return true;
    }
    if (value.is_object()) {
        for (const auto &[key, entry] : value.items())
            if (key.ends_with("_samples") || anyKeyEndsInSamples(entry))
                return true;
    }
    // Reached by texts, numbers and null, which have no keys, and by lists and maps in which
    // nothing was found.
    return false;
}

class TrainingSessionToolTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    TrainingSessionToolTest()
    {
        // Works on the same temporary database that the sessions are stored in.
        registry.put<settings::AbstractAthleteSettingsRepository>(
            std::make_shared<settings::SqliteAthleteSettingsRepository>(database));
    }

    // Takes the arguments as JSON text, so wrong kinds of value can be sent as easily as right
    // ones.
    Json fetch(const char *arguments)
    {
        return awaitTask(getTrainingSessionTool(registry, json(arguments)));
    }
};

TEST_F(TrainingSessionToolTest, AStoredSessionComesBackWithoutItsSamples)
{
    auto row = training::testrows::sessionRow("s1", 0, 3600);
    database::DeviceEntity device;
    device.id = row.deviceId;
    // The device named by the session row goes in first; one that is already there is left alone.
    awaitTask(database->insert(device, database::InsertMode::InsertOrIgnore));
    awaitTask(database->insert(row));
    // The stored map does hold sample entries for the tool to remove.
    const auto raw = awaitTask(
        training::getTrainingSessionByIdAsMap({*database, registry}, QStringLiteral("s1")));
    ASSERT_TRUE(raw.has_value());
    // Without this check the test would also pass for a session that never had samples.
    ASSERT_TRUE(anyKeyEndsInSamples(*raw));
    const Json found = fetch(R"({"sessionId": "s1"})");
    // Stops here on failure, because the lines below read "data". The printed answer is cut to 400
    // characters, as a session's map can be long.
    ASSERT_EQ(found["success"], Json(true)) << found.dump().substr(0, 400);
    EXPECT_EQ(found["message"],
              Json("Training session retrieved successfully (summary data only, no time-series "
                   "samples)"));
    // An empty map would pass the search for samples without showing anything, so the summary has
    // to hold something.
    EXPECT_FALSE(found["data"].empty());
    EXPECT_FALSE(anyKeyEndsInSamples(found["data"])) << found["data"].dump().substr(0, 400);
}

TEST_F(TrainingSessionToolTest, MissingUnknownAndWrongIdsGiveTheirResults)
{
    // A null error means that the text is not fixed and only the message is compared.
    struct Case
    {
        const char *arguments;
        const char *error;
        const char *message;
    };

    // No session is stored in this test, so an id that passes the first check can only end as not
    // found. A number is not turned into an id; it ends in the general failure, whose message
    // gives no cause.
    const Case cases[] = {
        {R"({})",
         "Missing or empty sessionId parameter",
         "Session ID is required to fetch training session data"},
        {R"({"sessionId": ""})",
         "Missing or empty sessionId parameter",
         "Session ID is required to fetch training session data"},
        // Not trimmed: blanks are looked up as an id.
        {R"({"sessionId": "  "})",
         "Training session not found",
         "No training session found with the specified ID"},
        {R"({"sessionId": 12})",
         nullptr,
         "Failed to retrieve training session due to an internal error"},
    };
    for (const Case &c : cases) {
        const Json result = fetch(c.arguments);
        EXPECT_EQ(result["success"], Json(false)) << c.arguments;
        // Keeps a null pointer from being turned into a JSON text.
        if (c.error) {
            EXPECT_EQ(result["error"], Json(c.error)) << c.arguments;
        }
        EXPECT_EQ(result["message"], Json(c.message)) << c.arguments;
    }
}

TEST(ReadinessReportTest, ListsEveryFactorAndTheInsightsWithoutATrailingLineFeed)
{
    wellness::ReadinessScore score;
    score.score = 80;
    score.level = wellness::ReadinessLevel::optimal;
    // The missing factor must still get its line, as "unavailable", so a reader can tell a lack of
    // data from a low value.
    score.factors = {.sleep = 85, .hrv = std::nullopt, .restingHr = 70, .tsb = 55};
    score.recommendation = QStringLiteral("Go hard.");
    EXPECT_EQ(readinessReport(score),
              QStringLiteral("Readiness: 80/100 (Optimal)\nRecommendation: Go hard.\n\nFactors:\n"
                             "  Sleep: 85\n  HRV: unavailable\n  RHR: 70\n  TSB: 55"));

    // The opposite case: no recommendation and no factors, but insights. The recommendation line
    // disappears, all four factor lines stay, and the insights form a section of their own at the
    // end.
    wellness::ReadinessScore poor;
    poor.score = 20;
    poor.level = wellness::ReadinessLevel::poor;
    poor.insights = {QStringLiteral("Short night"), QStringLiteral("Low HRV")};
    EXPECT_EQ(readinessReport(poor),
              QStringLiteral("Readiness: 20/100 (Poor)\n\nFactors:\n  Sleep: unavailable\n"
                             "  HRV: unavailable\n  RHR: unavailable\n  TSB: unavailable\n\n"
                             "Insights:\n  - Short night\n  - Low HRV"));
}

TEST(ReadinessToolTest, AFailureIsReportedAsAFailure)
{
    // Nothing is registered, so the tool cannot find what it works with and has to report that.
    runtime::ServiceRegistry registry;
    const Json result = awaitTask(getReadinessTool(registry, Json::object()));
    ASSERT_TRUE(result.is_object()) << result.dump();
    EXPECT_EQ(result["success"], Json(false));
    // Only the fixed beginning is compared, because the rest depends on what went wrong.
    EXPECT_TRUE(
        result["error"].get<std::string>().starts_with("Error retrieving readiness score: "))
        << result.dump();
}

} // namespace
} // namespace tavrolo::agent_tools
