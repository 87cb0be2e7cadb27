/*
 * Checks how a metric gets its unit, how it is written to and read from a JSON map, which rollups
 * its kind permits, and what the built-in catalogue holds. The catalogue tests read one shared
 * table through kQueryableMetrics(), so expected counts and texts here have to change together
 * with its entries. Metrics built by hand cover equality, hashing and parsing failures that
 * catalogue entries do not show.
 */
#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query/tavrolo_querable_metric.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

// The kind is passed with the name because it can rule a unit out: the dimension and the composite
// in the table get None, even though the composite's name contains hr. The cases also separate
// near matches.
TEST(MetricUnitTest, InferredFromTheName)
{
    struct Case
    {
        const char *variable;
        MetricKind kind;
        MetricUnit unit;
    };

    // Similar names part ways here: hr_average is in beats per minute, while hr_zone_1 and
    // hrv_average have no unit. A trailing _minutes or _seconds decides between two otherwise
    // equal names. HR_MAX shows that case does not matter and that a domain prefix is not
    // required.
    const Case cases[] = {
        {"training.start_time_utc_offset", MetricKind::Measure, MetricUnit::Seconds},
        {"training.hr_average", MetricKind::Measure, MetricUnit::BeatsPerMinute},
        {"training.hr_zone_1", MetricKind::Measure, MetricUnit::None},
        {"sleep.readiness_score_resting_heart_rate",
         MetricKind::Measure,
         MetricUnit::BeatsPerMinute},
        {"sleep.start_time_from_midnight_minutes", MetricKind::Measure, MetricUnit::Minutes},
        {"sleep.start_time_from_midnight_seconds", MetricKind::Measure, MetricUnit::Seconds},
        {"sleep.total_nap_duration", MetricKind::Measure, MetricUnit::Seconds},
        {"activity.distance_in_meters", MetricKind::Measure, MetricUnit::Meters},
        {"activity.calories_bmr", MetricKind::Measure, MetricUnit::Kcal},
        {"activity.steps_goal", MetricKind::Measure, MetricUnit::Count},
        {"sleep.sleep_score", MetricKind::Measure, MetricUnit::Score},
        {"training.type", MetricKind::Dimension, MetricUnit::None},
        {"training.tavrolo_hr_zone_accumulation", MetricKind::Composite, MetricUnit::None},
        {"sleep.hrv_average", MetricKind::Measure, MetricUnit::None},
        {"HR_MAX", MetricKind::Measure, MetricUnit::BeatsPerMinute},
    };
    for (const Case &c : cases) {
        // Names the variable in a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(metricUnitFor(QString::fromUtf8(c.variable), c.kind), c.unit);
    }
    // Inference from the name alone finds no unit for the offset, yet metricUnitFor gives Seconds
    // for the same name and kind in the first case. The two functions are therefore not
    // interchangeable.
    EXPECT_EQ(
        inferMetricUnit(QStringLiteral("training.start_time_utc_offset"), MetricKind::Measure),
        MetricUnit::None);
}

TEST(MetricUnitTest, Symbols)
{
    EXPECT_EQ(metricUnitSymbol(MetricUnit::BeatsPerMinute), QStringLiteral("bpm"));
    EXPECT_EQ(metricUnitSymbol(MetricUnit::Watts), QStringLiteral("W"));
    EXPECT_EQ(metricUnitSymbol(MetricUnit::Percent), QStringLiteral("%"));
    // A score has a unit value but no symbol, so code that appends the symbol has to cope with
    // empty text.
    EXPECT_TRUE(metricUnitSymbol(MetricUnit::Score).isEmpty());
}

TEST(TavroloQuerableMetricTest, MapFormRoundTripsAndLeavesOutDefaults)
{
    const TavroloQuerableMetric metric = *kQueryableMetrics().find(QStringLiteral("training.type"));
    const auto map = metric.toMap();
    // The comparison is on exact text, so key order counts too. The unit None and the empty child
    // list are left out, while false flags are still written.
    EXPECT_EQ(
        metric.toJson().toStdString(),
        R"({"variable":"training.type","description":"Training session type","isIntraDay":false,)"
        R"("isCategorizable":true,"kind":"dimension","supportedIntegrations":["garmin","polar",)"
        R"("intervals","apple_health"],"producedByTavrolo":false})");
    // Reading the map back must restore the omitted fields to the same defaults, otherwise
    // equality and the hash would differ after one round trip.
    const auto back = TavroloQuerableMetric::fromMap(map);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, metric);
    EXPECT_EQ(qHash(*back), qHash(metric));

    // Sets the two fields the catalogue entry leaves at their defaults, so that their written form
    // is covered by the round trip as well.
    auto withUnit = metric;
    withUnit.unit = MetricUnit::Watts;
    withUnit.childMetrics = {QStringLiteral("training.power_average")};
    EXPECT_EQ(withUnit.toMap()["unit"], "watts");
    EXPECT_EQ(*TavroloQuerableMetric::fromMap(withUnit.toMap()), withUnit);
}

TEST(TavroloQuerableMetricTest, FromMapKindFallbacksAndErrors)
{
    using Json = nlohmann::ordered_json;
    // The map starts without a kind, and the steps below add to the same map, so their order
    // matters.
    Json map = {{"variable", "x.y"}, {"description", "d"}, {"isIntraDay", false}};
    // With no kind given, a categorizable metric is read as a dimension.
    map["isCategorizable"] = true;
    EXPECT_EQ(TavroloQuerableMetric::fromMap(map)->kind, MetricKind::Dimension);
    // An unknown kind is not treated like a missing one: it becomes Measure although
    // isCategorizable is still true.
    map["kind"] = "nonsense";
    EXPECT_EQ(TavroloQuerableMetric::fromMap(map)->kind, MetricKind::Measure);
    map["kind"] = "sample";
    EXPECT_EQ(TavroloQuerableMetric::fromMap(map)->kind, MetricKind::Sample);
    // An unknown unit falls back to None and does not make the whole metric fail.
    map["unit"] = "parsecs";
    EXPECT_EQ(TavroloQuerableMetric::fromMap(map)->unit, MetricUnit::None);

    // These three keys are required. The map still holds the unknown unit, which is tolerated, so
    // each refusal comes from the key under test.
    for (const char *key : {"variable", "description", "isIntraDay"}) {
        SCOPED_TRACE(key);
        // A fresh copy for each key keeps the other two intact.
        Json broken = map;
        broken.erase(key);
        EXPECT_FALSE(TavroloQuerableMetric::fromMap(broken));
        // The number 12 is neither text nor a boolean, so it is the wrong type for each of the
        // three keys.
        broken[key] = 12;
        EXPECT_FALSE(TavroloQuerableMetric::fromMap(broken));
    }
    Json badList = map;
    // One element that is not text refuses the whole list; it is not skipped.
    badList["supportedIntegrations"] = Json::array({"garmin", 3});
    EXPECT_FALSE(TavroloQuerableMetric::fromMap(badList));
    EXPECT_FALSE(TavroloQuerableMetric::fromMap(Json::array()));
}

// Equal metrics must also hash equally, or lookups in hashed containers would miss them. The hash
// therefore may not depend on the order of integrations, while the order of child metrics is part
// of a metric's identity.
TEST(TavroloQuerableMetricTest, EqualityIgnoresIntegrationOrderButNotChildOrder)
{
    TavroloQuerableMetric a;
    a.variable = QStringLiteral("training.distance");
    a.supportedIntegrations = {QStringLiteral("garmin"), QStringLiteral("polar")};
    TavroloQuerableMetric b = a;
    b.supportedIntegrations = {QStringLiteral("polar"), QStringLiteral("garmin")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    a.childMetrics = {QStringLiteral("x"), QStringLiteral("y")};
    b.childMetrics = {QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_NE(a, b);
}

// The expected lists are vectors, so the order of the rollups is checked too. Samples offer
// neither sum nor count, and composites offer nothing.
TEST(TavroloQuerableMetricTest, RollupsByKindAndText)
{
    TavroloQuerableMetric metric;
    const std::pair<MetricKind, std::vector<RollupType>> cases[] = {
        {MetricKind::Dimension, {RollupType::Count}},
        {MetricKind::Measure,
         {RollupType::Avg, RollupType::Min, RollupType::Max, RollupType::Sum, RollupType::Count}},
        {MetricKind::Sample, {RollupType::Avg, RollupType::Min, RollupType::Max}},
        {MetricKind::Composite, {}},
    };
    for (const auto &[kind, rollups] : cases) {
        metric.kind = kind;
        EXPECT_EQ(metric.validRollupTypes(), rollups);
    }
    // The text form prints the unit even when it is none, unlike the map form, and starts with a
    // name that differs from the type's.
    EXPECT_EQ(kQueryableMetrics().find(QStringLiteral("wellness.readiness_rhr"))->toString(),
              QStringLiteral("TavroloQuerableData(variable: wellness.readiness_rhr, description: "
                             "Readiness component derived from resting heart rate, isIntraDay: "
                             "false, kind: MetricKind.measure, supportedIntegrations: {tavrolo}, "
                             "producedByTavrolo: true, unit: MetricUnit.none)"));
}

TEST(QueryableMetricCatalogueTest, HoldsEveryDomainInOrderWithItsRules)
{
    const auto &catalogue = kQueryableMetrics();
    // The seven domain counts below add up to this total: 98 + 102 + 59 + 25 + 19 + 6 + 6 = 315. A
    // new entry changes both its domain's count and the total.
    EXPECT_EQ(catalogue.size(), 315);
    // The list of variables is seven longer than the catalogue. One of the extra names is tags,
    // which comes last and cannot be found in the catalogue.
    EXPECT_EQ(kAllQueryableVariables().size(), 322);
    EXPECT_EQ(kAllQueryableVariables().last(), QStringLiteral("tags"));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("tags")));

    QStringList domainOrder;
    QHash<QString, int> perDomain;
    int produced = 0;
    QSet<QString> seen;
    for (const TavroloQuerableMetric &entry : catalogue.entries()) {
        const QString domain = entry.variable.section(QLatin1Char('.'), 0, 0);
        // A domain is added only when it differs from the one before, so entries of one domain
        // must stand together. A stray sleep entry after activity would put sleep in the list
        // twice and fail the order check.
        if (domainOrder.isEmpty() || domainOrder.last() != domain)
            domainOrder.append(domain);
        ++perDomain[domain];
        produced += entry.producedByTavrolo ? 1 : 0;
        // The intra-day flag and the Sample kind must agree in both directions.
        EXPECT_EQ(entry.isIntraDay, entry.kind == MetricKind::Sample)
            << entry.variable.toStdString();
        EXPECT_FALSE(entry.description.isEmpty());
        EXPECT_EQ(entry.unit, MetricUnit::None);
        EXPECT_FALSE(seen.contains(entry.variable)) << "duplicate " << entry.variable.toStdString();
        seen.insert(entry.variable);
    }
    EXPECT_EQ(domainOrder,
              QStringList({QStringLiteral("training"),
                           QStringLiteral("sleep"),
                           QStringLiteral("activity"),
                           QStringLiteral("stress"),
                           QStringLiteral("sensing"),
                           QStringLiteral("body"),
                           QStringLiteral("wellness")}));
    EXPECT_EQ(perDomain[QStringLiteral("training")], 98);
    EXPECT_EQ(perDomain[QStringLiteral("sleep")], 102);
    EXPECT_EQ(perDomain[QStringLiteral("activity")], 59);
    EXPECT_EQ(perDomain[QStringLiteral("stress")], 25);
    EXPECT_EQ(perDomain[QStringLiteral("sensing")], 19);
    EXPECT_EQ(perDomain[QStringLiteral("body")], 6);
    EXPECT_EQ(perDomain[QStringLiteral("wellness")], 6);
    EXPECT_EQ(produced, 23);
}

TEST(QueryableMetricCatalogueTest, EntriesCarryTheirKindIntegrationsAndDescriptions)
{
    const auto &catalogue = kQueryableMetrics();
    EXPECT_EQ(catalogue.entries().front().variable, QStringLiteral("training.distance"));
    EXPECT_EQ(catalogue.entries().back().variable, QStringLiteral("wellness.readiness_confidence"));

    // find returns a pointer, so each lookup is asserted before its fields are read.
    const auto *hrSamples = catalogue.find(QStringLiteral("training.hr_samples"));
    ASSERT_TRUE(hrSamples);
    EXPECT_EQ(hrSamples->kind, MetricKind::Sample);
    EXPECT_EQ(
        hrSamples->supportedIntegrations,
        QStringList(
            {QStringLiteral("polar"), QStringLiteral("garmin"), QStringLiteral("apple_health")}));
    EXPECT_EQ(hrSamples->description, QStringLiteral("Heart rate samples during training"));

    const auto *tss = catalogue.find(QStringLiteral("training.tavrolo_tss"));
    ASSERT_TRUE(tss);
    // The integrations are compared as lists here, so their order counts, unlike in the equality
    // of two metrics.
    EXPECT_EQ(tss->supportedIntegrations,
              QStringList({QStringLiteral("tavrolo"), QStringLiteral("intervals")}));
    EXPECT_TRUE(tss->producedByTavrolo);

    const auto *mood = catalogue.find(QStringLiteral("stress.intervals_mood"));
    ASSERT_TRUE(mood);
    EXPECT_EQ(mood->kind, MetricKind::Dimension);
    EXPECT_FALSE(mood->producedByTavrolo);

    // The tags metric has its own accessor because a catalogue lookup does not find it.
    EXPECT_EQ(tagsQueryableMetric().description, QStringLiteral("Training session tags"));
    EXPECT_EQ(tagsQueryableMetric().kind, MetricKind::Dimension);
}

} // namespace
} // namespace tavrolo::metric_query
