/*
 * Checks the statistics shown for a window of chart rows, from averages and extremes per variable
 * to the closing duration. Rows are built with single values, passed in with variable keys and a
 * length in milliseconds, and the resulting entries are flattened to one string for comparison.
 */
#include "screens/training/charts/window_statistics.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::training_charts {
namespace {

ChartRow rowWith(ChartVariable variable, std::optional<double> value)
{
    ChartRow row;
    row.values[static_cast<std::size_t>(variable)] = value;
    return row;
}

// The unit is appended even when it is empty, which is why the expected duration ends in a blank.
QString entries(const std::vector<WindowStatistic> &stats)
{
    QStringList parts;
    for (const auto &s : stats) {
        parts << s.label + QLatin1Char('=') + s.value + QLatin1Char(' ') + s.unit;
    }
    return parts.join(QStringLiteral("; "));
}

TEST(WindowStatistics, EntriesPerVariableThenDuration)
{
    struct Case
    {
        ChartVariable variable;
        std::vector<std::optional<double>> values;
        const char *expected;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Missing and NaN values are skipped, so 100 and 104 average to 102. The best pace is the
    // lowest, and seconds are rounded before they are split: 359.6 becomes 360 and reads 6:00, not
    // 5:60. Distance is a difference, 3500 - 1000 m. A variable without values adds no entry,
    // though the duration still follows.
    const Case cases[] = {
        {ChartVariable::Hr, {100, 101}, "Avg HR=101 bpm; Max HR=101 bpm; Min HR=100 bpm; "},
        {ChartVariable::Hr,
         {100, std::nullopt, nan, 104},
         "Avg HR=102 bpm; Max HR=104 bpm; Min HR=100 bpm; "},
        {ChartVariable::Speed, {36, 30}, "Avg Speed=33.0 km/h; Max Speed=36.0 km/h; "},
        {ChartVariable::Pace, {330.4, 330.4}, "Avg Pace=5:30 min/km; Best Pace=5:30 min/km; "},
        {ChartVariable::Pace, {359.6, 400}, "Avg Pace=6:20 min/km; Best Pace=6:00 min/km; "},
        {ChartVariable::Distance, {1000, std::nullopt, 3500}, "Distance=2.50 km; "},
        {ChartVariable::Altitude,
         {10.5, 20},
         "Avg Altitude=15 m; Max Altitude=20 m; Min Altitude=11 m; "},
        {ChartVariable::Power, {std::nullopt}, ""},
    };
    for (const Case &c : cases) {
        ChartRows rows;
        for (const auto &value : c.values) {
            rows.push_back(rowWith(c.variable, value));
        }
        const auto stats =
            windowStatistics(rows, {chartVariableKey(c.variable)}, 25 * 60'000 + 30'000);
        EXPECT_EQ(entries(stats),
                  QString::fromLatin1(c.expected) + QStringLiteral("Duration=00:25:30 "))
            << c.expected;
    }
}

TEST(WindowStatistics, AnEmptyWindowHasNoEntries)
{
    // Without rows even the duration is left out, unlike a window whose rows merely lack values.
    EXPECT_TRUE(windowStatistics({}, {QStringLiteral("hr")}, 1000).empty());
}

TEST(WindowStatistics, VariablesFollowTheSelectedOrder)
{
    ChartRow row;
    row.values[static_cast<std::size_t>(ChartVariable::Hr)] = 150;
    row.values[static_cast<std::size_t>(ChartVariable::Power)] = 250;
    const ChartRows rows{row};
    const auto stats = windowStatistics(rows, {QStringLiteral("power"), QStringLiteral("hr")}, 0);
    // Two entries for power, three for heart rate and the duration make six, with the duration
    // last.
    ASSERT_EQ(stats.size(), 6U);
    EXPECT_EQ(stats[0].label, QStringLiteral("Avg Power"));
    EXPECT_EQ(stats[2].label, QStringLiteral("Avg HR"));
    EXPECT_EQ(stats[5].value, QStringLiteral("00:00:00"));
}

} // namespace
} // namespace tavrolo::training_charts
