// The sleep page's workbench over nights stored as a sync stores them.
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "screens/explorer/sleep/sleep_explorer_state.h"
#include "screens/explorer/sleep/sleep_explorer_workbench.h"
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/control_walk_days_nights_templates.h"
#include "ui_kit/charts/chart_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::e2e {
namespace {

class SleepWorkbenchJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

// The stepped lines the workbench's chart draws.
std::size_t drawnSteppedLines(const explorer::SleepExplorerPageWithDrawer &page)
{
    std::size_t drawn = 0;
    for (const auto *layer : page.workbench().graph()->body()->layers()) {
        for (const auto &line : layer->data().lineSeries)
            drawn += line.isStepLine ? 1 : 0;
    }
    return drawn;
}

// Two stored nights, each with its phases, pressed onto the workbench: the chart of their
// phases draws one line per night, each over its own night.
TEST_F(SleepWorkbenchJourney, TwoStoredNightsDrawAPhaseLineEach)
{
    const every_control::WalkNights nights =
        every_control::storeWalkNights(QDate::currentDate().addDays(-9));
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        every_control::openSleepExplorerAt(nights.rideDay));
    ASSERT_NE(page, nullptr) << describeVisible();
    for (const auto &night : std::vector(page->state().workbenchSleeps()))
        page->state().removeFromWorkbench(night.id);
    for (const QDate &day : {nights.rideDay, nights.otherDay}) {
        QWidget *card = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (card = every_control::sleepNightCard(day)); }, 5s))
            << day.toString(Qt::ISODate).toStdString() << describeVisible(&page->sideList());
        click(card);
    }
    ASSERT_TRUE(waitUntil([&] { return page->state().workbenchSleeps().size() == 2; }))
        << page->state().workbenchSleeps().size();

    auto &provider = page->workbench().graphProvider();
    if (provider.selectedVariables().contains(QStringLiteral("hr")))
        provider.toggleVariable(QStringLiteral("hr"));
    if (!provider.selectedVariables().contains(QStringLiteral("hypnogram")))
        provider.toggleVariable(QStringLiteral("hypnogram"));
    std::vector<const sleep::SleepMultiSessionSeries *> stepped;
    ASSERT_TRUE(waitUntil([&] {
        stepped.clear();
        for (const auto &series : provider.chartSeries()) {
            if (series.isStepLine)
                stepped.push_back(&series);
        }
        return stepped.size() == 2 && drawnSteppedLines(*page) == 2;
    })) << stepped.size()
        << " phase series, " << drawnSteppedLines(*page) << " drawn";
    // Each line is its own night's, with that night's phases.
    EXPECT_NE(stepped[0]->label, stepped[1]->label);
    EXPECT_FALSE(stepped[0]->points.empty());
    EXPECT_FALSE(stepped[1]->points.empty());
    shoot(QStringLiteral("sleep-workbench-two-nights"));
}

} // namespace
} // namespace tavrolo::e2e
