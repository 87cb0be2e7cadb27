/*
 * Checks that DeferredRun joins requests made in one turn into a single later call, and that a
 * pending call is dropped with its context.
 */
#include "ui_kit/kit/deferred_run.h"

#include "support/event_turns.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::kit {
namespace {

TEST(DeferredRunTest, RequestsBeforeTheNextTurnRunOnceThenAgainWhenAskedAgain)
{
    QObject context;
    int runs = 0;
    DeferredRun run(&context, [&runs] { ++runs; });

    run.request();
    run.request();
    EXPECT_EQ(runs, 0);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(runs, 1);

    run.request();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(runs, 2);
}

TEST(DeferredRunTest, NothingRunsOnceTheContextIsGone)
{
    int runs = 0;
    auto context = std::make_unique<QObject>();
    DeferredRun run(context.get(), [&runs] { ++runs; });
    run.request();
    // The request is already pending and `run` itself still lives, so only the loss of the context
    // can stop the call.
    context.reset();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace tavrolo::kit
