/*
 * Follows a session read from the call of `load` to the phase the loader publishes. One test runs
 * through the outcomes with a reader that answers from a script; another holds the read and
 * resumes it by hand, so that landing and publishing can be told apart. Both readers are
 * coroutines that suspend before answering, which lets the tests see the loading phase first.
 */
#include "screens/training/details_view/session_by_id_loader.h"

#include "runtime/turn_queue.h"
#include "tests/features/training/sample_builders.h"

#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <coroutine>
#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using Phase = SessionByIdLoader::Phase;

enum class Answer { session, none, failure };

/// Answers each read with the next entry of `answers`.
SessionReader scriptedReader(std::shared_ptr<std::vector<Answer>> answers,
                             std::shared_ptr<QStringList> asked)
{
    // The captures belong to the lambda object and not to the coroutine's frame, so the reader
    // must stay alive until its read has ended.
    return [answers, asked](QString id) -> QCoro::Task<std::optional<training::TrainingSession>> {
        asked->append(id);
        // Suspending here lets `load` return before an answer exists; otherwise the loading phase
        // after a retry could not be observed.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The script needs one entry for each read, as `front` must not be called on an empty
        // vector.
        const Answer answer = answers->front();
        answers->erase(answers->begin());
        if (answer == Answer::failure) {
            throw std::runtime_error("database is locked");
        }
        if (answer == Answer::none) {
            co_return std::nullopt;
        }
        co_return training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
    };
}

// On a timeout the expectation fails and the returned phase is still `loading`, so the caller's
// comparison fails too.
Phase settledPhase(SessionByIdLoader &loader)
{
    EXPECT_TRUE(
        QTest::qWaitFor([&loader] { return loader.state().phase != Phase::loading; }, 10'000));
    return loader.state().phase;
}

TEST(SessionByIdLoaderTest, EachOutcomeOfTheReadAndRetry)
{
    auto answers = std::make_shared<std::vector<Answer>>(
        std::vector{Answer::none, Answer::failure, Answer::session});
    auto asked = std::make_shared<QStringList>();
    SessionByIdLoader loader(QStringLiteral("x"), scriptedReader(answers, asked));
    // The loader is in the loading phase even before the first `load`.
    EXPECT_EQ(loader.state().phase, Phase::loading);

    loader.load();
    EXPECT_EQ(settledPhase(loader), Phase::notFound);

    loader.load();
    EXPECT_EQ(settledPhase(loader), Phase::failed);
    EXPECT_EQ(loader.state().error, QStringLiteral("database is locked"));

    loader.load();
    EXPECT_EQ(loader.state().phase, Phase::loading) << "a retry shows the loading icon";
    EXPECT_EQ(settledPhase(loader), Phase::found);
    ASSERT_NE(loader.state().session, nullptr);
    EXPECT_EQ(*asked, QStringList({"x", "x", "x"}));
}

/// Where a read waits until the test lets it land, outside any pass of the event loop.
struct HeldRead
{
    // Holds one suspended read at a time; a second one would overwrite the handle of the first.
    std::coroutine_handle<> waiter;

    struct Wait
    {
        HeldRead *held;

        // Answering false makes the read suspend every time, so `await_suspend` gets to store the
        // handle and control goes back to the caller of `load`.
        [[nodiscard]] bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> waiter) const { held->waiter = waiter; }

        void await_resume() const noexcept {}
    };
};

SessionReader heldReader(std::shared_ptr<HeldRead> held)
{
    return [held](QString) -> QCoro::Task<std::optional<training::TrainingSession>> {
        co_await HeldRead::Wait{held.get()};
        co_return training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
    };
}

// With the window's turn queue, the read landing leaves the page loading: the session is
// published on a later turn, so the page it builds shares no pass of the loop with the read's
// end. A loader gone meanwhile publishes nothing.
TEST(SessionByIdLoaderTest, TheSessionIsPublishedOnATurnAfterTheReadLands)
{
    const auto turns = std::make_shared<runtime::TurnQueue>();
    const auto held = std::make_shared<HeldRead>();
    SessionByIdLoader loader(QStringLiteral("x"), heldReader(held), turns);
    int published = 0;
    QObject::connect(&loader.state, &runtime::RxNotifier::changed, [&published] { ++published; });
    loader.load();
    ASSERT_TRUE(held->waiter);
    const int beforeLanding = published;

    // The handle is cleared before the coroutine resumes, so it cannot be resumed twice, and the
    // later check on `waiter` proves that the second loader's read has suspended anew.
    std::exchange(held->waiter, {}).resume();
    EXPECT_EQ(loader.state().phase, Phase::loading);
    EXPECT_EQ(published, beforeLanding);
    // The read has ended, yet its result is still one waiting turn in the queue.
    EXPECT_EQ(turns->waiting(), 1u);

    EXPECT_EQ(settledPhase(loader), Phase::found);
    EXPECT_NE(loader.state().session, nullptr);

    auto gone = std::make_unique<SessionByIdLoader>(QStringLiteral("y"), heldReader(held), turns);
    gone->load();
    ASSERT_TRUE(held->waiter);
    std::exchange(held->waiter, {}).resume();
    // The loader goes after its read has landed but before the event loop runs, so the queued turn
    // meets a loader that no longer exists. The wait below lets the queue drain.
    gone.reset();
    EXPECT_TRUE(QTest::qWaitFor([&turns] { return turns->waiting() == 0; }, 10'000));
}

TEST(SessionByIdLoaderTest, TheNotFoundTexts)
{
    EXPECT_EQ(sessionNotFoundTitle(), QStringLiteral("Training session not found"));
    EXPECT_EQ(sessionNotFoundMessage(QStringLiteral("x")),
              QStringLiteral("The requested training session (ID: x) could not be found."));
    EXPECT_EQ(sessionLoadErrorTitle(), QStringLiteral("Error loading training session"));
}

} // namespace
} // namespace tavrolo::training_details_view
