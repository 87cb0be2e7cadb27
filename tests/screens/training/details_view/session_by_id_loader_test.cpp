#include "screens/training/details_view/session_by_id_loader.h"

#include "tests/features/training/sample_builders.h"

#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using Phase = SessionByIdLoader::Phase;

enum class Answer { session, none, failure };

/// Answers each read with the next entry of `answers`.
SessionReader scriptedReader(std::shared_ptr<std::vector<Answer>> answers,
                             std::shared_ptr<QStringList> asked)
{
    return [answers, asked](QString id) -> QCoro::Task<std::optional<training::TrainingSession>> {
        asked->append(id);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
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

TEST(SessionByIdLoaderTest, TheNotFoundTexts)
{
    EXPECT_EQ(sessionNotFoundTitle(), QStringLiteral("Training session not found"));
    EXPECT_EQ(sessionNotFoundMessage(QStringLiteral("x")),
              QStringLiteral("The requested training session (ID: x) could not be found."));
    EXPECT_EQ(sessionLoadErrorTitle(), QStringLiteral("Error loading training session"));
}

} // namespace
} // namespace tavrolo::training_details_view
