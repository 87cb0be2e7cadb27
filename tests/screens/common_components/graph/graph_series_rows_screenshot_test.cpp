/*
 * Renders the series rows in their desktop and compact forms, next to an open and a closed
 * section, and saves one picture with light and dark side by side. Two builder functions supply
 * series chosen to show many row states at once, and the fixture registers their metric names
 * before anything is drawn. Each shot builds a new page, shows it, opens one row's details and
 * toggles one card, lets the animations run and then trims the page to its content before grabbing
 * it.
 */
#include "screens/common_components/graph/graph_metric_list/collapsible_section.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "support/fixed_custom_metrics.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

// Sets just the fields that differ between the samples. An empty metric or name is allowed and
// used for composite parents and for a series with nothing chosen yet.
TavroloVariable
shotSeries(const char *key, const char *metric, const char *name, std::uint32_t color)
{
    TavroloVariable variable;
    variable.key = QString::fromLatin1(key);
    variable.metric = QString::fromLatin1(metric);
    variable.name = QString::fromLatin1(name);
    variable.color = {color};
    return variable;
}

std::vector<TavroloVariable> desktopSeries()
{
    // The first row carries a moving average, a limit, an own time range and a filter together, so
    // its expanded details have something to show in each of these parts.
    auto distance = shotSeries("distance", "training.distance", "Distance", 0xFF3B82F6U);
    distance.showMovingAverage = true;
    // One default-made limit is enough here, as no value or colour is given to it.
    distance.limits.resize(1);
    distance.timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(
        {common::DateTime::local(2024, 5, 1), common::DateTime::local(2024, 5, 31)});
    distance.filters = {
        widget_spec::TavroloFilter{.metric = QStringLiteral("training.type"),
                                   .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                                   .values = {widget_spec::Json("running")}}};
    auto range = shotSeries("band", "", "", 0xFF22C55EU);
    range.type = GraphType::Range;
    range.position = 1;
    range.children = {shotSeries("low", "sleep.hr_lowest", "", 0xFF22C55EU),
                      shotSeries("high", "sleep.hr_average", "", 0xFFF97316U)};
    // The second child needs its own position, since both start at 0.
    range.children[1].position = 1;
    auto score = shotSeries("score", "sleep.score", "", 0xFFA855F7U);
    score.type = GraphType::Bar;
    score.position = 2;
    return {distance, range, score};
}

std::vector<TavroloVariable> compactSeries()
{
    auto hrv = shotSeries("hrv", "sleep.hrv_average", "HRV", 0xFF22C55EU);
    hrv.showAverage = true;
    auto stacked = shotSeries("stack", "", "", 0xFF3B82F6U);
    stacked.type = GraphType::StackedBar;
    stacked.position = 1;
    stacked.children = {shotSeries("z1", "training.hr_zone_1", "Zone 1", 0xFF9AA5B1U),
                        shotSeries("z2", "training.hr_zone_2", "Zone 2", 0xFF4A90C2U),
                        shotSeries("z3", "training.hr_zone_3", "Zone 3", 0xFF4CAF7AU)};
    for (int i = 0; i < 3; ++i)
        stacked.children[static_cast<std::size_t>(i)].position = i;
    // Has neither metric nor name, so the picture also covers a row that is still waiting for a
    // choice.
    auto blank = shotSeries("blank", "", "", 0xFFF97316U);
    blank.position = 2;
    return {hrv, stacked, blank};
}

class GraphSeriesRowsScreenshotTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        QStringList names;
        // Must cover the metrics used by the two builders that are to be found as custom metrics;
        // a new sample series with another metric should be added here too.
        for (const char *name : {"training.distance",
                                 "sleep.hr_lowest",
                                 "sleep.hr_average",
                                 "sleep.score",
                                 "sleep.hrv_average",
                                 "training.hr_zone_1",
                                 "training.hr_zone_2",
                                 "training.hr_zone_3"})
            names << QString::fromLatin1(name);
        tavrolo::testing::registerCustomMetricsNamed(m_registry, names);
    }

    QImage shoot(bool dark)
    {
        // Set before the widgets are built, so the whole page is created under the wanted theme.
        m_theme->setDarkMode(dark);
        QWidget page;
        tavrolo::testing::fillWithPageBackground(page);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);

        auto *desktop = new GraphVariableList({.variables = desktopSeries()}, {}, m_registry);
        // 960 plus the two margins of 16 gives the page width of 992 used below.
        desktop->setFixedWidth(960);
        column->addWidget(desktop);

        auto *lower = new QHBoxLayout;
        lower->setSpacing(24);
        auto *compact = new GraphVariableList({.variables = compactSeries()}, {}, m_registry);
        // At 600 the list is compact but not yet in the phone layout, which starts below that
        // width. With the spacing of 24, the sections beside it get 960 - 600 - 24 = 336.
        compact->setFixedWidth(600);
        lower->addWidget(compact, 0, Qt::AlignTop);
        auto *sections = new QVBoxLayout;
        sections->setSpacing(12);
        auto *open = new CollapsibleSection(
            {.title = QStringLiteral("Trends"),
             .children = {new kit::TavroloCheckbox(true, {}, QStringLiteral("Show average")),
                          new kit::TavroloCheckbox(
                              false, {}, QStringLiteral("Show moving average"))},
             .isExpanded = true});
        auto *closed =
            new CollapsibleSection({.title = QStringLiteral("Advanced"),
                                    .children = {new QLabel(QStringLiteral("Hidden row"))},
                                    .isExpanded = false});
        sections->addWidget(open);
        sections->addWidget(closed);
        sections->addStretch(1);
        lower->addLayout(sections, 1);
        column->addLayout(lower);
        column->addStretch(1);

        // The height of 1400 is provisional; the stretch at the bottom takes up what the content
        // leaves over.
        page.resize(992, 1400);
        page.show();
        tavrolo::testing::runFor(100);
        // Toggling comes after the page has been shown and has run for a while, because rows pick
        // their layout from the real width and compactCard() is null in the desktop layout. At 960
        // the details start hidden, so this call opens them.
        desktop->rows()[0]->toggleDetails();
        compact->rows()[0]->compactCard()->toggleCollapsed();
        // Long enough for the opening and closing to finish; otherwise the size hint below would
        // be taken in mid-movement.
        tavrolo::testing::runFor(500);
        page.adjustSize();
        // Keeps the width and takes the height from the content, now that the toggled parts have
        // their final size.
        page.resize(992, page.sizeHint().height());
        tavrolo::testing::runFor(100);
        return page.grab().toImage();
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphSeriesRowsScreenshotTest, DesktopAndCompactRowsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    // The test checks that a picture was saved and does not compare pixels, so its look has to be
    // judged by eye.
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("graph-series-rows.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::graph
