/*
 * Runs `applyFiltersToMaps` over a table of small row sets and checks which rows survive, by
 * position. Each `FilterCase` carries its rows, its filters and the positions expected to pass,
 * and the one parameterised test hands them to `kept`. That helper tags copies of the rows with
 * their positions, filters them and reads the tags back. The table fixes how numbers, text, dates,
 * tags and integration names are compared, how field names find row keys, and how several values
 * or filters combine.
 */
#include "core/metric_query/apply_filter.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using Json = nlohmann::ordered_json;

// The symbol lookup returns an optional that is dereferenced unchecked, so a case must pass a
// symbol the lookup knows. Every filter built here gets the same id, even when one case uses two,
// so these cases cannot depend on ids being distinct.
TavroloFilter filter(const char *metric, const char *symbol, std::vector<Json> values)
{
    return TavroloFilter{.metric = QString::fromUtf8(metric),
                         .comparison = *widget_spec::getQuerableItemFilterComparisonFromString(
                             QString::fromUtf8(symbol)),
                         .values = std::move(values),
                         .id = QStringLiteral("f")};
}

// Which of the given rows (by index) pass the filters.
std::vector<int> kept(const Rows &rows, const std::vector<TavroloFilter> &filters)
{
    // The filter returns rows, not positions, so each row is copied and given its index before
    // filtering. The caller's rows stay as they were.
    Rows tagged;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row row = rows[i];
        // The tag becomes part of the row the filters see, so a case must not use this key itself
        // or filter on it.
        row.append(QStringLiteral("_index"), static_cast<int>(i));
        tagged.push_back(std::move(row));
    }
    std::vector<int> indexes;
    // Positions are collected in the order the filter returns rows, so comparing with `expected`
    // also checks that the input order is kept.
    for (const Row &row : applyFiltersToMaps(tagged, filters))
        indexes.push_back(static_cast<int>(row.value(u"_index").toInt()));
    return indexes;
}

// One line of the table, holding the input and the outcome of a single filtering run.
struct FilterCase
{
    // GoogleTest uses this as the test's name suffix, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char *name;
    Rows rows;
    // Values inside one filter are alternatives, while separate filters must all match. Filters on
    // `integration` are the exception: garmin and oura given as two filters keep the rows of both.
    std::vector<TavroloFilter> filters;
    // Ascending positions in `rows`, counted from 0; empty when no row should pass.
    std::vector<int> expected;
};

class ApplyFilterTest : public ::testing::TestWithParam<FilterCase>
{};

TEST_P(ApplyFilterTest, KeepsTheMatchingRows)
{
    EXPECT_EQ(kept(GetParam().rows, GetParam().filters), GetParam().expected);
}

// Ten minutes past eleven at night, so a match on 5.5.2024 shows that the time of day is ignored.
const common::DateTime may5Late = common::DateTime::local(2024, 5, 5, 23, 10);

// Filter values arrive as text and are read by what they look like. "5.0" equals both 5 and 5.0,
// whereas "ten" matches neither 12.5 nor the text "ten" under `>`. Dates are day first: 32-4-2024
// rolls past April's 30 days to 2 May, so 1 May passes `<` and 5 May does not. An ISO date is not
// taken as a date and matches nothing here. An integration can come from a row's value or from the
// first segment of a key, so `training.polar_cardio_load` does not count as polar.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ApplyFilterTest,
    ::testing::Values(
        FilterCase{"numberMoreThan",
                   {Row{{"training.distance", 12.5}},
                    Row{{"training.distance", 10}},
                    Row{{"training.type", "run"}}},
                   {filter("training.distance", ">", {"10"})},
                   {0}},
        FilterCase{"notANumberMatchesNoNumber",
                   {Row{{"training.distance", 12.5}}, Row{{"training.distance", "ten"}}},
                   {filter("training.distance", ">", {"ten"})},
                   {}},
        FilterCase{"textIgnoresCase",
                   {Row{{"training.type", "running"}}, Row{{"training.type", "cycling"}}},
                   {filter("training.type", "=", {"Running"})},
                   {0}},
        FilterCase{"textOrder",
                   {Row{{"sleep.provider_key", "alpha"}}, Row{{"sleep.provider_key", "beta"}}},
                   {filter("sleep.provider_key", "<", {"b"})},
                   {0}},
        FilterCase{"bareFieldFindsSuffix",
                   {Row{{"training.distance", 5}}, Row{{"training.distance", 6}}},
                   {filter("distance", "=", {"5"})},
                   {0}},
        FilterCase{"integerEqualsReal",
                   {Row{{"training.distance", 5}}, Row{{"training.distance", 5.0}}},
                   {filter("training.distance", "=", {"5.0"})},
                   {0, 1}},
        FilterCase{"domainFieldFindsIntegrationPrefixedKey",
                   {Row{{"garmin.training.distance", 7}}, Row{{"training.distance", 7}}},
                   {filter("training.distance", ">=", {"7"})},
                   {0, 1}},
        FilterCase{"twoDotsNeedTheExactKey",
                   {Row{{"garmin.training.distance", 7}}, Row{{"polar.training.distance", 7}}},
                   {filter("garmin.training.distance", "=", {"7"})},
                   {0}},
        FilterCase{"dateByDay",
                   {Row{{"sleep.date", may5Late}},
                    Row{{"sleep.date", common::DateTime::local(2024, 5, 6, 0, 10)}}},
                   {filter("sleep.date", "=", {"5.5.2024"})},
                   {0}},
        FilterCase{"dateBeforeWithRollover",
                   {Row{{"sleep.date", may5Late}},
                    Row{{"sleep.date", common::DateTime::local(2024, 5, 1, 12)}}},
                   {filter("sleep.date", "<", {"32-4-2024"})}, // 2 May 2024
                   {1}},
        FilterCase{"isoDateComparesAsText",
                   {Row{{"sleep.date", may5Late}}},
                   {filter("sleep.date", "=", {"2024-05-05"})},
                   {}},
        FilterCase{"anyValueOfOneFilter",
                   {Row{{"training.type", "running"}},
                    Row{{"training.type", "cycling"}},
                    Row{{"training.type", "swimming"}}},
                   {filter("training.type", "=", {"running", "cycling"})},
                   {0, 1}},
        FilterCase{
            "everyFilter",
            {Row{{"training.type", "running"}, {"training.distance", 12}},
             Row{{"training.type", "running"}, {"training.distance", 3}},
             Row{{"training.type", "cycling"}, {"training.distance", 30}}},
            {filter("training.type", "=", {"running"}), filter("training.distance", ">", {"5"})},
            {0}},
        FilterCase{"tagsByName",
                   {Row{{"tags", ValueList{"Race", "Hills"}}}, Row{{"training.distance", 1}}},
                   {filter("tags", "=", {"race"})},
                   {0}},
        FilterCase{"domainTagsFallBackToTags",
                   {Row{{"tags", ValueList{"Race"}}}, Row{{"tags", ValueList{"Easy"}}}},
                   {filter("training.tags", "=", {"RACE"})},
                   {0}},
        FilterCase{"tagsByAbstractId",
                   {Row{{"tags", ValueList{"Race"}},
                        {"_tagObjects", ValueList{Row{{"id", "t1"}, {"abstractTagId", "abs-9"}}}}}},
                   {filter("tags", "=", {"ABS-9"})},
                   {0}},
        FilterCase{"emptyMetricOrValuesIgnored",
                   {Row{{"training.distance", 1}}},
                   {filter("", "=", {"x"}), filter("training.distance", "=", {})},
                   {0}},
        FilterCase{"integrationEqual",
                   {Row{{"integration", "garmin"}},
                    Row{{"integration", "polar"}},
                    Row{{"garmin.training.distance", 3}}},
                   {filter("integration", "=", {"garmin"})},
                   {0, 2}},
        FilterCase{"integrationNotEqualExcludes",
                   {Row{{"integration", "garmin"}},
                    Row{{"integration", "polar"}},
                    Row{{"garmin.training.distance", 3}}},
                   {filter("integration", "!=", {"garmin"})},
                   {1}},
        FilterCase{"integrationMatchesSegmentNotSubstring",
                   {Row{{"training.polar_cardio_load", 50}},
                    Row{{"polar.training.distance", 3}},
                    Row{{"id", "polar"}}},
                   {filter("integration", "=", {"polar"})},
                   {1}},
        FilterCase{"integrationFiltersUnite",
                   {Row{{"integration", "garmin"}},
                    Row{{"integration", "polar"}},
                    Row{{"integration", "oura"}}},
                   {filter("integration", "=", {"garmin"}), filter("integration", "=", {"oura"})},
                   {0, 2}},
        FilterCase{
            "domainIntegrationField",
            {Row{{"training.integration", "garmin"}}, Row{{"training.integration", "polar"}}},
            {filter("training.integration", "=", {"polar"})},
            {1}}),
    [](const auto &info) { return std::string(info.param.name); });

// The instantiated cases are registered under the `Cases/` prefix, so this plain test can share
// the suite name without mixing fixtures.
TEST(ApplyFilterTest, NoFiltersReturnTheRowsAsTheyAre)
{
    const Rows rows = {Row{{"a", 1}}, Row{{"b", 2}}};
    // Whole rows are compared here, so contents and order must both come back unchanged.
    EXPECT_EQ(applyFiltersToMaps(rows, {}), rows);
}

} // namespace
} // namespace tavrolo::metric_query
