// The day's activity pages: the details page with its sections, the query wrapper's states and
// the page's own controller.
#include "screens/activity/ui/activity_details.h"
#include "screens/activity/ui/activity_details_with_query.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/screenshots.h"
#include "tests/ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::activity_ui {
namespace {

using common::DateTime;
using tavrolo::testing::settleEvents;

// Builds the record that the tests below read, with figures picked so that the texts they expect
// follow from them. Tests that need another day copy this one and change a few fields.
activity::DailyActivity ouraDay()
{
    activity::DailyActivity day;
    day.date = DateTime::local(2024, 3, 5);
    day.integration = QStringLiteral("oura");
    day.score = 82;
    day.steps = 9876;
    day.stepsTarget = 10000;
    day.caloriesTotal = 2450;
    day.caloriesActive = 520;
    day.averageMetMinutes = 2;
    day.equivalentWalkingDistanceMeters = 5230;
    // A target of zero is still shown, as "5.23 / 0.00 km", rather than left out.
    day.targetMeters = 0;
    // These two lie on either side of the rounding limit: 90 seconds are 1.5 minutes and show as
    // "2 min", 89 seconds show as "1 min".
    day.highActivityTime = 90;
    day.mediumActivityTime = 89;
    day.lowActivityTime = 7200;
    day.sedentaryTime = 30000;
    day.restingTime = 28800;
    day.nonWearTime = 0;
    day.inactivityAlerts = 2;
    // Gives 120 samples, one every 5 minutes from 08:00 to 17:55. The class changes every half
    // hour and runs through 0 to 4: minute 145 gives 145 / 30 = 4, and minute 150 gives 5 % 5 = 0,
    // so the cycle begins again.
    for (int minute = 0; minute < 600; minute += 5)
        day.activityClasses[DateTime::local(2024, 3, 5, 8).add(std::chrono::minutes(minute))] =
            (minute / 30) % 5;
    return day;
}

// Collects the text of every label at any depth below the page, whether visible or not, so it also
// works on a page that was never shown. Callers look for whole label texts: "5.23" would not match
// a label reading "5.23 km".
QStringList shownTexts(const QWidget &page)
{
    QStringList texts;
    for (const auto *label : page.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

class ActivityPagesTest : public gallery::ThemedGalleryTest
{
protected:
    // Closes the services before the base fixture takes down what it set up. The pages are locals
    // of the test bodies, so they are already gone by then.
    void TearDown() override
    {
        m_registry.deleteAll();
        ThemedGalleryTest::TearDown();
    }

    // Empty at the start of each test, as gtest makes a new fixture every time; a test registers
    // just the services it needs.
    runtime::ServiceRegistry m_registry;
};

TEST(ActivityTexts, MinutesRoundHalfAwayFromZeroAndDistancesKeepTwoDecimals)
{
    // Seconds in, whole minutes out. The pairs 90 and 89 and 30 and 29 sit on both sides of a half
    // minute.
    const std::pair<std::int64_t, const char *> minutes[] = {
        {90, "2 min"}, {89, "1 min"}, {30, "1 min"}, {29, "0 min"}, {0, "0 min"}, {3600, "60 min"}};
    for (const auto &[seconds, text] : minutes)
        EXPECT_EQ(activityMinutesText(seconds), QString::fromLatin1(text)) << seconds;
    // Metres in, kilometres out: 999 m are 0.999 km and round up to "1.00".
    const std::pair<std::int64_t, const char *> distances[] = {
        {5230, "5.23"}, {0, "0.00"}, {12345, "12.35"}, {999, "1.00"}};
    for (const auto &[meters, text] : distances)
        EXPECT_EQ(activityKilometres(meters), QString::fromLatin1(text)) << meters;
    const auto options = activityAnalysisOptions(ouraDay(), {});
    // The key holds both the date and the provider, so it tells apart two providers' records of
    // one day.
    EXPECT_EQ(options.chatKey, QStringLiteral("activity_analysis_2024-03-05_oura"));
    EXPECT_EQ(options.skillName, QStringLiteral("daily-activity-analysis"));
    // Has to stop the test on failure, because the lines below index the first attachment.
    ASSERT_EQ(options.dailyActivityAttachments.size(), 1u);
    EXPECT_EQ(options.dailyActivityAttachments[0].steps, 9876);
    EXPECT_EQ(options.dailyActivityAttachments[0].caloriesBurned, 2450);
    const auto &attached = options.dailyActivityAttachments[0];
    // Writes the attachment, reads it back and writes it again; a written field that fromJson lost
    // or changed would make the two differ.
    EXPECT_EQ(agent_chat::DailyActivityAttachment::fromJson(attached.toJson()).toJson(),
              attached.toJson());
}

TEST_F(ActivityPagesTest, TheDayShowsItsFiguresSummariesAndClasses)
{
    const QString path =
        shootInBothThemes(QStringLiteral("activity_details.png"), [&](QImage &shot) {
            // Built inside the callback, so each shot is taken from a page of its own.
            ActivityDetailsView page(ouraDay(), m_registry);
            page.resize(1280, 1400);
            page.show();
            settleEvents();
            const QStringList texts = shownTexts(page);
            for (const char *expected : {"Oura",
                                         "ACTIVITY SCORE",
                                         "82",
                                         "5.23 km",
                                         "9876 / 10000",
                                         "5.23 / 0.00 km",
                                         "2.0",
                                         "2 min",
                                         "1 min",
                                         "ACTIVITY CLASSES"})
                EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
            EXPECT_NE(
                page.findChild<QWidget *>(QStringLiteral("activity_classes_full_screen_button")),
                nullptr);
            shot = page.grab().toImage();
        });
    EXPECT_GT(QFileInfo(path).size(), 0);

    // The full-screen button opens the classes in a dialog that its close button ends.
    m_theme->setDarkMode(false);
    ActivityDetailsView shown(ouraDay(), m_registry);
    shown.resize(1280, 900);
    shown.show();
    settleEvents();
    auto *full = shown.findChild<kit::TavroloIconButton *>(
        QStringLiteral("activity_classes_full_screen_button"));
    ASSERT_NE(full, nullptr);
    full->click();
    tavrolo::testing::runFor(400);
    // The dialog need not be a descendant of the page, so the search goes through all top-level
    // windows. It finds children of a window, not the window itself, and keeps the first match.
    QWidget *dialog = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!dialog)
            dialog = top->findChild<QWidget *>(QStringLiteral("activity_classes_dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->findChild<ActivityClassGraph *>(), nullptr);

    // With no samples the whole section must go, its heading as well as its full-screen button.
    activity::DailyActivity plain = ouraDay();
    plain.activityClasses.clear();
    ActivityDetailsView page(plain, m_registry);
    page.resize(1280, 900);
    settleEvents();
    EXPECT_FALSE(shownTexts(page).contains(QStringLiteral("ACTIVITY CLASSES")));
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("activity_classes_full_screen_button")),
              nullptr);
}

TEST_F(ActivityPagesTest, TheAnalysisButtonIsInTheHeaderWideAndBelowItNarrow)
{
    {
        // With no agent registered the page offers no analysis. The search is for any widget of
        // that name, so it covers both the wide and the narrow form of the button.
        ActivityDetailsView page(ouraDay(), m_registry);
        EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("activity_ai_analysis_button")),
                  nullptr);
    }
    tavrolo::testing::registerFakeAgent(m_registry);
    // The factory makes a plain label named after the panel key, so the test can find the panel by
    // name without building a real one. The parent it is given owns the label.
    m_registry.put(std::make_shared<agent::AiAnalysisPanelFactory>(agent::AiAnalysisPanelFactory{
        [](agent::AnalysisPanelOptions options, QWidget *parent) -> QWidget * {
            auto *panel = new QLabel(options.chatKey, parent);
            panel->setObjectName(options.panelKey);
            return panel;
        }}));
    ActivityDetailsView wide(ouraDay(), m_registry);
    wide.resize(1280, 900);
    wide.show();
    settleEvents();
    // Both layouts use the same object name, so the widget's type tells them apart: an icon button
    // at 1280 pixels, a full button at 800. The width where the layout changes lies somewhere
    // between the two.
    EXPECT_NE(
        wide.findChild<kit::TavroloIconButton *>(QStringLiteral("activity_ai_analysis_button")),
        nullptr);
    ActivityDetailsView narrow(ouraDay(), m_registry);
    narrow.resize(800, 900);
    narrow.show();
    settleEvents();
    EXPECT_EQ(
        narrow.findChild<kit::TavroloIconButton *>(QStringLiteral("activity_ai_analysis_button")),
        nullptr);
    auto *ask =
        narrow.findChild<kit::TavroloButton *>(QStringLiteral("activity_ai_analysis_button"));
    ASSERT_NE(ask, nullptr);
    ask->click();
    settleEvents();
    // Shows that the click went through the registered factory, since the name comes from the
    // panel key in the options it received.
    EXPECT_NE(narrow.findChild<QWidget *>(QStringLiteral("ai_analysis_panel")), nullptr);
}

TEST_F(ActivityPagesTest, ADayReadAgainOpensWithItsNewRecord)
{
    // The same provider's day, before and after a sync that changed its steps.
    activity::DailyActivity before = ouraDay();
    // The two records share date and provider and differ only in steps, so a controller kept under
    // date and provider alone would still answer 1000 for the second page.
    before.steps = 1000;
    activity::DailyActivity after = ouraDay();
    after.steps = 2000;
    {
        // The first page is destroyed at the end of this block, before the second opens, as when a
        // user leaves the page and comes back.
        ActivityDetailsView first(before, m_registry);
        EXPECT_EQ(first.controller().activity().steps, 1000);
    }
    ActivityDetailsView second(after, m_registry);
    EXPECT_EQ(second.controller().activity().steps, 2000);
    EXPECT_TRUE(shownTexts(second).contains(QStringLiteral("2000 / 10000")));
}

TEST_F(ActivityPagesTest, TheQueryShowsOneDayAChoiceOfProvidersNothingOrTheError)
{
    using Days = std::vector<activity::DailyActivity>;
    // Makes a loader that answers with a copy of the given days. The coroutine reads its capture
    // from the lambda object, which works because it never suspends and so has finished before the
    // call returns.
    const auto answering = [](std::shared_ptr<Days> days) {
        return [days]() -> QCoro::Task<Days> { co_return *days; };
    };
    // Score, steps and calories all differ from the oura day, so the card text checked below can
    // only come from this record.
    activity::DailyActivity polar = ouraDay();
    polar.integration = QStringLiteral("polar");
    polar.score = 70;
    polar.steps = 8000;
    polar.caloriesTotal = 2300;

    const DateTime date = DateTime::local(2024, 3, 5);
    // With no provider asked for and two records found, the user has to choose, so the page shows
    // one card for each record.
    ActivityDetailsWithQuery both(
        date, std::nullopt, answering(std::make_shared<Days>(Days{ouraDay(), polar})), m_registry);
    settleEvents();
    QStringList texts = shownTexts(both);
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Multiple activity data sources found for this date")));
    EXPECT_EQ(both.findChildren<QWidget *>(QStringLiteral("activity_provider_card")).size(), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("polar Activity Data")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Score: 70 | Steps: 8000 | Calories: 2300")));

    // A single record leaves nothing to choose, so the details open directly.
    ActivityDetailsWithQuery one(
        date, std::nullopt, answering(std::make_shared<Days>(Days{polar})), m_registry);
    settleEvents();
    EXPECT_NE(one.findChild<ActivityDetailsView *>(), nullptr);

    ActivityDetailsWithQuery none(
        date, std::nullopt, answering(std::make_shared<Days>()), m_registry);
    settleEvents();
    EXPECT_TRUE(shownTexts(none).contains(QStringLiteral("No activity data found for 2024-03-05")));
    // The provider is named in the message only when the query asked for one, as the missing "in
    // oura" in the case above shows.
    ActivityDetailsWithQuery noneOfOura(
        date, QStringLiteral("oura"), answering(std::make_shared<Days>()), m_registry);
    settleEvents();
    EXPECT_TRUE(shownTexts(noneOfOura)
                    .contains(QStringLiteral("No activity data found for 2024-03-05 in oura")));

    // A failed load shows why; Retry loads again.
    auto calls = std::make_shared<int>(0);
    const ActivityDetailsWithQuery::Loader failing = [calls]() -> QCoro::Task<Days> {
        ++*calls;
        throw std::runtime_error("database is locked");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of arriving through the awaited task.
        co_return Days{};
    };
    ActivityDetailsWithQuery failed(date, std::nullopt, failing, m_registry);
    settleEvents();
    texts = shownTexts(failed);
    EXPECT_TRUE(texts.contains(QStringLiteral("Error loading activity data")));
    EXPECT_TRUE(texts.contains(QStringLiteral("database is locked")));
    // Found by type alone, so Retry has to be the first button of this kind in the failed page.
    auto *retry = failed.findChild<kit::TavroloButton *>();
    ASSERT_NE(retry, nullptr);
    retry->click();
    settleEvents();
    // One call for the first load and one for Retry.
    EXPECT_EQ(*calls, 2);
}

} // namespace
} // namespace tavrolo::activity_ui
