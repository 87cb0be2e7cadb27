/*
 * Pins how a date is found and read in a JSON row: rowDateKeyOf names the entry for an axis, and
 * rowDateTimeOf turns that entry into a date or into nothing.
 */
#include "ui_kit/chart_core/json_row_dates.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using widget_spec::Json;
using widget_spec::XAxisType;

TEST(JsonRowDatesTest, DateAxesReadTheirOwnKeyAndTheTimeOfDayAxesTheTime)
{
    // The three axes finer than a day share the entry "time", so their rows look alike and only
    // the axis tells them apart.
    const std::pair<XAxisType, std::string> cases[] = {
        {XAxisType::Date, "date"},
        {XAxisType::Month, "month"},
        {XAxisType::Week, "week"},
        {XAxisType::IntraDay, "time"},
        {XAxisType::Minute, "time"},
        {XAxisType::Hour, "time"},
    };
    for (const auto &[axis, key] : cases)
        EXPECT_EQ(rowDateKeyOf(axis), key) << static_cast<int>(axis);
}

TEST(JsonRowDatesTest, EntriesAreEpochMillisecondsOrIsoText)
{
    const DateTime local = DateTime::local(2024, 5, 6, 7, 30);
    const DateTime utc = DateTime::utc(2024, 5, 6, 7, 30);

    // Whole numbers are epoch milliseconds and give a local date, while text ending in Z gives a
    // UTC one. 1.5e12 would be a plausible moment in milliseconds, but as a real number it is
    // refused. Unreadable text and null yield nothing instead of an error.
    const struct
    {
        const char *name;
        Json entry;
        std::optional<DateTime> expected;
    } cases[] = {
        {"milliseconds", local.millisecondsSinceEpoch(), local},
        {"ISO text", "2024-05-06T07:30:00Z", utc},
        {"text that is no date", "soon", std::nullopt},
        {"a real number", 1.5e12, std::nullopt},
        {"null", nullptr, std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(rowDateTimeOf(c.entry), c.expected) << c.name;
}

} // namespace
} // namespace tavrolo::chart_core
