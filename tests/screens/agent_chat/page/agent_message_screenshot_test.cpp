/*
 * Renders one finished assistant answer, with a chart, a training session, a question and a tool
 * result, at a wide and a narrow size. The test checks only that a picture file exists for each
 * size; it compares no pixels. A widget registry is put into the shared service registry before
 * the first shot and taken out after the last, so both sizes draw with the same one.
 */
#include "chat_widget_fixtures.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "screens/agent_chat/page/agent_message_widget.h"
#include "support/column_shot_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using AgentMessageScreenshotTest = tavrolo::testing::ColumnShotTest;

TEST_F(AgentMessageScreenshotTest, AnAssistantAnswerWithAToolLineInBothThemes)
{
    auto widgets = std::make_shared<MarkdownWidgetRegistry>(runtime::Clock::shared(), nullptr);
    runtime::ServiceRegistry::instance().put<MarkdownWidgetRegistry>(widgets);
    for (const QSize size : {QSize(1280, 800), QSize(500, 900)}) {
        // The size in the name keeps the two pictures apart: agent_message_assistant_1280x800.png
        // and agent_message_assistant_500x900.png.
        const QString name = QStringLiteral("agent_message_assistant_%1x%2.png")
                                 .arg(size.width())
                                 .arg(size.height());
        const QString path = shootColumnInBothThemes(name, size, [](QVBoxLayout &column) {
            AgentMessage answer = AgentMessage::assistant();
            answer.id = QStringLiteral("a1");
            answer.status = AgentMessageStatus::completed;
            answer.isStreaming = false;
            answer.timestamp = common::DateTime::local(2025, 3, 5, 9, 30);
            answer.content =
                QStringLiteral(
                    "You ran **212 km** in January, most of it in the *last two weeks*.\n"
                    "@@widget[weekly] ")
                + testing::chartWidgetJson()
                + QStringLiteral("\nYour longest run: @@training_session[s1]\n"
                                 "@@question[Compare with December?]");
            answer.processingTime = std::chrono::milliseconds(2400);
            AgentToolResult result;
            result.toolName = QStringLiteral("metric_query");
            result.success = true;
            result.messageToUser = QStringLiteral("Read 31 days");
            result.timestamp = answer.timestamp;
            answer.toolResults = {result};
            column.addWidget(new AgentMessageWidget(
                answer,
                {.onRetry = [] {},
                 .entityLoader = [](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
                     // Finishes at once with an empty record, so the session embed needs no stored
                     // data.
                     co_return EntityEmbedRecord{};
                 }}));
        });
        // EXPECT, not ASSERT: a missing picture must not end the test before the other size is
        // shot and the registry is removed below.
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    runtime::ServiceRegistry::instance().remove<MarkdownWidgetRegistry>();
}

} // namespace
} // namespace tavrolo::agent_chat
