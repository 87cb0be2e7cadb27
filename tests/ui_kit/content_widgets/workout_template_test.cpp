/*
 * Pins the texts and numbers behind training templates: how times and lengths are written, which
 * colour an intensity gets, how repeats unroll, how bars share a strip and which tile parts fit a
 * height. Everything is computed from plain data, with no widget shown. The helpers step, repeat
 * and fullTemplate build that data, and each test compares the result with literal values.
 */
#include "ui_kit/content_widgets/template_formats.h"
#include "ui_kit/content_widgets/training_session_template_data.h"
#include "ui_kit/content_widgets/workout_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::content_widgets {
namespace {

using widget_spec::Brightness;

// One text serves as both name and intensity class, so a test can recognise a step by its class
// after it has been processed.
WorkoutStepData step(const char *intensity, double length, const char *unit = "meter")
{
    return {.name = QString::fromLatin1(intensity),
            .intensityClass = QString::fromLatin1(intensity),
            .lengthValue = length,
            .lengthUnit = QString::fromLatin1(unit)};
}

// The count is optional because a block without a count has to be tested apart from a block with
// count 0.
WorkoutStepData repeat(std::optional<int> count, std::vector<WorkoutStepData> body)
{
    return {.name = QStringLiteral("Repeat"),
            .intensityClass = QStringLiteral("active"),
            .lengthValue = 0,
            .lengthUnit = QStringLiteral("repetition"),
            .subSteps = std::move(body),
            .repeatCount = count};
}

TEST(TemplateFormatsTest, PlannedTimesDistancesAndStepLengths)
{
    // The edge rows show where rounding happens. 1.999 h is 119.94 min, which rounds to 120 before
    // it is split, so the text is "2 h" and not "1 h 60 min"; 59.6 s becomes "1:00" in the same
    // way. The metre or kilometre choice uses the unrounded value, so 999.6 stays in metres as
    // "1000 m". Kilometres keep one decimal below 10. Unit names match in any of the spellings
    // shown, and an unknown unit is printed as given.
    const std::vector<std::pair<QString, QString>> cases{
        {formatPlannedHours(0.75), QStringLiteral("45 min")},
        {formatPlannedHours(2.0), QStringLiteral("2 h")},
        {formatPlannedHours(1.5), QStringLiteral("1 h 30 min")},
        {formatPlannedHours(1.999), QStringLiteral("2 h")},
        {formatPlannedDistance(800), QStringLiteral("800 m")},
        {formatPlannedDistance(999.6), QStringLiteral("1000 m")},
        {formatPlannedDistance(1000), QStringLiteral("1.0 km")},
        {formatPlannedDistance(9940), QStringLiteral("9.9 km")},
        {formatPlannedDistance(10000), QStringLiteral("10 km")},
        {formatStepLength(u"seconds", 3600), QStringLiteral("1:00:00")},
        {formatStepLength(u"second", 59.6), QStringLiteral("1:00")},
        {formatStepLength(u"second", 30), QStringLiteral("0:30")},
        {formatStepLength(u"second", 3900), QStringLiteral("1:05:00")},
        {formatStepLength(u"Meter", 400), QStringLiteral("400 m")},
        {formatStepLength(u"repetition", 10), QStringLiteral("10 repetition")},
        {formatStepLength(u"kilometer", 3), QStringLiteral("3 kilometer")},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(TemplateFormatsTest, IntensityColoursByClassAndBrightness)
{
    // Class names arrive in several spellings, with capitals or an underscore, and light and dark
    // have colours of their own. The plain interval class gets a near-grey in both.
    EXPECT_EQ(intensityClassColor(u"WarmUp", Brightness::Dark), QColor::fromRgba(0xFFFB923C));
    EXPECT_EQ(intensityClassColor(u"warm_up", Brightness::Light), QColor::fromRgba(0xFFC2410C));
    EXPECT_EQ(intensityClassColor(u"recovery", Brightness::Light), QColor::fromRgba(0xFF1D4ED8));
    EXPECT_EQ(intensityClassColor(u"coolDown", Brightness::Dark), QColor::fromRgba(0xFFC084FC));
    EXPECT_EQ(intensityClassColor(u"interval", Brightness::Light), QColor::fromRgba(0xFF52525B));
    EXPECT_EQ(intensityClassColor(u"interval", Brightness::Dark), QColor::fromRgba(0xFFA1A1AA));
}

TEST(WorkoutStructureTest, RepeatBlocksAreFlattened)
{
    // Nine steps come out: the warm-up, three rounds of active and rest, one more active and the
    // cool-down. So of the two blocks with count 0 and with no count, one adds a single entry and
    // the other nothing.
    const std::vector<WorkoutStepData> steps{step("warmUp", 600, "second"),
                                             repeat(3, {step("active", 400), step("rest", 200)}),
                                             repeat(0, {step("active", 1000)}),
                                             repeat(std::nullopt, {step("active", 50)}),
                                             step("coolDown", 300, "second")};
    const auto flat = flattenWorkoutSteps(steps);
    QStringList classes;
    for (const auto &s : flat)
        classes << s.intensityClass;
    EXPECT_EQ(classes.join(u','),
              QStringLiteral("warmUp,active,rest,active,rest,active,rest,active,coolDown"));
}

TEST(WorkoutStructureTest, BarsShareTheWidthByLength)
{
    // The step of length 0 gets no bar and no gap. Two bars leave one gap of 1.5, so 98.5 is
    // shared 10 to 30: 98.5 / 4 = 24.625 and 73.875.
    const auto bars = workoutStripBars({step("active", 10), step("interval", 30), step("rest", 0)},
                                       QSizeF(100, 40));
    // Stops the test here on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), 24.625);
    EXPECT_DOUBLE_EQ(bars[1].rect.width(), 73.875);
    EXPECT_DOUBLE_EQ(bars[1].rect.left(), 24.625 + 1.5);
    EXPECT_DOUBLE_EQ(bars[0].rect.height(), 40);
    EXPECT_DOUBLE_EQ(bars[0].opacity, 1.0);
    // A step that is not active is drawn at 60 % of the strip height, 24 of 40, and stands on the
    // bottom edge.
    EXPECT_DOUBLE_EQ(bars[1].rect.height(), 24);
    EXPECT_DOUBLE_EQ(bars[1].rect.bottom(), 40);
    EXPECT_DOUBLE_EQ(bars[1].opacity, 0.45);
    // The true share of such a short step is close to 0, so the minimum width of 1 applies. The
    // capitals do not matter to the drawing.
    EXPECT_DOUBLE_EQ(
        workoutStripBars({step("ACTIVE", 1e-6), step("rest", 1000)}, QSizeF(100, 40))[0]
            .rect.width(),
        1.0);
    EXPECT_DOUBLE_EQ(workoutStripBars({step("rest", 5)}, QSizeF(100, 40))[0].opacity, 0.3);
    // With a total length of 0 there is nothing to share out, and the result is empty.
    EXPECT_TRUE(workoutStripBars({step("active", 0)}, QSizeF(100, 40)).empty());
}

// Has content for the strip, metrics, description and tags, so a part missing from a tile is down
// to the height budget. The modified date stays unset for the map test.
TrainingSessionTemplateData fullTemplate()
{
    return {.id = QStringLiteral("t1"),
            .title = QStringLiteral("Threshold"),
            .description = QStringLiteral("Hard"),
            .workoutType = QStringLiteral("running"),
            .totalTimePlanned = 1.0,
            .structure = {step("active", 100)},
            .tags = {{QStringLiteral("track"), QStringLiteral("#ff0000")}},
            .createdDate = common::DateTime::utc(2025, 1, 2)};
}

TEST(TemplateTileTest, HeightBudgetPicksTheParts)
{
    // At 120 the strip and the tags take the room, and nothing is left to stretch the strip.
    const auto tile = templateTileParts(fullTemplate(), 120);
    EXPECT_TRUE(tile.strip);
    EXPECT_FALSE(tile.metrics);
    EXPECT_FALSE(tile.description);
    EXPECT_TRUE(tile.tags);
    EXPECT_DOUBLE_EQ(tile.extraStripHeight, 0.0);

    // An infinite budget must not give an infinite strip: the extra height is a fixed 24.
    const auto unbounded =
        templateTileParts(fullTemplate(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(unbounded.strip && unbounded.metrics && unbounded.description && unbounded.tags);
    EXPECT_DOUBLE_EQ(unbounded.extraStripHeight, 24.0);

    // A large finite budget stretches the strip further than the unbounded case, 64 against 24.
    const auto tall = templateTileParts(fullTemplate(), 500);
    EXPECT_DOUBLE_EQ(tall.extraStripHeight, 64.0);
    // Parts do not simply add up with height: the metrics are shown at 30, yet left out at 120.
    const auto tiny = templateTileParts(fullTemplate(), 30);
    EXPECT_FALSE(tiny.strip || tiny.description || tiny.tags);
    EXPECT_TRUE(tiny.metrics);
}

TEST(TemplateDataTest, MapForms)
{
    // The embedded flag is written only when it is set. Comparing dumped text also fixes the key
    // order.
    EXPECT_EQ(TrainingSessionTemplateConfiguration{QStringLiteral("t1")}.toMap().dump(),
              R"({"templateId":"t1"})");
    const TrainingSessionTemplateConfiguration embedded{QStringLiteral("t1"), true};
    EXPECT_EQ(embedded.toMap().dump(), R"({"templateId":"t1","embeddedInCard":true})");
    EXPECT_EQ(embedded.toString(),
              QStringLiteral(
                  "TrainingSessionTemplateConfiguration(templateId: t1, embeddedInCard: true)"));
    const auto map = fullTemplate().toMap();
    // Dates are written in UTC with milliseconds, and an unset date stays in the map as null.
    EXPECT_EQ(map["createdDate"], "2025-01-02T00:00:00.000Z");
    EXPECT_TRUE(map["modifiedDate"].is_null());
    EXPECT_EQ(map["tags"][0].dump(), R"({"name":"track","colorHex":"#ff0000"})");
    EXPECT_EQ(map["structure"][0]["lengthValue"], 100.0);
    // Sorted keys would begin with createdDate, so finding id in front shows that the map keeps
    // its insertion order.
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "modifiedDate");
    EXPECT_EQ(keys.size(), 15U);
}

} // namespace
} // namespace tavrolo::content_widgets
