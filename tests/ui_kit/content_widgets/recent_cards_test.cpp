/*
 * Follows recent training and sleep data from formatted texts, through the choice of statistics
 * and the layout for a given space, to widgets that are clicked. The text and layout tests call
 * plain functions and need no window. The widget test finds child widgets by object name and sends
 * mouse clicks to them, then reads the session ids collected by a shared tap callback. Renaming
 * one of those child objects therefore breaks the lookups here.
 */
#include "support/themed_test.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"
#include "ui_kit/content_widgets/recent_summary_card.h"
#include "ui_kit/content_widgets/training_card_texts.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

using namespace std::chrono_literals;

TEST(TrainingCardTextsTest, DurationsAndDistances)
{
    EXPECT_EQ(trainingDurationText(5min + 7s), QStringLiteral("5:07"));
    // 59:59 is the last value in the short form; from one hour on, the minutes are padded to two
    // digits, as in 1:05:07.
    EXPECT_EQ(trainingDurationText(59min + 59s), QStringLiteral("59:59"));
    EXPECT_EQ(trainingDurationText(1h), QStringLiteral("1:00:00"));
    EXPECT_EQ(trainingDurationText(1h + 5min + 7s), QStringLiteral("1:05:07"));
    // Metres are cut, not rounded, so 999.9 does not turn into "1000 m" just below the switch to
    // kilometres.
    EXPECT_EQ(trainingDistanceText(999.9), QStringLiteral("999 m"));
    EXPECT_EQ(trainingDistanceText(1000), QStringLiteral("1.0 km"));
    EXPECT_EQ(trainingDistanceText(12345), QStringLiteral("12.3 km"));
    EXPECT_EQ(trainingSportTitle(QStringLiteral("trail_running")), QStringLiteral("Trail Running"));
    // Just the first letter is raised and the inner capital stays, unlike `capitalizeFirst`, which
    // lowers the rest. A null source gives no name at all.
    EXPECT_EQ(sourceDisplayName(QStringLiteral("garminConnect")), QStringLiteral("GarminConnect"));
    EXPECT_FALSE(sourceDisplayName(QString()));
}

// Drops the values and keeps the labels in order, so a test can compare which statistics were
// chosen without repeating their formatting.
std::vector<QString> labelsOf(const TrainingCardData &session)
{
    std::vector<QString> labels;
    for (const RecentSummaryStat &stat : trainingStats(session))
        labels.push_back(stat.label);
    return labels;
}

// Distance and heart rate come first, and the sport decides the third entry. The ride carries 900
// calories but shows its ascent; strength training shows kcal and leaves out the same ascent.
TEST(TrainingCardTextsTest, StatsFollowTheSport)
{
    const TrainingCardData ride{.id = QStringLiteral("ride"),
                                .sportType = QStringLiteral("cycling"),
                                .distance = 42'000,
                                .hrAverage = 141,
                                .calories = 900,
                                .elevationGain = 120};
    EXPECT_EQ(labelsOf(ride),
              (std::vector<QString>{
                  QStringLiteral("Distance"), QStringLiteral("HR"), QStringLiteral("Ascent")}));
    EXPECT_EQ(trainingStats(ride).back().value, QStringLiteral("120.0 m"));
    TrainingCardData run = ride;
    run.sportType = QStringLiteral("running");
    // With the ascent gone the run has two entries: its 900 calories are not used to fill the gap.
    run.elevationGain.reset();
    EXPECT_EQ(labelsOf(run),
              (std::vector<QString>{QStringLiteral("Distance"), QStringLiteral("HR")}));
    TrainingCardData strength = ride;
    // Upper case on purpose: the sport has to match whatever its letter case, for the statistics
    // as well as the title and icon.
    strength.sportType = QStringLiteral("STRENGTH");
    EXPECT_EQ(labelsOf(strength),
              (std::vector<QString>{
                  QStringLiteral("Distance"), QStringLiteral("HR"), QStringLiteral("kcal")}));
    EXPECT_EQ(trainingSportTitle(strength.sportType), QStringLiteral("Strength"));
    EXPECT_EQ(trainingSportIcon(strength.sportType), trainingSportIcon(QStringLiteral("gym")));
    EXPECT_NE(trainingSportIcon(QStringLiteral("yoga")), trainingSportIcon(QStringLiteral("gym")));
    // Yoga and rowing share one icon, which differs from the one used for the gym.
    EXPECT_EQ(trainingSportIcon(QStringLiteral("yoga")),
              trainingSportIcon(QStringLiteral("rowing")));
}

TEST(RecentSummaryLayoutTest, PartsAppearAsTheSpaceAllows)
{
    struct Case
    {
        double width;
        std::optional<double> height;
        RecentSummaryLayout layout;
    };

    // Width sets how many statistics fit side by side: 71 gives one, 200 gives two. Height takes
    // parts away: at 169 the primary label is gone but the statistics stay, and at 119 they go
    // too. Width 299 hides the source that 400 shows, and a missing height removes nothing.
    const Case cases[] = {
        {200, 200, {.showSource = false, .showPrimaryLabel = true, .statCells = 2}},
        {71, 200, {.showSource = false, .showPrimaryLabel = true, .statCells = 1}},
        {400, 119, {.showSource = true, .showPrimaryLabel = false, .statCells = 0}},
        {400, 169, {.showSource = true, .showPrimaryLabel = false, .statCells = 4}},
        {299, std::nullopt, {.showSource = false, .showPrimaryLabel = true, .statCells = 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(layoutRecentSummary(c.width, c.height, true, 4), c.layout);
    }
    // Ample space does not create cells: with no statistics to show the count stays 0.
    EXPECT_EQ(layoutRecentSummary(400, 200, true, 0).statCells, 0);
}

TEST(RecentSummaryLayoutTest, SleepNightWithoutScore)
{
    const SleepCardData night{.id = QStringLiteral("night"),
                              .date = common::DateTime::local(2025, 3, 5),
                              .duration = 7h,
                              .hrAverage = 50,
                              .hrvAverage = 60,
                              .breathingAverage = 14.0,
                              .integration = QStringLiteral("oura")};
    const auto inputs = sleepSummaryCardInputs(night, recentCardDateText(night.date));
    // With no sleep score set, the duration becomes the card's main value.
    EXPECT_EQ(inputs.primaryValue, QStringLiteral("7h"));
    EXPECT_EQ(inputs.subtitle, QStringLiteral("Mar 5"));
    EXPECT_EQ(inputs.source, QStringLiteral("Oura"));
    ASSERT_EQ(inputs.stats.size(), 3U);
    EXPECT_EQ(inputs.stats[0].label, QStringLiteral("HR"));
    // One decimal is kept even for a whole number, so 14 reads "14.0".
    EXPECT_EQ(inputs.stats[2],
              (RecentSummaryStat{QStringLiteral("Breaths/min"), QStringLiteral("14.0")}));
}

// Gives the widget test the themed base without adding to it.
class RecentCardWidgetsTest : public testing::ThemedTest
{};

TEST_F(RecentCardWidgetsTest, TrainingCardFormsAndTaps)
{
    TrainingCardWidget empty({});
    auto *notice = empty.findChild<QLabel *>(QStringLiteral("recentTrainingEmpty"));
    // Stops the test here if the label is missing, since the next line reads through the pointer.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("No recent training sessions"));

    std::vector<QString> tapped;
    // Holds `tapped` by reference, so the vector has to outlive the widgets that keep this
    // callback; it is declared before them and is thus destroyed after them.
    const auto onTap = [&tapped](const TrainingCardData &s) { tapped.push_back(s.id); };
    std::vector<TrainingCardData> sessions{
        {.id = QStringLiteral("a"), .sportType = QStringLiteral("running"), .duration = 30min},
        {.id = QStringLiteral("b"), .sportType = QStringLiteral("cycling"), .duration = 1h}};
    // A limit of one selects the single-card form although two sessions are given, and the first
    // session, "a", is the one shown.
    TrainingCardWidget single({.sessions = sessions, .maxItems = 1, .onSessionTap = onTap});
    single.resize(320, 200);
    single.show();
    auto *content = single.findChild<QWidget *>(QStringLiteral("recentSummaryContent"));
    ASSERT_NE(content, nullptr);
    // The click goes to the inner content widget, not to the card, so the tap has to work where
    // the content covers the card.
    QTest::mouseClick(content, Qt::LeftButton);
    EXPECT_EQ(tapped, (std::vector<QString>{QStringLiteral("a")}));

    TrainingCardWidget list({.sessions = sessions, .maxItems = 5, .onSessionTap = onTap});
    list.show();
    // Both sessions fit under the limit of 5, and the heading counts the sessions, not the limit.
    EXPECT_EQ(list.findChild<QLabel *>(QStringLiteral("recentTrainingHeading"))->text(),
              QStringLiteral("Recent Training (2 sessions)"));
    const auto rows = list.findChildren<QWidget *>(QStringLiteral("recentTrainingRow"));
    ASSERT_EQ(rows.size(), 2);
    // The second row must report "b", which shows that a row passes on its own session and that
    // rows follow the order of the list.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(tapped.back(), QStringLiteral("b"));
}

} // namespace
} // namespace tavrolo::content_widgets
