/*
 * Tests the load projection card at two levels: the plain functions that work out its tiles, chart
 * points and input key, and the widget itself. Every projection runs against a fixed clock and
 * canned efforts, so the expected numbers do not move with the real date. The widget tests hand
 * the card a service factory, show it, and wait until its asynchronous load ends before they look
 * at the result. A counter shared with the factory tells how often the efforts were read. The last
 * test renders the card in both themes and saves the picture.
 */
#include "screens/planning/ui/load_projection_card.h"

#include "screens/planning/ui/load_projection_card_data.h"
#include "screens/training/charts/training_load_chart_card.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tavrolo::planning_ui {
namespace {

using common::DateTime;
using planning::PlannedSessionStatus;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;

// Nine in the morning, so a session planned for 18:00 on the same day still lies ahead. Each
// service built here gets this value as its clock.
const DateTime now = DateTime::local(2026, 3, 10, 9, 0);
const DateTime today = DateTime::local(2026, 3, 10);

// One hour-long step at RPE 8. A tssPlanned of zero or less leaves the field at its own default,
// so the planned load then has to come from the step. Each call builds a new step object, so two
// results are equal in content but do not share a pointer.
TrainingSessionTemplate intervals(double tssPlanned = 0)
{
    TrainingSessionTemplate shown;
    shown.id = QStringLiteral("t1");
    shown.title = QStringLiteral("Intervals");
    if (tssPlanned > 0)
        shown.tssPlanned = tssPlanned;
    shown.structure = {std::make_shared<const planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("Hard"),
        .length = {planning::LengthUnit::second, 3600},
        .intensityTarget = planning::IntensityTarget{planning::IntensityUnit::rpe, 8}})};
    return shown;
}

// Six sessions of template "t1" at 18:00, with ids p0, p2, p4, p9, p16 and p23 after their day
// offset. The offsets stay below 30, inside the days the chart shows ahead.
std::vector<PlannedTrainingSession> weekOfSessions()
{
    std::vector<PlannedTrainingSession> sessions;
    for (int day : {0, 2, 4, 9, 16, 23}) {
        PlannedTrainingSession planned;
        planned.id = QStringLiteral("p%1").arg(day);
        planned.templateId = QStringLiteral("t1");
        planned.scheduledDate = today.addCalendarDays(day).add(std::chrono::hours(18));
        planned.status = PlannedSessionStatus::scheduled;
        sessions.push_back(planned);
    }
    return sessions;
}

// Ninety days of efforts and today, with one rest day in seven and a load that varies over five
// days.
load::DatedValues recordedMonths()
{
    load::DatedValues efforts;
    for (int day = -90; day <= 0; ++day) {
        // The remainder of a negative number is zero or negative in C++, so for these days the -4
        // is what matches: -4, -11 and so on to -88 have no entry. The load follows the same rule:
        // day % 5 runs from -4 to 0, which gives 21 to 45, for example 45 - 3 * 6 = 27 on day -3.
        if (day % 7 != 3 && day % 7 != -4)
            efforts[today.addCalendarDays(day)] = 45.0 + (day % 5) * 6;
    }
    return efforts;
}

// Takes the map by value so that the coroutine frame holds its own copy and does not depend on the
// lambda that called it.
QCoro::Task<load::DatedValues> give(load::DatedValues efforts)
{
    co_return efforts;
}

QCoro::Task<load::DatedValues> failing(DateTime, DateTime)
{
    throw std::runtime_error("DuckDB is not initialized");
    // Never reached, but the co_return is what makes this function a coroutine. The exception is
    // therefore kept in the task and comes out when it is awaited; without this line it would be
    // thrown at the call itself.
    co_return load::DatedValues{};
}

// A factory whose services always return the same efforts, whatever range is asked for. The
// counter is a shared pointer because the lambdas are copied: every copy then adds to the one
// number the test reads.
PlanningLoadProjectionCard::ServiceFactory servedBy(load::DatedValues efforts,
                                                    std::shared_ptr<int> asked = nullptr)
{
    return [efforts = std::move(efforts), asked] {
        return planning::PlanningLoadProjectionService(
            [efforts, asked](DateTime, DateTime) {
                if (asked)
                    ++*asked;
                return give(efforts);
            },
            [] { return now; });
    };
}

// Polls for roughly a second, 200 waits of 5 ms, while the event loop runs. It returns without
// complaint when the time is up, so the caller must check the outcome itself.
void waitUntilIdle(const PlanningLoadProjectionCard &card)
{
    for (int i = 0; i < 200 && card.isLoading(); ++i)
        QTest::qWait(5);
}

TEST(LoadProjectionCardData, FormTilesBySignAndCategory)
{
    struct Case
    {
        double tsb;
        const char *text;
        std::uint32_t color;
    };

    const Case cases[] = {
        {0, "+0", 0xFF2196F3},      // neutral, blue
        {15, "+15", 0xFF8BC34A},    // 15 is not above 15: fresh, light green
        {15.2, "+15", 0xFF4CAF50},  // very fresh, green
        {-30, "-30", 0xFFD32F2F},   // overreached, red 700
        {-0.4, "-0", 0xFF2196F3},   // rounds to zero but keeps its sign
        {-12.5, "-13", 0xFFFF9800}, // fatigued; halves away from zero
    };
    for (const auto &c : cases) {
        const auto tile = formTile(c.tsb);
        EXPECT_EQ(tile.label, QStringLiteral("+30d Form"));
        EXPECT_EQ(tile.value, QString::fromLatin1(c.text)) << c.tsb;
        EXPECT_EQ(tile.color.argb, c.color) << c.tsb;
    }
    EXPECT_EQ(formatWholeLoad(0), QStringLiteral("0"));
    EXPECT_EQ(formatWholeLoad(79.5), QStringLiteral("80"));
}

TEST(LoadProjectionCardData, TilesStandInOneLineFrom620UnlessCompact)
{
    const auto lines = [](double width, bool compact) {
        std::set<double> tops;
        // The set keeps one entry for each distinct top edge, so its size is the number of lines
        // the tiles stand in.
        for (const auto &rect : projectionTileRects(width, 50, compact))
            tops.insert(rect.top());
        return tops.size();
    };
    EXPECT_EQ(lines(619, false), 2U);
    EXPECT_EQ(lines(620, false), 1U);
    EXPECT_EQ(lines(900, true), 2U);
    const auto wide = projectionTileRects(620, 50, false);
    // Four tiles with three gaps of 8 fill the width exactly: (620 - 24) / 4 = 149 each. In two
    // columns a tile gets (400 - 8) / 2 = 196, and the second line starts at 50 + 8 = 58.
    EXPECT_DOUBLE_EQ(wide[1].left() - wide[0].right(), 8);
    EXPECT_DOUBLE_EQ(wide[3].right(), 620);
    const auto narrow = projectionTileRects(400, 50, false);
    EXPECT_DOUBLE_EQ(narrow[0].width(), 196);
    EXPECT_DOUBLE_EQ(narrow[2].top(), 58);
}

TEST(LoadProjectionCardData, ChartAlwaysGetsFortyFiveDays)
{
    // No templates, sessions or efforts at all: the chart still spans 14 days back, today and 30
    // days ahead, 14 + 1 + 30 = 45.
    const auto projection = planning::PlanningLoadProjectionService::projectOnto({}, {}, {}, now);
    const auto points = projectionChartPoints(projection);
    ASSERT_EQ(points.size(), 45U);
    EXPECT_EQ(points.front().date, today.addCalendarDays(-14));
    EXPECT_EQ(points.back().date, today.addCalendarDays(30));
}

TEST(LoadProjectionCardData, InputKeyFollowsTheStepsNotOnlyTheirCount)
{
    const std::vector sessions = weekOfSessions();
    const auto before = projectionInputKey({intervals()}, sessions);
    auto edited = intervals();
    edited.structure = {std::make_shared<const planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("Hard"),
        .length = {planning::LengthUnit::second, 5400},
        .intensityTarget = planning::IntensityTarget{planning::IntensityUnit::rpe, 8}})};
    // intervals() builds a new step here, so an equal key shows that the key is made from the
    // content of a step and not from its address.
    EXPECT_EQ(projectionInputKey({intervals()}, sessions), before);
    EXPECT_NE(projectionInputKey({edited}, sessions), before);
    EXPECT_NE(projectionInputKey({intervals(60)}, sessions), before);
    auto moved = sessions;
    moved[0].status = PlannedSessionStatus::skipped;
    EXPECT_NE(projectionInputKey({intervals()}, moved), before);
}

class LoadProjectionCardTest : public tavrolo::testing::ThemedTest
{};

TEST_F(LoadProjectionCardTest, ProjectsAgainOnlyWhenItsInputsChange)
{
    auto asked = std::make_shared<int>(0);
    PlanningLoadProjectionCard card(
        {intervals()}, weekOfSessions(), {.createService = servedBy(recordedMonths(), asked)});
    card.resize(800, 400);
    card.show();
    waitUntilIdle(card);
    ASSERT_TRUE(card.projection());
    const double planned = card.projection()->plannedTotalLoad();

    // Equal inputs built anew must not start a projection; the count stays at the one started for
    // the constructor's inputs.
    card.setInputs({intervals()}, weekOfSessions());
    EXPECT_EQ(card.projectionsStarted(), 1);

    // Same count of steps, longer step: a new projection with more planned load.
    auto longer = intervals();
    longer.structure = {std::make_shared<const planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("Hard"),
        .length = {planning::LengthUnit::second, 7200},
        .intensityTarget = planning::IntensityTarget{planning::IntensityUnit::rpe, 8}})};
    card.setInputs({longer}, weekOfSessions());
    EXPECT_EQ(card.projectionsStarted(), 2);
    waitUntilIdle(card);
    ASSERT_TRUE(card.projection());
    EXPECT_NEAR(card.projection()->plannedTotalLoad(), 2 * planned, 1e-9);
    // The efforts were read once for each of the two projections, and the repeated inputs caused
    // no read.
    EXPECT_EQ(*asked, 2);
    auto *chart = card.findChild<training_charts::TrainingLoadChartCard *>();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->showsMessage());
}

TEST_F(LoadProjectionCardTest, HeaderTapTogglesTheBodyAndAFailureShowsTheErrorView)
{
    PlanningLoadProjectionCard card({}, {}, {.createService = [] {
                                        return planning::PlanningLoadProjectionService(
                                            &failing, [] { return now; });
                                    }});
    card.resize(800, 400);
    card.show();
    waitUntilIdle(card);
    // The exception from the read must end the loading state as well, or the wait above would run
    // out with no error shown.
    EXPECT_TRUE(card.showsError());
    auto *error = card.findChild<QWidget *>(QStringLiteral("load-projection-error"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());

    auto *header = card.findChild<QWidget *>(QStringLiteral("load-projection-header"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(card.isExpanded());
    // isVisible also depends on the parents, so this holds whether the card hides the error view
    // itself or the body around it.
    EXPECT_FALSE(error->isVisible());
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(card.isExpanded());
}

TEST_F(LoadProjectionCardTest, ExpandedCardLightAndDark)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(760, 360),
        [](QWidget &window) {
            auto *column = new QVBoxLayout(&window);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(new PlanningLoadProjectionCard(
                {intervals()}, weekOfSessions(), {.createService = servedBy(recordedMonths())}));
            // The stretch takes up the spare height, so the card is drawn at the height it asks
            // for.
            column->addStretch(1);
        },
        [](QWidget &window) {
            // Runs once the window is up: the projection must have arrived before the picture is
            // taken, or it would show the loading state.
            if (auto *card = window.findChild<PlanningLoadProjectionCard *>())
                waitUntilIdle(*card);
            QTest::qWait(50);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("planning-load-projection-card.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::planning_ui
