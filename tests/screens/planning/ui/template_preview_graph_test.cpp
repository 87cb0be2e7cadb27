/*
 * Drives the template preview through its unit choice, zone switch, hint, hover card, factory and
 * legend, reading results back from chart data and child widgets instead of pixels. Steps go in
 * through the constructor together with the fixture's athlete notifier, and the chart's data
 * follows each change of unit or zone switch. Visibility checks need the graph to be shown first,
 * because Qt reports a child of a hidden window as not visible. The two light and dark tests only
 * save pictures to look at; they compare nothing.
 */
#include "screens/planning/ui/template_preview_graph.h"

#include "features/planning/training_session_template.h"
#include "features/settings/athlete_settings_notifier.h"
#include "screens/planning/ui/template_preview_chart.h"
#include "screens/planning/ui/template_preview_factory.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"
#include "tests/features/planning/workout_step_builders.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_box_label_overlay.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::planning_ui {
namespace {

using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::testing::heartRateIntervals;
using planning::testing::timedStep;

class TemplatePreviewGraphTest : public tavrolo::testing::ThemedTest
{
protected:
    // Held by shared_ptr because the graphs and, in the factory test, the service registry take
    // the same notifier.
    std::shared_ptr<settings::AthleteSettingsNotifier> m_athlete =
        std::make_shared<settings::AthleteSettingsNotifier>();
};

TEST_F(TemplatePreviewGraphTest, UnitChoiceAndZoneSwitchRedrawTheChart)
{
    // One step aims at power and the other at heart rate, so both units are on offer. Heart rate
    // is the opening choice although the power step comes first, so step order does not decide it.
    const std::vector steps{
        timedStep(QStringLiteral("Ride"), 600, IntensityTarget{IntensityUnit::power, 220}),
        timedStep(QStringLiteral("Run"), 600, IntensityTarget{IntensityUnit::heartRate, 150})};
    TemplatePreviewGraph graph(steps, 300, m_athlete);
    graph.resize(800, 420);
    graph.show();
    ASSERT_NE(graph.chart(), nullptr);
    EXPECT_EQ(graph.displayUnit(), PreviewUnit::heartRate);
    EXPECT_FALSE(graph.chart()->data().zoneBands.empty());
    auto *zones = graph.findChild<QWidget *>(QStringLiteral("template-preview-zones"));
    ASSERT_NE(zones, nullptr);
    EXPECT_TRUE(zones->isVisible());

    graph.setZonesShown(false);
    EXPECT_TRUE(graph.chart()->data().zoneBands.empty());
    // With the bands gone the axis top sits just above the only heart rate target: 152 for the
    // step at 150.
    EXPECT_EQ(graph.chart()->data().maxY, 152.0);

    // Power offers no zone bands: the switch goes away and the line turns orange.
    graph.chooseUnit(PreviewUnit::power);
    EXPECT_FALSE(zones->isVisible());
    EXPECT_EQ(graph.chart()->data().axisTitle, QStringLiteral("Power (W)"));
    EXPECT_FALSE(graph.showsHint());

    // A unit the steps do not offer falls back to the first offered one.
    graph.chooseUnit(PreviewUnit::rpe);
    EXPECT_EQ(graph.displayUnit(), PreviewUnit::heartRate);
}

TEST_F(TemplatePreviewGraphTest, StepsWithoutTargetsShowTheHintAndNoLine)
{
    // A step without a target still gets a chart, but one with no line and no box labels; the hint
    // takes their place.
    TemplatePreviewGraph graph(
        {timedStep(QStringLiteral("Easy"), 1200, std::nullopt)}, 300, m_athlete);
    graph.resize(800, 420);
    graph.show();
    EXPECT_TRUE(graph.showsHint());
    EXPECT_TRUE(graph.chart()->canvas()->data().lineSeries.empty());
    EXPECT_TRUE(graph.chart()->labels()->labels().empty());

    // With no steps at all there is no chart object, so a caller has to test chart() for null
    // before using it. This graph is never shown, so the message is searched by text and not by
    // visibility.
    TemplatePreviewGraph empty({}, 300, m_athlete);
    EXPECT_EQ(empty.chart(), nullptr);
    const auto texts = empty.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel *label) {
        return label->text() == QStringLiteral("No workout structure defined");
    }));
}

TEST_F(TemplatePreviewGraphTest, HoverOverTheChartNamesTheStepUnderThePointer)
{
    TemplatePreviewGraph graph(heartRateIntervals(), 300, m_athlete);
    graph.resize(900, 420);
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    auto *chart = graph.chart();
    auto *canvas = chart->canvas();
    // The frame is read once the window is exposed and laid out. xToPixel turns minutes into the
    // canvas's own pixels, the coordinates mouseMove expects.
    const auto frame = canvas->frame();
    // Minute 16.5 lies in the first hard interval.
    const QPoint at(static_cast<int>(frame.xToPixel(16.5)),
                    static_cast<int>(frame.plot.center().y()));
    QTest::mouseMove(canvas, at);
    ASSERT_TRUE(chart->hoverController().hoveredX());
    // The tooltip is worked out from the same data and hovered position the chart holds, so its
    // first entry can be checked without reading the painted card.
    const auto tooltip = templateTooltip(chart->data(), chart->hoverController().hoveredX());
    ASSERT_FALSE(tooltip.entries.empty());
    EXPECT_EQ(tooltip.entries[0].value, QStringLiteral("Hard"));
    EXPECT_TRUE(chart->trackball()->cardRect());
    // The labels let the pointer through to the canvas.
    EXPECT_TRUE(chart->labels()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(chart->labels()->labels().empty());
}

TEST_F(TemplatePreviewGraphTest, FactoryDrawsATemplatesStepsAndNothingForAnEmptyOne)
{
    runtime::ServiceRegistry registry;
    registry.put<settings::AthleteSettingsNotifier>(m_athlete);
    registerTemplatePreviewGraphs(registry);
    const auto factory = registry.tryFind<training_details_view::TemplateGraphFactory>();
    ASSERT_TRUE(factory);
    planning::TrainingSessionTemplate shown;
    shown.title = QStringLiteral("Intervals");
    // A title alone is not enough: the factory returns null until the template has a structure.
    EXPECT_EQ(factory->buildTemplateGraph(shown), nullptr);
    shown.structure = heartRateIntervals();
    // The widget is built without a parent, so the test has to own and delete it.
    std::unique_ptr<QWidget> graph(factory->buildTemplateGraph(shown));
    // This must be fatal, since the static_cast below is valid only for a graph of this type.
    ASSERT_NE(qobject_cast<TemplatePreviewGraph *>(graph.get()), nullptr);
    EXPECT_NE(static_cast<TemplatePreviewGraph *>(graph.get())->chart(), nullptr);
}

TEST_F(TemplatePreviewGraphTest, PreviewOfAnIntervalSessionLightAndDark)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(900, 440), [this](QWidget &window) {
            auto *column = new QVBoxLayout(&window);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(new TemplatePreviewGraph(heartRateIntervals(), 300, m_athlete));
            // The stretch takes the height the graph leaves over, keeping the graph at the top of
            // the picture.
            column->addStretch(1);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("template-preview-hr.png"))
                     .isEmpty());
}

TEST_F(TemplatePreviewGraphTest, PacePreviewLightAndDark)
{
    // The steps give pace in two ways, as a value (360) and as a zone number (3), so the picture
    // shows how both sit on one axis.
    const std::vector steps{
        timedStep(QStringLiteral("Easy"),
                  600,
                  IntensityTarget{IntensityUnit::pace, 360},
                  IntensityClass::warmUp),
        timedStep(QStringLiteral("Tempo"), 1200, IntensityTarget{IntensityUnit::paceZone, 3}),
        timedStep(QStringLiteral("Easy"),
                  600,
                  IntensityTarget{IntensityUnit::pace, 360},
                  IntensityClass::coolDown)};
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 440), [&](QWidget &window) {
            auto *column = new QVBoxLayout(&window);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(new TemplatePreviewGraph(steps, 300, m_athlete));
            column->addStretch(1);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("template-preview-pace.png"))
                     .isEmpty());
}

// Four entries fill one line when wide and take a line each when narrower than any of them;
// between, a narrower legend never takes fewer lines.
TEST_F(TemplatePreviewGraphTest, TheLegendWrapsItsEntriesIntoLinesOfItsWidth)
{
    const TemplatePreviewLegend legend(
        {{QStringLiteral("Warm-up"), IntensityClass::warmUp},
         {QStringLiteral("Threshold interval"), IntensityClass::active},
         {QStringLiteral("Rest"), IntensityClass::rest},
         {QStringLiteral("Cool-down"), IntensityClass::coolDown}});
    // Keeps each new height once while the width shrinks from 800 to 1, so the list ends with one
    // entry per line count.
    std::vector<int> heights;
    for (int width = 800; width >= 1; --width) {
        const int height = legend.heightForWidth(width);
        if (heights.empty() || height != heights.back()) {
            if (!heights.empty()) {
                // A height that differs from the last one must be larger; a drop would mean a
                // narrower legend took fewer lines.
                ASSERT_GT(height, heights.back()) << width;
            }
            heights.push_back(height);
        }
    }
    // Four entries can take one, two, three or four lines, so exactly four heights prove that no
    // line count is skipped and that no width gives an odd height in between.
    ASSERT_EQ(heights.size(), 4U);
    const int oneLine = heights.front();
    EXPECT_GE(oneLine, TemplatePreviewLegend::swatch);
    // Every further line adds its height and the gap above it.
    EXPECT_NEAR(heights.back(), 4 * oneLine + 3 * TemplatePreviewLegend::lineGap, 4.0);
    EXPECT_EQ(TemplatePreviewLegend({}).heightForWidth(300), 0);
}

} // namespace
} // namespace tavrolo::planning_ui
