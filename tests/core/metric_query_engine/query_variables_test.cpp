/*
 * Checks the functions that read a query's variables and filters before anything is fetched: the
 * domain of a variable, the integrations and sport named by filters, and the sample columns an
 * activity query needs. They work on their arguments alone, so no registry, database or clock is
 * set up.
 */
#include "core/metric_query_engine/query_variables.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query_engine {
namespace {

using samplestore::ActivitySampleColumn;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using Json = nlohmann::ordered_json;

// The values are JSON, so one filter can mix text and numbers, which the cases below use.
TavroloFilter
filter(const char *metric, QuerableItemFilterComparison comparison, std::vector<Json> values)
{
    return TavroloFilter{
        .metric = QString::fromUtf8(metric), .comparison = comparison, .values = std::move(values)};
}

// The part before the first dot is the domain, however many parts follow, and a name without a dot
// is its own domain. The exception is sleep.custom_thing, which belongs to custom despite its
// prefix.
TEST(QueryVariables, DomainOfVariable)
{
    const std::vector<std::pair<const char *, const char *>> cases{
        {"training.distance", "training"},
        {"wellness.readiness_score", "wellness"},
        {"custom.my_metric", "custom"},
        {"sleep.custom_thing", "custom"},
        {"steps", "steps"},
        {"activity.steps.sum_7d", "activity"},
    };
    for (const auto &[variable, domain] : cases) {
        SCOPED_TRACE(variable);
        EXPECT_EQ(domainOfVariable(QString::fromUtf8(variable)), QString::fromUtf8(domain));
    }
}

// The number 3, the NotEqual filter and the metric training.integration contribute nothing, and
// the repeated garmin is listed once.
TEST(QueryVariables, IntegrationsOnlyFromEqualTextValues)
{
    using C = QuerableItemFilterComparison;
    EXPECT_TRUE(extractIntegrationsFromFilters(std::nullopt).isEmpty());
    const Filters filters = std::vector<TavroloFilter>{
        filter("integration", C::Equal, {"garmin", 3, "polar"}),
        filter("integration", C::NotEqual, {"oura"}),
        filter("training.integration", C::Equal, {"intervals"}),
        filter("integration", C::Equal, {"garmin"}),
    };
    EXPECT_EQ(extractIntegrationsFromFilters(filters),
              (QStringList{QStringLiteral("garmin"), QStringLiteral("polar")}));
}

// The first filter is not Equal and the second holds no text, so the third decides; its 2 is
// skipped and running is taken before swimming is reached. A sleep.type filter names no sport.
TEST(QueryVariables, SportFromFirstEqualTypeFilterWithText)
{
    using C = QuerableItemFilterComparison;
    EXPECT_EQ(extractSportTypeFromFilters(std::nullopt), std::nullopt);
    EXPECT_EQ(extractSportTypeFromFilters(std::vector<TavroloFilter>{
                  filter("training.type", C::NotEqual, {"cycling"}),
                  filter("type", C::Equal, {1}),
                  filter("training.type", C::Equal, {2, "running"}),
                  filter("type", C::Equal, {"swimming"}),
              }),
              QStringLiteral("running"));
    EXPECT_EQ(extractSportTypeFromFilters(
                  std::vector<TavroloFilter>{filter("sleep.type", C::Equal, {"x"})}),
              std::nullopt);
}

// A metric may need no column, as activity.distance, or two, as activity.zone_duration. The two
// met metrics share one column, which is listed once.
TEST(QueryVariables, ActivitySampleColumnsInOrderOfFirstAddition)
{
    using A = ActivitySampleColumn;
    const std::vector<std::pair<QStringList, std::vector<A>>> cases{
        {{}, {}},
        {{QStringLiteral("activity.distance")}, {}},
        {{QStringLiteral("activity.steps"), QStringLiteral("activity.hr_samples")},
         {A::Steps, A::Hr}},
        {{QStringLiteral("activity.zone_duration")}, {A::ZoneIndex, A::ZoneDuration}},
        {{QStringLiteral("activity.met_samples"), QStringLiteral("activity.met")}, {A::Met}},
        {{QStringLiteral("activity.activity_class")}, {A::ActivityClass}},
    };
    for (const auto &[metrics, expected] : cases) {
        SCOPED_TRACE(metrics.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(requiredSampleColumnsForActivityQuery(metrics), expected);
    }
}

} // namespace
} // namespace tavrolo::metric_query_engine
