/*
 * Drives a message widget through successive states of one message and checks which child parts
 * exist after each sync. The tests edit a copy of the message, hand it to sync() and look the
 * parts up by type or object name, while rebuildCount() tells a rebuild from an update in place.
 * Delays run on the fixture's m_clock, which the test moves forward by hand.
 */
#include "screens/agent_chat/page/agent_message_widget.h"

#include "screens/agent_chat/ui/streaming_text_block.h"
#include "screens/agent_chat/ui/thinking_indicators.h"
#include "screens/agent_chat/ui/tool_result_display.h"
#include "tests/screens/agent_chat/ui/message_parts_fixture.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using AgentMessageWidgetTest = testing::MessagePartsTest;

AgentMessage streamingAnswer()
{
    AgentMessage message = AgentMessage::assistant();
    message.id = QStringLiteral("a1");
    message.status = AgentMessageStatus::streaming;
    message.isStreaming = true;
    return message;
}

// Lists the descendants of type T that are still alive, whether or not they are visible.
template<typename T>
QList<T *> shown(const QWidget &view)
{
    // A widget given to deleteLater() stays in the tree until its DeferredDelete event is
    // delivered, and no event loop runs here. Without this line a part that was already replaced
    // could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view.findChildren<T *>();
}

TEST_F(AgentMessageWidgetTest, AnAnswerWithNothingYetThinksAndADeltaTouchesOnlyItsText)
{
    AgentMessageWidget view(streamingAnswer(), {});
    ASSERT_EQ(shown<ThinkingDotsIndicator>(view).size(), 1);
    EXPECT_TRUE(shown<StreamingTextBlock>(view).isEmpty());
    EXPECT_TRUE(shown<ToolResultDisplay>(view).isEmpty());

    AgentMessage next = streamingAnswer();
    next.content = QStringLiteral("Your week");
    view.sync(next);
    EXPECT_TRUE(shown<ThinkingDotsIndicator>(view).isEmpty());
    const auto blocks = shown<StreamingTextBlock>(view);
    ASSERT_EQ(blocks.size(), 1);
    // Taken after the first text has replaced the dots, so only the delta below is held to causing
    // no rebuild.
    const int rebuilds = view.rebuildCount();

    next.content += QStringLiteral(" went well.");
    view.sync(next);
    EXPECT_EQ(view.rebuildCount(), rebuilds);
    // The lists hold pointers, so a new block with the same text would fail here.
    EXPECT_EQ(shown<StreamingTextBlock>(view), blocks) << "the same text block follows the delta";
}

TEST_F(AgentMessageWidgetTest, TheRunningToolLineWaits150Ms)
{
    AgentMessage message = streamingAnswer();
    message.status = AgentMessageStatus::toolProgress;
    message.currentToolName = QStringLiteral("metric_query");
    AgentMessageWidget view(message, {});
    // 149 ms and then 1 ms more pin the delay to exactly 150 ms from both sides.
    m_clock->advance(149ms);
    EXPECT_TRUE(shown<ToolProgressIndicator>(view).isEmpty());
    m_clock->advance(1ms);
    EXPECT_EQ(shown<ToolProgressIndicator>(view).size(), 1);

    AgentToolResult result;
    result.toolName = QStringLiteral("metric_query");
    result.success = true;
    // The status stays toolProgress and currentToolName stays set, so the arrival of the result
    // alone has to replace the running line.
    message.toolResults = {result};
    view.sync(message);
    EXPECT_TRUE(shown<ToolProgressIndicator>(view).isEmpty());
    EXPECT_EQ(shown<ToolResultDisplay>(view).size(), 1);
}

TEST_F(AgentMessageWidgetTest, ActionButtonsAndProcessingTime)
{
    int retries = 0;
    int deletes = 0;
    AgentMessage user = AgentMessage::user(QStringLiteral("How was my week?"));
    user.id = QStringLiteral("u1");
    user.processingTime = 1000ms;
    AgentMessageWidget view(user, {.onRetry = [&] { ++retries; }, .onDelete = [&] { ++deletes; }});
    for (const char *name : {"message_copy_u1", "message_retry_u1", "message_delete_u1"})
        EXPECT_NE(view.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("message_processing_time"))->text(),
              QStringLiteral("Processed in 1.0s"));
    EXPECT_NE(view.findChild<QWidget *>(QStringLiteral("user_message_bubble")), nullptr);
    const int rebuilds = view.rebuildCount();
    view.sync(user);
    EXPECT_EQ(view.rebuildCount(), rebuilds) << "an unchanged message keeps its parts";

    AgentMessage system = user;
    system.type = AgentMessageType::system;
    view.sync(system);
    // Called only to flush deferred deletions; its result is dropped. Otherwise the lookup below
    // could still find the copy button of the user message, as the id is u1 in both.
    shown<QWidget>(view);
    EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("message_copy_u1")), nullptr)
        << "a system message has no action row";
}

} // namespace
} // namespace tavrolo::agent_chat
