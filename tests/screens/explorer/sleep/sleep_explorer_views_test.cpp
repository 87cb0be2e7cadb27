/*
 * Exercises the sleep explorer's text helpers, side list, workbench and whole page over in-memory
 * nights. Search tests build a state and a side list on a manual clock; the others open the page
 * and click it or call its state. Side list and workbench share that state, so a click in one
 * shows up in the other. Adds finish asynchronously, so tests settle events before reading
 * widgets. The details entry point lives in a process-wide registry and is removed after each
 * test.
 */
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "navigation/command_entry_points.h"
#include "runtime/clock.h"
#include "screens/common_components/display_blocks/explorer_tab.h"
#include "screens/explorer/sleep/sleep_explorer_side_list.h"
#include "screens/explorer/sleep/sleep_explorer_texts.h"
#include "screens/explorer/sleep/sleep_explorer_workbench.h"
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"
#include "support/await_task.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "tests/features/sleep/sleep_test_nights.h"
#include "tests/screens/explorer/sleep/sleep_explorer_fakes.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using common::DateTime;
using testing::FakeSleepSources;
using testing::searchNight;
using testing::settleEvents;
using testing::workbenchNight;

TEST(SleepExplorerTextsTest, DurationsMetricsDatesAndMonthTitles)
{
    // Seconds are cut off, not rounded: 7 h 5 min 59 s reads "7h 5m" and 59 s reads "0m". Hours
    // are left out only when there are none, so 3600 s keeps its "0m".
    const std::pair<std::int64_t, const char *> durations[] = {
        {45 * 60, "45m"}, {7 * 3600 + 5 * 60 + 59, "7h 5m"}, {3600, "1h 0m"}, {59, "0m"}};
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(formatSleepDuration(seconds), QString::fromLatin1(text)) << seconds;

    auto night =
        searchNight(QStringLiteral("n"), QStringLiteral("oura"), DateTime::local(2024, 3, 1));
    night.duration = 45 * 60;
    // A score of zero counts as no score and is left out of the line, as is the heart rate that is
    // not set yet.
    night.sleepScore = 0;
    EXPECT_EQ(sleepMetricsLine(night), u"45m");
    night.sleepScore = 81;
    night.hrAvg = 52;
    EXPECT_EQ(sleepMetricsLine(night), u"45m • Score: 81 • 52 bpm");

    EXPECT_EQ(sleepNightDatePattern(std::nullopt), u"yyyy-MM-dd");
    // Only the date part of the user's pattern is kept, since a night is titled by its day.
    EXPECT_EQ(sleepNightDatePattern(QStringLiteral("dd.MM.yyyy HH:mm:ss")), u"dd.MM.yyyy");
    EXPECT_EQ(sleepMonthTitle(QStringLiteral("2024-03")), u"2024 March");
}

TEST(SleepExplorerTextsTest, FilterMatchesIntegrationNamesAndDateTexts)
{
    const SleepMonthGroups groups = {
        {QStringLiteral("2024-03"),
         {searchNight(
              QStringLiteral("a"), QStringLiteral("apple_health"), DateTime::local(2024, 3, 15)),
          searchNight(QStringLiteral("p"), QStringLiteral("polar"), DateTime::local(2024, 3, 2))}},
        {QStringLiteral("2024-02"),
         {searchNight(QStringLiteral("g"), QStringLiteral("garmin"), DateTime::local(2024, 2, 3))}},
    };
    // Case is ignored, but the integration is matched as stored: "apple" is found in
    // "apple_health", while "apple health" with a space is not. The date text includes the time,
    // so "2024-02-03 00:00" finds the night of 3 February. An empty query keeps all nights.
    const std::pair<const char *, QStringList> cases[] = {
        {"APPLE", {QStringLiteral("a")}},
        {"apple health", {}},
        {"2024-03", {QStringLiteral("a"), QStringLiteral("p")}},
        {"2024-02-03 00:00", {QStringLiteral("g")}},
        {"", {QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("g")}},
    };
    const auto idsOf = [](const SleepMonthGroups &filtered) {
        QStringList found;
        for (const auto &group : filtered)
            for (const auto &night : group.second)
                found << night.id;
        return found;
    };
    // Over texts made beforehand as over none; texts that do not line up with the groups
    // (another list's, or none) are not trusted.
    const SleepSearchTexts made = sleepSearchTexts(groups);
    // The groups hold two nights and one night; swapped, the texts have the shape one and two. The
    // mismatch shows, and filtering must still give the same result as without prepared texts.
    const SleepSearchTexts stale = sleepSearchTexts({groups[1], groups[0]});
    for (const auto &[text, expected] : cases) {
        const QString query = QString::fromLatin1(text);
        EXPECT_EQ(idsOf(filterSleepMonths(groups, query)), expected) << text;
        EXPECT_EQ(idsOf(filterSleepMonths(groups, made, query)), expected) << text;
        EXPECT_EQ(idsOf(filterSleepMonths(groups, stale, query)), expected) << text;
        EXPECT_EQ(idsOf(filterSleepMonths(groups, SleepSearchTexts{}, query)), expected) << text;
    }
    EXPECT_EQ(sortedSleepMonthKeys(groups, true),
              (QStringList{QStringLiteral("2024-02"), QStringLiteral("2024-03")}));
}

// Builds a night that has a series to chart. Its date is the day after the start, so a start on 11
// March at 23:00 gives 12 March, the date under which the fixture lists "g1".
SleepWorkbenchData nightWithHeartRate(const QString &id, DateTime start, int level)
{
    SleepWorkbenchData data = workbenchNight(id, QStringLiteral("garmin"));
    data.date =
        DateTime::local(start.year(), start.month(), start.day()).add(std::chrono::hours(24));
    data.startTime = start;
    data.cacheSamples(QStringLiteral("hr"),
                      sleep::testing::sampledEvery<int>(10, start, 420, [level](int minute) {
                          // The value climbs by one every ten minutes and starts over after nine
                          // steps: with level 50, minute 80 gives 58 and minute 90 gives 50 again.
                          return level + (minute / 10) % 9;
                      }));
    return data;
}

class SleepExplorerViewsTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        // The order matters to the tests: front() is "a1", the newest night and the one added
        // automatically, and nights appended by a test start at index 3.
        m_fake.nights = {
            searchNight(
                QStringLiteral("a1"), QStringLiteral("apple_health"), DateTime::local(2024, 3, 15)),
            searchNight(
                QStringLiteral("g1"), QStringLiteral("garmin"), DateTime::local(2024, 3, 12)),
            searchNight(
                QStringLiteral("p1"), QStringLiteral("polar"), DateTime::local(2024, 2, 20)),
        };
        // This record gets no samples, so alone on the workbench it has nothing to chart, unlike
        // the other two.
        auto apple = workbenchNight(QStringLiteral("a1"), QStringLiteral("apple_health"));
        apple.date = DateTime::local(2024, 3, 15);
        apple.duration = 7 * 3600;
        apple.hrAverage = 0;
        m_fake.records[QStringLiteral("a1")] = {apple};
        m_fake.records[QStringLiteral("g1")] = {
            nightWithHeartRate(QStringLiteral("g1"), DateTime::local(2024, 3, 11, 23, 0), 50)};
        m_fake.records[QStringLiteral("p1")] = {
            nightWithHeartRate(QStringLiteral("p1"), DateTime::local(2024, 2, 19, 23, 30), 58)};
    }

    // The registry outlives the test. An entry point left in it would add "Open Details" to the
    // menu in later tests that expect it to be missing.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<navigation::CommandEntryPoint>(
            QString::fromLatin1(navigation::entry_points::sleepDetails));
        ThemedTest::TearDown();
    }

    // On return the first load has finished, so "a1" is on the workbench and its month, 2024-03,
    // is open.
    std::unique_ptr<SleepExplorerPageWithDrawer> openPage()
    {
        auto page = std::make_unique<SleepExplorerPageWithDrawer>(m_fake.sources());
        page->resize(1200, 800);
        page->show();
        settleEvents();
        return page;
    }

    // Searches the current cards on each call, so a test need not keep a pointer across an update
    // of the list. Gives null when the night has no card.
    static SleepExplorerNightCard *card(SleepExplorerPageWithDrawer &page, const QString &id)
    {
        for (auto *card : page.sideList().nightCards())
            if (card->sleepId() == id)
                return card;
        return nullptr;
    }

    // A tab holds other labels besides its date. The date is told apart by its leading "20", the
    // start of the year.
    static QStringList chipTexts(SleepExplorerPageWithDrawer &page)
    {
        QStringList texts;
        for (auto *tab :
             page.workbench().findChildren<QWidget *>(QStringLiteral("sleepExplorerTab")))
            for (auto *label : tab->findChildren<QLabel *>())
                if (label->text().startsWith(u"20"))
                    texts << label->text();
        return texts;
    }

    // Accepts the tip as either tooltip or accessible name, so a button that carries it in only
    // one of them is found too.
    static bool hasToolTip(QWidget &root, const QString &tip)
    {
        for (auto *button : root.findChildren<kit::TavroloIconButton *>())
            if (button->toolTip() == tip || button->accessibleName() == tip)
                return true;
        return false;
    }

    FakeSleepSources m_fake;
};

TEST_F(SleepExplorerViewsTest, SearchWaitsForTheDebounceAndOpensItsFirstMonthOnce)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    SleepExplorerState state(m_fake.sources());
    settleEvents();
    // The automatic add has opened March; closing it first means that a month open later was
    // opened by the search.
    state.collapseAllMonths();
    // The list refers to the state, so it is declared after it and destroyed before it.
    SleepExplorerSideList list(state, clock);

    list.setSearchText(QStringLiteral("apple"));
    // At 299 ms the query is still empty and one more millisecond applies it, which pins the delay
    // at 300 ms.
    clock->advance(runtime::Milliseconds(299));
    EXPECT_TRUE(list.searchQuery().isEmpty());
    clock->advance(runtime::Milliseconds(1));
    EXPECT_EQ(list.listedMonthKeys(), QStringList{QStringLiteral("2024-03")});

    list.setSearchText(QStringLiteral("apple health"));
    clock->advance(runtime::Milliseconds(300));
    EXPECT_TRUE(list.listedMonthKeys().isEmpty());
    EXPECT_EQ(list.emptyText(), u"No sleep data matches your search");

    // Starts from closed months again, so the open month below can only come from this search.
    state.collapseAllMonths();
    list.setSearchText(QStringLiteral("2024-03"));
    clock->advance(runtime::Milliseconds(300));
    EXPECT_EQ(state.expandedMonths(), QSet<QString>{QStringLiteral("2024-03")});
    // Closed by the user, it stays closed while the text stays.
    state.toggleMonth(QStringLiteral("2024-03"));
    // Reloads the nights under an unchanged query, which must not open the month a second time.
    list.refresh();
    settleEvents();
    EXPECT_TRUE(state.expandedMonths().isEmpty());

    list.setSearchText(QString());
    clock->advance(runtime::Milliseconds(300));
    EXPECT_EQ(list.listedMonthKeys(),
              (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-02")}));
}

TEST_F(SleepExplorerViewsTest, SearchFollowsANewOrderAndANewListOfNights)
{
    // Months of two, one and two nights: either order has the same shape, so search texts kept
    // from the other order would line up with the wrong nights.
    m_fake.nights.push_back(searchNight(
        QStringLiteral("h1"), QStringLiteral("apple_health"), DateTime::local(2024, 1, 9)));
    // January now holds "h1" and "p2", which makes the month sizes 2, 1, 2 from either end. A
    // check of the sizes alone could not tell texts of the other order from current ones.
    m_fake.nights.push_back(
        searchNight(QStringLiteral("p2"), QStringLiteral("polar"), DateTime::local(2024, 1, 3)));
    auto clock = std::make_shared<runtime::ManualClock>();
    SleepExplorerState state(m_fake.sources());
    settleEvents();
    SleepExplorerSideList list(state, clock);
    // Runs one search past its delay and opens the months so that the matching nights have cards.
    // The ids are sorted to compare them in either order; the month keys are left as listed, so
    // they still show the direction.
    const auto search = [&](const char *text) {
        list.setSearchText(QString::fromLatin1(text));
        clock->advance(runtime::Milliseconds(300));
        state.expandAllMonths();
        QStringList ids;
        for (const auto *card : list.nightCards())
            ids << card->sleepId();
        ids.sort();
        return std::pair{list.listedMonthKeys(), ids};
    };
    using Listed = std::pair<QStringList, QStringList>;

    EXPECT_EQ(search("garmin"), (Listed{{"2024-03"}, {"g1"}}));
    list.toggleSort();
    EXPECT_EQ(search("garmin"), (Listed{{"2024-03"}, {"g1"}}));
    // After the sort toggle January comes before March.
    EXPECT_EQ(search("apple"), (Listed{{"2024-01", "2024-03"}, {"a1", "h1"}}));

    // Index 3 is "h1". Only its integration changes, while ids, dates and month sizes stay the
    // same, so search texts kept from before the refresh would still find it under "apple" and
    // miss it under "garmin".
    m_fake.nights[3].integration = QStringLiteral("garmin");
    list.refresh();
    settleEvents();
    EXPECT_EQ(search("garmin"), (Listed{{"2024-01", "2024-03"}, {"g1", "h1"}}));
    EXPECT_EQ(search("apple"), (Listed{{"2024-03"}, {"a1"}}));
}

TEST_F(SleepExplorerViewsTest, ClickingANightTwiceAddsAndRemovesItWithItsFrame)
{
    auto page = openPage();
    // The newest night came by itself.
    ASSERT_NE(card(*page, QStringLiteral("g1")), nullptr);
    QTest::mouseClick(card(*page, QStringLiteral("g1")), Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(page->state().isInWorkbench(QStringLiteral("g1")));
    const auto colour = page->state().getColorForSleep(QStringLiteral("g1"));
    ASSERT_TRUE(colour);
    // The card's frame aims at the colour the state gave the night, which ties the list to the
    // workbench.
    EXPECT_EQ(card(*page, QStringLiteral("g1"))->frameTarget(),
              QColor(colour->red(), colour->green(), colour->blue(), colour->alpha()));

    QTest::mouseClick(card(*page, QStringLiteral("g1")), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(page->state().isInWorkbench(QStringLiteral("g1")));
    // Without a place on the workbench the night has no colour, and the frame has no target.
    EXPECT_FALSE(card(*page, QStringLiteral("g1"))->frameTarget());
}

TEST_F(SleepExplorerViewsTest, OneNightWithoutSeriesShowsItsCardAndASecondSwitchesToTheChart)
{
    auto page = openPage();
    auto &bench = page->workbench();
    ASSERT_EQ(page->state().workbenchSleeps().size(), 1U);
    // "a1" has no series, so the workbench shows its card, and there is no chart to maximize.
    EXPECT_TRUE(bench.isSingleNightMode());
    EXPECT_NE(bench.findChild<content_widgets::SleepCardWidget *>(), nullptr);
    EXPECT_FALSE(hasToolTip(bench, QStringLiteral("Maximize")));

    QTest::mouseClick(card(*page, QStringLiteral("g1")), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(bench.isSingleNightMode());
    EXPECT_EQ(bench.findChild<content_widgets::SleepCardWidget *>(), nullptr);
    EXPECT_TRUE(bench.graph()->isVisible());
    EXPECT_TRUE(hasToolTip(bench, QStringLiteral("Maximize")));
    // The chips follow the order in which the nights were added: "a1" by the first load, then
    // "g1".
    EXPECT_EQ(chipTexts(*page),
              (QStringList{QStringLiteral("2024-03-15"), QStringLiteral("2024-03-12")}));

    const int windowHeight = page->window()->height();
    // The chart takes 60% of the window's height, cut to a whole number: 480 for a height of 800.
    EXPECT_EQ(bench.chartArea()->height(), static_cast<int>(windowHeight * 0.6));
    bench.toggleMaximized();
    EXPECT_EQ(bench.chartArea()->height(), windowHeight);
    EXPECT_TRUE(hasToolTip(bench, QStringLiteral("Minimize")));
    // Back to normal size first, because a maximized chart takes the window's full height and the
    // minimum below would not come into play.
    bench.toggleMaximized();
    // 60% of 250 would be 150, so the minimum height applies instead.
    page->resize(1200, 250);
    settleEvents();
    EXPECT_EQ(bench.chartArea()->height(), SleepExplorerWorkbenchWidget::minimumChartHeight);
}

TEST_F(SleepExplorerViewsTest, ClosingAChipClearsItsFrameAndTheChartHighlight)
{
    auto page = openPage();
    tavrolo::testing::awaitTask(page->state().addToWorkbench(QStringLiteral("g1")));
    auto &provider = page->workbench().graphProvider();
    // Sets the highlight by hand, as if the pointer were over the night, so that closing the chip
    // has something to clear.
    provider.setHoveredSessionId(QStringLiteral("g1"));
    ASSERT_TRUE(provider.hoveredSessionId());

    // "a1" has a tab as well, so the right one is picked by its "sleepId" property.
    QWidget *chip = nullptr;
    for (auto *tab : page->workbench().findChildren<QWidget *>(QStringLiteral("sleepExplorerTab")))
        if (tab->property("sleepId").toString() == u"g1")
            chip = tab;
    ASSERT_NE(chip, nullptr);
    auto *close = chip->findChild<kit::TavroloIconButton *>();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    settleEvents();

    EXPECT_FALSE(page->state().isInWorkbench(QStringLiteral("g1")));
    EXPECT_FALSE(provider.hoveredSessionId());
    EXPECT_FALSE(card(*page, QStringLiteral("g1"))->frameTarget());
}

// The nights' tabs stay on the workbench while the theme changes under the page: their moon and
// date take the new theme's text colour and read on the tab's tinted box (a light theme's date
// read at 1.3:1 on the dark one).
TEST_F(SleepExplorerViewsTest, TheWorkbenchTabsReadInTheThemeSwitchedToUnderThem)
{
    auto page = openPage();
    // "a1" is already there from the first load, and adding it again must not give it a second
    // tab: the count below stays at two.
    for (const QString &id : {QStringLiteral("g1"), QStringLiteral("a1")})
        tavrolo::testing::awaitTask(page->state().addToWorkbench(id));
    settleEvents();
    // The tabs are collected once, before the theme changes. The checks below therefore look at
    // the same widgets after each switch and not at rebuilt ones.
    const auto tabs = page->workbench().findChildren<display_blocks::TavroloExplorerTab *>(
        QStringLiteral("sleepExplorerTab"));
    ASSERT_EQ(tabs.size(), 2);
    // Going to dark and then to light makes sure that at least one real switch happens, whichever
    // theme the test starts in.
    for (const bool dark : {true, false}) {
        m_theme->setDarkMode(dark);
        settleEvents();
        const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
        for (const auto *tab : tabs) {
            const QColor box = tab->targetBoxColor();
            // The box colour can be translucent, so it is laid over the surface by its own alpha
            // first. Contrast is measured against the colour that is actually seen behind the
            // text.
            const QColor shown = kit::blendColors(scheme.surface, box, box.alphaF());
            const auto labels = tab->findChildren<QLabel *>();
            ASSERT_EQ(labels.size(), 2);
            for (const QLabel *label : labels) {
                SCOPED_TRACE((dark ? "dark: " : "light: ") + label->text().toStdString());
                const QColor text = label->palette().color(QPalette::WindowText);
                EXPECT_EQ(text.name().toStdString(), scheme.onSurface.name().toStdString());
                EXPECT_GE(kit::contrastRatio(text, shown), kit::textContrast);
            }
        }
    }
}

TEST_F(SleepExplorerViewsTest, OpenDetailsIsOfferedOnlyWithTheDetailsViewAndTitlesTheDate)
{
    auto page = openPage();
    const auto night = m_fake.nights.front();
    auto labels = [&] {
        QStringList texts;
        // Passes all three nights as the month's nights, "p1" of February included, so the action
        // that adds them all is expected to reach that one too.
        for (const auto &item : page->sideList().nightMenuItems(night, m_fake.nights))
            texts << item.label;
        return texts;
    };
    EXPECT_EQ(
        labels(),
        (QStringList{QStringLiteral("Add to Workbench"), QStringLiteral("Add all from month")}));

    QStringList opened;
    runtime::ServiceRegistry::instance().put<navigation::CommandEntryPoint>(
        std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
            .run = [&opened](QWidget *, QStringList arguments) -> QCoro::Task<void> {
                opened = arguments;
                co_return;
            }}),
        QString::fromLatin1(navigation::entry_points::sleepDetails));
    // The items are built again because the first list was made before the entry point was
    // registered.
    const auto items = page->sideList().nightMenuItems(night, m_fake.nights);
    ASSERT_EQ(items.front().label, u"Open Details");
    items.front().action();
    settleEvents();
    // The entry point receives the id, the integration and a title with the night's date, in this
    // order.
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("a1"),
                           QStringLiteral("apple_health"),
                           QStringLiteral("Sleep 2024-03-15")}));

    // "Add all from month" adds the missing nights one after the other.
    items.back().action();
    settleEvents();
    EXPECT_TRUE(page->state().isInWorkbench(QStringLiteral("g1")));
    // "a1" was already on the workbench, so the action adds only "g1" and "p1", which makes three.
    EXPECT_EQ(page->state().workbenchSleeps().size(), 3U);
}

TEST_F(SleepExplorerViewsTest, ScreenshotOfThreeNightsInLightAndDark)
{
    // The page is built inside the callback, so each shot shows a page created under its own theme
    // and not one that was switched.
    const QString path = shootInBothThemes(QStringLiteral("sleep_explorer.png"), [&](QImage &shot) {
        auto page = openPage();
        page->state().expandAllMonths();
        tavrolo::testing::awaitTask(page->state().addToWorkbench(QStringLiteral("g1")));
        tavrolo::testing::awaitTask(page->state().addToWorkbench(QStringLiteral("p1")));
        page->resize(1280, 820);
        // Lets the resize and the added nights reach the layout before the page is grabbed.
        settleEvents();
        shot = page->grab().toImage();
    });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// Two nights on the workbench, each with its hypnogram: the chart draws one stepped line per
// night, each over its own night's stages.
TEST_F(SleepExplorerViewsTest, TheWorkbenchDrawsOneHypnogramLinePerNight)
{
    // Takes the night by value and adds the stages next to its heart rate. Only the first stage
    // differs between callers, which makes it the mark that tells the two lines apart.
    const auto withStages = [](SleepWorkbenchData night, DateTime start, sleep::SleepPhase first) {
        const std::pair<int, sleep::SleepPhase> changes[] = {{0, first},
                                                             {30, sleep::SleepPhase::Deep},
                                                             {90, sleep::SleepPhase::Rem},
                                                             {150, sleep::SleepPhase::Awake}};
        night.cacheSamples(QStringLiteral("hypnogram"),
                           sleep::testing::hypnogramOf(start, changes));
        return night;
    };
    const DateTime g1 = DateTime::local(2024, 3, 11, 23, 0);
    const DateTime p1 = DateTime::local(2024, 2, 19, 23, 30);
    // The records are replaced before the page opens, because a read hands out a copy and a later
    // change would not reach a night already loaded.
    m_fake.records[QStringLiteral("g1")] = {
        withStages(nightWithHeartRate(QStringLiteral("g1"), g1, 50), g1, sleep::SleepPhase::Light)};
    m_fake.records[QStringLiteral("p1")] = {
        withStages(nightWithHeartRate(QStringLiteral("p1"), p1, 58), p1, sleep::SleepPhase::Awake)};
    auto page = openPage();
    tavrolo::testing::awaitTask(page->state().addToWorkbench(QStringLiteral("g1")));
    tavrolo::testing::awaitTask(page->state().addToWorkbench(QStringLiteral("p1")));
    settleEvents();
    auto &provider = page->workbench().graphProvider();
    // toggleVariable() flips the selection, so each call is made only when the variable is not yet
    // in the wanted state. The test then does not depend on what is selected at first.
    if (provider.selectedVariables().contains(QStringLiteral("hr")))
        provider.toggleVariable(QStringLiteral("hr"));
    if (!provider.selectedVariables().contains(QStringLiteral("hypnogram")))
        provider.toggleVariable(QStringLiteral("hypnogram"));
    settleEvents();

    std::vector<const sleep::SleepMultiSessionSeries *> stepped;
    for (const auto &series : provider.chartSeries()) {
        if (series.isStepLine)
            stepped.push_back(&series);
    }
    ASSERT_EQ(stepped.size(), 2U);
    // Each line starts with its own night's first stage.
    EXPECT_NE(stepped[0]->points.front().y, stepped[1]->points.front().y);
    // Counts again in the data of the chart's own layers, because a series in the provider does
    // not yet prove that the canvas was given a line for it.
    std::size_t drawn = 0;
    for (const auto *layer : page->workbench().graph()->body()->layers()) {
        for (const auto &line : layer->data().lineSeries)
            drawn += line.isStepLine ? 1 : 0;
    }
    EXPECT_EQ(drawn, 2U);
}

} // namespace
} // namespace tavrolo::explorer
