/*
 * Pins down the text form of a filter in both directions. One check decides whether a line is a
 * valid filter, a more lenient parser splits a line into metric, comparison and values, and a
 * numeric parser accepts short numbers that the validity check refuses. The other direction writes
 * a filter as an editable line or as chip text, and a suggestion can be merged into a line that is
 * half typed. The last test joins both directions by writing a filter, parsing the line and
 * comparing the result.
 */
#include "screens/common_components/filter_editor/filter_text_syntax.h"

#include "screens/common_components/filter_editor/filter_chip_text.h"

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;

TEST(IsValidFilter, FollowsThePatternOneOperatorAndNoBlankPieces)
{
    struct Case
    {
        const char *text;
        bool valid;
    };

    // Length matters: "a" and "5" are too short, while "ab" and "10" pass. A minus sign does not
    // make up for a missing digit, so "-5" fails and "-10" passes. An empty list piece makes the
    // whole line invalid, whether it is in the middle or at the end.
    const Case cases[] = {
        {"training.type = running", true},
        {"training.type = ab", true},
        {"training.type = a", false},
        {"x > 10", true},
        {"x > 5", false},
        {"x > -5", false},
        {"x > -10", true},
        {"training.distance > 5", false},
        {"training.distance > 10,5", true},
        {"training.type = running, cycling", true},
        {"training.type = running,,cycling", false},
        {"training.type = Long run", true},
        {"  training.type=ab  ", true},
        {"x != ab", true},
        {"x <= 5", false},
        {"x >= 10", false},
        {"x = a=b", false},
        {"training. = ab", false},
        {".x = ab", false},
        {"x = 'ab'", false},
        {"x = ab,", false},
        {"= ab", false},
        {"", false},
        {"tyyppi = äy", false},
    };
    // The text is decoded as UTF-8 because one row contains "äy"; read as Latin-1, that letter
    // would turn into two characters.
    for (const Case &c : cases)
        EXPECT_EQ(isValidFilter(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(ParseFilterText, TrimsAroundPartsAndKeepsInnerSpaces)
{
    struct Case
    {
        const char *text;
        const char *metric;
        QuerableItemFilterComparison comparison;
        QStringList values;
    };

    // Parsing succeeds for lines that the validity check refuses, such as "x<5" or a line that has
    // no value yet. Blank pieces are skipped, so "a , , b" gives two values, and only the "=" and
    // "!=" rows split at commas.
    const Case cases[] = {
        {"training.type = running, cycling",
         "training.type",
         QuerableItemFilterComparison::Equal,
         {"running", "cycling"}},
        {"training.type = Long run",
         "training.type",
         QuerableItemFilterComparison::Equal,
         {"Long run"}},
        {"x != a , , b", "x", QuerableItemFilterComparison::NotEqual, {"a", "b"}},
        {"x > 10,5", "x", QuerableItemFilterComparison::MoreThan, {"10,5"}},
        {"x<5", "x", QuerableItemFilterComparison::LessThan, {"5"}},
        {"training.type = ", "training.type", QuerableItemFilterComparison::Equal, {}},
    };
    for (const Case &c : cases) {
        const auto parsed = parseFilterText(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->metric, QLatin1String(c.metric)) << c.text;
        EXPECT_EQ(parsed->comparison, c.comparison) << c.text;
        EXPECT_EQ(parsed->values, c.values) << c.text;
    }
    // These give no result: an operator the text form does not read, no operator at all, and two
    // operators.
    for (const char *text : {"x <= 5", "x", "x = a = b"})
        EXPECT_FALSE(parseFilterText(QLatin1String(text))) << text;
}

TEST(ParseNumericComparison, NeedsLessOrMoreADottedFieldAndANumber)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };

    // Signs, exponents and a leading point count as numbers, but "10,5" does not. The metric may
    // contain single dots, so "a..b" and a name with a space are refused.
    const Case cases[] = {
        {"training.distance > 5", true},
        {"x < -1.5e3", true},
        {"x > .5", true},
        {"x = 5", false},
        {"x > five", false},
        {"x > 10,5", false},
        {"training distance > 5", false},
        {"a..b > 5", false},
        {"> 5", false},
        {"x >= 5", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseNumericComparison(QLatin1String(c.text)).has_value(), c.accepted) << c.text;
    EXPECT_EQ(parseNumericComparison(QStringLiteral("training.distance > 5"))->values,
              QStringList{QStringLiteral("5")});
}

TEST(ApplyFilterValueSuggestion, ReplacesTheLastListPieceOrTheWholeValue)
{
    struct Case
    {
        const char *text;
        const char *suggestion;
        const char *expected;
    };

    // With "=" or "!=", only the piece after the last comma is replaced, and the list is joined
    // again with a comma and a space. With ">", the comma belongs to the value, so "1,2" is
    // replaced as a whole by "3". Without an operator the line stays unchanged.
    const Case cases[] = {
        {"training.type = running, cyc", "cycling", "training.type = running, cycling"},
        {"training.type = running,cyc", "cycling", "training.type = running, cycling"},
        {"training.type != a,", "b", "training.type != a, b"},
        {"training.type = run", "running", "training.type = running"},
        {"training.type=run", "running", "training.type=running"},
        {"training.type =run", "running", "training.type = running"},
        {"x > 1,2", "3", "x > 3"},
        {"training.type", "running", "training.type"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applyFilterValueSuggestion(QLatin1String(c.text), QLatin1String(c.suggestion)),
                  QLatin1String(c.expected))
            << c.text;
}

// Values are JSON, so a row can hold the text "5" as well as the number 5.
TavroloFilter filterOf(QuerableItemFilterComparison comparison,
                       std::vector<widget_spec::Json> values)
{
    return TavroloFilter{
        .metric = QStringLiteral("training.type"), .comparison = comparison, .values = values};
}

TEST(FilterTexts, WriteTheLineAndTheChipOfAFilter)
{
    using C = QuerableItemFilterComparison;

    struct Case
    {
        TavroloFilter filter;
        const char *line;
        const char *chip;
    };

    // The two forms differ for "<" with 5 and 10: the line keeps the first value, while the chip
    // lists both with OR in parentheses. Without values, the line ends in a space and the chip
    // does not.
    const Case cases[] = {
        {filterOf(C::Equal, {"running", "cycling"}),
         "training.type = running,cycling",
         "training.type = (running OR cycling)"},
        {filterOf(C::LessThan, {"5", "10"}), "training.type < 5", "training.type < (5 OR 10)"},
        {filterOf(C::Equal, {}), "training.type = ", "training.type ="},
        {filterOf(C::LessThanOrEqual, {5}), "training.type <= 5", "training.type <= 5"},
        {filterOf(C::NotEqual, {"Long run"}),
         "training.type != Long run",
         "training.type != Long run"},
        {filterOf(C::MoreThan, {2.5}), "training.type > 2.5", "training.type > 2.5"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(filterToText(c.filter), QLatin1String(c.line));
        EXPECT_EQ(filterChipText(c.filter), QLatin1String(c.chip));
    }
}

TEST(FilterTexts, ALineReadsBackAsTheSameFilter)
{
    const TavroloFilter filter =
        filterOf(QuerableItemFilterComparison::Equal, {"Long run", "Easy ride"});
    const auto parsed = parseFilterText(filterToText(filter));
    ASSERT_TRUE(parsed);
    // A line carries no id, so the parsed filter gets a new one. The id is copied over before the
    // comparison so that the remaining fields can be compared in one step.
    TavroloFilter back = makeFilter(*parsed);
    EXPECT_NE(back.id, filter.id);
    back.id = filter.id;
    EXPECT_EQ(back, filter);
}

} // namespace
} // namespace tavrolo::filter_editor
