/*
 * Runs real dashboard tiles and calendar query controllers against a recording fake data source,
 * and checks when queries go out and for which dates. A test calls start(), registers a controller
 * under the spec's id, then builds a tile that is given the same registry, so tile and test work
 * with one controller. Fetches are deferred, so settle() has to run before the recorded calls are
 * read.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "core/widget_spec/progress_calendar_presentation.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "tests/features/home/home_controller_fixture.h"
#include "tests/screens/common_components/query_widgets/calendar_fakes.h"
#include "ui_kit/calendars/progress_calendar_widget.h"

#include <QTest>

namespace tavrolo::home::testing {
namespace {

using common::DateTime;
using query_widgets::BasicCalendarQueryController;
using query_widgets::ProgressCalendarWithQueryController;
using query_widgets::calendar_testing::FakeCalendarData;
using query_widgets::calendar_testing::fakeSources;
using widget_spec::TavroloWidgetSpecV2;

// Leaves the time range at its default, unlike weekCalendar(), which sets its own.
widget_spec::MetricsQueryData distance()
{
    widget_spec::MetricsQueryData data;
    data.metrics.push_back({.key = QStringLiteral("training.distance"),
                            .metric = QStringLiteral("training.distance"),
                            .name = QStringLiteral("Distance")});
    return data;
}

// Monday to Sunday, with the end given as the last day shown. Each call builds a new spec, but the
// fixed id "week" makes the controller and the tile meet in the registry.
TavroloWidgetSpecV2 weekCalendar()
{
    widget_spec::BasicCalendarPresentation presentation;
    presentation.viewMode = widget_spec::BasicCalendarViewMode::Week;
    widget_spec::MetricsQueryData data;
    data.timeRange =
        widget_spec::TavroloTimeRange{.start = DateTime::local(2025, 3, 10),
                                      .end = DateTime::local(2025, 3, 16),
                                      .type = widget_spec::TavroloTimeRangeQuickSelection::Custom};
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("week"),
                                           .title = QStringLiteral("Week"),
                                           .data = data,
                                           .presentation = presentation});
}

TavroloWidgetSpecV2 progressCalendar()
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("progress"),
         .title = QStringLiteral("Progress"),
         .data = distance(),
         .presentation = widget_spec::ProgressCalendarPresentation{.target = 10.0}});
}

/// Tiles over calendar controllers that record every range they are asked for. "Now" is
/// Wednesday 12 March 2025; the week calendar shows 10–16 March.
class TileQueriesTest : public HomePageControllerTest
{
protected:
    // Runs before any test body, so start() and everything created after it see the fixed date.
    TileQueriesTest() { clock->setNow(DateTime::local(2025, 3, 12, 9).toQDateTime()); }

    // Call this before tile() with a spec of the same id: the fake sources reach a tile only
    // through the controller registered here. The factory captures spec by reference, so it must
    // not be kept beyond this call.
    template<typename Controller>
    std::shared_ptr<Controller> controllerFor(const TavroloWidgetSpecV2 &spec)
    {
        return widget_controllers::getOrCreateWidgetController<Controller>(
            spec.id(),
            [&] { return std::make_shared<Controller>(spec, fakeSources(data), registry); },
            registry);
    }

    // The tile borrows the fixture's registry by address and gets no data source of its own. Tests
    // hold it in a local, so it is destroyed before the fixture.
    std::unique_ptr<TavroloWidgetWidget> tile(const TavroloWidgetSpecV2 &spec)
    {
        return std::make_unique<TavroloWidgetWidget>(
            spec, false, std::nullopt, nullptr, TileEnvironment{.registry = &registry});
    }

    // Shared with the sources of every controller made here. GoogleTest constructs a new fixture
    // for each test, so the recorded calls start out empty.
    std::shared_ptr<FakeCalendarData> data = std::make_shared<FakeCalendarData>();
};

TEST_F(TileQueriesTest, BuildingTilesStartsNoQueryTheControllersFetchOneTurnLater)
{
    start();
    const auto basic = controllerFor<BasicCalendarQueryController>(weekCalendar());
    const auto progress = controllerFor<ProgressCalendarWithQueryController>(progressCalendar());
    const auto week = tile(weekCalendar());
    const auto month = tile(progressCalendar());
    // Controllers and tiles both exist by now, so a query sent from a constructor would already be
    // recorded here.
    EXPECT_TRUE(data->sessionCalls.empty());
    EXPECT_TRUE(data->metricCalls.empty());

    settle();
    // One first fetch each, however many tiles show them.
    EXPECT_EQ(data->sessionCalls.size(), 1U);
    EXPECT_EQ(data->metricCalls.size(), 1U);
}

TEST_F(TileQueriesTest, TheWeekViewMovedBackAsksForThatCalendarWeek)
{
    start();
    const auto controller = controllerFor<BasicCalendarQueryController>(weekCalendar());
    const auto week = tile(weekCalendar());
    // The click below needs a visible, laid-out button, as QTest::mouseClick aims at the widget's
    // centre by default.
    week->resize(600, 400);
    week->show();
    settle();
    // Pins the starting week, so that the later 3 March can only come from the click.
    ASSERT_EQ(controller->dateRange().start.toString(), DateTime::local(2025, 3, 10).toString());

    QWidget *previous = nullptr;
    // The button is found by its accessible name, so changing that text breaks this test.
    for (auto *candidate : week->findChildren<QWidget *>()) {
        if (candidate->accessibleName() == QStringLiteral("Previous week"))
            previous = candidate;
    }
    ASSERT_NE(previous, nullptr);
    QTest::mouseClick(previous, Qt::LeftButton);
    settle();
    // One step back moves both ends by seven days: 10 becomes 3 March and 16 becomes 9 March. The
    // newest recorded call must start on the same day as the controller's range.
    EXPECT_EQ(controller->dateRange().start.toString(), DateTime::local(2025, 3, 3).toString());
    EXPECT_EQ(controller->dateRange().end.toString(), DateTime::local(2025, 3, 9).toString());
    EXPECT_EQ(data->sessionCalls.back().first.toString(), DateTime::local(2025, 3, 3).toString());
}

TEST_F(TileQueriesTest, ChoosingTheShownProgressRangeAgainFetchesNothing)
{
    start();
    controllerFor<ProgressCalendarWithQueryController>(progressCalendar());
    const auto month = tile(progressCalendar());
    month->resize(600, 400);
    month->show();
    settle();
    // A baseline instead of a fixed number, so only fetches caused by the calls below count.
    const std::size_t fetched = data->metricCalls.size();
    auto *calendar = month->findChild<calendars::ProgressCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);

    // Offset 0 selects the range already on display, so the count must stay put.
    calendar->showMonthsAfter(0);
    settle();
    EXPECT_EQ(data->metricCalls.size(), fetched);

    // Looked up again because the earlier pointer would dangle if the tile replaced its calendar
    // during settle().
    calendar = month->findChild<calendars::ProgressCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    // A different range must cost exactly one fetch. This also proves the calendar is connected,
    // so the unchanged count above means something.
    calendar->showMonthsAfter(1);
    settle();
    EXPECT_EQ(data->metricCalls.size(), fetched + 1);
}

} // namespace
} // namespace tavrolo::home::testing
