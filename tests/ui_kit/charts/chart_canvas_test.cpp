/*
 * Paints small charts into a 100 × 100 image and checks single pixels, then sends mouse events and
 * counts paints on live canvases. The fixture registers a theme service before each test and
 * removes it afterwards, and the suite runs once light and once dark. Most tests go through one
 * render helper that fixes the scale, so a chart position converts straight to a pixel. The
 * transparent background makes alpha the measure of what was drawn. Each render also saves an
 * enlarged screenshot.
 */
#include "ui_kit/charts/chart_canvas.h"

#include "runtime/service_registry.h"
#include "support/paint_counter.h"
#include "support/screenshots.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavrolo::charts {
namespace {

using chart_core::ArgbColor;
using chart_core::ChartCanvasData;
using chart_core::ChartLineSeries;
using chart_core::ChartSpot;

constexpr ArgbColor blue{0xFF0000FFU};
constexpr ArgbColor red{0xFFFF0000U};

class ChartCanvasTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The test parameter chooses the theme: true is dark, false is light. The registry is a
        // shared instance, so TearDown has to take the service out again before the next test puts
        // in its own.
        m_theme = std::make_shared<kit::ThemeService>(GetParam());
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<kit::ThemeService>(); }

    // Without titles the plot is the whole 100 × 100 canvas: one chart unit per pixel, y up.
    static QImage render(ChartCanvasData data, const char *name)
    {
        // Overwrites the range and the grid of the given data, so a test cannot choose its own
        // here.
        data.maxX = 100;
        data.maxY = 100;
        data.showGrid = false;
        ChartCanvas canvas;
        canvas.resize(100, 100);
        canvas.setData(std::move(data));
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
        // Only the screenshot is enlarged. The returned image keeps one pixel per unit, which the
        // pixel checks rely on.
        QImage large = image.scaled(300, 300);
        const QString theme = GetParam() ? QStringLiteral("dark") : QStringLiteral("light");
        // The saved path is empty when saving fails. The file name is made of the given name and
        // the theme, so two renders with the same name would write to the same file.
        EXPECT_FALSE(
            testing::saveScreenshot(
                large, QStringLiteral("chart-canvas-%1-%2.png").arg(QLatin1String(name), theme))
                .isEmpty());
        return image;
    }

    // More than half opaque counts as drawn, so the faint pixels at an antialiased edge do not.
    static bool inked(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; }

    std::shared_ptr<kit::ThemeService> m_theme;
};

TEST_P(ChartCanvasTest, ALineWithAGapDrawsTwoSegments)
{
    // The gap spot breaks the line between x 40 and 60. Pixel 50 lies in the break, while 20 and
    // 80 lie on the two segments.
    const ChartLineSeries line{.spots = {{0, 50}, {40, 50}, ChartSpot::gap(), {60, 50}, {100, 50}},
                               .color = blue,
                               .width = 2};
    const QImage image = render({.lineSeries = {line}}, "gap");
    EXPECT_TRUE(inked(image, 20, 50));
    EXPECT_FALSE(inked(image, 50, 50));
    EXPECT_TRUE(inked(image, 80, 50));
}

TEST_P(ChartCanvasTest, AStepLineHoldsEachLevelUntilTheNextSpot)
{
    // Pixel y is 100 minus chart y.
    ChartLineSeries line{.spots = {{0, 20}, {50, 80}, {100, 80}},
                         .color = blue,
                         .width = 2,
                         .curved = true,
                         .isStepLine = true};
    // Both curved and step are set, and the step must win. The level 20 is drawn in row 80 up to x
    // 50, where the line rises to level 80 in row 20. A straight line would pass x 25 at height
    // 50.
    const QImage image = render({.lineSeries = {line}}, "step");
    EXPECT_TRUE(inked(image, 25, 80));
    EXPECT_FALSE(inked(image, 25, 50)); // where a straight or curved line would pass
    EXPECT_TRUE(inked(image, 50, 50));
    EXPECT_TRUE(inked(image, 75, 20));
    // A dense step line is drawn as the band of its columns.
    line.spots.clear();
    // 1,001 spots over 100 pixels are about ten per column. The level jumps between the spots at
    // 49.9 and 50, so the dense drawing has its riser in the same place as the sparse one.
    for (int i = 0; i <= 1000; ++i)
        line.spots.push_back({i / 10.0, i < 500 ? 20.0 : 80.0});
    const QImage dense = render({.lineSeries = {line}}, "step-dense");
    EXPECT_TRUE(inked(dense, 25, 80));
    EXPECT_TRUE(inked(dense, 50, 50));
    EXPECT_FALSE(inked(dense, 25, 50));
    EXPECT_TRUE(inked(dense, 75, 20));
}

TEST_P(ChartCanvasTest, ASidesFontSizeSetsItsLabelsSize)
{
    // Counts the drawn pixels within the 60 reserved for the left titles. Both renders use the
    // same text at the same interval, so the font size is what makes the counts differ.
    const auto inkOfLeftLabels = [](std::optional<double> fontSize, const char *name) {
        ChartCanvasData data;
        data.titles.left = {.shown = true,
                            .reservedSize = 60,
                            .interval = 50,
                            .labelBuilder =
                                [](double, const chart_core::ChartTitleMeta &) {
                                    return chart_core::ChartAxisLabel{.text = QStringLiteral("88")};
                                },
                            .fontSize = fontSize};
        const QImage image = render(std::move(data), name);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 60; ++x)
                ink += inked(image, x, y) ? 1 : 0;
        return ink;
    };
    const int standard = inkOfLeftLabels(std::nullopt, "font-standard");
    EXPECT_GT(standard, 0);
    // Ink grows in both directions with the font size, so the larger font has to give more than
    // twice the count.
    EXPECT_GT(inkOfLeftLabels(22.0, "font-large"), 2 * standard);
}

TEST_P(ChartCanvasTest, ADashMeasuresItsPixelsWhateverThePenWidth)
{
    // A QPen measures its dashes in pen widths, so a pattern of 8 handed on unchanged would give
    // dashes of 16 pixels with this width of 2.
    const ChartLineSeries line{
        .spots = {{0, 50}, {100, 50}}, .color = blue, .width = 2, .dashPattern = {8, 8}};
    const QImage image = render({.lineSeries = {line}}, "dash");
    // Holds the length of each drawn run; gaps only close a run. Dashes and gaps of 8 over 64
    // pixels give 8, 8, 8, 8 and a trailing 0.
    std::vector<int> runs{0};
    for (int x = 0; x < 64; ++x) {
        const bool on = inked(image, x, 50) || inked(image, x, 49);
        if (on)
            ++runs.back();
        else if (runs.back() > 0)
            runs.push_back(0);
    }
    ASSERT_GE(runs.size(), 3U);
    // The last entry is left out because it may be an empty run or one cut off at the end of the
    // scan. One pixel of tolerance allows for soft dash ends.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        EXPECT_NEAR(runs[i], 8, 1) << i;
}

TEST_P(ChartCanvasTest, AStackedRodHasARoundedTop)
{
    // The rod spans x 30 to 70 and rows 20 to 100, with its colour change at chart y 30, row 70.
    // The border takes 2 pixels on the inside, so the fill is sampled from x 33 and row 24, just
    // past it.
    chart_core::ChartBarRod rod{.fromY = 0,
                                .toY = 80,
                                .color = blue,
                                .width = 40,
                                .stackSegments = {{0, 30, blue}, {30, 80, red}},
                                .topRadius = 12,
                                .innerBorderColor = ArgbColor{0xFF00FF00U},
                                .innerBorderWidth = 2};
    const QImage image = render({.barGroups = {{.x = 50, .rods = {rod}}}}, "rod");
    EXPECT_FALSE(inked(image, 31, 21)); // the corner is cut
    EXPECT_EQ(QColor(image.pixel(50, 24)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(50, 95)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(33, 95)), QColor(Qt::blue));  // square bottom
    EXPECT_EQ(QColor(image.pixel(30, 95)), QColor(Qt::green)); // the border inside the outline
    EXPECT_FALSE(inked(image, 29, 95));
}

TEST_P(ChartCanvasTest, LinesAreDrawnOverBars)
{
    const ChartLineSeries line{.spots = {{0, 50}, {100, 50}}, .color = red, .width = 4};
    const chart_core::ChartBarRod rod{.toY = 80, .color = blue, .width = 40};
    const QImage image =
        render({.lineSeries = {line}, .barGroups = {{.x = 50, .rods = {rod}}}}, "line-over-bar");
    // The line is 4 wide and covers rows 48 to 52 across the bar. Row 70 is clear of it and shows
    // the bar alone.
    EXPECT_EQ(QColor(image.pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(50, 70)), QColor(Qt::blue));
}

TEST_P(ChartCanvasTest, AFillSwitchesColourHardWhereTheLinesCross)
{
    // A at y 50, B rising from 0 to 100: they cross at x 50.
    ChartLineSeries a{.spots = {{0, 50}, {100, 50}}, .color = blue, .width = 0.01};
    // Strokes of width 0.01 leave almost no ink, so the sampled colours come from the fill between
    // the lines.
    ChartLineSeries b{.spots = {{0, 0}, {100, 100}}, .color = red, .width = 0.01};
    const auto gradient = chart_core::directionalFillGradient(blue, red, a.spots, b.spots);
    ASSERT_TRUE(gradient);
    // The fill names its two lines by their index in lineSeries, so a and b must be passed to
    // render in this order.
    const chart_core::ChartFillBetween fill{.fromSeries = 0,
                                            .toSeries = 1,
                                            .gradient = gradient->colors,
                                            .gradientStops = gradient->stops};
    const QImage image = render({.lineSeries = {a, b}, .fills = {fill}}, "fill");
    const auto colourAt = [&](int x, int y) { return QColor::fromRgba(image.pixel(x, y)); };
    // At x 30 the fill lies between B at 30 and A at 50, and row 60 is height 40, inside it. A is
    // above there, so the fill is blue; at x 70 B is above and it is red.
    EXPECT_GT(colourAt(30, 60).blue(), 0);
    EXPECT_EQ(colourAt(30, 60).red(), 0);
    // Two pixels on either side of the crossing must already show one colour. A gradient that
    // blended across the crossing would leave blue at x 52.
    EXPECT_GT(colourAt(48, 51).blue(), 0);
    // Row 49 holds the faint edge of A's own stroke, row 48 the fill alone.
    EXPECT_EQ(colourAt(52, 48).blue(), 0);
    EXPECT_GT(colourAt(70, 40).red(), 0);
}

TEST_P(ChartCanvasTest, PointerEventsReportTheSpotsNearTheirX)
{
    ChartCanvas canvas;
    canvas.resize(100, 100);
    // The spot is at x 50, and 9 pixels away still touches it while 11 does not.
    canvas.setData({.lineSeries = {{.spots = {{50, 90}}}}, .maxX = 100, .maxY = 100});
    std::vector<std::pair<chart_core::ChartTouchEventKind, std::size_t>> seen;
    canvas.setTouchCallback([&seen](const auto &event, const auto &response) {
        seen.emplace_back(event.kind, response.touchedSpots.size());
    });
    // Builds the event by hand and delivers it synchronously, so the callback has run when the
    // call returns. The held buttons include the pressed one except on release, where it is
    // already up; a move with a button given is therefore a drag.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent event(type,
                          at,
                          canvas.mapToGlobal(at),
                          button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    using Kind = chart_core::ChartTouchEventKind;
    send(QEvent::MouseMove, {59, 10}, Qt::NoButton);
    send(QEvent::MouseMove, {61, 10}, Qt::NoButton);
    send(QEvent::MouseButtonPress, {55, 10}, Qt::LeftButton);
    send(QEvent::MouseMove, {45, 10}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {45, 10}, Qt::LeftButton);
    send(QEvent::MouseButtonPress, {45, 10}, Qt::RightButton);
    // The same move event is a hover without a button and starts a pan with the left one held. A
    // right press reports a secondary tap and no tap down.
    const decltype(seen) expected{{Kind::PointerHover, 1},
                                  {Kind::PointerHover, 0},
                                  {Kind::TapDown, 1},
                                  {Kind::PanStart, 1},
                                  {Kind::PanEnd, 1},
                                  {Kind::SecondaryTap, 1}};
    EXPECT_EQ(seen, expected);
}

using tavrolo::testing::PaintCounter;

// Every step of a transition draws the whole chart: a state the drawn one cannot move to (a
// first fill, another count of spots) is drawn once, one of the same shape moves over steps.
TEST_P(ChartCanvasTest, OnlyAStateOfTheSameShapeIsDrawnOnTheWay)
{
    const ChartCanvasData threeSpots{
        .lineSeries = {{.spots = {{0, 10}, {50, 20}, {100, 30}}}}, .maxX = 100, .maxY = 100};
    // A copy raised by 40 keeps the number of spots, so each spot has a counterpart to move from.
    ChartCanvasData higher = threeSpots;
    for (ChartSpot &spot : higher.lineSeries[0].spots)
        spot.y += 40;
    ChartCanvasData twoSpots = threeSpots;
    twoSpots.lineSeries[0].spots.pop_back();

    struct Case
    {
        const char *name;
        std::optional<ChartCanvasData> before;
        ChartCanvasData after;
        bool moves;
    };

    const std::vector<Case> cases{{"a first fill", std::nullopt, threeSpots, false},
                                  {"another count of spots", threeSpots, twoSpots, false},
                                  {"the same spots elsewhere", threeSpots, higher, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartCanvas canvas;
        canvas.resize(100, 100);
        // showData sets the starting state before the counting starts, and setData later brings
        // the change under test. Each case has its own canvas, so no state carries over.
        if (c.before)
            canvas.showData(*c.before);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        // Showing the window causes paints of its own. The wait lets them pass, and the counter
        // starts only afterwards, so it sees just the paints that follow setData.
        QTest::qWait(50);
        PaintCounter paints(canvas);
        canvas.setData(c.after);
        // Three times the transition's length leaves room for it to finish, so a late extra paint
        // would still be counted against the cases that allow exactly one.
        QTest::qWait(ChartCanvas::transitionMs * 3);
        if (c.moves)
            EXPECT_GE(paints.count, 3);
        else
            EXPECT_EQ(paints.count, 1);
    }
}

// Runs each test of the suite twice, with false for the light theme and true for the dark one.
INSTANTIATE_TEST_SUITE_P(LightAndDark, ChartCanvasTest, ::testing::Bool());

} // namespace
} // namespace tavrolo::charts
