/*
 * Renders the approval card and an assistant message in both themes at a wide and a narrow window
 * size, and checks that the picture files were written. Each shot builds a fresh page, puts one
 * widget in a column layout, shows it, lets events run briefly and then grabs the page into the
 * image it was handed. The pixels are not compared, so a change in looks has to be judged by
 * opening the files.
 */
#include "features/agent_chat/ui/agent_message_widget.h"
#include "features/agent_chat/ui/tool_call_approval_widget.h"
#include "support/themed_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using ToolCallApprovalScreenshotTest = tavrolo::testing::ThemedTest;

// Sets only the id, name and arguments; the other fields keep their defaults. The arguments must
// be valid JSON, since the parser throws otherwise.
PendingToolCall pendingCall(const char *id, const char *toolName, const char *arguments)
{
    PendingToolCall made;
    made.id = QString::fromLatin1(id);
    made.toolName = QString::fromLatin1(toolName);
    // The ordered variant keeps the keys as they are written in the text, where the plain type
    // would sort them by name.
    made.arguments = nlohmann::ordered_json::parse(arguments);
    return made;
}

TEST_F(ToolCallApprovalScreenshotTest, TwoCallsOneOpenAtTwoWindowSizesInBothThemes)
{
    for (const QSize size : {QSize(1280, 800), QSize(500, 900)}) {
        // The size is part of the name, for example "tool_approval_card_500x900.png", so the two
        // sizes do not overwrite each other.
        const QString name =
            QStringLiteral("tool_approval_card_%1x%2.png").arg(size.width()).arg(size.height());
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            QWidget page;
            paintInTheme(page);
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 16, 16, 16);
            // Created without a parent. Adding it to the page's layout below hands it to the page,
            // which deletes it at the end of the shot.
            auto *card = new ToolCallApprovalWidget({});
            PendingToolCall query =
                pendingCall("q1",
                            "metric_query",
                            R"({"metrics":["training.distance","training.speed_avg"],
                    "dateRange":{"start":"2024-01-01","end":"2024-01-31"},
                    "filters":[{"metric":"training.speed_avg","comparison":">=","values":[10]}],
                    "rollupTimeframe":"week","limit":50,"performDateCombining":true})");
            // Only this call gets a description, so the picture shows one call with it and one
            // without.
            query.description = QStringLiteral("Weekly distance of January");
            card->setToolCalls(
                {query, pendingCall("s1", "sqlite_query_tool", R"({"sql":"SELECT 1"})")});
            // Opens the first call by its id and leaves the second as it was, which puts both
            // states in one picture.
            card->toggleExpanded(QStringLiteral("q1"));
            // Carries out outstanding deleteLater requests now, so that widgets dropped while the
            // card was filled and toggled cannot end up in the shot.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            column->addWidget(card);
            // The stretch takes the spare height, so the card is not pulled to the full height of
            // the window.
            column->addStretch(1);
            page.resize(size);
            page.show();
            // Layout and painting work is posted as events, so they need time to run before the
            // page is grabbed.
            tavrolo::testing::runFor(50);
            shot = page.grab().toImage();
        });
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

TEST_F(ToolCallApprovalScreenshotTest, AnAssistantAnswerWithAToolLineInBothThemes)
{
    for (const QSize size : {QSize(1280, 800), QSize(500, 900)}) {
        const QString name = QStringLiteral("agent_message_assistant_%1x%2.png")
                                 .arg(size.width())
                                 .arg(size.height());
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            QWidget page;
            paintInTheme(page);
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 16, 16, 16);
            AgentMessage answer = AgentMessage::assistant();
            answer.id = QStringLiteral("a1");
            answer.status = AgentMessageStatus::completed;
            answer.isStreaming = false;
            // A fixed time keeps the picture from changing with the moment of the run.
            answer.timestamp = common::DateTime::local(2025, 3, 5, 9, 30);
            answer.content = QStringLiteral(
                "You ran **212 km** in January, most of it in the *last two weeks*.");
            answer.processingTime = std::chrono::milliseconds(2400);
            AgentToolResult result;
            result.toolName = QStringLiteral("metric_query");
            result.success = true;
            result.messageToUser = QStringLiteral("Read 31 days");
            result.timestamp = answer.timestamp;
            // This single successful result is what gives the answer its tool line.
            answer.toolResults = {result};
            // The retry action does nothing; it is there so that the widget is drawn with a retry
            // handler set.
            column->addWidget(new AgentMessageWidget(answer, {.onRetry = [] {}}));
            column->addStretch(1);
            page.resize(size);
            page.show();
            tavrolo::testing::runFor(50);
            shot = page.grab().toImage();
        });
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

} // namespace
} // namespace tavrolo::agent_chat
