/*
 * Follows a workout template from its steps to the preview chart. The steps are first flattened
 * into points on a time axis in minutes, each with the intensity in the chosen unit. Chart data
 * adds the axis range and zone bands to these points, and canvas data, intensity labels and the
 * tooltip are all derived from that chart data. Small builders make the steps, and table-driven
 * cases carry a `what` text that names the failing row. Athlete settings are passed by address and
 * may be null, in which case built-in values apply.
 */
#include "screens/planning/ui/template_preview_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning_ui {
namespace {

using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::LengthUnit;
using planning::RepeatCondition;
using planning::StepType;
using planning::WorkoutStep;
using planning::WorkoutStepPtr;

// The designated initialisers must follow the order in which `WorkoutStep` declares its members,
// so a new field has to be slotted in at its place.
WorkoutStepPtr step(QString name,
                    planning::Length length,
                    std::optional<IntensityTarget> target = std::nullopt,
                    IntensityClass intensityClass = IntensityClass::active)
{
    return std::make_shared<const WorkoutStep>(WorkoutStep{.intensityClass = intensityClass,
                                                           .name = std::move(name),
                                                           .length = length,
                                                           .intensityTarget = target});
}

// The target comes before the name here, unlike in `step`. Steps built without a name are all
// called "Run", which matters where steps are grouped or listed by name.
WorkoutStepPtr seconds(double value,
                       std::optional<IntensityTarget> target = std::nullopt,
                       QString name = QStringLiteral("Run"))
{
    return step(std::move(name), {LengthUnit::second, value}, target);
}

// The number of rounds comes from the condition, not from the length of 1. The fixed name
// "Intervals" appears again in the legend test, and the intensity class is left at the default of
// `WorkoutStep`.
WorkoutStepPtr repeat(std::optional<RepeatCondition> condition, std::vector<WorkoutStepPtr> steps)
{
    return std::make_shared<const WorkoutStep>(WorkoutStep{.name = QStringLiteral("Intervals"),
                                                           .length = {LengthUnit::repetition, 1},
                                                           .type = StepType::repetition,
                                                           .steps = std::move(steps),
                                                           .repeatCondition = condition});
}

IntensityTarget target(IntensityUnit unit,
                       double value,
                       std::optional<double> min = std::nullopt,
                       std::optional<double> max = std::nullopt)
{
    return {unit, value, min, max};
}

// Without zones of the athlete's own, zone targets fall back to the built-in values and no zone
// widens the value axis. The speed unit decides whether a pace is given per kilometre or per mile.
settings::AthleteSettings
athleteWithoutZones(settings::SpeedUnit speed = settings::SpeedUnit::meters)
{
    auto athlete = settings::AthleteSettings::defaultSettings();
    athlete.heartRateZones.clear();
    athlete.paceZones.clear();
    athlete.speedUnit = speed;
    return athlete;
}

std::vector<double> timesOf(const std::vector<TemplateChartPoint> &points)
{
    std::vector<double> times;
    for (const auto &point : points)
        times.push_back(point.timeMinutes);
    return times;
}

TEST(TemplatePreviewData, TenMinuteStepIsSampledEveryHalfMinuteWithItsRange)
{
    const std::vector steps{seconds(600, target(IntensityUnit::heartRate, 150))};
    const auto athlete = settings::AthleteSettings::defaultSettings();

    const auto off = templateChartData(steps, {.showHrZones = false}, &athlete);
    // 600 s give twenty half-minute samples from 0 to 9.5 and one more at the end, 10.0.
    ASSERT_EQ(off.points.size(), 21U);
    EXPECT_EQ(off.points.front().timeMinutes, 0.0);
    EXPECT_EQ(off.points[19].timeMinutes, 9.5);
    EXPECT_EQ(off.points.back().timeMinutes, 10.0);
    for (const auto &point : off.points)
        EXPECT_EQ(point.intensity, 150.0);
    // A single value has no span, so the axis gets the smallest margin of 2 on both sides.
    EXPECT_EQ(off.minY, 148.0);
    EXPECT_EQ(off.maxY, 152.0);
    EXPECT_TRUE(off.zoneBands.empty());

    // The default zones run from 0 to 180, so with their bands the axis spans them all.
    const auto on = templateChartData(steps, {.showHrZones = true}, &athlete);
    EXPECT_EQ(on.minY, 0.0);
    // The span of 180 gets a margin of ten percent, 18, at the top. At the bottom the same margin
    // would reach -18, but the axis stops at 0.
    EXPECT_EQ(on.maxY, 198.0);
    EXPECT_EQ(on.zoneBands.size(), athlete.heartRateZones.size());
}

// The default threshold is 185 bpm, so 80 % gives 148 and 85 % gives 157.25, while bounds given in
// bpm pass through unchanged. Zones count from 0, and a zone with bounds shows their middle: 0 and
// 117 give 58.5. A pace target is stored in seconds and shown in minutes, so 300 becomes 5.0. A
// heart-rate value of 0 counts as not set and gives way to the middle of the range, or to the
// upper bound if that is the only one.
TEST(TemplatePreviewData, TargetsInTheDisplayUnit)
{
    const auto defaults = settings::AthleteSettings::defaultSettings();
    const auto bare = athleteWithoutZones();
    const auto miles = athleteWithoutZones(settings::SpeedUnit::miles);

    struct Case
    {
        const char *what;
        IntensityTarget shown;
        PreviewUnit unit;
        const settings::AthleteSettings *athlete;
        // Empty means that the point must carry no intensity, as for a power target shown in heart
        // rate or a zone number with no zone behind it.
        std::optional<double> value;
        std::optional<double> min;
        std::optional<double> max;
    };

    const Case cases[] = {
        {"% of threshold",
         target(IntensityUnit::percentOfThresholdHr, 80),
         PreviewUnit::heartRate,
         &defaults,
         148.0,
         {},
         {}},
        {"% of threshold with bpm bounds",
         target(IntensityUnit::percentOfThresholdHr, 85, 136, 153),
         PreviewUnit::heartRate,
         &defaults,
         157.25,
         136.0,
         153.0},
        {"heart-rate zone without athlete zones",
         target(IntensityUnit::heartRateZone, 2),
         PreviewUnit::heartRate,
         &bare,
         160.0,
         {},
         {}},
        {"heart-rate zone 0 of the athlete",
         target(IntensityUnit::heartRateZone, 0, 0, 117),
         PreviewUnit::heartRate,
         &defaults,
         58.5,
         0.0,
         117.0},
        {"heart-rate zone past the built-in five",
         target(IntensityUnit::heartRateZone, 5),
         PreviewUnit::heartRate,
         &bare,
         {},
         {},
         {}},
        {"pace zone 0 in metres",
         target(IntensityUnit::paceZone, 0),
         PreviewUnit::pace,
         &bare,
         6.0,
         {},
         {}},
        {"pace zone 0 in miles",
         target(IntensityUnit::paceZone, 0),
         PreviewUnit::pace,
         &miles,
         6.0 * 1.60934,
         {},
         {}},
        {"pace seconds per km",
         target(IntensityUnit::pace, 300, 270, 330),
         PreviewUnit::pace,
         &bare,
         5.0,
         4.5,
         5.5},
        {"heart-rate range without a value",
         target(IntensityUnit::heartRate, 0, 140, 160),
         PreviewUnit::heartRate,
         &defaults,
         150.0,
         140.0,
         160.0},
        {"heart-rate upper bound alone",
         target(IntensityUnit::heartRate, 0, std::nullopt, 160),
         PreviewUnit::heartRate,
         &defaults,
         160.0,
         {},
         160.0},
        {"power", target(IntensityUnit::power, 250), PreviewUnit::power, &defaults, 250.0, {}, {}},
        {"power in heart rate",
         target(IntensityUnit::power, 250),
         PreviewUnit::heartRate,
         &defaults,
         {},
         {},
         {}},
        {"rpe", target(IntensityUnit::rpe, 7), PreviewUnit::rpe, &defaults, 7.0, {}, {}},
    };
    for (const auto &c : cases) {
        const auto points = templatePreviewPoints({seconds(60, c.shown)}, {c.unit, c.athlete});
        ASSERT_FALSE(points.empty()) << c.what;
        // One point is enough, because the template has a single step and its samples share that
        // step's target.
        const auto &point = points.front();
        if (c.value) {
            ASSERT_TRUE(point.intensity) << c.what;
            // The value can come out of a multiplication, such as 6.0 × 1.60934, so it is compared
            // with a tolerance. The bounds compare exactly, which also checks that a missing bound
            // stays missing.
            EXPECT_NEAR(*point.intensity, *c.value, 1e-9) << c.what;
        } else {
            EXPECT_FALSE(point.intensity) << c.what;
        }
        EXPECT_EQ(point.intensityMin, c.min) << c.what;
        EXPECT_EQ(point.intensityMax, c.max) << c.what;
    }
}

// Each step contributes its own start and end, so the moment where two steps meet appears twice. A
// one-minute step gives 0, 0.5 and 1, and the next begins with a second 1. A step measured by
// distance has no duration of its own and is drawn as five minutes, whether it is 10 km or 400 m.
TEST(TemplatePreviewData, StepsAndRepetitionsOnTheTimeAxis)
{
    struct Case
    {
        const char *what;
        std::vector<WorkoutStepPtr> steps;
        std::vector<double> times;
    };

    const Case cases[] = {
        {"half a minute", {seconds(30)}, {0, 0.5}},
        {"any distance lasts five minutes",
         {step("Far", {LengthUnit::kilometer, 10}), step("Near", {LengthUnit::meter, 400})},
         {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10}},
        {"four rounds of two one-minute steps",
         {repeat(RepeatCondition::stepCount(4), {seconds(60), seconds(60)})},
         {0, 0.5, 1, 1, 1.5, 2, 2, 2.5, 3, 3, 3.5, 4, 4, 4.5, 5, 5, 5.5, 6, 6, 6.5, 7, 7, 7.5, 8}},
        {"no condition is one round", {repeat(std::nullopt, {seconds(60)})}, {0, 0.5, 1}},
        {"an empty repetition adds nothing and the next step starts where the last ended",
         {seconds(30), repeat(RepeatCondition::stepCount(3), {}), seconds(30)},
         {0, 0.5, 0.5, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(timesOf(templatePreviewPoints(c.steps, {})), c.times) << c.what;
}

// A condition by time or distance is divided by what one round covers: 3600 s over two one-minute
// steps make 30 rounds, and 5000 m over a 1000 m step make 5. A plain count is limited to 100, so
// 250 is cut down.
TEST(TemplatePreviewData, RepetitionsRepeatByTheLoadEstimatesCount)
{
    // `perRound` must be the exact number of points in one round, or the division gives a wrong
    // count. It is 3 for each one-minute step and 11 for a distance step, which is drawn as five
    // minutes.
    const auto rounds = [](const std::vector<WorkoutStepPtr> &steps, std::size_t perRound) {
        return templatePreviewPoints(steps, {}).size() / perRound;
    };
    // Two one-minute steps give three points each.
    EXPECT_EQ(rounds({repeat(RepeatCondition::time(3600), {seconds(60), seconds(60)})}, 6), 30U);
    EXPECT_EQ(rounds({repeat(RepeatCondition::time(600), {seconds(60), seconds(60)})}, 6), 5U);
    EXPECT_EQ(rounds({repeat(RepeatCondition::stepCount(250), {seconds(60)})}, 3), 100U);
    EXPECT_EQ(
        rounds({repeat(RepeatCondition::distance(5000), {step("Rep", {LengthUnit::meter, 1000})})},
               11),
        5U);
}

TEST(TemplatePreviewData, HugeTemplatesStopAtThePointCap)
{
    // 100 × 100 rounds of a ten-hour step would be millions of points.
    const auto huge = repeat(RepeatCondition::stepCount(100),
                             {repeat(RepeatCondition::stepCount(100), {seconds(36000)})});
    // A single ten-hour step already has 1201 points. The size must equal the limit exactly, so
    // the output is filled up to it and then cut.
    EXPECT_EQ(templatePreviewPoints({huge}, {}).size(), maxPreviewPoints);

    // Repetitions that never reach a step are passed over however deep they nest.
    auto empty = repeat(RepeatCondition::stepCount(100), {});
    // Walking these rounds one by one would multiply by 100 at each level and not finish, so the
    // test would hang if empty repetitions were not skipped. The three points expected below
    // belong to the one-minute step alone.
    for (int level = 0; level < 20; ++level)
        empty = repeat(RepeatCondition::stepCount(100), {empty});
    EXPECT_TRUE(templatePreviewPoints({empty, seconds(60)}, {}).size() == 3);
}

// For the preferred unit, heart rate comes before power and power before pace. Effort on its own
// does not become the preferred unit, although it is offered for selection.
TEST(TemplatePreviewData, UnitsOfferedAndPreferred)
{
    const auto power = seconds(60, target(IntensityUnit::power, 250));
    const auto hr = seconds(60, target(IntensityUnit::heartRateZone, 2));
    const auto pace = seconds(60, target(IntensityUnit::pace, 300));
    const auto rpe = seconds(60, target(IntensityUnit::rpe, 5));
    const auto none = seconds(60, target(IntensityUnit::none, 0));
    EXPECT_EQ(preferredPreviewUnit({power, power}), PreviewUnit::power);
    EXPECT_EQ(preferredPreviewUnit({power, hr}), PreviewUnit::heartRate);
    EXPECT_EQ(preferredPreviewUnit({pace, power}), PreviewUnit::power);
    EXPECT_EQ(preferredPreviewUnit({rpe}), PreviewUnit::heartRate);
    EXPECT_EQ(availablePreviewUnits({power, hr}),
              (std::vector{PreviewUnit::heartRate, PreviewUnit::power}));
    // The offered units come in a fixed order and once each, whatever the order or number of steps
    // that use them.
    EXPECT_EQ(
        availablePreviewUnits({rpe, power, pace, hr, pace}),
        (std::vector{
            PreviewUnit::heartRate, PreviewUnit::pace, PreviewUnit::power, PreviewUnit::rpe}));
    // With no usable target, heart rate is still offered, so the selection has an entry.
    EXPECT_EQ(availablePreviewUnits({none, seconds(60)}), std::vector{PreviewUnit::heartRate});
    // A nested step's target does not offer its unit.
    EXPECT_EQ(availablePreviewUnits({repeat(std::nullopt, {power})}),
              std::vector{PreviewUnit::heartRate});
}

// The margin is ten percent of the span but at least 2, or 0.1 for pace: 100 to 300 becomes 80 to
// 320, and a lone pace of 5 becomes 4.9 to 5.1. The lower end is held at 0 only when the values
// themselves are not negative, so 1 to 3 starts at 0 while -1 to 3 starts at -3. Without values,
// heart rate has a fixed range and power has none.
TEST(TemplatePreviewData, YAxisRanges)
{
    const auto defaults = settings::AthleteSettings::defaultSettings();

    struct Case
    {
        const char *what;
        const settings::AthleteSettings *athlete;
        std::vector<double> values;
        PreviewUnit unit;
        std::optional<PreviewChartAxisRange> range;
    };

    const Case cases[] = {
        {"nothing in heart rate",
         nullptr,
         {},
         PreviewUnit::heartRate,
         PreviewChartAxisRange{95, 190}},
        {"nothing in power", nullptr, {}, PreviewUnit::power, std::nullopt},
        {"one power value", nullptr, {200}, PreviewUnit::power, PreviewChartAxisRange{198, 202}},
        {"one pace value", nullptr, {5}, PreviewUnit::pace, PreviewChartAxisRange{4.9, 5.1}},
        {"a wide span gets ten percent",
         nullptr,
         {100, 300},
         PreviewUnit::power,
         PreviewChartAxisRange{80, 320}},
        {"low values stop at zero", nullptr, {1, 3}, PreviewUnit::rpe, PreviewChartAxisRange{0, 5}},
        {"negative values keep their margin",
         nullptr,
         {-1, 3},
         PreviewUnit::rpe,
         PreviewChartAxisRange{-3, 5}},
    };
    for (const auto &c : cases) {
        const auto range = computePreviewYAxisRange(c.athlete, c.values, c.unit, true, true);
        // Presence is compared first and stops the test on a mismatch, so the expected range can
        // be read below whenever there is a computed one.
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.what;
        if (range) {
            EXPECT_NEAR(range->min, c.range->min, 1e-9) << c.what;
            EXPECT_NEAR(range->max, c.range->max, 1e-9) << c.what;
        }
    }
    // The pace zones widen the range with both of their bounds, in either order.
    auto athlete = defaults;
    // Z1 has its larger bound first and Z2 its smaller one. Together they reach from 4.0 to 7.0,
    // and ten percent of that span, 0.3, is added at both ends. The value 5.5 lies inside and has
    // no effect.
    athlete.paceZones = {{QStringLiteral("Z1"), 7.0, 6.0}, {QStringLiteral("Z2"), 4.0, 5.0}};
    const auto pace = computePreviewYAxisRange(&athlete, {5.5}, PreviewUnit::pace, true, true);
    ASSERT_TRUE(pace);
    EXPECT_NEAR(pace->min, 3.7, 1e-9);
    EXPECT_NEAR(pace->max, 7.3, 1e-9);
}

// The total is rounded to whole seconds before it is split into minutes: 4.999 min are 299.94 s,
// so 300 s and "5:00", not "4:60". Likewise 5.125 min are 307.5 s and read 5:08.
TEST(TemplatePreviewData, PaceValuesCarryRoundedSeconds)
{
    EXPECT_EQ(formatPreviewValue(PreviewUnit::pace, 4.999), QStringLiteral("5:00"));
    EXPECT_EQ(formatPreviewValue(PreviewUnit::pace, 6.0), QStringLiteral("6:00"));
    EXPECT_EQ(formatPreviewValue(PreviewUnit::pace, 5.125), QStringLiteral("5:08"));
    EXPECT_EQ(formatPreviewValue(PreviewUnit::heartRate, 157.5), QStringLiteral("158"));
}

TEST(TemplatePreviewData, StepLineHoldsEachValueUntilTheNextTarget)
{
    const std::vector steps{seconds(60, target(IntensityUnit::heartRate, 140)),
                            seconds(60),
                            seconds(60, target(IntensityUnit::heartRate, 160))};
    const auto points = templatePreviewPoints(steps, {});
    const auto spots = previewStepSpots(points, PreviewField::intensity);
    // The untargeted middle minute is bridged at 140 until the third step's 160 starts.
    ASSERT_FALSE(spots.empty());
    // The last value is held to the end of the third minute, so the line spans the whole template.
    EXPECT_EQ(spots.back(), (chart_core::ChartSpot{3, 160}));
    // Reads the step line at `x` as the last spot at or before it. Where the line jumps, two spots
    // can share an x and the later one wins, which gives the new value at 2.0.
    const auto at = [&](double x) {
        double value = 0;
        for (const auto &spot : spots) {
            if (spot.x <= x)
                value = spot.y;
        }
        return value;
    };
    EXPECT_EQ(at(1.5), 140.0);
    EXPECT_EQ(at(2.0), 160.0);
    // No step has a lower bound, so there is nothing to hold and the line has no spots at all.
    EXPECT_TRUE(previewStepSpots(points, PreviewField::intensityMin).empty());
}

// A ten-minute warm-up without a target, then a targeted step: the axis starts at 0 with the
// warm-up's band, not at 10 min.
TEST(TemplatePreviewData, EveryPhaseStandsOnTheTimeAxis)
{
    const auto bare = athleteWithoutZones();
    const auto data = templateChartData(
        {seconds(600), seconds(300, target(IntensityUnit::heartRate, 150)), seconds(120)},
        {.unit = PreviewUnit::heartRate},
        &bare);
    const auto canvas = templateCanvasData(data, {});
    EXPECT_EQ(canvas.minX, 0.0);
    // 600, 300 and 120 s add up to 17 minutes, so the untargeted steps at both ends count towards
    // the axis.
    EXPECT_EQ(canvas.maxX, 17.0);
    ASSERT_FALSE(canvas.rangeAnnotations.vertical.empty());
    EXPECT_EQ(canvas.rangeAnnotations.vertical.front().x1, 0.0);
}

// The time axis ticks at clock steps from the start and reads as a clock: hours past an hour,
// never a count of minutes such as "75".
TEST(TemplatePreviewData, TheTimeAxisTicksAtClockStepsAndReadsHoursPastAnHour)
{
    struct Case
    {
        double minutes;
        double width;
        std::vector<QString> labels;
    };

    // The tick step depends on both the duration and the width: 75 minutes on 360 take steps of
    // 20, 150 minutes on 600 take steps of 30. A tick that would fall on the very end is left out,
    // as at 150 and 45 minutes. A width of 0 still gets a usable step.
    const std::vector<Case> cases{
        {75, 360, {"0:00", "20:00", "40:00", "1:00:00"}},
        {150, 600, {"0:00", "30:00", "1:00:00", "1:30:00", "2:00:00"}},
        {12, 360, {"0:00", "5:00", "10:00"}},
        {45, 0, {"0:00", "15:00", "30:00"}},
    };
    const auto bare = athleteWithoutZones();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        const auto data =
            templateChartData({seconds(c.minutes * 60, target(IntensityUnit::heartRate, 150))},
                              {.unit = PreviewUnit::heartRate},
                              &bare);
        const auto canvas = templateCanvasData(data, {}, c.width);
        const auto &bottom = canvas.titles.bottom;
        ASSERT_TRUE(bottom.interval.has_value());
        ASSERT_TRUE(bottom.labelBuilder);
        std::vector<QString> labels;
        // The ticks come from the chart's own function, fed with the settings of this axis, so the
        // test covers the labels that result and not just the interval. A missing origin counts as
        // 0.
        for (const double value : chart_core::chartTickValues(canvas.minX,
                                                              canvas.maxX,
                                                              bottom.interval,
                                                              bottom.includeMin,
                                                              bottom.includeMax,
                                                              bottom.tickOrigin.value_or(0.0)))
            labels.push_back(bottom.labelBuilder(value, {}).text);
        EXPECT_EQ(labels, c.labels);
    }
}

// A smaller pace number means faster, so the axis is turned over to put faster targets higher up.
// The title per kilometre follows from the athlete's metric speed unit.
TEST(TemplatePreviewData, PaceAxisIsDrawnInverted)
{
    const auto bare = athleteWithoutZones();
    const auto data = templateChartData(
        {seconds(60, target(IntensityUnit::pace, 300))}, {.unit = PreviewUnit::pace}, &bare);
    EXPECT_TRUE(data.paceAxis);
    EXPECT_EQ(data.axisTitle, QStringLiteral("Pace (min/km)"));
    EXPECT_TRUE(templateCanvasData(data, {}).invertedY);
}

// Steps that share name and value form one group, and every second group stays without a label to
// leave room. The label is centred between the group's first start and last end.
TEST(TemplatePreviewData, IntensityLabelsOnEveryOtherGroup)
{
    const auto hr = [](double bpm) { return target(IntensityUnit::heartRate, bpm); };
    // Returns each label's text and left edge. On a plot 600 wide, three one-minute steps take 200
    // each, so the first is centred at 100, and the label begins 16, half its width, before that.
    // In the four rounds, "Hard" runs from 0 to 7 of 8 minutes, which puts its centre at 3.5.
    const auto leftEdges = [](const std::vector<WorkoutStepPtr> &steps) {
        const auto data = templateChartData(steps, {.showHrZones = false}, nullptr);
        std::vector<std::pair<QString, double>> shown;
        for (const auto &label : templateIntensityLabels(data, 600, 200))
            shown.emplace_back(label.text, label.topLeft.x());
        return shown;
    };
    using Labels = std::vector<std::pair<QString, double>>;
    // Three names: the first and the third step, each centred over its own minute.
    EXPECT_EQ(
        leftEdges(
            {seconds(60, hr(140), "A"), seconds(60, hr(160), "B"), seconds(60, hr(140), "C")}),
        (Labels{{"140", 100 - 16}, {"140", 500 - 16}}));
    // The first and third share name and value: one group over the whole template.
    EXPECT_EQ(
        leftEdges(
            {seconds(60, hr(140), "A"), seconds(60, hr(160), "B"), seconds(60, hr(140), "A")}),
        (Labels{{"140", 300 - 16}}));
    // Four rounds of one interval name and value: one label between first start and last end.
    EXPECT_EQ(leftEdges({repeat(RepeatCondition::stepCount(4),
                                {seconds(60, hr(170), "Hard"), seconds(60, hr(120), "Easy")})}),
              (Labels{{"170", 3.5 / 8 * 600 - 16}}));

    // On the pace axis the faster target is higher.
    const auto bare = athleteWithoutZones();
    const auto pace = templateChartData({seconds(60, target(IntensityUnit::pace, 240), "Fast"),
                                         seconds(60, target(IntensityUnit::pace, 300), "Mid"),
                                         seconds(60, target(IntensityUnit::pace, 360), "Slow")},
                                        {.unit = PreviewUnit::pace},
                                        &bare);
    const auto labels = templateIntensityLabels(pace, 600, 200);
    ASSERT_EQ(labels.size(), 2U);
    // Of the three groups, the first and the third are labelled, so this compares 240 with 360.
    // Widget coordinates grow downwards, so the faster one must have the smaller y.
    EXPECT_LT(labels[0].topLeft.y(), labels[1].topLeft.y());
}

TEST(TemplatePreviewData, TooltipNamesTheStepAtTheHover)
{
    // The steps end at 12.5, 75 and 76 minutes. The last has neither name nor target, to show what
    // remains of the tooltip then.
    const auto data =
        templateChartData({seconds(750, target(IntensityUnit::heartRate, 140), "Warm"),
                           seconds(3750, target(IntensityUnit::heartRate, 160), "Steady"),
                           seconds(60, {}, "")},
                          {.showHrZones = false},
                          nullptr);
    EXPECT_TRUE(templateTooltip(data, std::nullopt).isEmpty());

    // At 12.5 one step ends and the next begins, with a point for each at that time; the step that
    // begins is the one named.
    const auto atBoundary = templateTooltip(data, 12.5);
    EXPECT_EQ(atBoundary.title, QStringLiteral("Time: 12:30"));
    ASSERT_EQ(atBoundary.entries.size(), 2U);
    EXPECT_EQ(atBoundary.entries[0].value, QStringLiteral("Steady"));
    EXPECT_EQ(atBoundary.entries[1].value, QStringLiteral("160"));

    // The hover is read at the sample for 75.0, so the title shows 1:15:00 and not the exact
    // position. A missing name becomes "N/A", and without a target there is no second entry.
    const auto unnamed = templateTooltip(data, 75.2);
    EXPECT_EQ(unnamed.title, QStringLiteral("Time: 1:15:00"));
    ASSERT_EQ(unnamed.entries.size(), 1U);
    EXPECT_EQ(unnamed.entries[0].value, QStringLiteral("N/A"));

    // A position left of the axis is read at the first point.
    EXPECT_EQ(templateTooltip(data, -3).entries[0].value, QStringLiteral("Warm"));
}

// A repetition is listed itself, before the steps inside it. "Hard" occurs again after the
// repetition but keeps only its first place.
TEST(TemplatePreviewData, LegendNamesEachStepOnceDepthFirst)
{
    const std::vector steps{
        step("Warm-up", {LengthUnit::second, 600}, std::nullopt, IntensityClass::warmUp),
        repeat(RepeatCondition::stepCount(3),
               {step("Hard", {LengthUnit::second, 60}),
                step("Easy", {LengthUnit::second, 60}, std::nullopt, IntensityClass::rest)}),
        step("Hard", {LengthUnit::second, 60}),
        step("Cool-down", {LengthUnit::second, 300}, std::nullopt, IntensityClass::coolDown)};
    EXPECT_EQ(previewLegendEntries(steps),
              (std::vector<PreviewLegendEntry>{{"Warm-up", IntensityClass::warmUp},
                                               {"Intervals", IntensityClass::active},
                                               {"Hard", IntensityClass::active},
                                               {"Easy", IntensityClass::rest},
                                               {"Cool-down", IntensityClass::coolDown}}));
}

} // namespace
} // namespace tavrolo::planning_ui
