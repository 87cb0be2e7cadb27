/*
 * Checks the frame that runs a tool's body and turns what it throws into a failed answer. The
 * tests hand answerOrFailure() the wording, the arguments and a body, wait for the task and
 * compare the answer with the captured log. A body's own answer passes through unchanged; a
 * failure is logged and answered with the error, a message and then the empty fields. Most answers
 * are compared as dumped text, so the order of keys counts as well.
 */
#include "features/agent/tools/tool_frame.h"

#include "common/json_text.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "tests/features/agent/tools/tool_json.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tavrolo::agent_tools {
namespace {

using tavrolo::testing::awaitTask;
using testing::json;

// Each phrase ends up in another place: "Listing things with args: " in the debug log, "Error
// listing things" in the error log and "Failed to list things: " in the answer.
ToolFrameTexts listingThings()
{
    return {.calling = QStringLiteral("Listing things"),
            .doing = QStringLiteral("listing things"),
            .action = QStringLiteral("list things"),
            .emptyFields = {{"things", ToolMap::array()}, {"count", 0}}};
}

/// Answers the count of "things" it was given, after a wait.
QCoro::Task<ToolMap> countedAfterAWait(ToolMap arguments)
{
    QTimer timer;
    // The wait suspends the body, so its answer arrives only after the event loop has run.
    timer.start(std::chrono::milliseconds(1));
    co_await timer;
    // The arguments were taken by value and so are still there after the wait. With no "things" in
    // them, the lookup gives a null of size 0, and the count is 0.
    co_return ToolMap{{"success", true}, {"count", arguments["things"].size()}};
}

QCoro::Task<ToolMap> failedAfterAWait(ToolMap /*arguments*/)
{
    QTimer timer;
    timer.start(std::chrono::milliseconds(1));
    co_await timer;
    // Thrown after the suspension, so the frame meets it when it awaits the task and not when it
    // calls the body.
    throw std::runtime_error("disk gone");
}

TEST(ToolFrameTest, TheCallIsLoggedAndTheBodysOwnAnswerPassesThrough)
{
    // Has to exist before the call, or the lines logged by the frame would be missed.
    const tavrolo::testing::LogCapture log;
    const ToolMap arguments = json(R"({"things": [1, 2]})");
    const ToolMap answer =
        awaitTask(answerOrFailure(listingThings(), arguments, countedAfterAWait));
    EXPECT_EQ(answer.dump(), R"({"success":true,"count":2})");
    EXPECT_EQ(log.messages(logging::LogLevel::Debug),
              QStringList{QStringLiteral("Listing things with args: ")
                          + common::jsonValueText(arguments)});
    EXPECT_TRUE(log.messages(logging::LogLevel::Error).isEmpty());
}

TEST(ToolFrameTest, WithoutACallingPhraseTheCallIsNotLogged)
{
    const tavrolo::testing::LogCapture log;
    ToolFrameTexts texts = listingThings();
    // Only the phrase for the call line is cleared; the other texts stay as they were.
    texts.calling.clear();
    awaitTask(answerOrFailure(texts, json("{}"), countedAfterAWait));
    EXPECT_TRUE(log.messages(logging::LogLevel::Debug).isEmpty());
}

/// Runs `body` in the frame of listingThings and checks the failure it answers and logs.
void expectListingFailure(const ToolHandler &body, const std::string &error)
{
    // A new capture for each call, so the list with exactly one error line below is not mixed with
    // an earlier case.
    const tavrolo::testing::LogCapture log;
    const ToolMap answer = awaitTask(answerOrFailure(listingThings(), json("{}"), body));
    EXPECT_EQ(answer.dump(),
              R"({"success":false,"error":")" + error + R"(","message":"Failed to list things: )"
                  + error + R"(","things":[],"count":0})");
    EXPECT_EQ(log.messages(logging::LogLevel::Error), QStringList{"Error listing things"});
    EXPECT_EQ(log.errors(), QString::fromStdString(error));
}

TEST(ToolFrameTest, WhatABodyThrowsIsLoggedAndAnsweredWithTheEmptyFieldsAfterTheMessage)
{
    {
        SCOPED_TRACE("thrown before its task is made");
        // The lambda holds no co_await or co_return, so it is a plain function that throws before
        // any task exists. The frame must therefore guard the call of the body as well as the wait
        // for it.
        expectListingFailure(
            [](ToolMap) -> QCoro::Task<ToolMap> {
                throw std::invalid_argument("count must be a number");
            },
            "count must be a number");
    }
    {
        SCOPED_TRACE("thrown after a wait");
        expectListingFailure(failedAfterAWait, "disk gone");
    }
}

TEST(ToolFrameTest, AnActionFailureIsTheFrameAnswerWithoutTheLog)
{
    const tavrolo::testing::LogCapture log;
    // The same text that the frame answers for this error, but built directly, for a caller that
    // has no exception to pass on.
    EXPECT_EQ(
        actionFailure(listingThings(), QStringLiteral("disk gone")).dump(),
        R"({"success":false,"error":"disk gone","message":"Failed to list things: disk gone",)"
        R"("things":[],"count":0})");
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ToolFrameTest, WithoutEmptyFieldsTheFailureIsTheFailedResultAlone)
{
    const ToolMap answer = awaitTask(answerOrFailure(
        {.doing = QStringLiteral("tagging"), .action = QStringLiteral("tag")},
        json("{}"),
        [](ToolMap) -> QCoro::Task<ToolMap> { throw std::runtime_error("no tag"); }));
    // With no empty fields the answer holds just the three keys that failedToolResult() makes.
    EXPECT_EQ(answer,
              failedToolResult(QStringLiteral("no tag"), QStringLiteral("Failed to tag: no tag")));
    EXPECT_EQ(answer.dump(),
              R"({"success":false,"error":"no tag","message":"Failed to tag: no tag"})");
}

} // namespace
} // namespace tavrolo::agent_tools
