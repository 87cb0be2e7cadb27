/*
 * Covers the progress bar, the circular gauge and the single-value display, from plain
 * calculations up to live widgets. The first tests call layout, text and data functions directly
 * with numbers, so they need no widget. The later ones build widgets on the themed fixture and
 * read back colours, fill, texts and rectangles. The gauge test depends on the order of its
 * resize, show and input calls, since each step starts from the animation state left by the one
 * before.
 */
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/content_widgets/progress_bar_widget.h"
#include "ui_kit/content_widgets/progress_data.h"
#include "ui_kit/content_widgets/progress_layout.h"
#include "ui_kit/content_widgets/query_value_widget.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

using widget_spec::LimitType;

TEST(ProgressLayoutTest, BarFillsToTheFractionAndMarksAnOvershootTarget)
{
    // The fraction is 150 / 100 = 1.5, so the fill stops at 1.0 and a marker shows where the
    // target lies inside the full bar: 100 / 150 = 2/3 of the way along 298 pixels, about 198.67.
    const ProgressBarLayout over = layoutProgressBar(300, 100, progressFraction(150, 100));
    EXPECT_TRUE(over.singleRow);
    EXPECT_EQ(over.fill, 1.0);
    ASSERT_TRUE(over.marker);
    EXPECT_NEAR(over.marker->left(), (300.0 - 2) * 2 / 3, 1e-9);
    EXPECT_EQ(over.marker->height(), progressBarHeight);

    // Widths 199 and 200 pin the switch from two rows to one. At half the target there is no
    // overshoot, hence no marker.
    const ProgressBarLayout half = layoutProgressBar(199, 100, progressFraction(50, 100));
    EXPECT_FALSE(half.singleRow);
    EXPECT_EQ(half.fill, 0.5);
    EXPECT_FALSE(half.marker);
    EXPECT_TRUE(layoutProgressBar(200, 100, 0.5).singleRow);

    // A zero or negative target counts as no progress, which keeps a division by zero or a
    // negative fill out of the layout.
    for (const double target : {0.0, -5.0}) {
        EXPECT_EQ(progressFraction(80, target), 0.0);
        EXPECT_EQ(layoutProgressBar(300, 100, progressFraction(80, target)).fill, 0.0);
    }
}

TEST(ProgressLayoutTest, GaugeSizesFollowTheSpace)
{
    GaugeInputs expanded{.label = QStringLiteral("Steps")};
    // The height decides here: 66 less 6 leaves 60, and 60 / 1.45 gives a radius of about 41.38.
    // The ring is 0.12 of that, about 4.97, which is why the check against 5.0 needs its wider
    // tolerance.
    const GaugeLayout layout = layoutGauge(expanded, 120 + 8, 60 + 6);
    EXPECT_NEAR(layout.radius, 60 / 1.45, 1e-9);
    EXPECT_NEAR(layout.ringWidth, 0.12 * 60 / 1.45, 1e-9);
    EXPECT_NEAR(layout.ringWidth, 5.0, 0.05);
    EXPECT_NEAR(gaugePercentageFontSize(layout.radius), 17.4, 0.05);
    EXPECT_FALSE(layout.footer);

    struct RingCase
    {
        double radius;
        std::optional<double> given;
        double width;
    };

    // Without a given width the ring takes 0.12 of the radius up to a cap: radius 10 gives 1.2,
    // but radius 200 gives 20 and not 24. A given width that is too thin is raised to a bound that
    // depends on the radius: 0.5 becomes 0.8 at radius 10, and 2 becomes 6 at radius 100.
    for (const RingCase &c : {RingCase{200, std::nullopt, 20},
                              RingCase{10, std::nullopt, 1.2},
                              RingCase{10, 0.5, 0.8},
                              RingCase{100, 2.0, 6.0}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_NEAR(gaugeRingWidth(c.radius, c.given), c.width, 1e-9);
    }
    // The compact gauge is held to half its size; an unbounded space takes the size.
    const GaugeInputs compact{.size = 80, .layoutMode = GaugeLayoutMode::Compact};
    EXPECT_EQ(layoutGauge(compact, 400, 400).radius, 40);
    EXPECT_EQ(layoutGauge(compact, std::nullopt, std::nullopt).radius, 40);
    // Even in almost no space the radius stops at 2 and does not shrink towards zero.
    EXPECT_EQ(gaugeRadius(1, 1, 80, std::nullopt), 2);
}

TEST(ProgressLayoutTest, GaugeFooterTakesTheFirstGivenText)
{
    const GaugeInputs base{.label = QStringLiteral("Label"),
                           .title = QStringLiteral("Title"),
                           .showFooterTitle = true};
    EXPECT_EQ(gaugeFooterText(base), QStringLiteral("Title"));
    GaugeInputs footer = base;
    footer.footerTitle = QStringLiteral("Weekly distance");
    EXPECT_EQ(gaugeFooterText(footer), QStringLiteral("Weekly distance"));
    // Assigning `QString()` makes the footer title present but empty, which differs from leaving
    // it unset: the empty text wins and hides the footer, with no fallback to "Title".
    footer.footerTitle = QString();
    EXPECT_FALSE(gaugeFooterText(footer));
    // A title of spaces counts as blank, and "Label" does not step in for it.
    GaugeInputs blankTitle = base;
    blankTitle.title = QStringLiteral("  ");
    EXPECT_FALSE(gaugeFooterText(blankTitle));
    GaugeInputs off = base;
    off.showFooterTitle = false;
    EXPECT_FALSE(gaugeFooterText(off));
    GaugeInputs compact = base;
    compact.layoutMode = GaugeLayoutMode::Compact;
    EXPECT_FALSE(gaugeFooterText(compact));
    // The footer's 28 pixels come off the gauge's height.
    EXPECT_NEAR(layoutGauge(base, 400, 60 + 4 + 28).radius, 60 / 1.45, 1e-9);
}

TEST(ProgressLayoutTest, SingleValueTexts)
{
    EXPECT_EQ(queryValueText(std::nullopt, {}, false), QStringLiteral("\u2013"));
    EXPECT_EQ(queryValueText(12.345, {}, false), QStringLiteral("12.3"));
    // A missing value decides the text before the count is looked at, so a count of 4 still reads
    // as no data.
    EXPECT_EQ(queryValueCountText(std::nullopt, 4), QStringLiteral("No data in this range"));
    EXPECT_EQ(queryValueCountText(3.0, 1), QStringLiteral("1 value"));
    EXPECT_EQ(queryValueCountText(3.0, 2), QStringLiteral("2 values"));
    EXPECT_FALSE(queryValueCountText(3.0, std::nullopt));
    EXPECT_EQ(queryValueMaxTextHeight(std::nullopt), 32);
    // Both bounded heights fit (height - 32) * 0.4: 240 * 0.4 = 96 and 120 * 0.4 = 48. Without a
    // height the result is 32.
    EXPECT_EQ(queryValueMaxTextHeight(272), 96);
    EXPECT_NEAR(queryValueMaxTextHeight(152), 48, 1e-9);
}

TEST(ProgressDataTest, FormsAndEquality)
{
    const ProgressBarData data{.currentValue = 750,
                               .targetValue = 1000,
                               .label = QStringLiteral("km"),
                               .title = QStringLiteral("Weekly")};
    // The text is compared whole, so key order matters, whole doubles keep their ".0" and an unset
    // unit is written as null.
    EXPECT_EQ(data.toJson(),
              QStringLiteral(R"({"currentValue":750.0,"targetValue":1000.0,"label":"km",)"
                             R"("title":"Weekly","unit":null})"));
    EXPECT_EQ(data.toString(),
              QStringLiteral("ProgressBarData(currentValue: 750.0, targetValue: 1000.0, label: km, "
                             "title: Weekly, unit: null)"));
    // The unit appears in both written forms but takes no part in equality. The hash must ignore
    // it too, because equal values need equal hashes to work as keys in a QHash.
    ProgressBarData withUnit = data;
    withUnit.unit = QStringLiteral("m");
    EXPECT_EQ(data, withUnit);
    EXPECT_EQ(qHash(data), qHash(withUnit));
    EXPECT_EQ(toString(ProgressWidgetType::Circular),
              QStringLiteral("ProgressWidgetType.circular"));
    EXPECT_EQ(toString(GaugeLayoutMode::Compact), QStringLiteral("GaugeLayoutMode.compact"));
}

// Adds nothing to `ThemedTest`; it gives the widget tests a suite of their own, apart from the
// fixture-free ones above.
class ProgressWidgetsTest : public testing::ThemedTest
{};

TEST_F(ProgressWidgetsTest, BarColourFollowsTheLimitType)
{
    struct Case
    {
        double current;
        LimitType limit;
        QRgb colour;
    };

    // Reaching the limit exactly already counts against a LessThan target: 100 of 100 is red,
    // while 80 of 100 is still orange. Colours are written as alpha, red, green, blue.
    for (const Case &c : {Case{150, LimitType::MoreThan, 0xFF15803D},
                          Case{80, LimitType::LessThan, 0xFFC2410C},
                          Case{100, LimitType::LessThan, 0xFFDC2626}}) {
        ProgressBarWidget bar(
            {.currentValue = c.current, .targetValue = 100, .limitType = c.limit});
        EXPECT_EQ(bar.progressColor().rgba(), c.colour) << c.current;
    }
    ProgressBarWidget noTarget({.currentValue = 80, .targetValue = 0});
    EXPECT_EQ(noTarget.progressColor().rgba(), 0xFFDC2626);
}

TEST_F(ProgressWidgetsTest, GaugeAnimatesUntilItsFirstResizeAndOnEveryValueChange)
{
    CircularProgressWidget gauge({.currentValue = 50, .targetValue = 100, .gauge = {}});
    // Qt holds back the resize event of a hidden widget until it is shown, so 200 x 120 is the
    // gauge's starting size and the later 160 x 100 is its first real change.
    gauge.resize(200, 120);
    gauge.show();
    EXPECT_TRUE(gauge.isAnimating());
    // The animation runs on wall time: a loaded machine may take longer than its length.
    EXPECT_TRUE(testing::waitFor([&gauge] { return !gauge.isAnimating(); }));
    EXPECT_DOUBLE_EQ(gauge.shownFill(), 0.5);

    gauge.resize(160, 100);
    EXPECT_FALSE(gauge.isAnimating());
    EXPECT_DOUBLE_EQ(gauge.shownFill(), 0.5);
    // Going back to the starting size must not bring the animation back either.
    gauge.resize(200, 120);
    EXPECT_FALSE(gauge.isAnimating());

    gauge.setInputs({.currentValue = 80, .targetValue = 100, .gauge = {}});
    EXPECT_TRUE(gauge.isAnimating());
    // Read straight after the change, the fill is still on its way to 80 / 100 = 0.8.
    EXPECT_LT(gauge.shownFill(), 0.8);
}

TEST_F(ProgressWidgetsTest, SingleValueShowsADashWithoutData)
{
    QueryValueWidget empty({.count = 0});
    EXPECT_EQ(empty.valueText(), QStringLiteral("\u2013"));
    EXPECT_EQ(empty.countText(), QStringLiteral("No data in this range"));
    // 4.25 is exact in binary, so this is a true tie, and it rounds up to 4.3, not to the even
    // digit 4.2.
    QueryValueWidget one({.value = 4.25, .count = 1});
    EXPECT_EQ(one.valueText(), QStringLiteral("4.3"));
    EXPECT_EQ(one.countText(), QStringLiteral("1 value"));
}

// From a new widget's single cell to a large card, the value's line lies inside the part the
// widget draws in and holds its text whole: no wider and no taller than the line.
TEST_F(ProgressWidgetsTest, SingleValueShowsWholeInEverySize)
{
    const QSize sizes[] = {{90, 28}, {104, 40}, {160, 60}, {200, 140}, {420, 300}};
    const std::optional<double> values[] = {std::nullopt, 41340.0, 1234567.8};
    for (const QSize size : sizes) {
        for (const auto value : values) {
            QueryValueWidget widget(
                {.value = value, .metric = QStringLiteral("training.distance"), .count = 3});
            // The widget is never shown, so the rectangles and the font read below have to be
            // right from its current size alone, without a delivered resize event.
            widget.resize(size);
            const QRectF line = widget.valueRect();
            const QFontMetricsF metrics(widget.valueFont());
            const std::string where = std::to_string(size.width()) + "x"
                                      + std::to_string(size.height()) + " "
                                      + widget.valueText().toStdString();
            // The rectangles nest: the value's line inside the content part, and that inside the
            // widget. The text is then measured in the widget's own font, with half a pixel
            // allowed for rounding.
            EXPECT_TRUE(QRectF(widget.rect()).contains(widget.contentRect())) << where;
            EXPECT_TRUE(widget.contentRect().contains(line)) << where;
            EXPECT_LE(kit::tabularTextWidth(metrics, widget.valueText()), line.width() + 0.5)
                << where;
            EXPECT_LE(metrics.height(), line.height() + 0.5) << where;
        }
    }
}

} // namespace
} // namespace tavrolo::content_widgets
