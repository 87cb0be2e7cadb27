/*
 * Pins the JSON and text forms of the clock graph's items, configuration and legend entries,
 * together with their equality and hash rules. Most JSON checks compare the complete dumped
 * string, so renaming, reordering or dropping a key fails them. Values are built directly or
 * through a factory, written out, and compared without a widget or any drawing. The equality tests
 * matter to code that compares or hashes these values, because curves are compared more loosely
 * than their contents suggest.
 */
#include "ui_kit/clock_graph/clock_graph_data.h"

#include "clock_graph_test_colors.h"
#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::clock_graph {
namespace {

using common::DateTime;

using test_colors::blue;

TEST(ClockGraphDataTest, RangeWithoutIntensityWritesNull)
{
    // The intensity is left unset here; the key must still appear in the JSON, with null as its
    // value.
    const ClockGraphRange range{.time = DateTime::local(2025, 3, 1, 23, 0),
                                .endTime = DateTime::local(2025, 3, 2, 6, 30),
                                .wrapsAround = true,
                                .color = blue,
                                .label = QStringLiteral("Deep")};
    const Json map = range.toMap();
    // The colour is written as one unsigned decimal number, alpha first: 0xFF3B82F6 is 4282090230.
    // Times carry milliseconds and no zone suffix.
    EXPECT_EQ(
        map.dump(),
        R"({"type":"range","time":"2025-03-01T23:00:00.000","endTime":"2025-03-02T06:30:00.000",)"
        R"("wrapsAround":true,"intensity":null,"color":4282090230,"label":"Deep"})");
    // The readable form separates date and time with a space where the JSON uses a T, and it
    // leaves out colour and intensity.
    EXPECT_EQ(range.toString(),
              QStringLiteral("ClockGraphRange(start: 2025-03-01 23:00:00.000, end: 2025-03-02 "
                             "06:30:00.000, label: Deep, wrapsAround: true)"));
}

TEST(ClockGraphDataTest, MapFormsOfEveryKind)
{
    const DateTime six = DateTime::local(2024, 1, 1, 6, 0);
    // The factory receives neither a time nor a maximum density; with one sample, both come from
    // that sample.
    const auto curve = ClockGraphKDECurve::create(
        QStringLiteral("End"), {{six, 1.0}}, blue, QStringLiteral("End"));
    EXPECT_EQ(curve.toMap().dump(),
              R"({"type":"kde","variable":"End","samples":[{"time":"2024-01-01T06:00:00.000",)"
              R"("density":1.0}],"maxDensity":1.0,"color":4282090230,"label":"End"})");
    EXPECT_EQ(curve.time, six);
    // The text form gives the number of samples, not their contents, and keeps the decimal in 1.0.
    EXPECT_EQ(curve.toString(),
              QStringLiteral("ClockGraphKDECurve(variable: End, samples: 1, maxDensity: 1.0)"));

    const ClockGraphPoint point{six, blue, QStringLiteral("Start")};
    EXPECT_EQ(
        point.toMap().dump(),
        R"({"type":"point","time":"2024-01-01T06:00:00.000","color":4282090230,"label":"Start"})");
    // A cluster has three times: the one it is drawn at and the earliest and latest of its
    // members. All are equal here because the test concerns the written form.
    const ClockGraphCluster cluster{.time = six,
                                    .minTime = six,
                                    .maxTime = six,
                                    .intensity = 0.5,
                                    .count = 2,
                                    .variable = QString(timePointsVariable),
                                    .color = blue,
                                    .label = QStringLiteral("Start")};
    EXPECT_EQ(
        cluster.toMap().dump(),
        R"({"type":"cluster","time":"2024-01-01T06:00:00.000","minTime":"2024-01-01T06:00:00.000",)"
        R"("maxTime":"2024-01-01T06:00:00.000","intensity":0.5,"count":2,"variable":"time_points",)"
        R"("color":4282090230,"label":"Start"})");
    const ClockGraphAverageIndicator average{
        six, QStringLiteral("End"), blue, QStringLiteral("End")};
    EXPECT_EQ(
        average.toMap().dump(),
        R"({"type":"average","time":"2024-01-01T06:00:00.000","variable":"End","color":4282090230,"label":"End"})");
    // Going through the item wrapper must give the same JSON as calling the held value directly.
    EXPECT_EQ(itemToMap(ClockGraphItem(average)), average.toMap());
}

TEST(ClockGraphDataTest, EqualityRules)
{
    const DateTime six = DateTime::local(2024, 1, 1, 6, 0);
    // The two curves differ in density, 1.0 against 0.2, but have one sample each and must compare
    // equal. A density change that keeps the sample count is therefore not seen as a difference.
    const auto a = ClockGraphKDECurve::create(
        QStringLiteral("End"), {{six, 1.0}}, blue, QStringLiteral("End"));
    const auto b = ClockGraphKDECurve::create(
        QStringLiteral("End"), {{six, 0.2}}, blue, QStringLiteral("End"));
    EXPECT_EQ(a, b) << "curves compare by sample count";
    // Equal values must hash equally, so qHash may not include the densities or the maximum that
    // equality ignores.
    EXPECT_EQ(qHash(a), qHash(b));

    EXPECT_EQ((KDESample{six, 0.5}), (KDESample{six, 0.5}));
    // Samples, unlike curves, do compare their density. A NaN never equals itself, so a sample
    // that holds one is unequal even to itself.
    const KDESample nan{six, std::nan("")};
    EXPECT_FALSE(nan == nan);

    // The point and the average share time, colour and label, so the kind alone has to tell them
    // apart.
    const ClockGraphPoint point{six, blue, QStringLiteral("End")};
    const ClockGraphAverageIndicator average{
        six, QStringLiteral("End"), blue, QStringLiteral("End")};
    EXPECT_NE(ClockGraphItem(point), ClockGraphItem(average))
        << "different kinds never compare equal";
}

TEST(ClockGraphConfigurationTest, DefaultsAndForms)
{
    const ClockGraphConfiguration configuration;
    EXPECT_EQ(configuration.toString(),
              QStringLiteral("ClockGraphConfiguration(id: , clockFormat: ClockFormat.hour24, "
                             "filters: [], displayMode: ClockGraphDisplayMode.circular)"));
    // Options that are not set are written as null instead of being left out, so the set of keys
    // stays the same.
    EXPECT_EQ(configuration.toMap().dump(),
              R"({"id":"","clockFormat":"hour24","filters":[],"showNumbers":true,"showTicks":true,)"
              R"("showLabels":false,"viewMode":null,"customColors":null,"displayMode":"circular",)"
              R"("selectedIntegration":null,"showAverages":true})");

    // The callback edits a copy: the result differs while the original keeps its defaults, as the
    // comparison below shows.
    const auto linear = configuration.copyWith([](ClockGraphConfiguration &c) {
        c.displayMode = ClockGraphDisplayMode::Linear;
        c.viewMode = ClockGraphViewMode::SleepPhases;
    });
    EXPECT_NE(linear, configuration);
    // Enum values are written by name in lower camel case, not as numbers.
    EXPECT_EQ(linear.toMap()["viewMode"], "sleepPhases");
    // A callback that changes nothing must give an equal value with an equal hash.
    EXPECT_EQ(linear, linear.copyWith([](ClockGraphConfiguration &) {}));
    EXPECT_EQ(qHash(linear), qHash(linear.copyWith([](ClockGraphConfiguration &) {})));
}

TEST(ClockGraphLegendItemTest, FormsAndEquality)
{
    const ClockGraphLegendItem item{QStringLiteral("Start"), blue, QStringLiteral("23:10")};
    EXPECT_EQ(item.toMap().dump(),
              R"({"variable":"Start","color":4282090230,"averageTime":"23:10"})");
    // The text form shows the colour as hex with the alpha digits first, while the JSON holds the
    // same value as a decimal number.
    EXPECT_EQ(item.toString(),
              QStringLiteral("LegendItem(variable: Start, color: #ff3b82f6, averageTime: 23:10)"));
    EXPECT_EQ(item, (ClockGraphLegendItem{QStringLiteral("Start"), blue, QStringLiteral("23:10")}));
    // The average time takes part in equality, so an entry whose average changes counts as a new
    // value.
    EXPECT_NE(item, (ClockGraphLegendItem{QStringLiteral("Start"), blue, QString()}));
}

} // namespace
} // namespace tavrolo::clock_graph
