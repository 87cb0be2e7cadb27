/*
 * Renders the performance widget's views on one page and stores the picture through
 * shootInBothThemes. Fixture builders make the training load, power curves and rankings; coroutine
 * loaders hand them to the real widgets, which take them in asynchronously, so the page has to be
 * shown and its data awaited before the grab. The load data is built once, outside the drawing
 * callback, while widgets and layout are built inside it.
 */
#include "features/training/load/daily_effort_aggregator.h"
#include "screens/home/dashboard_widget/performance_widget_editor.h"
#include "screens/home/dashboard_widget/pmc_widget_content.h"
#include "screens/home/dashboard_widget/power_curve_dashboard_pane.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::home {
namespace {

using common::DateTime;

/// Four months of training with a rest week before the last one.
PmcData trainingBlock()
{
    load::DatedValues efforts;
    const DateTime today = DateTime::now().startOfDay();
    // Effort swings around a base that rises by a quarter point a day: today gives 45 + 0 + 30 =
    // 75. Skipped days get no entry at all, and back 8 to 12 makes a gap of five days in a row.
    for (int back = 120; back >= 0; --back) {
        if (back % 7 == 3 || (back >= 8 && back <= 12)) {
            continue;
        }
        efforts[today.addCalendarDays(-back)] =
            45.0 + 35.0 * std::sin(back / 3.0) + (120 - back) / 4.0;
    }
    return buildPmcData(load::DailyEffortAggregator::calculateTrainingLoad(efforts),
                        DateTime::now());
}

std::vector<training::PowerCurvePoint> curve(double cp, double wPrime, double scale = 1.0)
{
    std::vector<training::PowerCurvePoint> points;
    for (const std::int64_t seconds : training::powerCurveDurations) {
        training::PowerCurvePoint point;
        point.durationSeconds = seconds;
        // The 25 in the divisor damps the shortest efforts: with 275 and 19000 the 5 s point is
        // 275 + 19000 / 30, about 908 W, and the 3600 s point is about 280 W.
        point.watts = scale * (cp + wPrime / static_cast<double>(seconds + 25));
        point.sportType = QStringLiteral("cycling");
        points.push_back(point);
    }
    return points;
}

PowerCurveDashboardData powerFixture()
{
    PowerCurveDashboardData data;
    data.weightKg = 72.0;
    data.comparison.allTime.points = curve(275.0, 19000.0);
    data.comparison.last90Days.points = curve(262.0, 17000.0);
    data.comparison.previousYear.points = curve(250.0, 18000.0, 0.97);
    const DateTime start = DateTime::local(2025, 5, 4, 8);
    for (int i = 0; i < 6; ++i) {
        // Ranks start at 1 while watts fall by 9.5 and dates step back 17 days, so the sixth row
        // has 304.5 W and lies 85 days before the first.
        data.rankings.push_back(
            {i + 1, 352.0 - i * 9.5, QStringLiteral("s%1").arg(i), start.addCalendarDays(-i * 17)});
    }
    return data;
}

class PerformanceWidgetScreenshotTest : public gallery::ThemedGalleryTest
{};

TEST_F(PerformanceWidgetScreenshotTest, LoadPowerRankingsAndEditorInLightAndDark)
{
    const PmcData load = trainingBlock();
    const QString path =
        shootInBothThemes(QStringLiteral("performance_widget.png"), [&](QImage &shot) {
            QWidget page;
            paintInTheme(page);
            auto *grid = new QGridLayout(&page);
            grid->setContentsMargins(12, 12, 12, 12);
            grid->setSpacing(16);
            auto *pmc = new PmcWidgetContent([load]() -> QCoro::Task<PmcLoadResult> {
                co_return PmcLoadResult{load, std::nullopt};
            });
            pmc->setFixedSize(440, 360);
            auto *compactPmc = new PmcWidgetContent([load]() -> QCoro::Task<PmcLoadResult> {
                co_return PmcLoadResult{load, std::nullopt};
            });
            compactPmc->setFixedSize(300, 300);
            const auto fixture = [](PowerPaneRequest) -> QCoro::Task<PowerCurveDashboardData> {
                co_return powerFixture();
            };
            auto *curves =
                new PowerCurveDashboardPane({.sport = QStringLiteral("cycling")}, fixture);
            curves->setFixedSize(440, 300);
            auto *rankings = new PowerCurveDashboardPane(
                {.sport = QStringLiteral("cycling"), .useWattsPerKg = true, .showRankings = true},
                fixture);
            rankings->setFixedSize(300, 300);
            const auto editorSpec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
                {.id = QStringLiteral("performance"),
                 .presentation = widget_spec::PerformanceManagementPresentation{
                     .mode = widget_spec::PerformanceWidgetMode::Power}});
            auto *editor = new PerformanceWidgetEditor(editorSpec, {});
            // Adding a widget to the layout makes it a child of page, which deletes it when the
            // callback ends.
            grid->addWidget(pmc, 0, 0);
            grid->addWidget(compactPmc, 0, 1);
            grid->addWidget(curves, 1, 0);
            grid->addWidget(rankings, 1, 1);
            grid->addWidget(editor, 2, 0, 1, 2);
            page.resize(790, 1000);
            page.show();
            // ASSERT_TRUE returns from this callback, not from the test, so a timeout leaves shot
            // unassigned.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return pmc->shownLayout() && compactPmc->shownLayout() && curves->data()
                       && rankings->data();
            }));
            tavrolo::testing::settleEvents(10);
            shot = page.grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::home
