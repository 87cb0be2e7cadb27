/*
 * Checks the numbers and texts behind a plot of best power against duration. Raw series go through
 * preparePowerCurveSeries, the prepared ones give the y range, and powerCurveCanvasData puts both
 * together for drawing. The x axis is the base-10 logarithm of seconds, so hover positions are
 * passed as std::log10 of a duration. Tooltips, pointer positions and axis labels are checked on
 * their own, without a widget.
 */
#include "screens/training/charts/power_curve_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::training_charts {
namespace {

// Only the day varies between points; it ends up in the date of the tooltip, such as Mar 3, 2024.
training::PowerCurvePoint point(std::int64_t seconds, double watts, int day = 16)
{
    return {.durationSeconds = seconds,
            .watts = watts,
            .sportType = QStringLiteral("cycling"),
            .sessionStartAt = common::DateTime::local(2024, 3, day, 9, 0)};
}

PowerCurveSeriesData series(QString label, std::vector<training::PowerCurvePoint> points)
{
    return {.label = std::move(label), .color = {0xFF2196F3U}, .points = std::move(points)};
}

TEST(PowerCurveModelTest, NiceSteps)
{
    // The steps are 1 or 2 times a power of ten, so 59 gives 10 and 358 gives 100. A zero or
    // negative range has no usable scale and falls back to 1.
    const std::pair<double, double> cases[] = {
        {10, 2}, {59, 10}, {100, 20}, {300, 100}, {358, 100}, {0.5, 0.1}, {0, 1}, {-4, 1}};
    for (const auto &[range, step] : cases) {
        SCOPED_TRACE(range);
        EXPECT_NEAR(powerCurveNiceStep(range), step, 1e-12);
    }
}

// The ASSERT leaves only this helper, which is enough to keep an empty range from being
// dereferenced below.
void expectRange(const std::optional<PowerCurveYRange> &actual, const PowerCurveYRange &expected)
{
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->minY, expected.minY, 1e-9);
    EXPECT_NEAR(actual->maxY, expected.maxY, 1e-9);
    EXPECT_NEAR(actual->step, expected.step, 1e-9);
}

TEST(PowerCurveModelTest, TheYRangeIsPaddedAroundTheShownValues)
{
    const std::vector input{
        series(QStringLiteral("All time"), {point(5, 450), point(60, 300), point(3600, 150)})};
    const auto prepared = preparePowerCurveSeries(input);
    // The values span 150..450 and are widened by 29 at both ends. The padded span of 358 then
    // gives the step of 100.
    expectRange(powerCurveYRange(prepared, {}), {.minY = 121, .maxY = 479, .step = 100});

    const std::vector single{series(QStringLiteral("One"), {point(60, 250)})};
    // A single value has no span of its own, so 250 is widened by 5 each way; the resulting span
    // of 10 gives a step of 2.
    expectRange(powerCurveYRange(preparePowerCurveSeries(single), {}),
                {.minY = 245, .maxY = 255, .step = 2});
    EXPECT_FALSE(powerCurveYRange({}, {}));
}

TEST(PowerCurveModelTest, PreparingSortsAndDropsWhatCannotBeDrawn)
{
    // Durations of zero or less have no finite logarithm. Broken loses both its points and
    // disappears like Empty, while B keeps its one good point.
    const std::vector input{series(QStringLiteral("A"), {point(300, 280), point(5, 900)}),
                            series(QStringLiteral("Empty"), {}),
                            series(QStringLiteral("Broken"), {point(0, 500), point(-5, 600)}),
                            series(QStringLiteral("B"), {point(60, 400), point(0, 700)})};
    const auto prepared = preparePowerCurveSeries(input);
    ASSERT_EQ(prepared.size(), 2U);
    EXPECT_EQ(prepared[0].label, QStringLiteral("A"));
    EXPECT_EQ(prepared[0].points.front().durationSeconds, 5);
    ASSERT_EQ(prepared[1].points.size(), 1U);
    // The y range may be dereferenced because two series survived; it is nullopt when there are
    // none.
    const auto data = powerCurveCanvasData(prepared, {}, *powerCurveYRange(prepared, {}), {});
    for (const auto &line : data.lineSeries) {
        for (const auto &spot : line.spots) {
            EXPECT_TRUE(std::isfinite(spot.x));
        }
    }
}

TEST(PowerCurveModelTest, TheXRangeIsFiveSecondsToAnHourWhateverTheData)
{
    // One point lies before the axis and one after it, yet neither moves its ends.
    const std::vector input{series(QStringLiteral("A"), {point(1, 1200), point(7200, 200)})};
    const auto prepared = preparePowerCurveSeries(input);
    const auto data = powerCurveCanvasData(prepared, {}, *powerCurveYRange(prepared, {}), {});
    EXPECT_DOUBLE_EQ(data.minX, std::log10(5.0));
    EXPECT_DOUBLE_EQ(data.maxX, std::log10(3600.0));
    EXPECT_FALSE(data.titles.left.includeMin);
    EXPECT_EQ(data.titles.left.interval, powerCurveYRange(prepared, {})->step);
}

TEST(PowerCurveModelTest, PerKilogramOnlyWithAWeight)
{
    const PowerCurveUnits perKg{.perKg = true, .weightKg = 80};
    EXPECT_DOUBLE_EQ(perKg.displayed(400), 5.0);
    EXPECT_EQ(perKg.unit(), QStringLiteral("W/kg"));
    // A zero or negative weight cannot divide watts into a sensible figure, so both the value and
    // the unit fall back to plain watts.
    for (const double weight : {0.0, -70.0}) {
        const PowerCurveUnits noWeight{.perKg = true, .weightKg = weight};
        EXPECT_DOUBLE_EQ(noWeight.displayed(400), 400);
        EXPECT_EQ(noWeight.unit(), QStringLiteral("W"));
    }
    const std::vector input{series(QStringLiteral("A"), {point(1200, 300)})};
    const auto tooltip = powerCurveTooltip(input, {.perKg = true, .weightKg = 0}, std::log10(1200));
    ASSERT_TRUE(tooltip);
    EXPECT_TRUE(tooltip->entries[0].value.startsWith(QStringLiteral("300 W \u00b7 ")))
        << tooltip->entries[0].value.toStdString();
}

TEST(PowerCurveModelTest, DurationTexts)
{
    // Only the largest whole unit is kept and the rest is cut off: 90 seconds is 1m and 7300
    // seconds is 2h.
    const std::pair<std::int64_t, const char *> cases[] = {{5, "5s"},
                                                           {15, "15s"},
                                                           {59, "59s"},
                                                           {60, "1m"},
                                                           {90, "1m"},
                                                           {1200, "20m"},
                                                           {3600, "1h"},
                                                           {7300, "2h"}};
    for (const auto &[seconds, text] : cases) {
        EXPECT_EQ(formatPowerCurveDuration(seconds), QString::fromLatin1(text));
    }
}

TEST(PowerCurveModelTest, TheHoverTitlesTheNearestStandardDuration)
{
    EXPECT_EQ(closestPowerCurveDuration(std::log10(1100.0)), 1200);
    // The tie exists in seconds, where 10 is five away from both 5 and 15. Measured on the
    // logarithmic axis 15 would be nearer.
    EXPECT_EQ(closestPowerCurveDuration(std::log10(10.0)), 5) << "the shorter one on a tie";
    EXPECT_EQ(closestPowerCurveDuration(std::log10(1.0)), 5);
    EXPECT_EQ(closestPowerCurveDuration(std::log10(90000.0)), 3600);

    const std::vector input{series(QStringLiteral("2024"), {point(600, 320), point(1800, 280)}),
                            series(QStringLiteral("2023"), {point(60, 500, 3)})};
    EXPECT_FALSE(powerCurveTooltip(input, {}, std::nullopt));
    // The title comes from 1200, the standard duration nearest to 1150. The entry's point is
    // chosen by logarithmic distance: 1800 is 1.57 times 1150, while 1150 is 1.92 times 600, so
    // 280 W wins although 600 is nearer in seconds.
    const auto tooltip = powerCurveTooltip(input, {}, std::log10(1150.0));
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->title, QStringLiteral("20m"));
    EXPECT_EQ(tooltip->cardStyle, chart_core::ChartTooltipCardStyle::PlainText);
    ASSERT_EQ(tooltip->entries.size(), 2U);
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("2024"));
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("280 W \u00b7 Mar 16, 2024"));
    // A series contributes its nearest point however far away it is, here the one at 60 seconds.
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("500 W \u00b7 Mar 3, 2024"));

    // The hover is exactly on the 600 second point, and 320 W over 64 kg is 5.00.
    const auto perKg = powerCurveTooltip(input, {.perKg = true, .weightKg = 64}, std::log10(600.0));
    EXPECT_EQ(perKg->entries[0].value, QStringLiteral("5.00 W/kg \u00b7 Mar 16, 2024"));
}

TEST(PowerCurveModelTest, DomainXOfAPointer)
{
    // The left 36 pixels lie outside the plot, which leaves 400 for the curve. Position 236 is
    // therefore the middle, and 10 is clamped to the start of the axis.
    const QSizeF size(436, 200);
    EXPECT_DOUBLE_EQ(*powerCurveDomainX({10, 50}, size), std::log10(5.0));
    EXPECT_DOUBLE_EQ(*powerCurveDomainX({436, 50}, size), std::log10(3600.0));
    EXPECT_NEAR(
        *powerCurveDomainX({236, 50}, size), (std::log10(5.0) + std::log10(3600.0)) / 2, 1e-12);
}

TEST(PowerCurveModelTest, DurationLabelsKeepTheirDistance)
{
    const auto texts = [](double width) {
        QStringList out;
        for (const auto &label : powerCurveDurationLabels(width)) {
            out.append(label.text);
        }
        return out;
    };
    // Labels come in order of priority, not of position: the later ones only fill gaps that the
    // earlier ones left.
    EXPECT_EQ(texts(600), QStringList({"5s", "1m", "5m", "1h", "30s", "20m", "15s"}));
    // With 124 pixels of plot, 5m would be centred about 30 pixels after 1m. A label is 34 wide,
    // so 5m is left out.
    EXPECT_EQ(texts(160), QStringList({"5s", "1m", "1h"}));
    // At 36 pixels or less nothing remains for the plot.
    EXPECT_TRUE(texts(36).isEmpty());
    EXPECT_TRUE(texts(20).isEmpty());

    const auto wide = powerCurveDurationLabels(600);
    // A 34 wide label centred on the plot's left edge at 36 starts at 19.
    EXPECT_EQ(wide.front().left, 19.0);
    EXPECT_EQ(wide.front().alignment, Qt::AlignHCenter);
    EXPECT_EQ(wide[3].left, 600 - 34.0);
    EXPECT_EQ(wide[3].alignment, Qt::AlignRight);
    // Centred at 36 the label would reach 53, past the width of 50. It is pushed back to start at
    // 16 and aligned right.
    const auto narrow = powerCurveDurationLabels(50);
    ASSERT_EQ(narrow.size(), 1U);
    EXPECT_EQ(narrow.front().alignment, Qt::AlignRight);
    EXPECT_EQ(narrow.front().left, 16.0);
}

} // namespace
} // namespace tavrolo::training_charts
