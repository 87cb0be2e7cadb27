/*
 * Exercises the lenient readers for enum names, durations, field names, ids and dates. Most tests
 * run a table of inputs through one reader and compare the value, fallback or error it gives. The
 * date tests pin the shared clock first, since some values are read as the current time. A closing
 * test feeds random texts to the duration and date readers, where finishing without a crash is the
 * whole check.
 */
#include "common/parsing.h"

#include "common/enum_names.h"
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::common {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;

enum class SpeedUnit { Meters, Pace, Kilometers };

constexpr EnumName<SpeedUnit> speedUnitEntries[] = {
    {SpeedUnit::Meters, "meters"},
    {SpeedUnit::Pace, "pace"},
    {SpeedUnit::Kilometers, "kilometers"},
};
// Ties the type name to its entries, from which both the bare and the full names are made. It
// refers to the array above, which therefore has to live as long as it does.
constexpr EnumNames<SpeedUnit> speedUnitNames{"SpeedUnit", speedUnitEntries};

TEST(AttemptToParseEnumTest, MatchesTheFullFormTheBareNameOrAnyPrefix)
{
    struct Case
    {
        const char *text{};
        std::optional<SpeedUnit> expected;
    };

    // Only the part after the last dot is compared, exactly and with regard to case, so "X.pace"
    // matches whatever its prefix. "pace." leaves an empty name and gets the default, as does
    // "pace " with its trailing space.
    const Case cases[] = {
        {"SpeedUnit.pace", SpeedUnit::Pace},
        {"pace", SpeedUnit::Pace},
        {"X.pace", SpeedUnit::Pace},
        {"a.b.kilometers", SpeedUnit::Kilometers},
        {"Pace", SpeedUnit::Meters},
        {"SpeedUnit.Pace", SpeedUnit::Meters},
        {"pace ", SpeedUnit::Meters},
        {"pace.", SpeedUnit::Meters},
        {"", SpeedUnit::Meters},
        {"unknown", SpeedUnit::Meters},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(attemptToParseEnum(QString::fromUtf8(c.text), speedUnitNames, SpeedUnit::Meters),
                  c.expected);
    }
}

TEST(AttemptToParseEnumTest, WithoutADefaultAnUnknownNameIsAbsent)
{
    // With no default given, a miss shows as an empty optional and cannot be mistaken for a real
    // value.
    EXPECT_EQ(attemptToParseEnum(u"Pace", speedUnitNames), std::nullopt);
    EXPECT_EQ(attemptToParseEnum(u"", speedUnitNames), std::nullopt);
    EXPECT_EQ(attemptToParseEnum(u"kilometers", speedUnitNames), SpeedUnit::Kilometers);
}

TEST(AttemptToParseEnumTest, NamesTheValues)
{
    EXPECT_EQ(speedUnitNames.nameOf(SpeedUnit::Pace), QStringLiteral("pace"));
    EXPECT_EQ(speedUnitNames.fullNameOf(SpeedUnit::Kilometers),
              QStringLiteral("SpeedUnit.kilometers"));
}

TEST(ParseDurationTest, ReadsTheTimePartOfIsoDurations)
{
    struct Case
    {
        const char *text;
        std::chrono::milliseconds expected;
    };

    // Hours, minutes and seconds add up: 1 h, 2 min and 3.5 s make 3723.5 s. Days count for
    // nothing, so "P1DT2H" is 2 hours. A minus counts only at the very front, which makes "PT-5S"
    // positive. Half a millisecond rounds away from zero, so 0.0005 s gives 1 ms and 0.0004 s
    // gives 0.
    const Case cases[] = {
        {"PT45S", 45s},
        {"-PT1H", -1h},
        {"PT0.0005S", 1ms},
        {"PT0.0004S", 0ms},
        {"P1D", 0ms},
        {"", 0ms},
        {"PT1H2M3.5S", 1h + 2min + 3500ms},
        {"-PT30M", -30min},
        {"PT90M", 90min},
        {"PT12.S", 12s},
        {"P1DT2H", 2h},
        {"PT.5S", 5s}, // the digits after the dot are a number of their own
        {"PT1.2.3S", 2300ms},
        {"garbage", 0ms},
        {"PT-5S", 5s},
        {"-PT0.0005S", -1ms},
        {"-PT1e999S", -999s}, // no exponents: the digits before "S" are the seconds
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDuration(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(ParseDurationTest, HugeNumbersSaturateInsteadOfOverflowing)
{
    // The 16-digit hour count still fits 64 bits, but turned into milliseconds it is about 3.6e22
    // and does not. The negative end is -max, one above the lowest value the type can hold.
    const auto max = std::chrono::milliseconds::max();
    EXPECT_EQ(parseDuration(u"PT99999999999999999999999H"), max);
    EXPECT_EQ(parseDuration(u"PT9999999999999999H"), max);
    EXPECT_EQ(parseDuration(QString(QStringLiteral("PT") + QString(400, u'9') + u'S')), max);
    EXPECT_EQ(parseDuration(QString(QStringLiteral("-PT") + QString(400, u'9') + u'S')), -max);
}

TEST(VariableFieldNameTest, TakesThePartAfterTheLastDot)
{
    EXPECT_EQ(getVariableFieldName(u"training.distance"), QStringLiteral("distance"));
    EXPECT_EQ(getVariableFieldName(u"a.b.c"), QStringLiteral("c"));
    EXPECT_EQ(getVariableFieldName(u"hr_average"), QStringLiteral("hr_average"));
    // A trailing dot gives an empty name, not the whole text.
    EXPECT_EQ(getVariableFieldName(u"training."), QString());
}

TEST(IdFromDataPointTest, PrefersIdThenTheFirstKeyContainingId)
{
    struct Case
    {
        const char *json{};
        std::optional<QString> expected;
    };

    // A non-null "id" wins wherever it stands. Otherwise the first key containing "id" in any case
    // decides, even when its value is null: a null "id" ahead of "sessionId" gives nothing, while
    // the reverse order gives "5". This depends on the objects keeping their key order.
    const Case cases[] = {
        {R"({"value": 3, "id": "abc"})", QStringLiteral("abc")},
        {R"({"sessionId": 12, "id": 7})", QStringLiteral("7")},
        {R"({"value": 3, "summaryID": 12, "otherId": 4})", QStringLiteral("12")},
        {R"({"id": null, "sessionId": 5})", std::nullopt},
        {R"({"sessionId": 5, "id": null})", QStringLiteral("5")},
        {R"({"sessionId": null, "deviceId": 5})", std::nullopt},
        {R"({"value": 3})", std::nullopt},
        {R"({"recordId": 2.0})", QStringLiteral("2.0")},
        {R"({"uuid": true})", QStringLiteral("true")},
        {R"([1, 2])", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(getIdFromDataPoint(ordered_json::parse(c.json)), c.expected);
    }
}

// Puts a manual clock in place of the shared one, so that "now" is a fixed instant the expected
// values can name.
class AttemptToParseDateValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_clock = std::make_shared<runtime::ManualClock>(
            QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC));
        runtime::Clock::setShared(m_clock);
    }

    // The shared clock is static state and would otherwise carry over into later tests.
    void TearDown() override { runtime::Clock::setShared(nullptr); }

    std::shared_ptr<runtime::ManualClock> m_clock;
};

TEST_F(AttemptToParseDateValueTest, ReadsNumbersTextsAndFallsBackToNow)
{
    // The same second as in SetUp, so a value equal to this shows that the reader fell back to the
    // clock.
    const DateTime now = DateTime::fromSecondsSinceEpoch(1'750'000'000);

    struct Case
    {
        ordered_json value;
        DateTime expected;
    };

    // Whole numbers, bare or as text with spaces around them, are milliseconds since the epoch. A
    // text with an offset is turned into its instant, 07:00+02:00 being 05:00 UTC, and one without
    // is local time. Fractions, null, booleans and objects give the current time.
    const Case cases[] = {
        {"0", DateTime::fromMillisecondsSinceEpoch(0)},
        {" 1750000000123 ", DateTime::fromMillisecondsSinceEpoch(1'750'000'000'123)},
        {"-1000", DateTime::fromMillisecondsSinceEpoch(-1000)},
        {"2025-03-05T07:00:00Z", DateTime::utc(2025, 3, 5, 7)},
        {"2025-03-05T07:00:00+02:00", DateTime::utc(2025, 3, 5, 5)},
        {"2025-03-05 07:00", DateTime::local(2025, 3, 5, 7)},
        {86'400'000, DateTime::fromMillisecondsSinceEpoch(86'400'000)},
        {12.5, now},
        {nullptr, now},
        {true, now},
        {ordered_json::object(), now},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        const auto parsed = attemptToParseDateValue(c.value);
        ASSERT_TRUE(parsed.isSuccess()) << parsed.error().toStdString();
        EXPECT_EQ(*parsed, c.expected);
    }
    EXPECT_EQ(attemptToParseDateValue(DateTime::utc(2020, 1, 1)), DateTime::utc(2020, 1, 1));
}

TEST_F(AttemptToParseDateValueTest, UnreadableTextsAndOutOfRangeNumbersAreErrors)
{
    // Unlike null, an unreadable or empty text does not fall back to the current time. The numbers
    // fail at different points: 9e18 fits a signed 64-bit integer but no date, 18e18 fits only an
    // unsigned one, and the 20-digit text fits neither.
    for (const ordered_json &value : {ordered_json("yesterday"),
                                      ordered_json(""),
                                      ordered_json("2025-13-01"),
                                      ordered_json("99999999999999999999"),
                                      ordered_json(9'000'000'000'000'000'000LL),
                                      ordered_json(18'000'000'000'000'000'000ULL),
                                      ordered_json("9000000000000000000")}) {
        SCOPED_TRACE(value.dump());
        const auto parsed = attemptToParseDateValue(value);
        ASSERT_FALSE(parsed.isSuccess());
        EXPECT_FALSE(parsed.error().isEmpty());
    }
}

} // namespace
} // namespace tavrolo::common

namespace tavrolo::common {
namespace {

// Texts made of the characters these readers care about, in random order: every one must
// end in a value or an error, never a crash or an overflow.
QString randomText(std::mt19937 &random, QStringView alphabet)
{
    std::uniform_int_distribution<int> length(0, 40);
    // The alphabet must not be empty, as the upper bound would then be -1, below the lower one.
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString text;
    for (int i = length(random); i > 0; --i) {
        text += alphabet[pick(random)];
    }
    return text;
}

TEST(ParsingRobustnessTest, RandomTextsGiveAValueOrAnError)
{
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20251216);
    for (int i = 0; i < 3000; ++i) {
        // The additional nines make long digit runs likely, which is what puts the overflow
        // handling to work.
        const QString duration = randomText(random, u"-PTHMSD.0123456789 9999999999e+");
        SCOPED_TRACE(duration.toStdString());
        (void)parseDuration(duration);
        const QString date = randomText(random, u"0123456789-+:TZ .x");
        (void)attemptToParseDateValue(nlohmann::ordered_json(date.toStdString()));
    }
}

} // namespace
} // namespace tavrolo::common
