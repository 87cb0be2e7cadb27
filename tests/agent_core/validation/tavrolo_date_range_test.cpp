/*
 * Pins how a loosely written date range becomes one of the widget model's range types, in three
 * stages: free text to a type name, a JSON argument to a range object, and an unusable argument to
 * an error text. The tables use nullptr for input that must be refused, and SCOPED_TRACE names the
 * failing row. The type names are tied to the widget model's enum by value and order, while the
 * error text spells them out by hand, so a new type also means extending that text.
 */
#include "agent_core/validation/tavrolo_date_range.h"

#include "core/widget_spec/tavrolo_time_range.h"
#include "tests/agent_core/json_text.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::jsonOf;

TEST(TavroloDateRange, WrittenNamesMapOntoTheirType)
{
    // Case, spaces, underscores and hyphens do not matter, and loose periods go to the nearest
    // type on offer: "Last 30 Days" and "last-4-weeks" both give pastRolling28Days. A bare "year"
    // is the rolling 365 days, while "current year" is the calendar year. A period with no close
    // type, such as "last 3 days", is refused rather than rounded.
    const struct
    {
        const char *written;
        const char *type; // nullptr: no type
    } cases[] = {
        {"previous_calendar_month", "previousCalendarMonth"},
        {"PASTROLLING7DAYS", "pastRolling7Days"},
        {"custom", "custom"},
        {"Last 30 Days", "pastRolling28Days"},
        {"last-4-weeks", "pastRolling28Days"},
        {"past week", "pastRolling7Days"},
        {"this week", "currentCalendarWeek"},
        {"This Month", "currentCalendarMonth"},
        {"last 6 months", "pastRolling6Months"},
        {"12 months", "pastRolling365Days"},
        {"year", "pastRolling365Days"},
        {"current year", "currentCalendarYear"},
        {"YTD", "currentCalendarYearToDate"},
        {"all data", "allTime"},
        {"everything", "allTime"},
        {"fortnight", nullptr},
        {"", nullptr},
        {"last 3 days", nullptr},
        {"lästmonth", nullptr}, // a letter outside a-z is dropped, leaving "lstmonth"
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        // The written text is read as UTF-8 because one row holds a letter outside ASCII; the type
        // names are plain ASCII, so Latin-1 is enough for them.
        const auto type = canonicalTavroloDateRangeType(QString::fromUtf8(c.written));
        if (c.type == nullptr) {
            EXPECT_FALSE(type.has_value());
            continue;
        }
        // ASSERT leaves the test at the first row without a result, which keeps the next line from
        // reading an empty optional.
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(*type, QString::fromLatin1(c.type));
    }
}

TEST(TavroloDateRange, EveryTypeOfTheWidgetModelIsItsOwnCanonicalName)
{
    // The names come from the widget model itself, so a type added there without a matching change
    // in the date range code fails this test.
    const auto &names =
        tavrolo::widget_spec::EnumInfo<tavrolo::widget_spec::TavroloTimeRangeQuickSelection>::names;
    // Checked first because the loop indexes the type list with positions from the model's list.
    // With equal sizes and equal entries at each position, the two lists also have the same order.
    ASSERT_EQ(tavroloDateRangeTypes().size(), qsizetype(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The length is passed along because the text is taken by pointer and size, without
        // relying on a terminating zero.
        const QString name = QString::fromLatin1(names[i].data(), qsizetype(names[i].size()));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(tavroloDateRangeTypes().at(qsizetype(i)), name);
        EXPECT_EQ(canonicalTavroloDateRangeType(name), name);
        // Upper case loses the word boundaries of the camel case name, yet "ALLTIME" must still
        // give back "allTime" in its original spelling.
        EXPECT_EQ(canonicalTavroloDateRangeType(name.toUpper()), name);
    }
}

TEST(TavroloDateRange, ArgumentsCoerceToARangeObjectOrNothing)
{
    // A text becomes an object holding just the type. An object is refused only when its type is a
    // text that cannot be mapped: with no type, or with a type that is not text such as 7, it
    // passes through unchanged. Numbers, booleans, null and arrays are unusable, even an array
    // holding a valid name.
    const struct
    {
        const char *argument;
        const char *coerced; // nullptr: unusable
    } cases[] = {
        {R"("Last 30 Days")", R"({"type":"pastRolling28Days"})"},
        {R"({"type":"previous_calendar_month"})", R"({"type":"previousCalendarMonth"})"},
        // The rest of the object is kept, in its order, with only the type rewritten.
        {R"({"offset":2,"type":"this year","unit":"d"})",
         R"({"offset":2,"type":"currentCalendarYear","unit":"d"})"},
        {R"({"start":"2024-01-01","end":"2024-02-01"})",
         R"({"start":"2024-01-01","end":"2024-02-01"})"},
        {R"({"type":7,"start":"x"})", R"({"type":7,"start":"x"})"},
        {R"({})", R"({})"},
        {R"("fortnight")", nullptr},
        {R"({"type":"fortnight"})", nullptr},
        {"7", nullptr},
        {"null", nullptr},
        {"true", nullptr},
        {R"(["pastRolling7Days"])", nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        const auto coerced = tryCoerceTavroloDateRangeArg(jsonOf(c.argument));
        if (c.coerced == nullptr) {
            EXPECT_FALSE(coerced.has_value());
            continue;
        }
        ASSERT_TRUE(coerced.has_value());
        // Comparing the dumped text makes key order count, so a rewritten type has to stay between
        // "offset" and "unit" instead of moving to the end.
        EXPECT_EQ(coerced->dump(), jsonOf(c.coerced).dump());
    }
}

TEST(TavroloDateRange, TheErrorQuotesATextNamesAnyOtherTypeAndListsEveryType)
{
    // The shared tail starts with the parenthesis that closes "Invalid dateRange (", so the
    // expectations below differ only in how the bad value is described.
    const QString tail = QStringLiteral(
        R"(). Pass an object, e.g. {"type": "pastRolling7Days"} or {"start": "2025-01-01T00:00:00Z", )"
        R"("end": "2025-12-31T00:00:00Z"}. Valid types: currentCalendarWeek, previousCalendarWeek, )"
        "previousYearCurrentCalendarWeek, pastRolling7Days, currentCalendarMonth, "
        "previousCalendarMonth, previousYearCurrentCalendarMonth, pastRolling28Days, "
        "pastRolling6Months, previousYearPastRolling6Months, currentCalendarYear, "
        "currentCalendarYearToDate, previousCalendarYear, pastRolling365Days, allTime, "
        "customDynamicFromCurrentDate, custom.");
    EXPECT_EQ(describeInvalidTavroloDateRange(jsonOf(R"("fortnight")")),
              QStringLiteral("Invalid dateRange (\"fortnight\"") + tail);
    EXPECT_EQ(describeInvalidTavroloDateRange(jsonOf("7")),
              QStringLiteral("Invalid dateRange (number") + tail);
    // An object is described only as "object", even though the fault lies in the text of its type;
    // the text is quoted only when it is the whole argument.
    EXPECT_EQ(describeInvalidTavroloDateRange(jsonOf(R"({"type":"fortnight"})")),
              QStringLiteral("Invalid dateRange (object") + tail);
}
