// The night's pages: the details page, its loading by id, the full-screen page's loads of the
// day before and the last-night card.
#include "features/agent/analysis_panel.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/sleep/ui/full_screen_sleep.h"
#include "screens/sleep/ui/sleep_card.h"
#include "screens/sleep/ui/sleep_details.h"
#include "screens/sleep/ui/sleep_multi_type_chart.h"
#include "screens/sleep/ui/sleep_night_charts.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "tests/features/sleep/sleep_test_nights.h"
#include "tests/ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFileInfo>
#include <QLabel>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::sleep_ui {
namespace {

using common::DateTime;
using sleep::SleepPhase;
using tavrolo::testing::runFor;
using tavrolo::testing::settleEvents;

// A 7.5-hour night with every series, stages and a hypnogram.
sleep::SleepFields nightFields()
{
    // The night starts on 4 March but is dated 5 March, the day it ends: 23:00 plus 450 minutes is
    // 06:30.
    const DateTime start = DateTime::local(2024, 3, 4, 23, 0);
    sleep::SleepFields f;
    f.id = QStringLiteral("night-1");
    f.integration = QStringLiteral("oura");
    f.type = QStringLiteral("long_sleep");
    f.date = DateTime::local(2024, 3, 5);
    f.startTime = start;
    f.endTime = start.add(std::chrono::minutes(450));
    // In seconds, 450 * 60. The deep, REM and light durations below add up to it (5400 + 6300 +
    // 15300 = 27000), and the awake time comes on top. Keep that sum when changing one of them,
    // since the tests compare the formatted texts of all four.
    f.duration = 27000;
    f.hrAvg = 53;
    f.hrMin = 47;
    f.hrMax = 63;
    f.hrvAvg = 48;
    f.hrvMax = 70;
    f.hrvMin = 30;
    f.breathingAvg = 14.2;
    f.breathingMin = 13.1;
    f.breathingMax = 15.6;
    f.deepSleepDuration = 5400;
    f.remSleepDuration = 6300;
    f.lightSleepDuration = 15300;
    f.awakeDuration = 1200;
    f.sleepScore = 84;
    f.readinessScore = 78;
    using sleep::testing::sampledEvery;
    // The pattern repeats every nine samples and runs from 50 to 58. It never reaches the hrMin of
    // 47 or the hrMax of 63 above, so the summary values are set on their own and not derived from
    // the samples.
    f.hrSamples =
        sampledEvery<int>(5, start, 450, [](int minute) { return 50 + (minute / 5) % 9; });
    f.hrvSamples =
        sampledEvery<int>(5, start, 450, [](int minute) { return 40 + (minute / 5) % 23; });
    // Runs from 13.5 to 14.7 in steps of 0.2 and then starts over, again independent of the
    // breathing summary values.
    f.breathingSamples = sampledEvery<double>(
        5, start, 450, [](int minute) { return 13.5 + ((minute / 5) % 7) * 0.2; });
    // Minutes from the start of the night, ascending, with the phase at each. The last pair sits
    // at 450, the night's end, and repeats Awake.
    const std::pair<int, SleepPhase> phases[] = {{0, SleepPhase::Awake},
                                                 {15, SleepPhase::Light},
                                                 {40, SleepPhase::Deep},
                                                 {95, SleepPhase::Light},
                                                 {120, SleepPhase::Rem},
                                                 {150, SleepPhase::Light},
                                                 {200, SleepPhase::Deep},
                                                 {240, SleepPhase::Light},
                                                 {300, SleepPhase::Rem},
                                                 {340, SleepPhase::Light},
                                                 {400, SleepPhase::Rem},
                                                 {440, SleepPhase::Awake},
                                                 {450, SleepPhase::Awake}};
    f.hypnogram = sleep::testing::hypnogramOf(start, phases);
    return f;
}

// Every "label=value" pair and every plain text the page shows.
QStringList shownTexts(const QWidget &page)
{
    // The search goes through all descendants and does not ask whether they are visible. A test
    // for an absent text therefore passes only if the page leaves the widget out, not if it merely
    // hides it.
    QStringList texts;
    for (const auto *pair : page.findChildren<display_blocks::CompactLabeledData *>())
        texts << pair->label() + u'=' + pair->value();
    for (const auto *label : page.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Counts the series charts only. The hypnogram in the header is a different type and is looked up
// separately, which is why a night without a hypnogram still counts three.
int chartCount(const QWidget &page)
{
    return static_cast<int>(page.findChildren<SleepMultiTypeChart *>().size());
}

class SleepPagesTest : public gallery::ThemedGalleryTest
{
protected:
    // The registry is emptied while the fixture and its base are still set up. The panel factory
    // registered by offerAnalysis holds a pointer to this fixture, so it must not outlive it.
    void TearDown() override
    {
        m_registry.deleteAll();
        ThemedGalleryTest::TearDown();
    }

    // An assistant and a panel factory that makes a labelled panel of the options it is given.
    void offerAnalysis()
    {
        // Call this before building a page that should offer an analysis. Without these
        // registrations the page shows no button for it.
        tavrolo::testing::registerFakeAgent(m_registry);
        m_registry.put(
            std::make_shared<agent::AiAnalysisPanelFactory>(agent::AiAnalysisPanelFactory{
                [this](agent::AnalysisPanelOptions options, QWidget *parent) -> QWidget * {
                    // Keeps a copy of the options so that a test can check what the page asked for
                    // and call onClose itself, as a real panel would.
                    m_panelOptions = options;
                    auto *panel = new QLabel(options.chatKey, parent);
                    // The tests find the panel again by this name, so it has to be the key the
                    // page passed in.
                    panel->setObjectName(options.panelKey);
                    return panel;
                }}));
    }

    // The page is sized before it is shown and events are settled before it is returned, so
    // callers can measure widgets at once. The width decides between the wide and narrow layouts.
    std::unique_ptr<SleepDetails> details(sleep::SleepFields fields, QSize size = {1280, 800})
    {
        auto page = std::make_unique<SleepDetails>(sleep::Sleep(std::move(fields)), m_registry);
        page->resize(size);
        page->show();
        settleEvents();
        return page;
    }

    // Pages receive this registry directly, and what one page registers, such as the chart
    // controller, can be checked here afterwards.
    runtime::ServiceRegistry m_registry;
    // Stays empty until the panel factory runs, so a value proves that a page really asked for a
    // panel.
    std::optional<agent::AnalysisPanelOptions> m_panelOptions;
};

TEST(SleepPageTexts, TypesBecomeTitlesAndDurationsClockTexts)
{
    // Underscores become spaces, and case is normalised to a single leading capital, so LATE_NAP
    // gives Late nap. An empty type gives an empty title.
    const std::pair<const char *, const char *> titles[] = {
        {"long_sleep", "Long sleep"}, {"sleep", "Sleep"}, {"LATE_NAP", "Late nap"}, {"", ""}};
    for (const auto &[type, title] : titles)
        EXPECT_EQ(mapSleepType(QString::fromLatin1(type)), QString::fromLatin1(title)) << type;
    // Hours do not wrap at a day: 36 * 3600 seconds stay 36:00:00. 27059 seconds are 7 hours
    // (25200), 30 minutes (1800) and 59 seconds.
    const std::pair<std::int64_t, const char *> durations[] = {
        {27000, "07:30:00"}, {36 * 3600, "36:00:00"}, {0, "00:00:00"}, {27059, "07:30:59"}};
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(sleepDurationText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SleepPageTexts, TheAnalysisAttachesTheNightWithItsWholeMinutesOfSleep)
{
    sleep::SleepFields f = nightFields();
    // 59 seconds over 450 minutes. The attachment must still say 450, so the division drops the
    // rest instead of rounding to 451.
    f.duration = 27059;
    const auto options = sleepAnalysisOptions(sleep::Sleep(f), {});
    EXPECT_EQ(options.chatKey, QStringLiteral("sleep_analysis_night-1"));
    EXPECT_EQ(options.skillName, QStringLiteral("sleep-analysis"));
    EXPECT_TRUE(options.attachments.empty());
    ASSERT_EQ(options.sleepAttachments.size(), 1u);
    const auto &attached = options.sleepAttachments.front();
    EXPECT_EQ(attached.totalSleepMinutes, 450);
    EXPECT_EQ(attached.id, QStringLiteral("night-1"));
    EXPECT_EQ(attached.sleepSessionId, QStringLiteral("night-1"));
    EXPECT_EQ(attached.sleepStart, f.startTime);
    EXPECT_EQ(attached.sleepEnd, f.endTime);
    EXPECT_EQ(attached.sleepScore, std::optional<std::int64_t>(84));
    EXPECT_EQ(attached.integration, QStringLiteral("oura"));
    // nightFields sets neither a quality nor tags, and both must stay unset instead of turning
    // into empty values.
    EXPECT_FALSE(attached.sleepQuality.has_value());
    EXPECT_FALSE(attached.tags.has_value());
    // Compares JSON with JSON after a round trip, so a field lost or changed while reading back
    // shows up, including the unset ones.
    EXPECT_EQ(agent_chat::SleepDataAttachment::fromJson(attached.toJson()).toJson(),
              attached.toJson());
}

TEST_F(SleepPagesTest, AFullNightShowsItsHeaderFactsStagesStatisticsAndThreeCharts)
{
    // The expected texts follow from the seconds in nightFields: 5400 gives 01:30:00, 6300 gives
    // 01:45:00, 15300 gives 04:15:00 and 1200 gives 00:20:00.
    const auto page = details(nightFields());
    const QStringList texts = shownTexts(*page);
    for (const char *expected : {"Long sleep",
                                 "Provider=Oura",
                                 "Duration=07:30:00",
                                 "Deep Sleep=01:30:00",
                                 "REM Sleep=01:45:00",
                                 "Light Sleep=04:15:00",
                                 "Awake Time=00:20:00",
                                 "Sleep Score=84",
                                 "Readiness=78",
                                 "STATISTICS",
                                 "HEART RATE",
                                 "HEART RATE VARIABILITY",
                                 "BREATHING RATE"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    auto *header = page->findChild<SleepHypnogramChart *>(QStringLiteral("sleep_details_header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->parentWidget()->height(), 400);
    // The night's id is appended without a separator, which gives each night a chart id of its
    // own.
    EXPECT_EQ(header->chartId(), QStringLiteral("sleep_hypnogramnight-1"));
    // One chart each for heart rate, heart rate variability and breathing.
    EXPECT_EQ(chartCount(*page), 3);
    // The body is a centred column of at most 900 on a wide window.
    auto *column = page->findChild<QWidget *>(QStringLiteral("sleep_details_column"));
    ASSERT_NE(column, nullptr);
    EXPECT_LE(column->width(), 900);
    // The column's left edge is mapped into the page and half its width added, which gives its
    // centre. On a page 1280 wide anything from 628 to 652 passes.
    EXPECT_NEAR(column->mapTo(page.get(), QPoint(0, 0)).x() + column->width() / 2.0,
                page->width() / 2.0,
                12);
    // The page's charts share the registered controller.
    EXPECT_TRUE(m_registry.isRegistered<SleepChartsController>(QStringLiteral("sleep_charts")));

    // The page in the light theme as a window of 1280 x 800 shows it, and the whole scrolled
    // content in light and dark.
    const QString window = tavrolo::testing::saveScreenshot(page->grab().toImage(),
                                                            QStringLiteral("sleep_details.png"));
    ASSERT_FALSE(window.isEmpty());
    // Grabs the content widget instead of the window, so the image also holds what is scrolled out
    // of view. A missing widget gives a null image instead of a crash.
    const auto whole = [](QWidget &shown) {
        auto *content = shown.findChild<QWidget *>(QStringLiteral("sleep_details_content"));
        return content ? content->grab().toImage() : QImage();
    };
    // Must be taken before the switch to dark mode, because the theme belongs to the fixture and
    // applies to the first page too.
    const QImage light = whole(*page);
    m_theme->setDarkMode(true);
    // A second page is built after the switch, so the dark picture shows a page that was dark from
    // the start.
    const auto dark = details(nightFields());
    const QString path = tavrolo::testing::saveSideBySide(
        light, whole(*dark), QStringLiteral("sleep_details_whole.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(SleepPagesTest, MissingValuesDropTheirPartsOrShowAsZero)
{
    // One variation of the full night: change edits fresh fields, present and absent list texts
    // the page must and must not contain, and charts is the expected number of series charts.
    struct Case
    {
        const char *what;
        std::function<void(sleep::SleepFields &)> change;
        QStringList present;
        QStringList absent;
        int charts;
    };

    // The cases do not build on each other. The Apple Health case changes only the integration and
    // keeps all HRV values and samples, so it is the provider that removes the HRV section and
    // brings the charts from three to two.
    const std::vector<Case> cases{
        {"no hypnogram", [](sleep::SleepFields &f) { f.hypnogram = {}; }, {}, {}, 3},
        {"awake 0 and no deep sleep",
         [](sleep::SleepFields &f) {
             // Zero and unset are treated differently here: an awake time of 0 drops its entry,
             // while a deep sleep duration that is unset still shows as 00:00:00.
             f.awakeDuration = 0;
             f.deepSleepDuration.reset();
         },
         {QStringLiteral("Deep Sleep=00:00:00")},
         {QStringLiteral("Awake Time=00:00:00")},
         3},
        {"Apple Health's HRV",
         [](sleep::SleepFields &f) { f.integration = QStringLiteral("apple_health"); },
         {QStringLiteral("STATISTICS"), QStringLiteral("HEART RATE")},
         {QStringLiteral("HEART RATE VARIABILITY")},
         2},
        {"only a lowest breathing rate",
         [](sleep::SleepFields &f) {
             // A heart rate average of 0 counts as no value, like an unset one. The lowest and
             // highest breathing rates stay set, yet without an average they do not bring up the
             // statistics. With all three sample series empty, no chart remains.
             f.hrAvg = 0;
             f.hrMax.reset();
             f.hrMin.reset();
             f.hrvAvg = 0;
             f.hrvMax = 0;
             f.hrvMin.reset();
             f.breathingAvg.reset();
             f.hrSamples = {};
             f.hrvSamples = {};
             f.breathingSamples = {};
             f.sleepScore.reset();
             f.readinessScore.reset();
         },
         {},
         {QStringLiteral("STATISTICS"),
          QStringLiteral("HEART RATE"),
          QStringLiteral("Sleep Score=84"),
          QStringLiteral("Readiness=78")},
         0},
    };
    for (const Case &c : cases) {
        sleep::SleepFields f = nightFields();
        c.change(f);
        // Read before the fields are moved into the page; afterwards f no longer has a dependable
        // hypnogram.
        const bool hasHypnogram = !f.hypnogram.empty();
        const auto page = details(std::move(f));
        const QStringList texts = shownTexts(*page);
        for (const QString &text : c.present)
            EXPECT_TRUE(texts.contains(text)) << c.what << ": " << text.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(texts.contains(text)) << c.what << ": " << text.toStdString();
        EXPECT_EQ(chartCount(*page), c.charts) << c.what;
        // The header chart exists exactly when the night has a hypnogram, in each case of the
        // table.
        EXPECT_EQ(page->findChild<SleepHypnogramChart *>() != nullptr, hasHypnogram) << c.what;
    }
}

TEST_F(SleepPagesTest, TheAnalysisButtonSitsAmongTheFactsWideAndBelowThemNarrow)
{
    // Without the assistant no way to an analysis shows.
    {
        // Built before offerAnalysis, and in its own scope so that this page is gone when the
        // assistant is registered.
        const auto page = details(nightFields());
        EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("sleep_ai_analysis_button")), nullptr);
    }
    offerAnalysis();
    const auto wide = details(nightFields(), {1280, 800});
    auto *facts = wide->findChild<kit::WrapRow *>(QStringLiteral("sleep_details_facts"));
    ASSERT_NE(facts, nullptr);
    // Both layouts use the same object name for the button. The widget type and the search
    // starting at the facts row tell the icon in the row from the full button below it.
    auto *icon =
        facts->findChild<kit::TavroloIconButton *>(QStringLiteral("sleep_ai_analysis_button"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QStringLiteral("AI analysis"));

    const auto narrow = details(nightFields(), {800, 800});
    EXPECT_TRUE(narrow->isNarrow());
    facts = narrow->findChild<kit::WrapRow *>(QStringLiteral("sleep_details_facts"));
    ASSERT_NE(facts, nullptr);
    // Searches only inside the facts row, since the narrow page does have a widget of this name
    // elsewhere.
    EXPECT_EQ(facts->findChild<QWidget *>(QStringLiteral("sleep_ai_analysis_button")), nullptr);
    auto *ask = narrow->findChild<kit::TavroloButton *>(QStringLiteral("sleep_ai_analysis_button"));
    ASSERT_NE(ask, nullptr);
    // The button and the facts row may have different parents, so both are mapped into page
    // coordinates. The button's top must be at or below the row's bottom edge.
    EXPECT_GE(ask->mapTo(narrow.get(), QPoint(0, 0)).y(),
              facts->mapTo(narrow.get(), QPoint(0, facts->height())).y());

    // The button opens the panel of this night and its close action closes it again.
    ask->click();
    settleEvents();
    EXPECT_TRUE(narrow->isAnalysisOpen());
    ASSERT_TRUE(m_panelOptions.has_value());
    EXPECT_EQ(m_panelOptions->chatKey, QStringLiteral("sleep_analysis_night-1"));
    EXPECT_NE(narrow->findChild<QWidget *>(QStringLiteral("ai_analysis_panel")), nullptr);
    // Calls the close action from the copied options, taking the part of the panel. The page must
    // both report the analysis as closed and remove the panel widget once events have settled.
    m_panelOptions->onClose();
    settleEvents();
    EXPECT_FALSE(narrow->isAnalysisOpen());
    EXPECT_EQ(narrow->findChild<QWidget *>(QStringLiteral("ai_analysis_panel")), nullptr);
}

TEST_F(SleepPagesTest, ANightOpenedByIdShowsItsPageOrWhyNot)
{
    using Loader = SleepDetailsViewWithQuery::Loader;
    // A loader takes no id; it is already bound to its night. The id given to the view separately
    // is the one that the not-found message shows.
    const Loader none = []() -> QCoro::Task<std::optional<sleep::Sleep>> {
        co_return std::nullopt;
    };
    SleepDetailsViewWithQuery missing(QStringLiteral("x"), none, m_registry);
    missing.resize(900, 600);
    settleEvents();
    EXPECT_TRUE(shownTexts(missing).contains(QStringLiteral("Sleep session not found")));
    EXPECT_TRUE(shownTexts(missing).contains(
        QStringLiteral("The requested sleep session (ID: x) could not be found.")));

    // Shared with the lambda by value, so copies of the loader count into the same number that the
    // test reads.
    auto reads = std::make_shared<int>(0);
    const Loader failing = [reads]() -> QCoro::Task<std::optional<sleep::Sleep>> {
        ++*reads;
        throw std::runtime_error("database is locked");
        // Never reached, but without a co_return the lambda would not be a coroutine. With it, the
        // exception is stored in the task and surfaces when the task is awaited, not at the call.
        co_return std::nullopt;
    };
    SleepDetailsViewWithQuery failed(QStringLiteral("n"), failing, m_registry);
    settleEvents();
    EXPECT_TRUE(shownTexts(failed).contains(QStringLiteral("Error loading sleep session")));
    EXPECT_TRUE(shownTexts(failed).contains(QStringLiteral("database is locked")));
    // Looked up by type alone, so this relies on the error page's first button being the one that
    // retries.
    auto *retry = failed.findChild<kit::TavroloButton *>();
    ASSERT_NE(retry, nullptr);
    retry->click();
    settleEvents();
    // One read when the view was built and one after the click.
    EXPECT_EQ(*reads, 2);

    const Loader found = []() -> QCoro::Task<std::optional<sleep::Sleep>> {
        co_return sleep::Sleep(nightFields());
    };
    SleepDetailsViewWithQuery shown(QStringLiteral("night-1"), found, m_registry);
    settleEvents();
    // Checked first, because the next line reads the night through this pointer.
    ASSERT_NE(shown.details(), nullptr);
    EXPECT_EQ(shown.details()->night()->id, QStringLiteral("night-1"));
}

// Loaders of the day before that answer after a delay per night, counting their calls.
struct PreviousDay
{
    // Shared pointers, so that all controllers made from one PreviousDay add to the same counts
    // and follow the same fail flag, which a test can change after making them.
    std::shared_ptr<int> sessionCalls = std::make_shared<int>(0);
    std::shared_ptr<int> activityCalls = std::make_shared<int>(0);
    std::shared_ptr<bool> fail = std::make_shared<bool>(false);

    // Each call makes a new controller with no night set. The members are copied into locals
    // first, because naming them in the lambdas directly would capture this and tie the loaders to
    // the lifetime of the PreviousDay.
    std::shared_ptr<FullScreenSleepController> controller() const
    {
        auto sessionCalls = this->sessionCalls;
        auto activityCalls = this->activityCalls;
        auto fail = this->fail;
        return std::make_shared<FullScreenSleepController>(
            [sessionCalls, fail](DateTime start,
                                 DateTime) -> QCoro::Task<std::vector<training::TrainingSession>> {
                // Counted before the wait, so a load counts even if its answer later fails or is
                // dropped.
                ++*sessionCalls;
                // The earlier night's answer is the slower one.
                co_await QCoro::sleepFor(std::chrono::milliseconds(start.day() == 3 ? 80 : 5));
                // Read after the delay, so the failure arrives asynchronously. The captures live
                // in the lambda object and not in the coroutine frame, so whoever calls the loader
                // must keep it alive until its task has finished.
                if (*fail)
                    throw std::runtime_error("sessions unreadable");
                co_return std::vector<training::TrainingSession>{};
            },
            [activityCalls, fail](DateTime start,
                                  DateTime) -> QCoro::Task<std::vector<activity::DailyActivity>> {
                ++*activityCalls;
                co_await QCoro::sleepFor(std::chrono::milliseconds(start.day() == 3 ? 80 : 5));
                if (*fail)
                    throw std::runtime_error("activity unreadable");
                activity::DailyActivity day;
                day.date = start;
                day.integration = QStringLiteral("oura");
                // The step count carries the day that was asked for: 3 March gives 3000 and 5
                // March gives 5000. This lets a test see whose answer was kept.
                day.steps = start.day() * 1000;
                co_return std::vector<activity::DailyActivity>{day};
            });
    }
};

// Only the id and the date change; start and end times stay those of nightFields. The day before
// therefore has to follow from the date: night 4 loads 3 March and night 6 loads 5 March.
sleep::Sleep nightOf(int day)
{
    sleep::SleepFields f = nightFields();
    f.id = QStringLiteral("night-%1").arg(day);
    f.date = DateTime::local(2024, 3, day);
    return sleep::Sleep(std::move(f));
}

TEST_F(SleepPagesTest, TheFullScreenPageLoadsTheDayBeforeOncePerNightAndTheNewestNightWins)
{
    PreviousDay loads;
    const auto controller = loads.controller();
    // The page gets its night here, and the repeated setSleep calls below must not start another
    // load for it.
    FullScreenSleep page(nightOf(4), controller, m_registry);
    page.resize(1440, 900);
    page.show();
    // Rebuilds set the same night again.
    controller->setSleep(nightOf(4));
    controller->setSleep(nightOf(4));
    // Longer than the 80 ms that an answer for 3 March takes.
    runFor(200);
    EXPECT_EQ(*loads.sessionCalls, 1);
    EXPECT_EQ(*loads.activityCalls, 1);
    ASSERT_TRUE(controller->previousDayActivity().has_value());
    EXPECT_EQ(controller->previousDayActivity()->steps, 3000);
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("Previous day activity")));
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("activity_card")).size(), 1);

    // A night whose slow answers arrive after those of the night set next are dropped.
    const auto other = loads.controller();
    // Night 4 asks for 3 March and answers after 80 ms, while night 6 asks for 5 March and answers
    // after 5 ms. The older answer thus comes last and would overwrite the newer one if it were
    // not dropped.
    other->setSleep(nightOf(4));
    other->setSleep(nightOf(6));
    // Waits past both answers. Stopping before 80 ms would pass without the late one ever having
    // arrived.
    runFor(250);
    ASSERT_TRUE(other->previousDayActivity().has_value());
    EXPECT_EQ(other->previousDayActivity()->steps, 5000);
}

TEST_F(SleepPagesTest, AFailedLoadOfTheDayBeforeIsLoggedAndKeepsTheValues)
{
    PreviousDay loads;
    *loads.fail = true;
    // Set up before the load starts, so that nothing logged on the way is missed.
    tavrolo::testing::LogCapture log;
    const auto controller = loads.controller();
    // Night 6 takes the 5 ms path, so the 100 ms below are enough for both loads to fail.
    controller->setSleep(nightOf(6));
    runFor(100);
    // The controller is new, so keeping its values means that both stay empty.
    EXPECT_FALSE(controller->previousDayActivity().has_value());
    EXPECT_TRUE(controller->sessions().empty());
    const QStringList errors = log.messages(logging::LogLevel::Error);
    EXPECT_TRUE(errors.contains(QStringLiteral("Previous day sessions failed to load")))
        << errors.join(u'|').toStdString();
    // The two loads fail independently, and each logs a message of its own. The exception's text
    // is found through errors() instead of the message.
    EXPECT_TRUE(errors.contains(QStringLiteral("Previous day activity failed to load")));
    EXPECT_TRUE(log.errors().contains(QStringLiteral("activity unreadable")));
}

// Chosen to show rounding to whole numbers: 52.6 becomes 53 and 47.4 becomes 47, while the halves
// go up, 14.5 to 15 and 80.5 to 81.
sleep::SleepFieldAverages averages28()
{
    return {{QStringLiteral("hr_average"), 52.6},
            {QStringLiteral("hrv_average"), 47.4},
            {QStringLiteral("breathing_average"), 14.5},
            {QStringLiteral("sleep_score"), 80.5}};
}

// Joins each stat as label:value:average in the card's order, with a dash for a missing average,
// so one comparison covers content and order.
QStringList statTexts(const content_widgets::RecentSummaryCardInputs &inputs)
{
    QStringList texts;
    for (const auto &stat : inputs.stats)
        texts << stat.label + u':' + stat.value + u':' + stat.average.value_or(QStringLiteral("-"));
    return texts;
}

TEST(SleepCardInputs, TheNightBesideItsWholeNumberAverages)
{
    sleep::SleepFields f = nightFields();
    // The night's own breathing rate keeps one decimal, 14.46 becoming 14.5, while the average
    // beside it is rounded to 15.
    f.breathingAvg = 14.46;
    const auto full = sleepCardInputs(sleep::Sleep(f), averages28(), {});
    EXPECT_EQ(full.primaryValue, QStringLiteral("7h 30m"));
    EXPECT_EQ(full.primaryLabel, QStringLiteral("Duration"));
    EXPECT_EQ(full.title, QStringLiteral("Sleep"));
    EXPECT_EQ(full.source, std::optional<QString>(QStringLiteral("Oura")));
    EXPECT_EQ(statTexts(full),
              (QStringList{"Score:84:81", "HR:53:53", "HRV:48:47", "Breath/min:14.5:15"}));

    // Before the averages arrive, and for a night without score and breathing.
    f.sleepScore.reset();
    f.breathingAvg.reset();
    // A stat without a value for the night disappears altogether, whereas a missing average only
    // leaves its place empty. Of the four stats, HR and HRV remain.
    EXPECT_EQ(statTexts(sleepCardInputs(sleep::Sleep(f), {}, {})),
              (QStringList{"HR:53:-", "HRV:48:-"}));
}

TEST_F(SleepPagesTest, TheLastNightCardShowsTheFirstNightOrThatThereIsNone)
{
    using Nights = SleepCardWithFuture::NightsLoader;
    // The same averages serve all three cards, so the nights loader alone decides what each card
    // shows.
    const SleepCard::AveragesLoader averages = []() -> QCoro::Task<sleep::SleepFieldAverages> {
        co_return averages28();
    };
    const Nights empty = []() -> QCoro::Task<std::vector<sleep::Sleep>> { co_return {}; };
    SleepCardWithFuture none(empty, averages, m_registry);
    settleEvents();
    EXPECT_TRUE(shownTexts(none).contains(QStringLiteral("No sleep data for last night")));

    const Nights failing = []() -> QCoro::Task<std::vector<sleep::Sleep>> {
        throw std::runtime_error("no store");
        // Makes the lambda a coroutine, so the error reaches the card through the awaited task.
        co_return {};
    };
    SleepCardWithFuture failed(failing, averages, m_registry);
    settleEvents();
    EXPECT_TRUE(shownTexts(failed).contains(QStringLiteral("Failed to load sleep data")));

    const Nights two = []() -> QCoro::Task<std::vector<sleep::Sleep>> {
        // Night 5 comes first in the list, and the card takes the first entry without the test
        // sorting anything.
        co_return std::vector<sleep::Sleep>{nightOf(5), nightOf(4)};
    };
    SleepCardWithFuture card(two, averages, m_registry);
    settleEvents();
    // The inner card exists only after a night has loaded, so this check guards the two reads
    // below.
    ASSERT_NE(card.card(), nullptr);
    EXPECT_EQ(card.card()->inputs().subtitle.isEmpty(), false);
    // Index 1 is the heart rate, after the score. QStringList::value gives an empty string when
    // the list is too short, so a missing stat fails the comparison instead of reading out of
    // range.
    EXPECT_EQ(statTexts(card.card()->inputs()).value(1), QStringLiteral("HR:53:53"));
}

} // namespace
} // namespace tavrolo::sleep_ui
