#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/graph/graph_dashboard_card.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "tests/screens/common_components/graph/daily_chart_rows.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::graph {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::Json;

TavroloVariableWithData dailySeries(const char *metric,
                                    const char *name,
                                    std::uint32_t color,
                                    widget_spec::GraphType type,
                                    double base,
                                    double swing)
{
    TavroloVariableWithData series;
    series.variable.key = QString::fromLatin1(metric);
    series.variable.metric = series.variable.key;
    series.variable.name = QString::fromLatin1(name);
    series.variable.type = type;
    series.variable.color = {color};
    if (type != widget_spec::GraphType::Bar)
        series.variable.yAxisSide = widget_spec::YAxisSide::Right;
    for (int day = 0; day < 21; ++day)
        appendDayRows(
            series, QDate(2024, 6, 3).addDays(day), std::round(base + swing * std::sin(day * 0.7)));
    return series;
}

class GraphCardScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override { runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme); }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<kit::ThemeService>(); }

    std::shared_ptr<GraphWithDataQueryController> controllerFor(const QString &id)
    {
        const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = id});
        return widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
            id,
            [this, spec] {
                return std::make_shared<GraphWithDataQueryController>(spec, m_registry);
            },
            m_registry);
    }

    static std::vector<TavroloVariableWithData> threeSeries()
    {
        return {dailySeries("training.distance",
                            "Distance",
                            0xFF3B82F6U,
                            widget_spec::GraphType::Bar,
                            40'000,
                            25'000),
                dailySeries("sleep.hr_resting",
                            "Resting heart rate",
                            0xFFF97316U,
                            widget_spec::GraphType::Line,
                            50,
                            4),
                dailySeries("sleep.hrv_average",
                            "HRV",
                            0xFF22C55EU,
                            widget_spec::GraphType::SmoothLine,
                            62,
                            9)};
    }

    static void showChart(GraphWithDataQueryController &controller, bool correlations)
    {
        auto config = controller.graphConfig();
        config.xAxisType = widget_spec::XAxisType::Date;
        config.showLegend = true;
        config.showCorrelations = correlations;
        config.correlationMode = widget_spec::CorrelationMode::Heatmap;
        controller.graphConfig.set(config);
        controller.seriesData.set(threeSeries());
        controller.hasData.set(true);
        if (!correlations)
            return;
        controller.correlationData.set(Json{
            {"correlationMatrix",
             {{"Distance", {{"Distance", 1.0}, {"Resting heart rate", 0.42}, {"HRV", -0.37}}},
              {"Resting heart rate",
               {{"Distance", 0.42}, {"Resting heart rate", 1.0}, {"HRV", -0.81}}},
              {"HRV", {{"Distance", -0.37}, {"Resting heart rate", -0.81}, {"HRV", 1.0}}}}},
            {"selectedMetrics", Json::array()},
            {"variableColors",
             {{"Distance", 0xFF3B82F6U},
              {"Resting heart rate", 0xFFF97316U},
              {"HRV", 0xFF22C55EU}}},
            {"allVariableNames", {"Distance", "Resting heart rate", "HRV"}},
        });
    }

    /// Loading, error, empty and chart views two by two, and below them a dashboard card with
    /// the pointer over it: its actions button and the correlations of its series.
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        QWidget page;
        page.resize(2 * 390 + 3 * 12, 2 * 300 + 340 + 4 * 12);
        tavrolo::testing::fillWithPageBackground(page);
        auto *grid = new QGridLayout(&page);
        grid->setSpacing(12);
        std::vector<std::unique_ptr<GraphWidgetStateNotifier>> adapters;
        const char *ids[] = {"loading", "error", "empty", "chart"};
        int at = 0;
        for (const char *id : ids) {
            const QString name = QString::fromLatin1(id);
            auto controller = controllerFor(name);
            controller->isLoading.set(name == u"loading");
            controller->hasError.set(name == u"error");
            controller->errorMessage.set(
                QString::fromLatin1(GraphWithDataQueryController::fetchErrorMessage));
            if (name == u"chart")
                showChart(*controller, false);
            adapters.push_back(
                std::make_unique<GraphWidgetStateNotifier>(controller->spec(), name, m_registry));
            grid->addWidget(
                new GraphWithDataQuery(
                    {.widgetId = name, .title = QStringLiteral("Riding"), .onEditWidget = [] {}},
                    adapters.back().get(),
                    m_registry),
                at / 2,
                at % 2);
            ++at;
        }
        const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
            {.id = QStringLiteral("framed"), .title = QStringLiteral("Recovery and load")});
        auto *card = new GraphDashboardCard(spec, {}, m_registry);
        showChart(*controllerFor(QStringLiteral("framed")), true);
        auto *frame = new dashboard_cards::DashboardWidgetWithActionButtons(
            {.spec = spec,
             .contentBuilder = [card](QWidget *, const auto &) { return card; },
             .showMenu = [](QWidget *, auto, auto) -> QCoro::Task<void> { co_return; },
             .menuItemsBuilder =
                 [](QWidget *, const auto &, bool, bool, int, int) {
                     return dashboard_cards::CardItems{};
                 }});
        frame->setFixedHeight(340);
        grid->addWidget(frame, 2, 0, 1, 2);
        page.show();
        frame->setHovered(true);
        tavrolo::testing::runFor(600);
        return page.grab().toImage();
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphCardScreenshotTest, StatesInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    EXPECT_FALSE(tavrolo::testing::saveStacked(light, dark, QStringLiteral("graph-card-states.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::graph
