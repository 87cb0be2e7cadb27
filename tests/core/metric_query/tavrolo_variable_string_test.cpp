/*
 * Checks the text form of a variable, a domain and a metric with optional rollup and lookback
 * suffixes. fromString either fills the fields or refuses with an exact message, and toString
 * prints one canonical form, so differently written inputs become equal. The lookback is stored as
 * given and limited only when a start date is computed from it.
 */
#include "core/metric_query/tavrolo_variable_string.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

// Refusal for text that does not come down to one domain and one metric once valid suffixes are
// taken off.
const QString twoPart =
    QStringLiteral("Invalid variable string format. Expected \"type.metric\" (2-part format only)");
// Refusal for text of the right shape whose domain is not in the list.
const QString domainMessage = QStringLiteral(
    "Invalid variable string format. Expected valid domain \"type.metric\" where type is one "
    "of: training, sleep, activity, stress, sensing, custom, body, wellness");

// When parsing must fail, error is read in three ways: a null pointer stands for the domain
// message, two-part for the format message, and other text is the message itself.
struct ParseCase
{
    const char *input;
    const char *printed; // empty when parsing must fail
    const char *error;   // the refusal message when it fails
};

TEST(TavroloVariableStringTest, ParsesAndPrintsOrRefusesWithTheMessage)
{
    // Printing puts one space after the comma and the rollup before the lookback, wherever the
    // suffixes stood. Timeframes use their text form, so 5second is read but fiveSecond is
    // refused. A bad rollup is reported before a bad domain, as Training with average shows.
    // Twenty nines look like a lookback but do not fit the number type, so they get their own
    // message, whereas x and -3 do not match the suffix at all and end as a format error.
    const ParseCase cases[] = {
        {"training.distance", "training.distance", ""},
        {"training.distance.rollup(sum, week)", "training.distance.rollup(sum, week)", ""},
        {"sleep.hr_average.lookback(7)", "sleep.hr_average.lookback(7)", ""},
        {"training.power.rollup(avg,5min)", "training.power.rollup(avg, 5min)", ""},
        {"training.power.rollup(avg,   5second)", "training.power.rollup(avg, 5second)", ""},
        {"training.distance.lookback(0)", "training.distance.lookback(0)", ""},
        {"training.distance.lookback(3).rollup(max, month)",
         "training.distance.rollup(max, month).lookback(3)",
         ""},
        {"training.rollup(count, day).distance", "training.distance.rollup(count, day)", ""},
        {"training.distance.rollup(avg, fiveSecond)", "", "Invalid rollup timeframe: fiveSecond"},
        {"training.distance.rollup(average, day)", "", "Invalid rollup type: average"},
        {"Training.distance.rollup(average, day)", "", "Invalid rollup type: average"},
        {"training.distance.lookback(99999999999999999999)",
         "",
         "Invalid lookback days: 99999999999999999999"},
        {"Training.distance", "", nullptr},
        {"training", "", "two-part"},
        {"training.a.b", "", "two-part"},
        {"training.distance.rollup(avg)", "", "two-part"},
        {"training.distance.lookback(x)", "", "two-part"},
        {"training.distance.lookback(-3)", "", "two-part"},
        {"", "", "two-part"},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.input);
        const auto parsed = TavroloVariableString::fromString(QString::fromUtf8(c.input));
        // A non-empty printed text marks a case that must parse.
        if (*c.printed) {
            ASSERT_TRUE(parsed.isSuccess()) << parsed.error().message.toStdString();
            EXPECT_EQ(parsed->toString(), QString::fromUtf8(c.printed));
            continue;
        }
        ASSERT_FALSE(parsed.isSuccess());
        // The null check has to come first, because the comparison after it reads the text.
        // QByteArray compares characters, not pointers.
        const QString expected = !c.error                            ? domainMessage
                                 : QByteArray(c.error) == "two-part" ? twoPart
                                                                     : QString::fromUtf8(c.error);
        EXPECT_EQ(parsed.error().message, expected);
    }
}

TEST(TavroloVariableStringTest, ParsedFieldsAndEquality)
{
    const auto parsed =
        TavroloVariableString::fromString(QStringLiteral("training.distance.rollup(sum, week)"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->domain, QStringLiteral("training"));
    EXPECT_EQ(parsed->metric, QStringLiteral("distance"));
    EXPECT_EQ(parsed->rollupType, RollupType::Sum);
    EXPECT_EQ(parsed->rollupTimeframe, RollupTimeframe::Week);
    EXPECT_FALSE(parsed->lookbackDays.has_value());

    // The space after the comma is not kept in the fields, so both spellings are equal and hash
    // alike.
    const auto same =
        TavroloVariableString::fromString(QStringLiteral("training.distance.rollup(sum,week)"));
    ASSERT_TRUE(same);
    EXPECT_EQ(*parsed, *same);
    EXPECT_EQ(qHash(*parsed), qHash(*same));
    auto other = *same;
    other.lookbackDays = 1;
    EXPECT_NE(*parsed, other);
}

// Parsing refuses a rollup without a timeframe, so this value is built by hand. Its printed form
// drops the rollup type, and reading that text back would not give an equal value.
TEST(TavroloVariableStringTest, RollupWithoutTimeframePrintsWithoutSuffix)
{
    const TavroloVariableString value{QStringLiteral("sleep"),
                                      QStringLiteral("duration"),
                                      RollupType::Avg,
                                      std::nullopt,
                                      std::nullopt};
    EXPECT_EQ(value.toString(), QStringLiteral("sleep.duration"));
}

TEST(TavroloVariableStringTest, EmptyMetricIsRefused)
{
    const auto parsed = TavroloVariableString::fromString(QStringLiteral("training."));
    ASSERT_FALSE(parsed);
    // Both refusal messages start this way, so this checks that an empty metric is refused, not
    // which message is given.
    EXPECT_TRUE(parsed.error().message.startsWith(u"Invalid variable string format."));
}

// The number is the largest a signed 64-bit integer can hold, so it still parses and prints
// unchanged. Only date arithmetic uses the clamped value, which leads from 2025 back to 1925
// instead of leaving the range of dates.
TEST(TavroloVariableStringTest, LookbackIsClampedBeforeDateArithmetic)
{
    const auto huge = TavroloVariableString::fromString(
        QStringLiteral("training.distance.lookback(9223372036854775807)"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->toString(), QStringLiteral("training.distance.lookback(9223372036854775807)"));
    EXPECT_EQ(huge->clampedLookbackDays(), TavroloVariableString::maxLookbackDays);
    const common::DateTime end = common::DateTime::local(2025, 3, 10, 12);
    const auto start = huge->lookbackStart(end);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->year(), 1925);

    const auto week =
        TavroloVariableString::fromString(QStringLiteral("sleep.duration.lookback(7)"));
    ASSERT_TRUE(week);
    // Seven days before 10 March is 3 March, with the time of day kept at 12:00.
    EXPECT_EQ(week->lookbackStart(end), common::DateTime::local(2025, 3, 3, 12));
    // Without a lookback there is no start date, which differs from a lookback of 0.
    EXPECT_FALSE(TavroloVariableString{}.lookbackStart(end).has_value());
}

TEST(RollupTypeTest, TextFormsAndCaseNames)
{
    EXPECT_EQ(rollupTimeframeText(RollupTimeframe::FiveSecond), QStringLiteral("5second"));
    EXPECT_EQ(rollupTimeframeCaseName(RollupTimeframe::FiveMin), QStringLiteral("fiveMin"));
    EXPECT_EQ(rollupTypeDiagnosticText(RollupType::Avg), QStringLiteral("RollupType.avg"));
    // Only the text form 5min can be read back. The case name fiveMin is for output, which is why
    // the parser refuses such names too.
    EXPECT_EQ(rollupTimeframeFromText(u"fiveMin"), std::nullopt);
    EXPECT_EQ(rollupTypeFromName(u"count"), RollupType::Count);
}

} // namespace
} // namespace tavrolo::metric_query
