/*
 * Renders a chart sample and two gallery sections in both themes and saves each light and dark
 * pair as one PNG. The sample stands alone on a page from themedPage and is checked before its
 * grab, while the sections go through the inherited shootSection. Each shot sets the mode on the
 * shared m_theme before it builds its widgets, and those widgets are gone before the next shot
 * starts.
 */
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/charts/basic_graph_widget.h"
#include "ui_kit/charts/graph_floating_title.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/charts/rich_legend_widget.h"
#include "ui_kit/gallery/chart_frame_section.h"

#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::gallery {
namespace {

class ChartFrameScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The dashboard chart alone at 1280 × 800 on the theme's page.
    QImage shootDashboardChart(bool dark)
    {
        m_theme->setDarkMode(dark);
        const auto page = themedPage({1280, 800});
        charts::MultiTypeGraphWidget *chart = makeDashboardChartSample();
        // The page owns the chart from here and deletes it on return, so everything read from the
        // chart has to come before that.
        chart->setParent(page.get());
        chart->setGeometry(page->rect());
        // Attached before show(), so that a signal sent while showing is counted.
        // QSignalSpy::wait() returns early only for a new signal; called after one had already
        // come, it would sit out its 2000 ms.
        QSignalSpy prepared(&chart->chart(), &charts::BasicGraphWidget::prepared);
        page->show();
        if (prepared.isEmpty())
            prepared.wait(2000);
        tavrolo::testing::settleEvents();
        runFor(300);
        EXPECT_TRUE(chart->floatingTitle().isVisible());
        EXPECT_TRUE(chart->richLegend().isVisible());
        EXPECT_EQ(chart->richLegend().entries().size(), 3u);
        EXPECT_FALSE(chart->emptyMessage());
        return page->grab().toImage();
    }
};

TEST_F(ChartFrameScreenshotTest, DashboardChartInLightAndDark)
{
    const QImage light = shootDashboardChart(false);
    const QImage dark = shootDashboardChart(true);
    // The grab is in device pixels, so this holds at a device pixel ratio of 1; at 2 the image
    // would be 2560 × 1600.
    ASSERT_EQ(light.size(), QSize(1280, 800));
    const QString path = saveSideBySide(light, dark, QStringLiteral("dashboard-chart.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(ChartFrameScreenshotTest, ChartFrameSectionInLightAndDark)
{
    const QString section = QStringLiteral("chartFrameSection");
    const QImage light = shootSection(section, false, 300);
    const QImage dark = shootSection(section, true, 300);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_FALSE(saveSideBySide(light, dark, QStringLiteral("kit-chart-frame.png")).isEmpty());
}

TEST_F(ChartFrameScreenshotTest, SleepAndActivitySectionInLightAndDark)
{
    const QString section = QStringLiteral("sleepActivityChartsSection");
    const QImage light = shootSection(section, false, 300);
    const QImage dark = shootSection(section, true, 300);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_FALSE(
        saveSideBySide(light, dark, QStringLiteral("kit-sleep-activity-charts.png")).isEmpty());
}

} // namespace
} // namespace tavrolo::gallery
