/*
 * Exercises the preview that a chat answer shows when a tool result reports a placed training
 * template. The fixture registers a factory whose controllers already hold data and which records
 * each spec it is given, so a test can see both what is drawn and how often a controller was
 * requested. Message views are built from a tool result by way of an assistant message.
 * Controllers are shared through the process-wide registry under the template's id, which teardown
 * has to undo.
 */
#include "screens/agent_chat/page/training_template_preview.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/agent_chat/page/agent_message_widget.h"
#include "screens/agent_chat/ui/tool_result_display.h"
#include "screens/planning/template_widget/training_session_template_with_query.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"
#include "tests/screens/agent_chat/ui/message_parts_fixture.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

namespace templates = planning_template_widget;

// Stands in for the planning store's controller, holding one stored template.
class StoredTemplateController final : public templates::TrainingSessionTemplateWithQueryController
{
public:
    explicit StoredTemplateController(const widget_spec::TavroloWidgetSpecV2 &spec)
        : TrainingSessionTemplateWithQueryController(spec)
    {
        // Data is set at construction, so the widget has a template to draw without waiting for a
        // fetch.
        templateData.set(content_widgets::TrainingSessionTemplateData{
            .id = spec.id(),
            .title = QStringLiteral("Tempo 3 x 10 min"),
            .workoutType = QStringLiteral("running")});
    }

protected:
    // Finishes at once without touching the data, so a requested fetch leaves the seeded template
    // in place.
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions) override { co_return; }
};

class TrainingTemplatePreviewTest : public testing::MessagePartsTest
{
protected:
    void SetUp() override
    {
        MessagePartsTest::SetUp();
        // The factory captures the fixture, so it must leave the process-wide registry before the
        // fixture is destroyed; teardown sees to that.
        runtime::ServiceRegistry::instance().put<templates::TemplateWidgetControllerFactory>(
            std::make_shared<templates::TemplateWidgetControllerFactory>(
                templates::TemplateWidgetControllerFactory{
                    [this](const widget_spec::TavroloWidgetSpecV2 &spec) {
                        made.push_back(spec);
                        return std::make_shared<StoredTemplateController>(spec);
                    }}));
    }

    void TearDown() override
    {
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<templates::TemplateWidgetControllerFactory>();
        // Only tests that show a preview leave a controller under "t1", hence the check before
        // removal. If it stayed, a later test would reuse it and its factory would record nothing.
        if (registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(
                QStringLiteral("t1")))
            registry.remove<widget_controllers::AbstractTavroloWidgetController>(
                QStringLiteral("t1"));
        MessagePartsTest::TearDown();
    }

    // Takes the result as raw JSON, so a test can also pass a shape that is not an object.
    static AgentToolResult placed(const char *resultJson, bool success = true)
    {
        AgentToolResult result;
        result.toolName = QStringLiteral("create_or_update_dashboard_widget");
        result.success = success;
        result.result = Json::parse(resultJson);
        result.messageToUser = QStringLiteral("Widget placed");
        result.timestamp = common::DateTime::local(2025, 3, 5, 9, 30);
        return result;
    }

    // Wraps the result in a completed assistant message, the form in which the message view
    // receives it.
    static AgentMessage answerWith(const AgentToolResult &result)
    {
        AgentMessage message = AgentMessage::assistant();
        message.id = QStringLiteral("a1");
        message.status = AgentMessageStatus::completed;
        message.content = QStringLiteral("Here is your workout.");
        message.toolResults = {result};
        return message;
    }

    // One entry per controller built, which makes the size a count of factory calls.
    std::vector<widget_spec::TavroloWidgetSpecV2> made;
};

TEST_F(TrainingTemplatePreviewTest,
       APlacedTemplateShowsAboveItsResultLineThroughTheRegisteredController)
{
    const AgentToolResult result = placed(
        R"({"widget_type":"trainingSessionTemplate","widget_id":"t1","widget_name":"Tempo"})");
    AgentMessageWidget view(answerWith(result), {});
    view.resize(800, 900);
    view.show();
    QCoreApplication::processEvents();
    const auto *preview = view.findChild<QWidget *>(QStringLiteral("training_template_preview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->findChild<content_widgets::TrainingSessionTemplateWidget *>(), nullptr);
    const auto *line = view.findChild<ToolResultDisplay *>();
    ASSERT_NE(line, nullptr);
    // Both points are mapped into the view's coordinates, because the two widgets may have
    // different parents. The preview's bottom edge must not pass the line's top edge.
    EXPECT_LE(preview->mapTo(&view, QPoint(0, preview->height())).y(),
              line->mapTo(&view, QPoint(0, 0)).y());
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(made.front().id(), QStringLiteral("t1"));
    EXPECT_EQ(made.front().title(), QStringLiteral("Tempo"));
    // The template is named by an entity selection with source "templates" and the widget id as
    // its single entity.
    const auto *selection = made.front().data().as<widget_spec::EntitySelectionData>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->source, QStringLiteral("templates"));
    EXPECT_EQ(selection->entityIds, std::vector<QString>{QStringLiteral("t1")});

    // A second view of the same template, as a dashboard widget of that id, shares the controller.
    AgentMessageWidget again(answerWith(result), {});
    // The first view is still alive, and the count stays at 1: the second view found the
    // controller registered under "t1" and did not call the factory.
    EXPECT_EQ(made.size(), 1U);
    // This result carries no "widget_name", so the spec falls back to a fixed title.
    EXPECT_EQ(trainingTemplatePreviewSpec(Json::parse(R"({"widget_id":"t2"})")).title(),
              QStringLiteral("Training Template"));
}

TEST_F(TrainingTemplatePreviewTest, AnyOtherResultShowsItsLineAlone)
{
    // Each entry breaks one condition: another widget type, a failed call, and an array where an
    // object is expected. The last must be passed over without an error on key lookup.
    const AgentToolResult others[] = {
        placed(R"({"widget_type":"chart","widget_id":"t1"})"),
        placed(R"({"widget_type":"trainingSessionTemplate","widget_id":"t1"})", false),
        placed(R"(["trainingSessionTemplate"])"),
    };
    for (const AgentToolResult &result : others) {
        AgentMessageWidget view(answerWith(result), {});
        EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("training_template_preview")), nullptr);
        EXPECT_EQ(view.findChildren<ToolResultDisplay *>().size(), 1);
    }
    // No controller was even requested, so the results were turned down before the factory came
    // into play.
    EXPECT_TRUE(made.empty());

    // Without a template store the line shows alone too.
    runtime::ServiceRegistry::instance().remove<templates::TemplateWidgetControllerFactory>();
    // This result would get a preview if the factory were registered, so its absence alone decides
    // the outcome.
    AgentMessageWidget view(
        answerWith(placed(R"({"widget_type":"trainingSessionTemplate","widget_id":"t1"})")), {});
    EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("training_template_preview")), nullptr);
    EXPECT_EQ(view.findChildren<ToolResultDisplay *>().size(), 1);
}

} // namespace
} // namespace tavrolo::agent_chat
