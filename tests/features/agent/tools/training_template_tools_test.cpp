/*
 * Checks the agent tools that create, update, delete and list training templates, over a temporary
 * database. The tests send JSON to a tool and compare its answer with what the template store then
 * holds. The fixture makes one template through the create tool itself, so counts start at one and
 * updates aim at easyId. Create is lenient about workout types and the form of steps; update is
 * stricter and changes only the fields it is given. In editor mode, create publishes the template
 * to the editors instead of storing it. A refused create or update answers success false and
 * stores nothing.
 */
#include "features/agent/tools/training_template_tools.h"

#include "common/date_time.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_registration.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/template_editor_updates.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/temp_app_folder.h"
#include "tests/features/agent/tools/tag_services_fixture.h"
#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tavrolo::agent_tools {
namespace {

using common::DateTime;
using Json = ToolMap;
using planning::TrainingSessionTemplate;
using planning::WorkoutType;
using tavrolo::testing::awaitTask;
using testing::json;

/// The result's "error", empty when it has none.
std::string errorOf(const Json &result)
{
    // The default stands in only for a missing key, so tests that need an error also check that
    // this is not empty.
    return result.value("error", std::string());
}

// The end of each workout type refusal. It is compared as text, so the order of the names matters.
const char *const validTypes =
    "Valid types: swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other";

/// The planning services as the application registers them, over a temporary database with
/// one stored template (Easy, run, one step, a description; its id in `easyId`) and the
/// abstract tag "t1".
class TrainingTemplateToolsTest : public testing::TagServicesTest
{
protected:
    // The services have to be registered before create() runs, because the tool takes its store
    // from the registry. The description "keep me" is there for the update test, which shows that
    // it survives.
    TrainingTemplateToolsTest()
    {
        registerPlanning();
        storeTempoTag();
        Json easy = json(R"({"title": "Easy", "workoutType": "run", "description": "keep me",
            "structure": [{"name": "Jog", "length": {"unit": "second", "value": 600}}]})");
        const Json created = create(easy);
        easyId = created["templateId"].get<std::string>();
    }

    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates()
    {
        return registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    }

    // Reads a template back from the store by its exact id, or gives none. It takes JSON so that a
    // result's "templateId" can be passed straight in; a value that is no text finds nothing
    // instead of throwing.
    std::optional<TrainingSessionTemplate> stored(const Json &id)
    {
        if (!id.is_string())
            return std::nullopt;
        // Goes through all templates, which is fine for the handful a test stores.
        for (TrainingSessionTemplate &each : awaitTask(templates()->getTemplates())) {
            if (each.id == QString::fromStdString(id.get<std::string>()))
                return each;
        }
        return std::nullopt;
    }

    Json create(Json arguments)
    {
        return awaitTask(createTrainingTemplateTool(registry, arguments));
    }

    Json update(Json arguments)
    {
        return awaitTask(updateTrainingTemplateTool(registry, arguments));
    }

    /// A create of a one-step bike template, the keys of `extra` replacing its own.
    Json createWith(const Json &extra)
    {
        Json arguments = json(R"({"title": "Tempo", "workoutType": "bike",
            "structure": [{"name": "Main", "length": {"unit": "second", "value": 60}}]})");
        // Replaces whole values at the top level: a "structure" in extra takes the place of the
        // list above and is not merged with it.
        arguments.update(extra);
        return create(arguments);
    }

    // The id as the create tool answered it, kept as a standard string because it mostly goes back
    // into JSON.
    std::string easyId;
};

TEST_F(TrainingTemplateToolsTest, CreateReadsLooseWorkoutTypesAndPlannedHours)
{
    // No stored type means that the create must be refused.
    struct TypeCase
    {
        const char *given;
        std::optional<WorkoutType> stored;
    };

    // Case, hyphens, underscores and blanks around or between words do not hinder the cycling
    // names. The leniency has limits: "XCSKI" is taken, but "xc ski" with a blank is not, and
    // neither is "Strength training".
    const TypeCase types[] = {
        {"Cycling", WorkoutType::bike},
        {"road-cycling", WorkoutType::bike},
        {" Outdoor  Cycling ", WorkoutType::bike},
        {"X-Train", WorkoutType::xTrain},
        {"xcSki", WorkoutType::xcSki},
        {"XCSKI", WorkoutType::xcSki},
        {"mountain_bike", WorkoutType::mtb},
        {"xc ski", std::nullopt},
        {"Strength training", std::nullopt},
    };
    for (const TypeCase &c : types) {
        SCOPED_TRACE(c.given);
        const Json result = createWith(Json{{"workoutType", c.given}});
        if (!c.stored) {
            // The refusal quotes the type as it was given, not in a cleaned form, and uses one
            // text for both error and message.
            const std::string text =
                std::string("Invalid workoutType: ") + c.given + ". " + validTypes;
            EXPECT_EQ(result, (Json{{"success", false}, {"error", text}, {"message", text}}));
            continue;
        }
        ASSERT_EQ(result["success"], Json(true)) << result.dump();
        // The answer names the type that was stored, so "Cycling" comes back as "bike".
        EXPECT_EQ(result["workoutType"], Json(planning::workoutTypeName(*c.stored).toStdString()));
        EXPECT_EQ(stored(result["templateId"])->workoutType, *c.stored);
    }

    // Here no stored value means that the template is created without a planned time, not that it
    // is refused.
    struct HoursCase
    {
        const char *given;
        std::optional<double> stored;
    };

    // A small number is taken as hours and a large one as seconds: 1.5 stays 1.5, and 5400 / 3600
    // gives 1.5 as well. Zero is kept as a value. A number written as text is dropped without an
    // error, whereas the same in distancePlanned makes the create fail.
    const HoursCase hours[] = {
        {R"({"totalTimePlanned": 1.5})", 1.5},
        {R"({"totalTimePlanned": 5400})", 1.5},
        {R"({"totalTimePlanned": 0})", 0.0},
        {R"({"totalTimePlanned": "1.5"})", std::nullopt},
    };
    for (const HoursCase &c : hours) {
        SCOPED_TRACE(c.given);
        const Json result = createWith(json(c.given));
        ASSERT_EQ(result["success"], Json(true)) << result.dump();
        EXPECT_EQ(stored(result["templateId"])->totalTimePlanned, c.stored);
    }
}

TEST_F(TrainingTemplateToolsTest, CreateStoresTheTemplateAndAnswersWhatItStored)
{
    const Json created = create(json(R"({"title": "  Sweet spot ", "workoutType": "Ride",
        "description": " two blocks ", "distancePlanned": 40000, "tssPlanned": 80,
        "structureDisplayUnit": "kilometer", "tagIds": ["t1"],
        "structure": [{"name": "Warm", "intensityClass": "WARMUP",
                       "length": {"unit": "second", "value": 600}},
                      {"type": "repetition", "name": "Blocks",
                       "length": {"unit": "repetition", "value": 2},
                       "steps": [{"name": "On", "length": {"unit": "second", "value": 900}},
                                 {"name": "Off", "intensityClass": "rest",
                                  "length": {"unit": "second", "value": 300}}]}]})"));
    ASSERT_EQ(created["success"], Json(true)) << created.dump();
    // The title and the description are stored without the blanks around them.
    EXPECT_EQ(created["title"], Json("Sweet spot"));
    EXPECT_EQ(created["workoutType"], Json("bike"));
    // Only the top level is counted: the warm-up and the repetition make two, and the two steps
    // inside the repetition are left out.
    EXPECT_EQ(created["structureSteps"], Json(2));
    EXPECT_EQ(created["action"], Json("created"));
    // The length of a UUID written with hyphens.
    EXPECT_EQ(created["templateId"].get<std::string>().size(), 36U);
    // Created now, in local time: no zone suffix.
    const QString createdAt = QString::fromStdString(created["createdAt"].get<std::string>());
    EXPECT_FALSE(createdAt.endsWith(u'Z')) << createdAt.toStdString();
    EXPECT_TRUE(DateTime::tryParse(createdAt).has_value());

    const auto made = stored(created["templateId"]);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->title, QStringLiteral("Sweet spot"));
    EXPECT_EQ(made->description, std::optional<QString>(QStringLiteral("two blocks")));
    EXPECT_EQ(made->distancePlanned, std::optional<double>(40000));
    EXPECT_EQ(made->tssPlanned, std::optional<double>(80));
    EXPECT_EQ(made->structureDisplayUnit, QStringLiteral("kilometer"));
    EXPECT_EQ(made->tagIds, std::vector<QString>{QStringLiteral("t1")});
    ASSERT_EQ(made->structure.size(), 2U);
    // The class was given as "WARMUP", so its case does not matter.
    EXPECT_EQ(made->structure[0]->intensityClass, planning::IntensityClass::warmUp);
    // The inner steps are optional, so their presence is checked before they are read.
    ASSERT_TRUE(made->structure[1]->steps.has_value());
    EXPECT_EQ(made->structure[1]->steps->size(), 2U);
    EXPECT_EQ((*made->structure[1]->steps)[1]->intensityClass, planning::IntensityClass::rest);

    // A tag that is not in the catalogue refuses the save, which stores nothing.
    const std::size_t before = awaitTask(templates()->getTemplates()).size();
    // The only tag in this database is t1, so both ids are unknown.
    const Json unknownTag = createWith(json(R"({"tagIds": ["t9", "t8"]})"));
    EXPECT_EQ(unknownTag["success"], Json(false));
    const QString error = QString::fromStdString(errorOf(unknownTag));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to save template: ")))
        << error.toStdString();
    // The check stops before the ids, which leaves their order open.
    EXPECT_TRUE(error.contains(QStringLiteral("Template references unknown tag IDs: ")))
        << error.toStdString();
    // A failure while saving gets the tool's general prefix, unlike a refused argument, whose
    // message equals its error.
    EXPECT_EQ(unknownTag["message"],
              Json("Failed to create training template: " + error.toStdString()));
    EXPECT_EQ(awaitTask(templates()->getTemplates()).size(), before);
}

TEST_F(TrainingTemplateToolsTest, CreateMakesStepsOfTextsAndBareNames)
{
    const Json created = create(json(R"({"title": "Tempo", "workoutType": "run",
        "structure": ["Warm up", "step",
                      "{\"name\": \"Strides\", \"length\": {\"unit\": \"meter\", \"value\": 400}}",
                      "{not json", 7]})"));
    ASSERT_EQ(created["success"], Json(true)) << created.dump();
    const auto made = stored(created["templateId"]);
    ASSERT_TRUE(made.has_value());
    ASSERT_EQ(made->structure.size(), 5U);

    // The name and length a structure entry should turn into when it is no step map.
    struct Expected
    {
        const char *name;
        planning::LengthUnit unit;
        double value;
    };

    // The bare word "step" is no real name and is replaced by the template's title. A text that
    // holds a JSON map is read as a step, one that only looks like JSON is kept as the name, and
    // the number 7 becomes the name "7". Without a planned time these steps last 1800 seconds.
    const Expected expected[] = {
        {"Warm up", planning::LengthUnit::second, 1800},
        {"Tempo", planning::LengthUnit::second, 1800},
        {"Strides", planning::LengthUnit::meter, 400},
        {"{not json", planning::LengthUnit::second, 1800},
        {"7", planning::LengthUnit::second, 1800},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const planning::WorkoutStep &step = *made->structure[i];
        EXPECT_EQ(step.name, QString::fromUtf8(expected[i].name));
        // None of the entries gave a class, so each step gets the active one.
        EXPECT_EQ(step.intensityClass, planning::IntensityClass::active);
        EXPECT_EQ(step.length.unit, expected[i].unit);
        EXPECT_EQ(step.length.value, expected[i].value);
    }

    // A fallback step lasts the planned time: 1.5 hours, or 600 written as seconds.
    const Json planned = create(json(
        R"({"title": "Long", "workoutType": "run", "totalTimePlanned": 1.5, "structure": ["Z2"]})"));
    // The step is measured in seconds and the plan in hours: 1.5 * 3600 = 5400.
    EXPECT_EQ(stored(planned["templateId"])->structure[0]->length.value, 5400);
    const Json inSeconds = create(json(
        R"({"title": "Short", "workoutType": "run", "totalTimePlanned": 600, "structure": [""]})"));
    EXPECT_EQ(stored(inSeconds["templateId"])->structure[0]->length.value, 600);
    // An empty text is treated like "step" and takes the title.
    EXPECT_EQ(stored(inSeconds["templateId"])->structure[0]->name, QStringLiteral("Short"));
}

// Create and update read their steps through the same conversion, at every depth.
TEST_F(TrainingTemplateToolsTest, StepLengthsInMinutesAndHoursAreStoredAsSeconds)
{
    struct Case
    {
        const char *unit;
        double value;
        double seconds;
    };

    // Singular, plural and short names are taken in any case, and fractions work: 12.5 * 60 = 750,
    // 0.5 * 60 = 30, 1.5 * 3600 = 5400. Seconds pass through unchanged.
    const Case cases[] = {
        {"minute", 12, 720},
        {"Minute", 12.5, 750},
        {"minutes", 12, 720},
        {"min", 0.5, 30},
        {"MINS", 3, 180},
        {"hour", 1.5, 5400},
        {"hours", 2, 7200},
        {"second", 12, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // The same length is used for a step at the top and for one inside a repetition, so a
        // conversion that stopped at the first level would show.
        const Json length{{"unit", c.unit}, {"value", c.value}};
        Json structure = Json::array();
        structure.push_back({{"name", "Top"}, {"length", length}});
        structure.push_back({{"type", "repetition"},
                             {"name", "Set"},
                             {"length", {{"unit", "repetition"}, {"value", 3}}},
                             {"steps", Json::array({{{"name", "Inner"}, {"length", length}}})}});

        const Json created =
            create({{"title", "Units"}, {"workoutType", "run"}, {"structure", structure}});
        ASSERT_EQ(created["success"], Json(true)) << created.dump();
        const auto made = stored(created["templateId"]);
        ASSERT_TRUE(made.has_value());
        // The unit has to change along with the value, or 12 minutes would be kept as 720 minutes.
        EXPECT_EQ(made->structure[0]->length.unit, planning::LengthUnit::second);
        EXPECT_EQ(made->structure[0]->length.value, c.seconds);
        EXPECT_EQ((*made->structure[1]->steps)[0]->length.value, c.seconds);

        // The update overwrites the same template in each round. Neighbouring cases differ in
        // seconds, so steps left over from the round before would be noticed.
        const Json updated = update({{"templateId", easyId}, {"structure", structure}});
        ASSERT_EQ(updated["success"], Json(true)) << updated.dump();
        const auto easy = stored(Json(easyId));
        EXPECT_EQ(easy->structure[0]->length.value, c.seconds);
        EXPECT_EQ((*easy->structure[1]->steps)[0]->length.value, c.seconds);
    }
}

TEST_F(TrainingTemplateToolsTest, CreateAndUpdateRefuseStepsTheyCannotRead)
{
    // A step map needs a length; unlike a bare name, it gets no default.
    const Json noLength = json(R"([{"name": "Main"}])");
    const Json created = create({{"title", "T"}, {"workoutType", "run"}, {"structure", noLength}});
    EXPECT_EQ(created["success"], Json(false));
    EXPECT_TRUE(errorOf(created).starts_with("Invalid structure format: ")) << created.dump();
    // The message repeats the error without the general prefix, because this is a refused
    // argument.
    EXPECT_EQ(created["message"], Json(errorOf(created)));
    const Json updated = update({{"templateId", easyId}, {"structure", noLength}});
    EXPECT_TRUE(errorOf(updated).starts_with("Invalid structure format: ")) << updated.dump();
    // An update takes step maps only; a bare name is no step.
    const Json bare = update({{"templateId", easyId}, {"structure", Json::array({"Main"})}});
    EXPECT_TRUE(errorOf(bare).starts_with("Invalid structure format: ")) << bare.dump();

    // A tree deeper than the reader takes is refused, not walked without end.
    Json deep = json(R"({"name": "Leaf", "length": {"unit": "minute", "value": 1}})");
    // Each round wraps the tree in one more repetition, so the leaf ends up under 200 levels.
    for (int level = 0; level < 200; ++level)
        deep = Json{{"type", "repetition"},
                    {"name", "Level"},
                    {"length", {{"unit", "repetition"}, {"value", 2}}},
                    {"steps", Json::array({deep})}};
    const Json tooDeep =
        create({{"title", "Deep"}, {"workoutType", "run"}, {"structure", Json::array({deep})}});
    EXPECT_TRUE(errorOf(tooDeep).starts_with("Invalid structure format: ")) << errorOf(tooDeep);
    // The refused updates left the fixture's template with its one step.
    EXPECT_EQ(stored(Json(easyId))->structure.size(), 1U);
}

TEST_F(TrainingTemplateToolsTest, CreateRefusesMissingAndWrongValues)
{
    struct Case
    {
        const char *arguments;
        const char *error;
    };

    // A title of blanks counts as missing. The display unit is compared exactly, so "Meter" is
    // refused although "meter" is valid and workout types are read in any case.
    const Case refusals[] = {
        {R"({"title": "  ", "workoutType": "run", "structure": ["a"]})",
         "Title is required and cannot be empty"},
        {R"({"title": "T", "structure": ["a"]})", "WorkoutType is required"},
        {R"({"title": "T", "workoutType": "run", "structure": []})",
         "Structure is required and cannot be empty"},
        {R"({"title": "T", "workoutType": "run", "structure": ["a"],
             "structureDisplayUnit": "Meter"})",
         "Invalid structureDisplayUnit: Meter. Valid units: meter, mile, kilometer, yard"},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.arguments);
        const Json refused = create(json(c.arguments));
        // Compared as a whole: these refusals hold nothing besides success and the same text
        // twice.
        EXPECT_EQ(refused, (Json{{"success", false}, {"error", c.error}, {"message", c.error}}));
    }

    // Values of the wrong kind end in the tool's general failure.
    const char *const wrongKinds[] = {
        R"({"title": 5, "workoutType": "run", "structure": ["a"]})",
        R"({"title": "T", "workoutType": "run", "structure": "a"})",
        R"({"title": "T", "workoutType": "run", "structure": ["a"], "editor_mode": "yes"})",
        R"({"title": "T", "workoutType": "run", "structure": ["a"], "tagIds": [1]})",
        R"({"title": "T", "workoutType": "run", "structure": ["a"], "distancePlanned": "3"})",
        R"({"title": "T", "workoutType": "run",
            "structure": [{"name": "a", "length": {"unit": "minute", "value": "ten"}}]})",
        R"({"title": "T", "workoutType": "run",
            "structure": [{"name": "a", "length": {"unit": "hours", "value": 1e300}}]})",
    };
    for (const char *arguments : wrongKinds) {
        SCOPED_TRACE(arguments);
        // The wording of the error is left open here, only its place in the message is fixed. The
        // last entry has the right kinds of value, but its length is too large to be taken.
        const Json refused = create(json(arguments));
        EXPECT_EQ(refused["success"], Json(false));
        const std::string error = errorOf(refused);
        // A missing error would read as empty here, and this line turns that into a failure.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(refused["message"], Json("Failed to create training template: " + error));
    }
    // Still only the fixture's template, so none of the refused calls stored anything.
    EXPECT_EQ(awaitTask(templates()->getTemplates()).size(), 1U);
}

TEST_F(TrainingTemplateToolsTest, EditorModePublishesTheTemplateAndStoresNothing)
{
    // The controller comes from the registry, as the services registered it, so the test listens
    // where an open editor would.
    const auto updates = registry.find<planning::TemplateEditorUpdateController>();
    std::vector<TrainingSessionTemplate> published;
    // Ends the connection when it goes out of scope. It is declared after the list and so
    // destroyed before it, which keeps the lambda from writing to a list that is gone.
    QObject receiver;
    QObject::connect(
        updates.get(),
        &planning::TemplateEditorUpdateController::templatePublished,
        &receiver,
        [&published](const TrainingSessionTemplate &made) { published.push_back(made); });

    const Json previewed = create(json(R"({"title": "Preview", "workoutType": "Cycling",
        "editor_mode": true, "structure": ["Warm up", "step"]})"));
    EXPECT_EQ(previewed, json(R"({"success": true, "editor_mode": true,
        "template_title": "Preview", "action": "previewed"})"));
    // The editors take it over after the tool has answered.
    EXPECT_TRUE(published.empty());
    // Lets the event loop run, which delivers the waiting publication.
    tavrolo::testing::settleEvents();
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].title, QStringLiteral("Preview"));
    EXPECT_EQ(published[0].workoutType, WorkoutType::bike);
    ASSERT_EQ(published[0].structure.size(), 2U);
    // The bare word "step" becomes the title here too, so a preview shows the same steps that a
    // stored template would get.
    EXPECT_EQ(published[0].structure[1]->name, QStringLiteral("Preview"));

    // The list still holds the fixture's template alone, so the preview was not stored.
    const Json listed = awaitTask(listTrainingTemplatesTool(registry, Json::object()));
    EXPECT_EQ(listed["count"], Json(1));
    EXPECT_EQ(listed["templates"][0]["title"], Json("Easy"));
}

TEST_F(TrainingTemplateToolsTest, UpdateChangesOnlyTheGivenFields)
{
    // Each field tests another rule: the id is trimmed for the lookup, a title of blanks is stored
    // as empty where create would refuse it, a null description counts as not given, and the type
    // is read in any case.
    const Json updated = update({{"templateId", "  " + easyId + "  "},
                                 {"title", "   "},
                                 {"description", nullptr},
                                 {"workoutType", "BIKE"},
                                 {"totalTimePlanned", 5400},
                                 {"tagIds", Json::array({"t1"})}});
    ASSERT_EQ(updated["success"], Json(true)) << updated.dump();
    // The answer repeats the id as it was sent, blanks included, so it need not equal the stored
    // one.
    EXPECT_EQ(updated["templateId"], Json("  " + easyId + "  "));
    EXPECT_EQ(updated["title"], Json(""));
    EXPECT_EQ(updated["workoutType"], Json("bike"));
    EXPECT_EQ(updated["structureSteps"], Json(1));
    EXPECT_EQ(updated["message"], Json("Training template \"\" updated successfully"));
    const auto easy = stored(Json(easyId));
    ASSERT_TRUE(easy.has_value());
    EXPECT_EQ(easy->title, QString());
    EXPECT_EQ(easy->description, std::optional<QString>(QStringLiteral("keep me")));
    // Update keeps the number as it is given: 5400 stays 5400, where create would store 1.5.
    EXPECT_EQ(easy->totalTimePlanned, std::optional<double>(5400));
    EXPECT_EQ(easy->tagIds, std::vector<QString>{QStringLiteral("t1")});
    EXPECT_TRUE(easy->modifiedDate.has_value());
    // The call held no structure, so the step from the fixture is still there.
    EXPECT_EQ(easy->structure.size(), 1U);

    // A null message means that it is expected to equal the error.
    struct Case
    {
        Json arguments;
        const char *error;
        const char *message;
    };

    // Update knows the exact type names only: "BIKE" passed above, but "cycling" and " run" with
    // its blank are refused, though create accepts the former. An empty structure is refused
    // because the field was given; leaving it out keeps the stored steps. The unknown id is quoted
    // with its blank.
    const Case refusals[] = {
        {Json{{"templateId", "  "}},
         "templateId is required",
         "templateId is required to update a training template"},
        {Json{{"templateId", " nope"}},
         "Template not found:  nope",
         "No training template found with ID:  nope"},
        {Json{{"templateId", easyId}, {"workoutType", "cycling"}},
         "Invalid workoutType: cycling. Valid types: swim, bike, run, xTrain, mtb, strength, "
         "xcSki, rowing, walk, other",
         nullptr},
        {Json{{"templateId", easyId}, {"workoutType", " run"}},
         "Invalid workoutType:  run. Valid types: swim, bike, run, xTrain, mtb, strength, "
         "xcSki, rowing, walk, other",
         nullptr},
        {Json{{"templateId", easyId}, {"structure", Json::array()}},
         "Structure cannot be empty when provided",
         nullptr},
        {Json{{"templateId", easyId}, {"structureDisplayUnit", "feet"}},
         "Invalid structureDisplayUnit: feet. Valid units: meter, mile, kilometer, yard",
         nullptr},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.arguments.dump());
        const Json refused = update(c.arguments);
        EXPECT_EQ(refused["success"], Json(false));
        EXPECT_EQ(errorOf(refused), c.error);
        EXPECT_EQ(refused["message"], Json(c.message ? c.message : c.error));
    }
    // Wrong kinds end in the general failure.
    for (const Json &arguments : {Json{{"templateId", easyId}, {"tssPlanned", "3"}},
                                  Json{{"templateId", easyId}, {"workoutType", 5}},
                                  Json{{"templateId", 5}}}) {
        SCOPED_TRACE(arguments.dump());
        const Json refused = update(arguments);
        // The error's own wording is left open; the message must wrap it in the general prefix.
        EXPECT_EQ(refused["message"],
                  Json("Failed to update training template: " + errorOf(refused)));
    }
    // The type set by the successful update at the start is still in place after all the refusals.
    EXPECT_EQ(stored(Json(easyId))->workoutType, WorkoutType::bike);
}

TEST_F(TrainingTemplateToolsTest, DeletesEachIdOnItsOwnAndSaysWhatWasDeleted)
{
    // Ids in a list are trimmed, and the empty text and the number are dropped, which leaves the
    // same id twice.
    const Json duplicate = awaitTask(deleteTrainingTemplateTool(
        registry, {{"templateIds", {" " + easyId + " ", "", 5, easyId}}}));
    EXPECT_EQ(duplicate["success"], Json(true)) << duplicate.dump();
    // The count is of ids handled, not of templates: the one stored template was named twice and
    // is counted twice.
    EXPECT_EQ(duplicate["deletedCount"], Json(2));
    EXPECT_EQ(duplicate["deleted"][0], (Json{{"templateId", easyId}, {"templateTitle", "Easy"}}));
    EXPECT_EQ(duplicate["message"], Json("Successfully deleted 2 training templates"));
    EXPECT_TRUE(awaitTask(templates()->getTemplates()).empty());

    // An argument the list tool does not know is ignored.
    const Json listed = awaitTask(listTrainingTemplatesTool(registry, json(R"({"x": 1})")));
    EXPECT_EQ(listed, json(R"({"success": true, "templates": [], "count": 0})"));

    // A single blank id is not dropped as it would be in a list. It is looked up as an empty id
    // and fails as not found.
    const Json blank = awaitTask(deleteTrainingTemplateTool(registry, {{"templateId", "  "}}));
    EXPECT_EQ(blank["success"], Json(false));
    // Failures of single ids are listed under "failed"; a top-level error appears only when the
    // call as a whole is refused.
    EXPECT_FALSE(blank.contains("error"));
    EXPECT_EQ(blank["failed"],
              json(R"([{"templateId": "", "error": "Exception: Template not found"}])"));
    EXPECT_EQ(blank["message"], Json("Failed to delete 1 template(s). Check errors for details."));

    const Json one =
        create(json(R"({"title": "Short", "workoutType": "run", "structure": ["a"]})"));
    // The deletes do not depend on each other: the first id is deleted for good although the
    // second fails, and success is false because of the one failure.
    const Json partly = awaitTask(
        deleteTrainingTemplateTool(registry, {{"templateIds", {one["templateId"], "gone"}}}));
    EXPECT_EQ(partly["success"], Json(false));
    EXPECT_FALSE(partly.contains("error"));
    EXPECT_EQ(partly["message"], Json("Deleted 1 template(s), 1 failed"));

    const Json single =
        create(json(R"({"title": "Last", "workoutType": "run", "structure": ["a"]})"));
    // An empty list beside templateId counts as not given, so the rule against using both does not
    // apply. With a single deletion the message names the title.
    const Json alone = awaitTask(deleteTrainingTemplateTool(
        registry, {{"templateId", single["templateId"]}, {"templateIds", Json::array()}}));
    EXPECT_EQ(alone["message"], Json("Training template \"Last\" deleted successfully"));

    struct Case
    {
        const char *arguments;
        const char *error;
    };

    // The last case passes the check for a given list, but none of its entries can be used as an
    // id.
    const Case refusals[] = {
        {R"({"templateId": "a", "templateIds": ["b"]})",
         "Invalid argument(s): Provide either templateId or templateIds, not both"},
        {R"({})", "Invalid argument(s): Either templateId or templateIds must be provided"},
        {R"({"templateIds": [" ", 3]})", "Invalid argument(s): No valid template IDs provided"},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.arguments);
        const Json refused = awaitTask(deleteTrainingTemplateTool(registry, json(c.arguments)));
        EXPECT_EQ(errorOf(refused), c.error);
        EXPECT_EQ(refused["message"],
                  Json(std::string("Failed to delete training template(s): ") + c.error));
        // A refused call still carries the count and the list of failures, so a caller can read
        // them without checking first.
        EXPECT_EQ(refused["deletedCount"], Json(0));
        EXPECT_EQ(refused["failed"], Json::array());
    }
}

TEST_F(TrainingTemplateToolsTest, ListsEveryTemplateNewestFirstWithEveryKey)
{
    // Saved through the repository and not with the create tool, which sets the creation date
    // itself.
    TrainingSessionTemplate older;
    older.id = QStringLiteral("older");
    older.title = QStringLiteral("Older");
    older.workoutType = WorkoutType::swim;
    older.totalTimePlanned = 1.25;
    // These milliseconds are 2023-11-14 22:13:20 UTC; the modified date is 100 seconds later, at
    // 22:15:00.
    older.createdDate = DateTime::fromMillisecondsSinceEpoch(1'700'000'000'000, true);
    older.modifiedDate = DateTime::fromMillisecondsSinceEpoch(1'700'000'100'000, true);
    awaitTask(templates()->saveTemplate(older));

    const Json listed = awaitTask(listTrainingTemplatesTool(registry, Json::object()));
    ASSERT_EQ(listed["success"], Json(true)) << listed.dump();
    EXPECT_EQ(listed["count"], Json(2));
    // The fixture's template was created just now, so it comes before the one dated 2023 although
    // it was stored first.
    EXPECT_EQ(listed["templates"][0]["title"], Json("Easy"));
    EXPECT_EQ(listed["templates"][0]["description"], Json("keep me"));
    EXPECT_EQ(listed["templates"][0]["structureSteps"], Json(1));
    // Every key is present even without a value: an unset description or distance is null, a
    // template without steps counts 0, and missing tags give an empty list. The time is the stored
    // number of hours.
    EXPECT_EQ(listed["templates"][1],
              json(R"({"id": "older", "title": "Older", "description": null, "type": "swim",
                  "time": 1.25, "distance": null, "createdDate": "2023-11-14T22:13:20.000Z",
                  "modifiedDate": "2023-11-14T22:15:00.000Z", "structureSteps": 0,
                  "tagIds": []})"));
}

} // namespace
} // namespace tavrolo::agent_tools
