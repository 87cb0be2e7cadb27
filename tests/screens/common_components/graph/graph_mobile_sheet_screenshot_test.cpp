#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/edit_metric_sheet.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_mobile.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/metric_picker/graph_limit_editor_mobile.h"
#include "support/screenshots.h"
#include "support/window_shots.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

TavroloVariable
shotMobileSeries(const char *key, const char *metric, const char *name, int position)
{
    TavroloVariable series;
    series.key = QString::fromLatin1(key);
    series.metric = QString::fromLatin1(metric);
    series.name = QString::fromLatin1(name);
    series.position = position;
    series.color = {0xFF3B82F6U};
    series.calculationType = CalculationType::Cumulative;
    return series;
}

std::vector<TavroloVariable> phoneSeries()
{
    auto distance = shotMobileSeries("d", "training.distance", "Distance", 0);
    distance.limits = {
        {QStringLiteral("l1"), 150.0, {0xFF448AFFU}, widget_spec::LimitType::LessThan},
        {QStringLiteral("l2"), 72.5, {0xFFEF4444U}, widget_spec::LimitType::MoreThan}};
    distance.showMovingAverage = true;
    auto stacked = shotMobileSeries("z", "", "", 1);
    stacked.type = GraphType::StackedBar;
    stacked.children = {shotMobileSeries("z1", "training.hr_zone_1", "Zone 1", 0),
                        shotMobileSeries("z2", "training.hr_zone_2", "Zone 2", 1)};
    auto score = shotMobileSeries("s", "sleep.score", "", 2);
    score.color = {0xFF123456U};
    return {distance, stacked, score};
}

class GraphMobileSheetScreenshotTest : public tavrolo::testing::ThemedTest
{
protected:
    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphMobileSheetScreenshotTest, NarrowRowsAndTheOpenSheetInLightAndDark)
{
    GraphVariableList *list = nullptr;
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        {390, 760},
        [&](QWidget &window) {
            auto *column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 16, 0, 0);
            list = new GraphVariableList({.variables = phoneSeries()}, {}, m_registry);
            list->setFixedWidth(390);
            column->addWidget(list);
            column->addStretch(1);
        },
        [&](QWidget &) {
            ASSERT_EQ(list->layoutType(), VariableSelectorLayoutType::Mobile) << list->width();
            ASSERT_NE(list->rows()[0]->mobileRow(), nullptr);
            list->rows()[0]->mobileRow()->openEditSheet();
        });
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("graph-mobile-rows-sheet.png"))
            .isEmpty());
}

TEST_F(GraphMobileSheetScreenshotTest, SheetWithEverySectionOpenInLightAndDark)
{
    std::vector<QImage> shots;
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        QWidget page;
        page.setAutoFillBackground(true);
        page.setPalette(m_theme->palette());
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 16, 0, 16);
        auto series = phoneSeries()[0];
        series.timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(
            {common::DateTime::local(2024, 5, 1), common::DateTime::local(2024, 5, 31)});
        auto *sheet = new EditMetricSheet(
            {.series = series,
             .calculationTypes = availableCalculationTypes(widget_spec::XAxisType::Date)},
            {},
            m_registry);
        column->addWidget(sheet);
        page.resize(390, 2400);
        page.show();
        tavrolo::testing::runFor(100);
        for (const auto section : {EditMetricSheet::Section::Advanced,
                                   EditMetricSheet::Section::Trends,
                                   EditMetricSheet::Section::ExtraVisualizations,
                                   EditMetricSheet::Section::MetricSpecific})
            sheet->toggleSection(section);
        if (auto *limits = sheet->findChild<metric_picker::GraphLimitEditorMobile *>())
            limits->controller()->toggleOpen(QStringLiteral("l2"));
        tavrolo::testing::runFor(800);
        page.resize(390, page.sizeHint().height());
        tavrolo::testing::runFor(200);
        shots.push_back(page.grab().toImage());
    }
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots[0], shots[1], QStringLiteral("graph-mobile-edit-sheet.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::graph
