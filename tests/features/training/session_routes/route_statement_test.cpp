/*
 * Compares the SQL text and bound arguments built for the route query with exact expectations, one
 * case per kind of filter. The expected statement is put together from a fixed select and range,
 * the case's extra columns and clauses, the ordering and an optional limit. Argument order
 * matters, because each value must stand at the position of its question mark: range bounds, then
 * clause values, then the limit. No database is opened; the text is compared character by
 * character, newlines included.
 */
#include "features/training/session_routes/sessions_with_routes.h"
#include "route_filters.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::session_routes {
namespace {

using testing::filterOn;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;

const QString baseSelect =
    QStringLiteral("SELECT DISTINCT ts.id, ts.start_time, ts.end_time, ts.type, ts.integration, "
                   "ts.total_distance, ts.duration_seconds");
const QString fromAndRange =
    QStringLiteral("FROM training_sessions ts\n"
                   "INNER JOIN training_session_sessions tss ON tss.session_id = ts.id\n"
                   "WHERE ts.start_time BETWEEN ? AND ?\n");

struct StatementCase
{
    const char *name;
    std::vector<TavroloFilter> filters;
    std::optional<int> limit;
    // Begins with a comma and a space when not empty, as it is appended straight to the select
    // list.
    QString extraColumns;
    QString clauses;
    std::vector<database::SqlValue> extraArgs;
};

TEST(RouteStatementTest, FiltersAddColumnsAndEqualityPreFilters)
{
    // Both cardio load names lead to one column, selected once. The characters % and _ in a type
    // are escaped, so 50%_ride is bound as %50\%\_ride% and they match literally, while the outer
    // % let the text occur anywhere. A filter without values adds no clause, since empty brackets
    // would not be valid SQL. Integration filters under two metric names merge into one IN: two
    // clauses joined by AND, one for polar and garmin and one for oura, could match no row.
    const StatementCase cases[] = {
        {"none", {}, std::nullopt, {}, {}, {}},
        {"limit", {}, 25, {}, {}, {std::int64_t{25}}},
        {"calories",
         {filterOn("training.calories", {300})},
         std::nullopt,
         QStringLiteral(", ts.calories_total"),
         {},
         {}},
        {"sameColumnOnce",
         {filterOn("training.cardio_load", {1}), filterOn("polar_cardio_load", {2})},
         std::nullopt,
         QStringLiteral(", ts.polar_cardio_load"),
         {},
         {}},
        {"sampleAndUnknownVariablesSelectNothing",
         {filterOn("training.position_samples", {1}), filterOn("training.nonsense", {1})},
         std::nullopt,
         {},
         {},
         {}},
        {"typeEquality",
         {filterOn("training.type", {"run"})},
         std::nullopt,
         {},
         QStringLiteral("AND (ts.type LIKE ? ESCAPE '\\')\n"),
         {QStringLiteral("%run%")}},
        {"typeValuesEachBound",
         {filterOn("training.type", {"run", "50%_ride"})},
         std::nullopt,
         {},
         QStringLiteral("AND (ts.type LIKE ? ESCAPE '\\' OR ts.type LIKE ? ESCAPE '\\')\n"),
         {QStringLiteral("%run%"), QStringLiteral("%50\\%\\_ride%")}},
        {"typeNotEqualLeftToFilterStep",
         {filterOn("training.type", {"run"}, QuerableItemFilterComparison::NotEqual)},
         std::nullopt,
         {},
         {},
         {}},
        {"typeWithoutValues", {filterOn("training.type", {})}, std::nullopt, {}, {}, {}},
        {"subtypeIsNotType", {filterOn("training.subtype", {"x"})}, std::nullopt, {}, {}, {}},
        {"integrationsTogether",
         {filterOn("integration", {"polar", "garmin"}), filterOn("training.integration", {"oura"})},
         10,
         {},
         QStringLiteral("AND ts.integration IN (?, ?, ?)\n"),
         {QStringLiteral("polar"),
          QStringLiteral("garmin"),
          QStringLiteral("oura"),
          std::int64_t{10}}},
    };
    // The range is bound as whole seconds since the epoch, so 1000 and 2000 come back as the first
    // two arguments.
    const common::DateTime start = common::DateTime::fromSecondsSinceEpoch(1000, true);
    const common::DateTime end = common::DateTime::fromSecondsSinceEpoch(2000, true);
    for (const StatementCase &c : cases) {
        SCOPED_TRACE(c.name);
        const RouteStatement statement = buildRouteStatement(
            {.start = start, .end = end, .filters = c.filters, .limit = c.limit});
        const QString expected = baseSelect + c.extraColumns + u'\n' + fromAndRange + c.clauses
                                 + QStringLiteral("ORDER BY ts.start_time DESC")
                                 + (c.limit ? QStringLiteral("\nLIMIT ?") : QString());
        EXPECT_EQ(statement.sql, expected);
        std::vector<database::SqlValue> args = {std::int64_t{1000}, std::int64_t{2000}};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        EXPECT_EQ(statement.args, args);
    }
}

} // namespace
} // namespace tavrolo::session_routes
