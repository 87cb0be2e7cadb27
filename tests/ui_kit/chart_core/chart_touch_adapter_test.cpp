/*
 * Checks how touch events on line and bar charts drive a shared hover controller.
 * ChartTouchAdapter builds settings or a callback around a controller pointer; the tests call that
 * callback with made-up events and responses, then read the controller's hovered x and indicator
 * indices. Caller callbacks run alongside, and their order relative to the hover change is part of
 * what is checked. Further tests cover the tooltip text, the indicator style and copying the
 * controller's indicators back into the series.
 */
#include "ui_kit/chart_core/chart_touch_adapter.h"

#include "ui_kit/chart_core/chart_hover_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::chart_core {
namespace {

using Kind = ChartTouchEventKind;

// Only the first series has a spot at x 5, while both have one at 0 and 10. The same x can
// therefore sit at different indices, or be absent from one series.
std::vector<ChartLineSeries> twoSeries()
{
    return {ChartLineSeries{.spots = {{0, 1}, {5, 2}, {10, 3}}},
            ChartLineSeries{.spots = {{0, 4}, {10, 6}}}};
}

ChartTouchResponse touchedAt(double x)
{
    return ChartTouchResponse{.touchedSpots = {ChartTouchedSpot{.spot = {x, 1}}}};
}

// Gives each test a fresh controller over the x values 0, 5 and 10, and a list in which callbacks
// record the order they ran in.
class ChartTouchAdapterTest : public ::testing::Test
{
protected:
    // The returned callback works on m_controller through a pointer, so a test sees its effect on
    // the fixture directly.
    ChartLineTouchSettings settingsWith(ChartLineTouchOptions options)
    {
        return ChartTouchAdapter::lineTouchData(&m_controller, twoSeries(), std::move(options));
    }

    ChartHoverController m_controller{{0, 5, 10}};
    std::vector<QString> m_calls;
};

TEST_F(ChartTouchAdapterTest, EndingEventsHideTheHoverEvenWithATouchCallback)
{
    for (const Kind kind : {Kind::PointerExit, Kind::TapUp, Kind::PanEnd}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The hover starts at 5 and the response points at 10. An empty hover afterwards shows
        // that an ending event neither keeps the old x nor moves to the touched one.
        m_controller.showAtX(5);
        m_calls.clear();
        const ChartLineTouchSettings settings = settingsWith(
            {.onTouch = [this](const auto &, const auto &) { m_calls.push_back("touch"); },
             .onTouchDown = [this] { m_calls.push_back("down"); },
             .onTouchUp = [this] { m_calls.push_back("up"); }});
        settings.touchCallback(ChartTouchEvent{.kind = kind}, touchedAt(10));
        EXPECT_FALSE(m_controller.hoveredX());
        // The general callback runs before the specific one, and an ending event does not trigger
        // onTouchDown.
        EXPECT_EQ(m_calls, (std::vector<QString>{"touch", "up"}));
    }
}

TEST_F(ChartTouchAdapterTest, ATapDownCallsBackThenMovesTheHover)
{
    const ChartLineTouchSettings settings = settingsWith({.onTouchDown = [this] {
        m_calls.push_back("down");
        // Checked inside the callback: the hover must still be unset at this moment, because it
        // moves only after onTouchDown returns.
        EXPECT_FALSE(m_controller.hoveredX());
    }});
    settings.touchCallback(ChartTouchEvent{.kind = Kind::TapDown}, touchedAt(10));
    EXPECT_EQ(m_calls, (std::vector<QString>{"down"}));
    EXPECT_EQ(m_controller.hoveredX(), 10);
    // The map goes from series index to spot index: x 10 is the third spot of series 0 but the
    // second of series 1.
    EXPECT_EQ(m_controller.indicatorIndices(), (std::map<int, int>{{0, 2}, {1, 1}}));
}

TEST_F(ChartTouchAdapterTest, AHoverWithoutASpotUsesTheFallbackOrChangesNothing)
{
    m_controller.showAtX(0);
    QSignalSpy changed(&m_controller, &ChartHoverController::changed);
    const ChartTouchEvent hover{.kind = Kind::PointerHover, .localPosition = {40, 12}};
    settingsWith({}).touchCallback(hover, {});
    // With neither a spot nor a fallback the hover stays at 0 and no change signal is sent, so
    // listeners do not redraw for nothing.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_controller.hoveredX(), 0);

    const ChartLineTouchSettings withFallback =
        settingsWith({.resolveFallbackX = [](QPointF position) -> std::optional<double> {
            // The pointer is at 40, so 40 / 8 gives x 5, where only series 0 has a spot, at index
            // 1.
            return position.x() / 8;
        }});
    withFallback.touchCallback(hover, {});
    EXPECT_EQ(m_controller.hoveredX(), 5);
    EXPECT_EQ(m_controller.indicatorIndices(), (std::map<int, int>{{0, 1}}));
}

TEST_F(ChartTouchAdapterTest, EventsAfterTheControllerIsGoneDoNothing)
{
    auto controller = std::make_unique<ChartHoverController>(std::vector<double>{0, 5});
    bool touchedUp = false;
    const ChartLineTouchSettings settings = ChartTouchAdapter::lineTouchData(
        controller.get(), twoSeries(), {.onTouchUp = [&touchedUp] { touchedUp = true; }});
    // The settings outlive the controller, as a chart may still deliver events after its
    // controller is destroyed. The callback must notice this and skip the hover, yet still run the
    // caller's onTouchUp.
    controller.reset();
    settings.touchCallback(ChartTouchEvent{.kind = Kind::PanUpdate}, touchedAt(5));
    settings.touchCallback(ChartTouchEvent{.kind = Kind::PanEnd}, {});
    EXPECT_TRUE(touchedUp);
}

TEST_F(ChartTouchAdapterTest, PointerHoverSettingsHandOverToTheTrackball)
{
    const ChartLineTouchSettings settings = settingsWith(
        {.context = ChartTooltipTheme{
             .isDark = false, .dividerColor = {0xFF101010U}, .cardColor = {0xFFFAFAFAU}}});
    EXPECT_TRUE(settings.enabled);
    EXPECT_FALSE(settings.handleBuiltInTouches);
    EXPECT_TRUE(settings.distanceAlongXOnly);
    EXPECT_EQ(settings.touchSpotThreshold, 10);
    ASSERT_TRUE(settings.tooltip);
    EXPECT_EQ(settings.tooltip->borderColor, ArgbColor{0xFF101010U});
    // The card colour keeps its RGB and gets alpha 0xF2, about 95 percent opaque.
    EXPECT_EQ(settings.tooltip->backgroundColor, ArgbColor{0xF2FAFAFAU});
    ASSERT_TRUE(settings.spotIndicator);
    // The indicator's line is transparent and has no width, so only the dot shows. The dot is the
    // series blue mixed with white: red and green rise from 0 to 0x38, which is 56 or about 22
    // percent of 255, while blue is already full.
    EXPECT_EQ(settings.spotIndicator(ArgbColor{0xFF0000FFU}),
              (ChartSpotIndicatorStyle{.lineColor = {0x00000000U},
                                       .lineWidth = 0,
                                       .dotRadius = 5,
                                       .dotColor = {0xFF3838FFU},
                                       .dotStrokeColor = {0xCCFFFFFFU},
                                       .dotStrokeWidth = 2}));

    // Without a tooltip theme in the options no tooltip is set up.
    EXPECT_FALSE(settingsWith({}).tooltip);
    const ChartLineTouchSettings inspect =
        settingsWith({.interactionMode = ChartTouchInteractionMode::MobileInspect});
    // In the inspect mode touches are disabled and no callback exists, so a caller must test it
    // before calling.
    EXPECT_FALSE(inspect.enabled);
    EXPECT_FALSE(inspect.touchCallback);
}

TEST_F(ChartTouchAdapterTest, TooltipLinesNameTheirSeriesWhereTheyHaveAName)
{
    const ArgbColor red{0xFFFF0000U};
    // Names are looked up by series index. Index 1 has an empty name and index 4 lies past the end
    // of the list; both lines then show just the value, without dot or label.
    const ChartLineTooltipSettings tooltip = ChartTouchAdapter::tooltipData(
        ChartTooltipTheme{.isDark = true}, {QStringLiteral("Power"), QString()});
    const std::vector<ChartTooltipLine> lines =
        tooltip.linesFor({ChartTouchedSpot{.seriesIndex = 0, .spot = {1, 2.5}, .color = red},
                          ChartTouchedSpot{.seriesIndex = 1, .spot = {1, 7}, .color = red},
                          ChartTouchedSpot{.seriesIndex = 4, .spot = {1, 3.14159}, .color = red}});
    const ArgbColor white{0xFFFFFFFFU};
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].spans,
              (std::vector<ChartTooltipTextSpan>{{QStringLiteral("● "), red},
                                                 {QStringLiteral("Power: "), white, 500},
                                                 {QStringLiteral("2.5"), white, 600}}));
    EXPECT_EQ(lines[1].spans,
              (std::vector<ChartTooltipTextSpan>{{QStringLiteral("7"), white, 600}}));
    EXPECT_EQ(lines[2].spans,
              (std::vector<ChartTooltipTextSpan>{{QStringLiteral("3.14"), white, 600}}));
}

TEST_F(ChartTouchAdapterTest, TooltipValuesDropTrailingZeros)
{
    // Values are rounded to two decimals and then lose trailing zeros, so 10.001 becomes 10.00 and
    // finally 10, with the decimal point dropped as well.
    const std::pair<double, const char *> cases[] = {
        {7, "7"}, {2.5, "2.5"}, {3.14159, "3.14"}, {10.001, "10"}, {-0.5, "-0.5"}, {0.1, "0.1"}};
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ChartTouchAdapter::formatTooltipValue(value), QString::fromUtf8(expected));
    }
}

TEST_F(ChartTouchAdapterTest, AppliedIndicatorsReplaceOnlyTheShowingIndicators)
{
    std::vector<ChartLineSeries> series = twoSeries();
    // Old indicators are set first to show that they are replaced by the controller's, not added
    // to.
    series[0].showingIndicators = {0, 1};
    series[1].color = ArgbColor{0xFF00FF00U};
    m_controller.showAtX(5);
    const std::vector<ChartLineSeries> applied =
        ChartTouchAdapter::applyIndicators(series, m_controller);
    ASSERT_EQ(applied.size(), 2U);
    EXPECT_EQ(applied[0].showingIndicators, (std::vector<int>{1}));
    // The second series has no spot at x 5, so its list ends up empty.
    EXPECT_TRUE(applied[1].showingIndicators.empty());
    EXPECT_EQ(applied[1].color, series[1].color);
    EXPECT_EQ(applied[1].spots, series[1].spots);
}

} // namespace
} // namespace tavrolo::chart_core

namespace tavrolo::chart_core {
namespace {

TEST(ChartBarTouchTest, TheHoverFollowsTheTouchedGroupOrTheFallbackX)
{
    struct Case
    {
        const char *name;
        ChartTouchEventKind kind;
        std::optional<int> touchedGroup;
        bool withFallback;
        std::optional<double> hovered;
    };

    // A touched group index is looked up in the list of group x values, so index 1 gives 20 and
    // wins over the fallback. The fallback 12.5 is kept as it is, not snapped to 10 or 20.
    const Case cases[] = {
        {"a rod hovers its group's x", ChartTouchEventKind::PointerHover, 1, true, 20},
        {"between rods the fallback x", ChartTouchEventKind::PanUpdate, std::nullopt, true, 12.5},
        {"without a fallback nothing", ChartTouchEventKind::TapDown, std::nullopt, false, {}},
        {"an exit hides", ChartTouchEventKind::PointerExit, 1, true, {}},
    };
    for (const Case &c : cases) {
        ChartHoverController controller({10, 20, 30});
        int downs = 0;
        ChartBarTouchOptions options{.onTouchDown = [&downs] { ++downs; }};
        if (c.withFallback)
            options.resolveFallbackX = [](QPointF) { return std::optional<double>(12.5); };
        const ChartTouchCallback callback =
            ChartTouchAdapter::barTouchData(&controller, {10, 20, 30}, std::move(options));
        ChartTouchResponse response;
        if (c.touchedGroup)
            response.touchedRod = ChartTouchedRod{.groupIndex = *c.touchedGroup};
        callback({.kind = c.kind}, response);
        EXPECT_EQ(controller.hoveredX(), c.hovered) << c.name;
        // A drag update counts as a touch down just like a tap, while hovering and leaving do not.
        EXPECT_EQ(downs,
                  c.kind == ChartTouchEventKind::PointerHover
                          || c.kind == ChartTouchEventKind::PointerExit
                      ? 0
                      : 1)
            << c.name;
    }
}

TEST(ChartBarTouchTest, TheInspectModeLeavesTouchesToItsLayer)
{
    ChartHoverController controller;
    EXPECT_FALSE(ChartTouchAdapter::barTouchData(
        &controller, {}, {.interactionMode = ChartTouchInteractionMode::MobileInspect}));
}

} // namespace
} // namespace tavrolo::chart_core
