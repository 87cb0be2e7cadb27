/*
 * Tests the complete graph widget: the chart plus the title, legends and empty message around it.
 * Most cases build a widget of a given size with daily rows, wait until the chart has prepared
 * them, and then read which parts are visible and where. Height is the main input, since it
 * decides how much is shown around the plot. The message wrapping and the title fade are tested on
 * their own widgets, so nothing else can disturb them.
 */
#include "ui_kit/charts/multi_type_graph_widget.h"

#include "support/event_turns.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/graph_floating_title.h"
#include "ui_kit/charts/inline_graph_legend.h"
#include "ui_kit/charts/rich_legend_widget.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::charts {
namespace {

using chart_core::ChartChromeDensity;
using chart_core::ChartLegendPlacement;
using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

// Gives one row per day from 1 May with the value 10 + day + offset, so seven days with offset 5
// run from 15 to 21. Zero days gives a series that is selected but has no rows.
TavroloVariableWithData dailySeries(const char *metric, int days, int offset = 0)
{
    TavroloVariable variable;
    variable.key = QString::fromLatin1(metric);
    variable.metric = QString::fromLatin1(metric);
    variable.name = QString::fromLatin1(metric);
    variable.type = GraphType::Line;
    variable.color = {0xFF3B82F6U};
    TavroloVariableWithData data{.variable = variable};
    for (int day = 0; day < days; ++day)
        data.data.push_back(tavrolo::chart_core::rowFromJson(
            Json{{"date", QDate(2024, 5, 1).addDays(day).toString(Qt::ISODate).toStdString()},
                 {metric, 10 + day + offset}}));
    return data;
}

// The widget at the size with the series, after the chart prepared them.
struct Shown
{
    // Member of a helper that finishes all waiting in its constructor, so a test can read geometry
    // at once.
    MultiTypeGraphWidget graph;

    Shown(QSize size, std::vector<TavroloVariableWithData> series, const QString &title = {})
    {
        graph.resize(size);
        // Animation is off so that positions are final when they are read.
        graph.setAnimate(false);
        graph.setTitle(title);
        // The spy is connected before the data goes in, so that a signal sent during setData is
        // counted as well.
        QSignalSpy prepared(&graph.chart(), &BasicGraphWidget::prepared);
        chart_core::GraphConfiguration configuration;
        configuration.xAxisType = widget_spec::XAxisType::Date;
        graph.setData(configuration, std::move(series));
        // QSignalSpy::wait reacts only to a new emission; calling it after the signal has come
        // would waste the full two seconds.
        if (prepared.isEmpty())
            prepared.wait(2000);
        graph.show();
        tavrolo::testing::settleEvents();
    }
};

// Lets the fade run (a loaded machine may be late with its frames).
bool fadesTo(const GraphFloatingTitle &title, double opacity)
{
    const auto reached = [&] { return std::abs(title.opacity() - opacity) < 1e-9; };
    // Polls in 10 ms steps for at least 3 seconds and returns as soon as the value is met; the
    // final check decides the result.
    for (int waited = 0; waited < 3000 && !reached(); waited += 10)
        QTest::qWait(10);
    return reached();
}

TEST(MultiTypeGraphWidgetTest, EmptyStatesNameWhatIsMissing)
{
    Shown none(QSize(300, 300), {});
    EXPECT_EQ(none.graph.emptyMessage(), QStringLiteral("try to select a metric to display"));
    EXPECT_TRUE(none.graph.emptyState().isVisible());
    EXPECT_FALSE(none.graph.chart().isVisible());
    EXPECT_EQ(none.graph.emptyState().iconSide(), 80);

    // No row in either series is a different case from no series at all and has its own message.
    // The low height also halves the icon from 80 to 40.
    Shown rowless(QSize(300, 66), {dailySeries("a.x", 0), dailySeries("b.y", 0)});
    EXPECT_EQ(rowless.graph.emptyMessage(), QStringLiteral("try to modify the selected metrics"));
    EXPECT_EQ(rowless.graph.emptyState().iconSide(), 40);

    // One series with rows is enough for the chart to appear, even beside an empty one.
    Shown some(QSize(300, 300), {dailySeries("a.x", 0), dailySeries("b.y", 5)});
    EXPECT_FALSE(some.graph.emptyMessage());
    EXPECT_TRUE(some.graph.chart().isVisible());
}

TEST(MultiTypeGraphWidgetTest, ALongMessageWrapsToThreeLines)
{
    GraphEmptyState state;
    state.resize(90, 300);
    state.setMessage(
        QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    const QStringList lines = state.messageLines();
    ASSERT_EQ(lines.size(), 3);
    // The text needs more than three lines at this width, so the last one ends in an ellipsis,
    // U+2026.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));

    // The wrap is kept between layouts and paints, and made again for another width or text.
    state.resize(2000, 300);
    EXPECT_EQ(state.messageLines().size(), 1);
    state.setMessage(QStringLiteral("No data"));
    EXPECT_EQ(state.messageLines(), QStringList{QStringLiteral("No data")});
    // Returning to the first width and text must give the first result again, not the wrap of "No
    // data".
    state.resize(90, 300);
    state.setMessage(
        QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    EXPECT_EQ(state.messageLines(), lines);
}

TEST(MultiTypeGraphWidgetTest, ChromeFollowsTheHeight)
{
    // At 100 pixels even a title that was set stays hidden.
    Shown bare(QSize(400, 100), {dailySeries("a.x", 7)}, QStringLiteral("Title"));
    EXPECT_EQ(bare.graph.framePlan().density, ChartChromeDensity::Minimal);
    EXPECT_FALSE(bare.graph.floatingTitle().isVisible());

    Shown tight(QSize(400, 150), {dailySeries("a.x", 7)}, QStringLiteral("Title"));
    EXPECT_EQ(tight.graph.framePlan().legend, ChartLegendPlacement::BesideTitle);
    EXPECT_TRUE(tight.graph.floatingTitle().isVisible());
    // At 150 the legend sits in the title's trailing slot, so the average is read from there and
    // not from the graph's own inline legend.
    auto *average = qobject_cast<InlineGraphLegend *>(tight.graph.floatingTitle().trailing());
    ASSERT_NE(average, nullptr);
    EXPECT_TRUE(average->valueText().startsWith(QStringLiteral("avg ")));

    Shown compact(QSize(400, 200), {dailySeries("a.x", 7)});
    EXPECT_EQ(compact.graph.framePlan().legend, ChartLegendPlacement::InlineBelow);
    EXPECT_TRUE(compact.graph.inlineLegend().isVisible());
    // The legend touches the lower edge: a height of 200 has its last pixel at 199.
    EXPECT_EQ(compact.graph.inlineLegend().geometry().bottom(), 199);

    Shown full(QSize(400, 300), {dailySeries("a.x", 7), dailySeries("b.y", 7, 5)});
    EXPECT_EQ(full.graph.framePlan().density, ChartChromeDensity::Full);
    EXPECT_TRUE(full.graph.richLegend().isVisible());
    EXPECT_EQ(full.graph.richLegend().entries().size(), 2u);
    // Chart and legend must not overlap, and some space has to stay between them.
    EXPECT_LE(full.graph.chart().geometry().bottom(), full.graph.richLegend().geometry().top() - 8);
}

TEST(MultiTypeGraphWidgetTest, TheTitleStaysBetweenTheAxes)
{
    Shown shown(QSize(500, 300), {dailySeries("a.x", 7)}, QStringLiteral("Distance"));
    GraphFloatingTitle &title = shown.graph.floatingTitle();
    const QRectF plot = shown.graph.chart().plotFrame().plot;
    // The plot's left edge is fractional while widget geometry is whole pixels, so it is cut to an
    // integer before comparing.
    EXPECT_EQ(title.geometry().left(), static_cast<int>(plot.left()));
    EXPECT_EQ(title.geometry().right(), 499);
    EXPECT_TRUE(title.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(title.title(), QStringLiteral("Distance"));
}

TEST(MultiTypeGraphWidgetTest, TheTitleFadesWhileHovering)
{
    // A title of its own hover, so no pointer left by another test moves it.
    chart_core::ChartHoverController hover({1, 2, 3});
    // The title follows this controller, which is declared first and so outlives it.
    GraphFloatingTitle title(hover);
    title.setTitle(QStringLiteral("Distance"));
    EXPECT_DOUBLE_EQ(title.opacity(), 0.5);

    hover.showAtX(2);
    // The target changes at once while the shown opacity moves towards it, so the two are checked
    // separately.
    EXPECT_DOUBLE_EQ(title.targetOpacity(), 0.15);
    EXPECT_TRUE(fadesTo(title, 0.15));

    // Both hovers are active here and the chart's wins: the title stays at 0.15 and rises to 1.0
    // only when the chart hover ends.
    title.setCardHovered(true);
    EXPECT_DOUBLE_EQ(title.targetOpacity(), 0.15);
    hover.hide();
    EXPECT_DOUBLE_EQ(title.targetOpacity(), 1.0);
    EXPECT_TRUE(fadesTo(title, 1.0));
    title.setCardHovered(false);
    EXPECT_TRUE(fadesTo(title, 0.5));
}

TEST(MultiTypeGraphWidgetTest, AHeightOfTwiceTheXLabelsKeepsThem)
{
    Shown low(QSize(400, 40), {dailySeries("a.x", 7)});
    EXPECT_FALSE(low.graph.chart().plotFrame().plot.isEmpty());
    const auto &titles = low.graph.chart().preparation();
    EXPECT_TRUE(titles.showXLabels);
    const QRectF lowPlot = low.graph.chart().plotFrame().plot;
    // The labels are on, yet the plot still reaches into the lowest 10 pixels, so they take little
    // or no height from it.
    EXPECT_GT(lowPlot.bottom(), 40 - 10);

    Shown tall(QSize(400, 160), {dailySeries("a.x", 7)});
    // With 160 pixels available, more than 20 are kept below the plot.
    EXPECT_LT(tall.graph.chart().plotFrame().plot.bottom(), 160 - 20);
}

} // namespace
} // namespace tavrolo::charts
