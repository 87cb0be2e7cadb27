/*
 * Puts one of each message part into a single column and saves a picture of it through
 * shootInBothThemes. buildParts fills the column and freezes the animations it can reach directly,
 * while the callback in the test freezes those nested inside other widgets, runs briefly and grabs
 * the page. Freezing has to come before the grab, or the picture would depend on how far each
 * animation had moved. The checks written here cover only that the plan header and the saved file
 * exist.
 */
#include "message_parts_fixture.h"
#include "runtime/clock.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/agent_plan_progress_header.h"
#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/confirmation_options_widget.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "screens/agent_chat/ui/thinking_indicators.h"
#include "screens/agent_chat/ui/tool_result_display.h"
#include "screens/agent_chat/ui/wave_sweep_shader.h"
#include "support/column_shot_test.h"
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using MessagePartsScreenshotTest = testing::MessagePartsTest;

// The parts are created without a parent. Adding them to a layout installed on the page makes the
// page their owner, so they are deleted with it.
void buildParts(QVBoxLayout *column)
{
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *chips = new QHBoxLayout;
    const AgentAttachment run =
        TrainingSessionAttachment{.sportType = QStringLiteral("Running"),
                                  .startTime = common::DateTime::local(2025, 3, 5, 9, 0),
                                  .sessionId = QStringLiteral("s1")};
    // Without a label this chip falls back to the attachment's preview text, and its onRemove
    // callback gives it a closing mark. The next chip shows the opposite case.
    chips->addWidget(
        new AgentAttachmentChip({.attachment = run, .onRemove = [] {}, .showTooltip = true}));
    chips->addWidget(
        new AgentAttachmentChip({.attachment = run, .label = QStringLiteral("Mar 5, 09:00")}));
    chips->addStretch(1);
    // The chips joined a row that had no widget yet; nesting the row in the column is what hands
    // them to the page.
    column->addLayout(chips);

    // The cursor starts visible and first blinks after 530 ms, far beyond the short run before the
    // grab, so the picture shows it.
    column->addWidget(new StreamingTextBlock(
        QStringLiteral("Your **long run** went well: pace held at *5:12/km*."),
        true,
        content_widgets::createTavroloMarkdownStyleSheet(kit::ThemeService::current().app)));
    auto *dots = new ThinkingDotsIndicator(QStringLiteral("Thinking"));
    dots->animation()->freezeAt(0.5);
    column->addWidget(dots);

    ThinkingStep step;
    step.title = QStringLiteral("Looking at your week");
    step.content = QStringLiteral("Four runs and one ride, 212 km in total.");
    auto *active = new ThinkingStepDisplay(step, true);
    // Only the active step has a pulse. The same step added below as inactive returns null from
    // pulse(), so there is nothing to freeze.
    active->pulse()->freezeAt(0.6);
    column->addWidget(active);
    column->addWidget(new ThinkingStepDisplay(step, false));

    auto *tool = new ToolProgressIndicator(QStringLiteral("sqlite_query"),
                                           QStringLiteral("Reading 3 tables"));
    tool->band()->animation()->freezeAt(0.45);
    column->addWidget(tool);
    auto *reading = new ToolInterpretingIndicator(QStringLiteral("Reading results · sqlite_query"));
    reading->band()->animation()->freezeAt(0.3);
    column->addWidget(reading);

    AgentToolResult result;
    result.toolName = QStringLiteral("sqlite_query");
    result.success = true;
    result.result = Json::parse(R"({"rows":[{"km":12.1},{"km":8.4},{"km":21.2}]})");
    result.messageToUser = QStringLiteral("Executed query");
    result.arguments = Json::parse(R"({"sql":"SELECT km FROM sessions","limit":3,"strict":true})");
    result.metadata = Json::parse(
        R"({"query":"SELECT km FROM sessions","validationWarnings":["No index on km"]})");
    auto *display = new ToolResultDisplay(result);
    // The details panel is built on the first toggle, so it must be opened here to appear in the
    // picture.
    display->toggleDetails();
    column->addWidget(display);

    ConfirmationRequestData request;
    request.confirmationId = QStringLiteral("c1");
    request.confirmationPrompt = QStringLiteral("Shall I save this plan to your calendar?");
    request.confirmationOptions = {{QStringLiteral("plan.save"),
                                    QStringLiteral("Save plan"),
                                    QStringLiteral("Adds 4 sessions")},
                                   {QStringLiteral("plan.CANCEL"), QStringLiteral("Not now"), {}}};
    // Puts the request in the submitting state, so the picture shows "Save plan" marked as the
    // choice along with the status line.
    request = request.withSubmitting(QStringLiteral("plan.save"));
    column->addWidget(new ConfirmationOptionsWidget(request, {}));

    using S = PlanStepStatus;
    // One step of each status gives "1/3 steps", and passing true for a running plan keeps the
    // header open.
    auto *header = new AgentPlanProgressHeader(
        {{QStringLiteral("1"), QStringLiteral("Read your last four weeks"), S::completed},
         {QStringLiteral("2"), QStringLiteral("Find the long runs"), S::inProgress},
         {QStringLiteral("3"), QStringLiteral("Suggest next week"), S::pending}},
        true,
        [] {});
    column->addWidget(header);
    column->addStretch(1);
}

TEST_F(MessagePartsScreenshotTest, TheMessagePartsInBothThemes)
{
    const QString path =
        shootInBothThemes(QStringLiteral("agent_chat_message_parts.png"), [&](QImage &shot) {
            // The page lives only for one call of the callback, so each picture starts from newly
            // built parts.
            QWidget page;
            buildParts(tavrolo::testing::themedColumnPage(page, {700, 1320}));
            page.show();
            // These spinners and the plan bar sit inside other parts, so they are found by type
            // once the page is built.
            for (auto *spinner : page.findChildren<kit::TavroloSpinner *>())
                spinner->freezeAt(0.3);
            for (auto *bar : page.findChildren<PlanProgressBar *>())
                bar->animation()->freezeAt(0.35);
            tavrolo::testing::runFor(50);
            // ASSERT_NE leaves only the lambda when it fails: shot then stays unfilled and the
            // outer test still runs its own check.
            ASSERT_NE(page.findChild<QWidget *>(QStringLiteral("agent_plan_header")), nullptr);
            shot = page.grab().toImage();
        });
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
} // namespace tavrolo::agent_chat
