/*
 * Drives the details page's controller without any widgets. Each test builds a controller from a
 * session, the fixture's registry and an optimal-zone lookup, starts it by calling onInit, and
 * lets the event loop run until its load ends. Settings come from the fake store, which a test
 * fills or makes fail before the start. The trim test follows the longer path: a request goes to
 * an opener, and the saved outcome comes back through a callback that may make the controller read
 * its session again.
 */
#include "screens/training/details_view/training_session_details_controller.h"

#include "details_view_fakes.h"
#include "settings_store_test.h"
#include "support/event_turns.h"
#include "tests/features/training/sample_builders.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using training::testing::atSecond;
using training::testing::constantSeries;
using training::testing::lapOf;
using training::testing::sessionOf;

// One sample per second from second 0, so a 60 s lap holds 60 samples, the last at second 59. The
// trim test counts on this.
training::Lap lapWithHeartRate(std::int64_t seconds)
{
    training::LapOptions options;
    options.hrSamples = constantSeries<std::int64_t>(static_cast<std::size_t>(seconds), 1.0, 140);
    return lapOf(seconds, std::move(options));
}

// Puts all laps into one sub-session and makes the session exactly as long as its laps: 20 laps
// give 1200 s.
training::TrainingSession runWithLaps(std::size_t count)
{
    std::vector<training::Lap> laps;
    for (std::size_t i = 0; i < count; ++i) {
        laps.push_back(lapWithHeartRate(60));
    }
    return sessionOf(QStringLiteral("Running"), static_cast<std::int64_t>(count) * 60, {laps});
}

OptimalZoneLookup noOptimalZone()
{
    // The return type has to be written out, because a lambda that is a coroutine cannot have it
    // deduced.
    return [](QString) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
        co_return std::nullopt;
    };
}

class ControllerTest : public testing::SettingsStoreTest
{
protected:
    std::shared_ptr<TrainingSessionDetailsController>
    started(training::TrainingSession session, OptimalZoneLookup lookup = noOptimalZone())
    {
        auto controller = std::make_shared<TrainingSessionDetailsController>(
            std::move(session), registry, std::move(lookup));
        // The registry would call this for a controller it creates. Here the controller is made
        // directly, so the start must be made by hand.
        controller->onInit();
        return controller;
    }

    // Returns void because ASSERT macros need that. On a timeout it ends just this helper; the
    // test goes on and its own checks fail after it.
    static void waitUntilLoaded(const TrainingSessionDetailsController &controller)
    {
        ASSERT_TRUE(QTest::qWaitFor([&controller] { return !controller.isLoading(); }, 10'000));
    }
};

TEST_F(ControllerTest, LapColoursWrapAfterEighteenAndFollowATrimmedSession)
{
    auto controller = started(runWithLaps(20));
    ASSERT_EQ(controller->lapColors().size(), 20U);
    // Eighteen colours are used in turn, so the lap at index 18 takes the first again and the one
    // at 19 the second.
    EXPECT_EQ(controller->lapColors()[18], widget_spec::ArgbColor{0xFFF44336U});
    EXPECT_EQ(controller->lapColors()[19], widget_spec::ArgbColor{0xFFE91E63U});

    // A new session must bring a new list: keeping the twenty old colours would no longer match
    // the five laps.
    controller->setSession(runWithLaps(5));
    EXPECT_EQ(controller->lapColors().size(), 5U);

    controller->setSession(sessionOf(QStringLiteral("Running"), 60, {}));
    EXPECT_TRUE(controller->lapColors().empty());
}

TEST_F(ControllerTest, NothingLoadsBeforeTheRegistryStartsIt)
{
    // Built without onInit. It already counts as loading, so a page shown early does not take the
    // absent settings for a result, and even the colours of its three laps wait for the start.
    TrainingSessionDetailsController controller(runWithLaps(3), registry, noOptimalZone());
    EXPECT_TRUE(controller.isLoading());
    EXPECT_TRUE(controller.lapColors().empty());
    EXPECT_FALSE(controller.athleteSettings().has_value());
}

TEST_F(ControllerTest, LoadedSettingsEndTheLoadWithoutAMessage)
{
    training::AthleteSettings stored;
    stored.maxHeartRate = 193;
    store->stored = stored;
    auto controller = started(runWithLaps(1));
    waitUntilLoaded(*controller);
    // The getter gives an optional, so this also fails when no settings were loaded at all.
    EXPECT_EQ(controller->athleteSettings(), stored);
    EXPECT_TRUE(controller->errorMessage().isEmpty());
}

TEST_F(ControllerTest, AFailingSettingsStoreEndsWithTheDefaultsAndAMessage)
{
    store->fails = true;
    auto controller = started(runWithLaps(1));
    waitUntilLoaded(*controller);
    // A failed read still ends the load and leaves usable settings. The message joins a fixed
    // beginning and the store's own error text.
    EXPECT_EQ(controller->athleteSettings(), training::AthleteSettings::defaultSettings());
    EXPECT_EQ(controller->errorMessage(),
              QStringLiteral("Failed to load athlete settings: settings row unreadable"));
}

TEST_F(ControllerTest, OptimalZoneIsKeptAndAFailedLookupLeavesItEmpty)
{
    const optimal_zone::OptimalZoneResult zone{140, 150, 12, 0.4};
    // Declared before the controller, whose lookup writes to it by reference, so it is destroyed
    // later. The captures belong to the lambda and not to the coroutine's frame, so the lambda too
    // must outlive the running lookup.
    QString askedSport;
    auto found =
        started(runWithLaps(1),
                [&askedSport, zone](
                    QString sport) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
                    askedSport = sport;
                    co_return zone;
                });
    ASSERT_TRUE(QTest::qWaitFor([&found] { return found->optimalZoneResult().has_value(); }));
    EXPECT_EQ(found->optimalZoneResult(), zone);
    EXPECT_EQ(askedSport, QStringLiteral("Running"));

    auto failing = started(
        runWithLaps(1), [](QString) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
            throw std::runtime_error("no store");
            // Not reached, yet needed: it makes the lambda a coroutine, so the error is kept in
            // the task and appears when that is awaited. Without it the call itself would throw.
            co_return std::nullopt;
        });
    waitUntilLoaded(*failing);
    EXPECT_FALSE(failing->optimalZoneResult().has_value());
}

TEST_F(ControllerTest, TrimOpensTheTrimViewOnlyWithAShownShell)
{
    auto controller = started(runWithLaps(2));
    auto opener = std::make_shared<testing::FakeTrimViewOpener>();
    registry.put<SessionTrimViewOpener>(opener);

    // An opener is registered but no navigation context, so the request is dropped. The count of
    // one further down shows that it was not kept for later either.
    controller->handleTrim(controller->session(), atSecond(0), atSecond(90));
    EXPECT_TRUE(opener->opened.empty()) << "no navigation context: dropped";

    auto context = std::make_shared<testing::FakeNavigationContext>();
    registry.put<common::NavigationContext>(context);
    controller->handleTrim(controller->session(), atSecond(0), atSecond(30));
    ASSERT_EQ(opener->opened.size(), 1U);
    const auto firstLapSamples = [&controller] {
        return controller->session().sessions().front().laps().front().hrSamples().size();
    };
    EXPECT_EQ(firstLapSamples(), 60U) << "nothing changes before the save";

    // The stored session after an overwrite is the cut; the page reads it back by id.
    const training::TrainingSession stored = opener->opened.front();
    QStringList read;
    controller->setSessionReader(
        [&read, stored](QString id) -> QCoro::Task<std::optional<training::TrainingSession>> {
            read << id;
            co_return stored;
        });
    opener->onSessionSaved({.savedId = QStringLiteral("run_trimmed_5"), .overwrote = false});
    // Lets queued work run first; without it the check that nothing was read could pass simply by
    // being early.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(firstLapSamples(), 60U) << "saved as new: the page keeps its session";
    EXPECT_TRUE(read.isEmpty());

    opener->onSessionSaved({.savedId = controller->session().id(), .overwrote = true});
    tavrolo::testing::settleEvents();
    EXPECT_EQ(read, QStringList{controller->session().id()});
    // The cut from 0 to 30 includes both ends, so samples 0 to 30 make 31.
    EXPECT_EQ(firstLapSamples(), 31U);
}

TEST_F(ControllerTest, HoverAndTemplateAreObservable)
{
    auto controller = started(runWithLaps(1));
    EXPECT_TRUE(controller->hasAnySamples());
    controller->updateCurrentTime(atSecond(12));
    EXPECT_EQ(controller->currentTime(), atSecond(12));
    // An empty time is how the hover ends, and it must clear the last position.
    controller->updateCurrentTime(std::nullopt);
    EXPECT_FALSE(controller->currentTime().has_value());

    controller->setTemplateToShow({QStringLiteral("tempo")});
    ASSERT_TRUE(controller->templateToShow().has_value());
    EXPECT_EQ(controller->templateToShow()->id, QStringLiteral("tempo"));

    EXPECT_FALSE(
        started(sessionOf(QStringLiteral("Running"), 60, {{lapOf(60, {})}}))->hasAnySamples());
}

} // namespace
} // namespace tavrolo::training_details_view
