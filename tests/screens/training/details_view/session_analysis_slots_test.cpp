/*
 * Tests the analysis part of the session page from the inside out: first the texts, then the race
 * block, the power curve source and section, and finally the slots that choose which section a
 * session gets. Race results are pushed by hand through a fake watch, and curve data comes from
 * small coroutines, except in the source test, which runs on a real database. Results link to a
 * session by id, so the id given to the sample run decides whether the race offer stays. Widgets
 * that change after a delivery or a load are checked once the event loop has had its turns.
 */
#include "screens/training/details_view/session_analysis_slots.h"

#include "data/database/power_best_efforts_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "details_view_fakes.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/sample_builders.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/training/details_view/session_climbs_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_power_curve_section.h"
#include "screens/training/details_view/session_race_predictions_section.h"
#include "screens/training/details_view/training_session_details.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/stored_session_rows.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;
using namespace training;
using namespace training::testing;
using tavrolo::testing::awaitTask;

// Lengths switch from whole metres to kilometres with two decimals at exactly 1000 m. Climb
// durations pad the minutes while predicted race times do not, so 7 min 5 s reads 07:05 in one and
// 7:05 in the other. A zero duration counts as no value and gives the dash.
TEST(SessionSectionTextsTest, ClimbAndRaceFormats)
{
    EXPECT_EQ(formatClimbLength(999.0), QStringLiteral("999 m"));
    EXPECT_EQ(formatClimbLength(1000.0), QStringLiteral("1.00 km"));
    EXPECT_EQ(formatClimbLength(12345.0), QStringLiteral("12.35 km"));
    EXPECT_EQ(formatClimbDuration(59min + 59s), QStringLiteral("59:59"));
    EXPECT_EQ(formatClimbDuration(7min + 5s), QStringLiteral("07:05"));
    EXPECT_EQ(formatClimbDuration(61min), QStringLiteral("1:01:00"));
    EXPECT_EQ(formatClimbDuration(0s), QStringLiteral("–"));
    EXPECT_EQ(formatClimbVam(std::nullopt), QStringLiteral("–"));
    EXPECT_EQ(formatClimbVam(912.4), QStringLiteral("912 m/h"));
    EXPECT_EQ(climbBadge(climbs::ClimbCategory::Hc).text, QStringLiteral("HC"));
    EXPECT_EQ(climbBadge(climbs::ClimbCategory::Cat4).text, QStringLiteral("Cat 4"));
    EXPECT_EQ(formatPredictedRaceTime(45min), QStringLiteral("45:00"));
    EXPECT_EQ(formatPredictedRaceTime(7min + 5s), QStringLiteral("7:05"));
    EXPECT_EQ(formatPredictedRaceTime(1h + 7min + 5s), QStringLiteral("1:07:05"));
}

// The placeholder here is a plain hyphen, unlike the longer dash of the climb texts. Values are
// rounded to whole numbers: 251.6 gives 252 and 240.4 gives 240.
TEST(SessionSectionTextsTest, PillsWithAndWithoutAModel)
{
    PowerCurveSummary curve;
    curve.eftp = 251.6;
    EXPECT_EQ(
        powerCurvePillTexts(curve),
        (PowerCurvePillTexts{QStringLiteral("252 W"), QStringLiteral("-"), QStringLiteral("-")}));
    curve.model = PowerCurveCpModel{240.4, 18500.2};
    // With the eFTP gone and a model present, the pills swap roles, which shows that neither value
    // is needed for the other to appear.
    curve.eftp.reset();
    EXPECT_EQ(powerCurvePillTexts(curve),
              (PowerCurvePillTexts{
                  QStringLiteral("-"), QStringLiteral("240 W"), QStringLiteral("18500 J")}));
}

/// A 10,150 m run of 45 minutes at an average heart rate of 172.
TrainingSession tenKRun(const QString &type = QStringLiteral("Running"))
{
    // The lap carries heart rate samples but no power or altitude, which the slot tests below rely
    // on. The distance is set on the session itself, and the id is the one that race results must
    // name to count as linked.
    LapOptions lap;
    lap.hrSamples = constantSeries<std::int64_t>(10, 1.0, 172);
    return sessionOf(type, 2700, {{lapOf(2700, lap)}})
        .copyWith({.id = QStringLiteral("run-1"), .totalDistance = 10150.0, .hrAverage = 172});
}

TEST(SessionRacePredictionsTest, PredictionsAndDetectionBySession)
{
    // Both running types get the same six predictions. A ride gets none, and neither does a run
    // without distance, as there is nothing to predict from.
    EXPECT_EQ(racePredictionsForSession(tenKRun()).size(), 6U);
    EXPECT_EQ(racePredictionsForSession(tenKRun(QStringLiteral("Trail Run"))).size(), 6U);
    EXPECT_TRUE(racePredictionsForSession(tenKRun(QStringLiteral("Cycling"))).empty());
    EXPECT_TRUE(racePredictionsForSession(tenKRun().copyWith({.totalDistance = 0.0})).empty());

    // Together the cases place the heart rate limit above 86 % and no higher than 90.5 %; they do
    // not fix its exact value.
    struct Case
    {
        double maxHeartRate;
        bool detected;
    };

    // 172 is 90.5 % of 190 and 86 % of 200; without a maximum the heart rate is not asked.
    for (const Case &c : {Case{190.0, true}, Case{200.0, false}, Case{0.0, true}}) {
        SCOPED_TRACE(c.maxHeartRate);
        const auto detection = raceDetectionForSession(tenKRun(), c.maxHeartRate);
        EXPECT_EQ(detection.has_value(), c.detected);
        if (detection) {
            EXPECT_EQ(detection->distance.labelText(), QStringLiteral("10K"));
        }
    }
}

// Stands in for the stored results: a test decides when a list arrives by passing it on to the
// base class's `publish`.
class FakeRaceWatch final : public race::RaceResultsWatch
{
public:
    void deliver(std::vector<race::RaceResult> results) { publish(std::move(results)); }
};

// Gives an empty string both when the label does not exist and when it is hidden inside the block.
// `isVisibleTo` looks at visibility relative to the block, so the answer does not depend on the
// block itself being on screen.
QString bannerText(const QWidget &block)
{
    auto *text = block.findChild<QLabel *>(QStringLiteral("detected-race-text"));
    return text && text->isVisibleTo(&block) ? text->text() : QString();
}

TEST(SessionRacePredictionsTest, TheOfferGoesOnceAResultLinksToTheSession)
{
    auto watch = std::make_unique<FakeRaceWatch>();
    // The plain pointer has to be taken before the watch is moved into the block. From then on
    // `watch` is empty and the pointer is good only while the new owner keeps the object.
    FakeRaceWatch *live = watch.get();
    int added = 0;
    SessionRaceBlock block(tenKRun().id(),
                           racePredictionsForSession(tenKRun()),
                           raceDetectionForSession(tenKRun(), 190.0),
                           std::move(watch),
                           {{}, [&added] { ++added; }});
    block.show();
    EXPECT_TRUE(block.offersDetectedRace());
    EXPECT_EQ(bannerText(block), QStringLiteral("This looks like a 10K race"));
    auto *add = block.findChild<kit::TavroloTextButton *>(QStringLiteral("detected-race-add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(added, 1);

    // A result for some other session must not take the offer away; the match is on the linked id,
    // not on there being results.
    race::RaceResult other;
    other.linkedSessionId = QStringLiteral("another run");
    live->deliver({other});
    EXPECT_TRUE(block.offersDetectedRace());

    race::RaceResult linked;
    linked.linkedSessionId = QStringLiteral("run-1");
    live->deliver({other, linked});
    // Lets work that the delivery left to the event loop finish before the widgets are searched
    // again.
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(block.offersDetectedRace());
    EXPECT_EQ(bannerText(block), QString());
    // The way to the race results stays when the offer goes.
    EXPECT_NE(block.findChild<QWidget *>(QStringLiteral("view-race-results")), nullptr);
}

// `isHidden` reads the widget's own hidden flag, not that of its parents. A section that was
// hidden but is still a child of the block is therefore passed over, and the first one left is
// returned, or null if there is none.
const SessionRacePredictionsSection *shownPredictions(const QWidget &block)
{
    for (const auto *section : block.findChildren<SessionRacePredictionsSection *>()) {
        if (!section->isHidden()) {
            return section;
        }
    }
    return nullptr;
}

// The list of race results comes after the block is built and again with every change of the
// store; the predictions are built again only when the offer comes or goes.
TEST(SessionRacePredictionsTest, ADeliveryThatLeavesTheOfferKeepsThePredictionsShown)
{
    race::RaceResult other;
    other.linkedSessionId = QStringLiteral("another run");
    race::RaceResult linked;
    linked.linkedSessionId = QStringLiteral("run-1");

    // Only the third case takes an offer away. In the last one 172 is 86 % of 200, so there was no
    // offer to begin with and the linked result changes nothing.
    const struct
    {
        const char *name;
        double maxHeartRate;
        std::vector<race::RaceResult> delivered;
        bool rebuilt;
    } cases[] = {
        {"detected, no results yet", 190.0, {}, false},
        {"detected, another session's result", 190.0, {other}, false},
        {"detected, a result linked to it", 190.0, {other, linked}, true},
        {"not detected, a result linked to it", 200.0, {linked}, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto watch = std::make_unique<FakeRaceWatch>();
        FakeRaceWatch *live = watch.get();
        SessionRaceBlock block(tenKRun().id(),
                               racePredictionsForSession(tenKRun()),
                               raceDetectionForSession(tenKRun(), c.maxHeartRate),
                               std::move(watch),
                               {{}, [] {}});
        block.show();
        // A `QPointer` turns null when its section is deleted. The comparison below then sees null
        // against the new section and counts it as rebuilt, even if the new one were to land at
        // the old address.
        const QPointer<const SessionRacePredictionsSection> first(shownPredictions(block));
        ASSERT_NE(first, nullptr);
        live->deliver(c.delivered);
        tavrolo::testing::settleEvents();
        EXPECT_EQ(shownPredictions(block) != first.data(), c.rebuilt);
        // Guards the comparison above, which would also call two null pointers equal and pass for
        // a block that shows no predictions.
        ASSERT_NE(shownPredictions(block), nullptr);
    }
}

// A detected race alone is not enough for the banner: the add callback is left out here, and the
// banner is not built. Without predictions the section hides itself.
TEST(SessionRacePredictionsTest, NoBannerWithoutTheAddAction)
{
    SessionRacePredictionsSection section({.predictions = racePredictionsForSession(tenKRun()),
                                           .onViewResults = [] {},
                                           .detectedRace = QStringLiteral("10K")});
    EXPECT_EQ(section.findChild<QWidget *>(QStringLiteral("detected-race-banner")), nullptr);
    SessionRacePredictionsSection none({.predictions = {}, .onViewResults = [] {}});
    EXPECT_TRUE(none.isHidden());
}

class SessionPowerCurveSourceTest : public ::testing::Test
{
protected:
    /// A stored ride with five minutes of 250 W and no best efforts yet.
    TrainingSession storedRide()
    {
        database::TrainingSessionEntity row =
            m_sessions.row(QStringLiteral("ride"), QStringLiteral("Road Cycling"));
        row.startTime = recordingStart();
        m_sessions.store(row);
        LapOptions lap;
        // Samples one second apart need 301 entries to span 300 s from the first to the last, so
        // the series covers the full five minutes.
        lap.powerSamples = constantSeries<double>(301, 1.0, 250.0);
        // The id and start time repeat those of the stored row, so the session in memory and the
        // row in the database describe the same ride.
        return sessionOf(QStringLiteral("Road Cycling"), 300, {{lapOf(300, lap)}})
            .copyWith({.id = QStringLiteral("ride"), .startTime = recordingStart()});
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the folder is there before the database is made and outlasts this fixture's hold
    // on it, and the row helper can take the database by reference.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    StoredSessionRows m_sessions{*m_database, QStringLiteral("edge"), QStringLiteral("bike")};
};

TEST_F(SessionPowerCurveSourceTest, BestEffortsAreStoredOnTheFirstDisplay)
{
    const TrainingSession ride = storedRide();
    auto source = std::make_shared<SessionPowerCurveSource>(m_database, nullptr);
    const SessionPowerCurveData data = awaitTask(SessionPowerCurveSource::load(source, ride));
    ASSERT_FALSE(data.session.points.empty());
    // At constant power the best effort of any length equals the average, so the first point is
    // 250 W whichever duration it stands for.
    EXPECT_DOUBLE_EQ(data.session.points.front().watts, 250.0);
    EXPECT_FALSE(data.comparison.allTime.points.empty());
    // The test sets no weight, so this is the value the source falls back on.
    EXPECT_DOUBLE_EQ(data.weightKg, 70.0);
    // The ride was stored without efforts, so rows found here were written in the course of the
    // load.
    EXPECT_FALSE(awaitTask(m_database->select(database::PowerBestEffortsTable{})).empty());
}

TEST(SessionPowerCurveSectionTest, SpinnerThenCurveOrNothing)
{
    const TrainingSession ride = sessionOf(QStringLiteral("Cycling"), 300, {{lapOf(300, {})}});
    const auto withCurve = [](TrainingSession) -> QCoro::Task<SessionPowerCurveData> {
        SessionPowerCurveData data;
        PowerCurvePoint point;
        point.durationSeconds = 5;
        point.watts = 600.0;
        data.session.points = {point};
        co_return data;
    };
    // The spinner is looked for straight after construction, before the test lets the event loop
    // run. The data has one point and no model, which is why the CP pill ends up with the
    // placeholder.
    SessionPowerCurveSection shown(ride, withCurve);
    EXPECT_NE(shown.findChild<kit::TavroloSpinner *>(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isLoaded(); }));
    auto *cp = shown.findChild<QLabel *>(QStringLiteral("power-pill-cp-text"));
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->text(), QStringLiteral("CP: <b>-</b>"));

    const auto failing = [](TrainingSession) -> QCoro::Task<SessionPowerCurveData> {
        throw std::runtime_error("database gone");
        // Never reached, but a `co_return` in the body is what makes this lambda a coroutine.
        // Without it the exception would leave the call itself instead of being carried by the
        // returned task.
        co_return SessionPowerCurveData{};
    };
    // As on the page: the parent shows it; a section with nothing to show stays hidden.
    QWidget page;
    auto *failed = new SessionPowerCurveSection(ride, failing, &page);
    page.show();
    // A failed load also counts as loaded, so `isLoaded` tells that the wait is over and not that
    // there is a curve.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed->isLoaded(); }));
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(failed->isVisible());
}

TEST(SessionAnalysisSlotsTest, SlotsBySessionContent)
{
    runtime::ServiceRegistry registry;
    SessionAnalysisSlots analysisSlots(registry);
    const auto figuresOf = [](const TrainingSession &session) {
        return std::make_shared<const SessionFigures>(computeSessionFigures(session, {}));
    };
    // Dropping the sub-sessions takes away the samples but keeps the distance and the average
    // heart rate, and still no analysis section is built.
    const TrainingSession noSamples =
        tenKRun().copyWith({.sessions = std::vector<TrainingSubSession>{}});
    EXPECT_EQ(analysisSlots.buildSection(
                  SessionSection::analysis, noSamples, figuresOf(noSamples), nullptr),
              nullptr);
    // The run has no power samples, so there is no curve to show.
    EXPECT_EQ(analysisSlots.buildSection(
                  SessionSection::powerCurve, tenKRun(), figuresOf(tenKRun()), nullptr),
              nullptr);
    // Nothing until the figures are there.
    EXPECT_EQ(analysisSlots.buildSection(SessionSection::analysis, tenKRun(), nullptr, nullptr),
              nullptr);
    std::unique_ptr<QWidget> analysis(analysisSlots.buildSection(
        SessionSection::analysis, tenKRun(), figuresOf(tenKRun()), nullptr));
    ASSERT_NE(analysis, nullptr);
    EXPECT_NE(analysis->findChild<QWidget *>(QStringLiteral("session-race-block")), nullptr);
    // The run has no altitude samples either, so the analysis section holds the race block without
    // a climbs section.
    EXPECT_EQ(analysis->findChild<QWidget *>(QStringLiteral("session-climbs")), nullptr);
    // Laps are not served by these slots, whatever the session contains.
    EXPECT_EQ(
        analysisSlots.buildSection(SessionSection::laps, tenKRun(), figuresOf(tenKRun()), nullptr),
        nullptr);
}

TEST(SessionAnalysisSlotsTest, ThePageShowsTheRaceBlockOnceRegistered)
{
    runtime::ServiceRegistry registry;
    // The settings store, the worker pool and the slots all go into the registry before the page
    // is built from it.
    testing::putAthleteSettingsStore(registry);
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    registerSessionAnalysisSlots(registry);
    TrainingSessionDetails page(tenKRun(), registry);
    // Waits for the label as well as for the end of loading, because the section it sits in may be
    // added after the session itself has loaded.
    ASSERT_TRUE(QTest::qWaitFor([&page] {
        return !page.controller().isLoading()
               && page.findChild<QLabel *>(QStringLiteral("detected-race-text")) != nullptr;
    }));
    auto *banner = page.findChild<QLabel *>(QStringLiteral("detected-race-text"));
    EXPECT_EQ(banner->text(), QStringLiteral("This looks like a 10K race"));
}

} // namespace
} // namespace tavrolo::training_details_view
