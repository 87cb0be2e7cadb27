/*
 * Drives the settings page controller through test runs of session and date scripts, then through
 * saving and deleting. The fixture supplies the services, the script store, the scripted file
 * operations and the counter m_runs, which stays at 0 while runs are refused for missing or
 * misordered input. Test runs must leave both the script store and the custom metrics empty,
 * whereas a save fills both. Failures come back as values holding the message the user reads, so
 * the tests compare texts.
 */
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"

#include "script_editor_fixture.h"

namespace tavrolo::custom_scripting::settings_custom_scripts_page_controller_test {
namespace {

using storage::testing::ScriptedFileOperations;
using tavrolo::testing::awaitTask;
using training::CustomTavroloScript;
using training::ScriptRunResult;
using training::ScriptType;
using Json = nlohmann::ordered_json;

using SettingsCustomScriptsPageControllerTest = testing::ScriptEditorServicesTest;

TEST_F(SettingsCustomScriptsPageControllerTest, ASessionRunGetsThePickedSessionInTestModeOnly)
{
    const CustomTavroloScript session = script("probe",
                                               ScriptType::Session,
                                               "probe(s) => {'mode': s['test_mode'], 'timed': "
                                               "s['execution_time'] is String, 'd': s['d']};");
    // Without a selected session the run is refused before the script starts: m_runs stays 0, and
    // the value is an empty object, not null.
    const ScriptRunResult none = run(session, {});
    EXPECT_EQ(none.errors, QStringList{"No training session selected for testing"});
    EXPECT_EQ(none.value, Json::object());
    EXPECT_EQ(m_runs, 0);

    const ScriptRunResult picked = run(session, {.selectedSession = Json{{"d", 12.5}}});
    EXPECT_TRUE(picked.errors.isEmpty()) << picked.errors.join(u'\n').toStdString();
    // One session still gives an array, with one entry. Both asserts must hold before the indexing
    // below, since a const Json throws when it is no array and is undefined past its end.
    ASSERT_TRUE(picked.value.is_array());
    ASSERT_EQ(picked.value.size(), 1U);
    EXPECT_EQ(picked.value[0]["mode"], true);
    EXPECT_EQ(picked.value[0]["timed"], true);
    EXPECT_EQ(picked.value[0]["d"], 12.5);
    // A test run stores neither the script nor a custom metric.
    EXPECT_TRUE(awaitTask(m_store->getScripts()).empty());
    EXPECT_TRUE(metrics().empty());
}

TEST_F(SettingsCustomScriptsPageControllerTest, ADateRunNeedsBothDatesWithTheEndNotBeforeTheStart)
{
    const CustomTavroloScript date =
        script("days", ScriptType::Date, "days(List<Map<String, dynamic>> d) => {'n': d.length};");
    // One calendar day before this start is 28 February 2025, the end used for the refused range
    // below.
    const common::DateTime start = common::DateTime::local(2025, 3, 1);
    EXPECT_EQ(run(date, {.startDate = start}).errors,
              QStringList{"Date range not properly configured for date-type script testing"});
    EXPECT_EQ(run(date, {.startDate = start, .endDate = start.addCalendarDays(-1)}).errors,
              QStringList{"End date must be after start date"});
    EXPECT_EQ(m_runs, 0);

    // Equal dates are the boundary case: a range is refused for its order only when the end lies
    // before the start.
    const ScriptRunResult sameInstant = run(date, {.startDate = start, .endDate = start});
    EXPECT_TRUE(sameInstant.errors.isEmpty()) << sameInstant.errors.join(u'\n').toStdString();
    EXPECT_EQ(m_runs, 1);
    EXPECT_TRUE(sameInstant.value.contains("n"));

    // A failing run is the script's errors, and stores nothing either.
    const ScriptRunResult failed = run(script("days", ScriptType::Date, "days(d) => throw 'no';"),
                                       {.startDate = start, .endDate = start.addCalendarDays(3)});
    // Asserted, not expected, because front() must not be called on an empty list.
    ASSERT_EQ(failed.errors.size(), 1);
    EXPECT_TRUE(failed.errors.front().startsWith(u"Script error: no"));
    EXPECT_TRUE(awaitTask(m_store->getScripts()).empty());
    EXPECT_TRUE(metrics().empty());
}

TEST_F(SettingsCustomScriptsPageControllerTest,
       SaveAndDeleteGoThroughTheUseCasesAndWordTheirFailures)
{
    CustomTavroloScript pace =
        script("pace", ScriptType::Session, "pace(s) => {'custom.result': 1};");
    // The script returns the key 'custom.result', and saving it registers a custom metric of that
    // name.
    const auto saved = awaitTask(m_controller->saveScript(pace));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    // Saved again under its name, whatever id the editor's copy has: replaced, not added.
    pace.id = QStringLiteral("another");
    pace.source = QStringLiteral("pace(s) => {'custom.result': 2};");
    ASSERT_TRUE(awaitTask(m_controller->saveScript(pace)));
    const auto stored = awaitTask(m_store->getScripts());
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().source, pace.source);
    // Two saves of the same key leave one metric name, not two.
    EXPECT_EQ(metricNames(), QStringList{"custom.result"});

    // A name of three blanks counts as empty.
    const auto refused =
        awaitTask(m_controller->saveScript(script("   ", ScriptType::Session, "")));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), u"Exception: Failed to save script: Script name cannot be empty");

    // Arms an error for the next write, which the following delete runs into.
    m_files->failNext(ScriptedFileOperations::Call::Write,
                      {storage::FileSystemError{scriptsFile(), 5, QStringLiteral("I/O error")}});
    // The id comes from the stored row, because pace.id was overwritten above with a value the
    // store need not know.
    const auto failed = awaitTask(m_controller->deleteScript(stored.front().id));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().startsWith(u"Exception: Failed to delete script: "))
        << failed.error().toStdString();
    // The armed failure is used up, so the same call now succeeds and the store ends up empty.
    ASSERT_TRUE(awaitTask(m_controller->deleteScript(stored.front().id)));
    EXPECT_TRUE(awaitTask(m_store->getScripts()).empty());
}

} // namespace
} // namespace tavrolo::custom_scripting::settings_custom_scripts_page_controller_test
