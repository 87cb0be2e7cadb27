/*
 * These tests check how the stored template widget picks one training session template from a
 * list, how it reports a failing or empty store, and how templates are turned into display data.
 * The fixture puts a stub store holding T1, T2 and T3 beside a real tag database, and a loading
 * helper builds a controller on both and waits for its first update. Tests then change the stub
 * and fetch again, so the same controller is seen before and after a failure. The conversion test
 * at the end needs no fixture, since it calls the conversion functions directly on values built in
 * place.
 */
#include "screens/planning/template_widget/stored_template_widget_controller.h"

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/data/template_tags.h"
#include "screens/planning/template_widget/template_data_conversion.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::planning_template_widget {
namespace {

using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::TrainingSessionTemplate;
using planning::WorkoutStep;
using tavrolo::testing::awaitTask;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using widget_spec::TavroloWidgetSpecV2;

// Answers a fixed list, or fails when told to.
class TemplateListStub final : public planning::testing::TemplateRepositoryStub
{
public:
    // The co_return makes this a coroutine, so the exception is stored in the task and surfaces
    // where the controller awaits it, not at the call itself.
    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override
    {
        if (fails)
            throw std::runtime_error("disk gone");
        // A copy: g++ 12 moves a member named in co_return.
        std::vector<TrainingSessionTemplate> listed = templates;
        co_return listed;
    }

    std::vector<TrainingSessionTemplate> templates;
    // Read on every call, so a test can flip it between two fetches of the same controller.
    bool fails = false;
};

TrainingSessionTemplate workout(const char *id, const char *title)
{
    return {.id = QString::fromLatin1(id), .title = QString::fromLatin1(title)};
}

// Builds on a default spec and overrides only the id, title and filters. An empty title and no
// filters leave the id as the only thing that can name a template.
TavroloWidgetSpecV2
widget(const char *id, const char *title = "", std::vector<TavroloFilter> filters = {})
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(title),
                                           .filters = std::move(filters)});
}

TavroloFilter
templateFilter(const char *metric,
               const char *value,
               QuerableItemFilterComparison comparison = QuerableItemFilterComparison::Equal)
{
    return {.metric = QString::fromLatin1(metric), .comparison = comparison, .values = {value}};
}

class StoredTemplateWidgetControllerTest : public ::testing::Test
{
protected:
    // The order of the list is part of the test: T1 is expected as the last fallback because it
    // comes first here.
    StoredTemplateWidgetControllerTest()
    {
        // Oldest first, as the store lists them.
        m_store->templates = {
            workout("T1", "Easy"), workout("T2", "Long Run"), workout("T3", "Intervals")};
    }

    // The spec goes in twice, to the constructor and to updateWidget, and the wait covers the
    // update alone. Each load also checks that the loading flag has dropped by the time the task
    // ends.
    std::shared_ptr<StoredTemplateWidgetController> load(const TavroloWidgetSpecV2 &spec)
    {
        auto controller =
            std::make_shared<StoredTemplateWidgetController>(spec, m_store, m_database);
        awaitTask(controller->updateWidget(spec));
        EXPECT_FALSE(controller->isLoading());
        return controller;
    }

    // Members are destroyed in reverse order, so the folder is created before the database and
    // outlives it. Keep it first.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<TemplateListStub> m_store = std::make_shared<TemplateListStub>();
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(StoredTemplateWidgetControllerTest,
       PicksTheFilteredTemplateThenTheIdThenTheTitleThenTheOldest)
{
    using enum QuerableItemFilterComparison;

    // The first three cases spell the metric differently, with a capital, a dot or an underscore,
    // and each is still recognised. In the third, T1 also differs from T2 and is older, yet the
    // spec's own id T3 wins. Titles match without regard to case, so "LONG RUN" finds "Long Run".
    const struct
    {
        TavroloWidgetSpecV2 spec;
        const char *shown;
    } cases[] = {
        {widget("T3", "", {templateFilter("templateId", "T2")}), "T2"},
        {widget("T3", "", {templateFilter("Template.Id", "T2")}), "T2"},
        {widget("T3", "", {templateFilter("template_id", "T2", NotEqual)}), "T3"},
        // A filter naming no stored template falls back to the id, the title, the oldest.
        {widget("T3", "", {templateFilter("trainingSessionTemplateId", "T9")}), "T3"},
        {widget("tile", "long run", {templateFilter("templateid", "T9")}), "T2"},
        {widget("tile", "tempo", {templateFilter("templateid", "T9")}), "T1"},
        {widget("T3"), "T3"},
        {widget("tile", "LONG RUN"), "T2"},
        {widget("tile"), "T1"},
    };

    for (const auto &c : cases) {
        // Adds the spec as JSON to any failure below, since all cases share the same assertion
        // lines.
        SCOPED_TRACE(c.spec.toMap().dump());
        const auto controller = load(c.spec);
        ASSERT_TRUE(controller->templateData().has_value());
        EXPECT_EQ(controller->templateData()->id, QString::fromLatin1(c.shown));
        EXPECT_FALSE(controller->hasError());
    }
}

TEST_F(StoredTemplateWidgetControllerTest, AnEmptyStoreAndAFailingStoreAreErrors)
{
    const auto controller = load(widget("T2"));
    ASSERT_TRUE(controller->templateData().has_value());

    // The controller already holds T2, so this fetch shows what a failure does to a card that is
    // on screen.
    m_store->fails = true;
    awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Failed to load template."));
    // The card shown before stays.
    ASSERT_TRUE(controller->templateData().has_value());
    EXPECT_EQ(controller->templateData()->id, QStringLiteral("T2"));
    EXPECT_FALSE(controller->isLoading());
    // The user gets a general message, while the text of the exception goes only to the log.
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to load template widget data: disk gone")));

    // An empty answer is treated differently from a failed one: the store has truly nothing to
    // show, so the old card is dropped as well as an error being set.
    m_store->fails = false;
    m_store->templates.clear();
    awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("No training session templates found."));
    EXPECT_FALSE(controller->templateData().has_value());
}

TEST_F(StoredTemplateWidgetControllerTest, CarriesTheTemplatesTagsAndShowsItWithoutThemWhenTheyFail)
{
    // Inserts the catalogue row first and then links it to T2, because the link refers to the row
    // by id.
    const auto tag = [&](const char *id, const char *code, std::optional<QString> custom) {
        (void)awaitTask(
            m_database->insert(database::AbstractTag{.id = QString::fromLatin1(id),
                                                     .tagTypeCode = QString::fromLatin1(code),
                                                     .customName = std::move(custom),
                                                     .integration = QStringLiteral("tavrolo"),
                                                     .color = QStringLiteral("#ff8800")}));
        awaitTask(tags::addTemplateTag(m_database, QStringLiteral("T2"), QString::fromLatin1(id)));
    };
    tag("a", "hills", QStringLiteral("Hill day"));
    // Without a custom name the type code stands in, so this tag is shown as "long_run".
    tag("b", "long_run", std::nullopt);
    const auto controller = load(widget("T2"));
    ASSERT_TRUE(controller->templateData().has_value());
    std::vector<QString> names;
    for (const auto &shown : controller->templateData()->tags) {
        names.push_back(shown.name);
        EXPECT_EQ(shown.colorHex, QStringLiteral("#ff8800"));
    }
    // Sorted so that the check doesn't depend on the order in which the tags are read back.
    std::ranges::sort(names);
    EXPECT_EQ(names,
              (std::vector<QString>{QStringLiteral("Hill day"), QStringLiteral("long_run")}));

    // A null database is accepted: the template still loads, with an empty tag list and no error.
    auto noDatabase =
        std::make_shared<StoredTemplateWidgetController>(widget("T2"), m_store, nullptr);
    awaitTask(noDatabase->updateWidget(widget("T2")));
    ASSERT_TRUE(noDatabase->templateData().has_value());
    EXPECT_TRUE(noDatabase->templateData()->tags.empty());
    EXPECT_FALSE(noDatabase->hasError());
}

TEST(TemplateDataConversionTest, WritesTargetsRepeatsAndSubSteps)
{
    // A range is written only when both ends are set; with a minimum of 140 alone the text falls
    // back to the value, 150. Halves round away from zero, so 252.5 gives 253 and -2.5 gives -3,
    // and the range 6.5 to 8.4 becomes 7-8.
    const struct
    {
        IntensityTarget target;
        const char *text;
    } targets[] = {
        {{.unit = IntensityUnit::heartRate, .value = 150, .minValue = 140, .maxValue = 155},
         "140-155 heartRate"},
        {{.unit = IntensityUnit::heartRate, .value = 150, .minValue = 140}, "150 heartRate"},
        {{.unit = IntensityUnit::power, .value = 252.5}, "253 power"},
        {{.unit = IntensityUnit::power, .value = -2.5}, "-3 power"},
        {{.unit = IntensityUnit::rpe, .value = 7, .minValue = 6.5, .maxValue = 8.4}, "7-8 rpe"},
    };

    for (const auto &c : targets)
        EXPECT_EQ(formatIntensityTarget(c.target), QString::fromLatin1(c.text));
    EXPECT_EQ(formatIntensityTarget(std::nullopt), std::nullopt);

    auto work = std::make_shared<WorkoutStep>(
        WorkoutStep{.name = QStringLiteral("Hard"),
                    .length = {.unit = planning::LengthUnit::second, .value = 120},
                    .intensityTarget = targets[0].target});
    // The condition keeps its default type, which counts repeats, and 3.6 is rounded to 4.
    WorkoutStep counted{.type = planning::StepType::repetition,
                        .steps = std::vector<planning::WorkoutStepPtr>{work},
                        .repeatCondition = planning::RepeatCondition{.value = 3.6}};
    // Differs from the counted block only in its condition. A block repeated for a time has no
    // count, so 600 must not come out as 600 repeats.
    WorkoutStep timed = counted;
    timed.repeatCondition =
        planning::RepeatCondition{.type = planning::RepeatConditionType::time, .value = 600};
    const auto block = toWorkoutStepData(counted);
    EXPECT_EQ(block.repeatCount, 4);
    ASSERT_TRUE(block.subSteps.has_value());
    ASSERT_EQ(block.subSteps->size(), 1U);
    const auto &inner = block.subSteps->front();
    EXPECT_EQ(inner.name, QStringLiteral("Hard"));
    EXPECT_EQ(inner.lengthUnit, QStringLiteral("second"));
    // The step sets no intensity class, so this is the default being written out.
    EXPECT_EQ(inner.intensityClass, QStringLiteral("active"));
    EXPECT_EQ(inner.intensityTarget, QStringLiteral("140-155 heartRate"));
    // A plain step has no sub-step list at all, not an empty one.
    EXPECT_FALSE(inner.subSteps.has_value());
    EXPECT_EQ(inner.repeatCount, std::nullopt);
    EXPECT_EQ(toWorkoutStepData(timed).repeatCount, std::nullopt);

    TrainingSessionTemplate source = workout("T1", "Easy");
    source.workoutType = planning::WorkoutType::xcSki;
    source.energyPlanned = 900;
    source.structure = {std::make_shared<WorkoutStep>(counted)};
    const auto data = toTrainingSessionTemplateData(source, {{.name = QStringLiteral("base")}});
    EXPECT_EQ(data.workoutType, QStringLiteral("xcSki"));
    ASSERT_EQ(data.structure.size(), 1U);
    // The template conversion must give the same result for a step as converting that step alone.
    EXPECT_EQ(data.structure[0], block);
    // The source sets no display unit, so this too is a default.
    EXPECT_EQ(data.structureDisplayUnit, QStringLiteral("meter"));
    ASSERT_EQ(data.tags.size(), 1U);
}

} // namespace
} // namespace tavrolo::planning_template_widget
