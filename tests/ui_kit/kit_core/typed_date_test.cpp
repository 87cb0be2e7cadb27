/*
 * Tests how text typed by a user becomes a date. parseTypedDate tries its patterns in a fixed
 * order and returns a local DateTime for the first one that gives a real date within the allowed
 * years, or nothing.
 */
#include "ui_kit/kit_core/typed_date.h"

#include <gtest/gtest.h>

namespace tavrolo::kit_core {
namespace {

using common::DateTime;

struct TypedDateCase
{
    const char *text;
    std::optional<QDate> date;
};

TEST(TypedDateTest, ReadsTheFivePatternsInOrder)
{
    // Both 1900 and 2100 are still allowed. 29/02/2023 fails in either order, since 2023 is no
    // leap year and there is no month 29. The eleven-digit year does not fit into 32 bits and must
    // be refused, not wrapped into some other year.
    const TypedDateCase cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)},
        {"  2024-3-5  ", QDate(2024, 3, 5)},
        {"03/04/2024", QDate(2024, 4, 3)},  // day first wins
        {"03/25/2024", QDate(2024, 3, 25)}, // no month 25: month first
        {"31.12.2024", QDate(2024, 12, 31)},
        {"12.31.2024", QDate(2024, 12, 31)},     // no month 31: month first
        {"2024-03-05T10:00", QDate(2024, 3, 5)}, // text after the last number is ignored
        {"29/02/2024", QDate(2024, 2, 29)},
        {"1900-01-01", QDate(1900, 1, 1)},
        {"2100-12-31", QDate(2100, 12, 31)},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"2024", std::nullopt},
        {"2024-03-0", std::nullopt},
        {"2024-03-", std::nullopt},
        {"2024/03/05", std::nullopt},
        {"29/02/2023", std::nullopt},
        {"31.04.2024", std::nullopt},
        {"1/1/1", std::nullopt},
        {"03/04/202", std::nullopt},
        {"1899-12-31", std::nullopt},
        {"2101-01-01", std::nullopt},
        {"99999999999-01-01", std::nullopt},
        {"-2024-03-05", std::nullopt},
    };
    for (const TypedDateCase &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> read = parseTypedDate(QString::fromLatin1(c.text));
        // A mismatch ends the test here, so the dereference below always has a value.
        ASSERT_EQ(read.has_value(), c.date.has_value());
        if (c.date) {
            EXPECT_EQ(*read, DateTime::local(c.date->year(), c.date->month(), c.date->day()));
            EXPECT_FALSE(read->isUtc());
        }
    }
}

} // namespace
} // namespace tavrolo::kit_core
