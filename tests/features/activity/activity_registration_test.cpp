// The daily activity, stress, sensing and readiness services as their users find them: the
// metric query engine's domains and the date menu's activity entries.
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "features/activity/activity_domain_source.h"
#include "features/activity/daily_activity_summaries.h"
#include "features/sensing/sensing_queries.h"
#include "features/stress/stress_queries.h"
#include "features/wellness/readiness_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "tests/features/activity/health_store_fixture.h"
#include "tests/screens/common_components/display_blocks/date_menu_labels.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::activity {
namespace {

using common::DateTime;
using metric_query::Value;
using tavrolo::testing::awaitTask;

// Stores one row for each of three domains, all for 5 March 2024, and answers metric queries over
// 1 to 7 March. Nothing is stored for readiness, so a test can tell values read from a row (9876,
// 3, 97.0) from a score worked out without one.
class HealthRegistrationTest : public tavrolo::testing::HealthStoreTest
{
protected:
    void SetUp() override
    {
        database::OuraActivity oura;
        oura.id = QStringLiteral("o-1");
        oura.day = DateTime::local(2024, 3, 5);
        oura.metSampleTimeStamp = oura.day;
        oura.steps = 9876;
        store(oura);
        database::IntervalsStressEntity stress;
        stress.id = QStringLiteral("i-1");
        stress.date = DateTime::local(2024, 3, 5);
        stress.fatigue = 3;
        stress.syncedAt = stress.date;
        store(stress);
        database::OuraSensingEntity sensing;
        // The day and the reading's own time differ here: midnight and four in the morning of the
        // same day. Both lie inside the range that query() asks for.
        sensing.date = DateTime::local(2024, 3, 5);
        sensing.timestamp = DateTime::local(2024, 3, 5, 4);
        sensing.spo2Percentage = 97.0;
        store(sensing);
    }

    void TearDown() override
    {
        // The date menu test puts its entry and its service into the process-wide registry, which
        // outlives the fixture. Without this step they would still be there for later tests in the
        // same program. It also runs after the metric test, which installs no entry.
        display_blocks::removeDateMenuEntry(runtime::ServiceRegistry::instance(),
                                            display_blocks::DateMenuEntry::activityDetails);
        runtime::ServiceRegistry::instance().deleteAll();
        HealthStoreTest::TearDown();
    }

    // Asks the engine for a single metric and waits for its rows. The sources are looked up in the
    // fixture's own registry, so a test must register them before it calls this. The cache is
    // bypassed so that the answer comes from those sources.
    metric_query::Rows query(const QString &metric)
    {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {metric};
        parameters.range = {DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 7)};
        parameters.bypassCache = true;
        return awaitTask(metric_query_engine::tavroloMetricQuery(parameters, m_registry));
    }

    // Made anew for each test, as gtest builds a fresh fixture every time. It is separate from the
    // process-wide registry that the date menu test fills.
    runtime::ServiceRegistry m_registry;
};

TEST_F(HealthRegistrationTest, TheMetricQueryAnswersEachDomainThroughItsSource)
{
    using metric_query_engine::MetricDomainSource;
    // Three sources share one registered type and are told apart by name. Each name is the part
    // before the dot in the metrics queried below, such as "activity" in "activity.steps". The
    // readiness source goes in under a type of its own and needs no name.
    m_registry.put<MetricDomainSource>(
        std::make_shared<ActivityDomainSource>(ActivityServices{.database = m_database}),
        QStringLiteral("activity"));
    m_registry.put<MetricDomainSource>(std::make_shared<stress::StressDomainSource>(m_database),
                                       QStringLiteral("stress"));
    m_registry.put<MetricDomainSource>(std::make_shared<sensing::SensingDomainSource>(m_database),
                                       QStringLiteral("sensing"));
    m_registry.put<metric_query_engine::ReadinessSource>(
        std::make_shared<wellness::WellnessReadinessSource>(
            sleep::SleepServices{.database = m_database}));

    // The range spans seven days but one of them has a stored row, so one row comes back: days
    // without data add no empty rows.
    const auto steps = query(QStringLiteral("activity.steps"));
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0].value(u"activity.steps"), Value(9876));
    const auto fatigue = query(QStringLiteral("stress.fatigue"));
    ASSERT_EQ(fatigue.size(), 1U);
    EXPECT_EQ(fatigue[0].value(u"stress.fatigue"), Value(3));
    const auto spo2 = query(QStringLiteral("sensing.spo2_percentage"));
    ASSERT_EQ(spo2.size(), 1U);
    EXPECT_EQ(spo2[0].value(u"sensing.spo2_percentage"), Value(97.0));
    // Six days without a night: each scores 50 with nothing to go on.
    const auto readiness = query(QStringLiteral("wellness.readiness_score"));
    // Guards the index below. The number of rows is left open, as these are computed for days and
    // not read from stored ones.
    ASSERT_FALSE(readiness.empty());
    EXPECT_EQ(readiness[0].value(u"wellness.readiness_score"), Value(50.0));
}

TEST_F(HealthRegistrationTest, TheDateMenuOffersToOpenTheDaysActivity)
{
    // The entry is installed in the process-wide registry and the labels are read from it, so the
    // summaries service must be there too and not in m_registry.
    runtime::ServiceRegistry::instance().put<health_services::DailyActivitySummaries>(
        std::make_shared<DailyActivitySummariesAccess>(ActivityServices{.database = m_database}));
    std::vector<health_services::DailyActivitySummary> opened;
    display_blocks::installActivityDetailsEntry(
        runtime::ServiceRegistry::instance(),
        [&opened](const health_services::DailyActivitySummary &summary) {
            opened.push_back(summary);
            return new QWidget;
        });
    const QStringList labels = tavrolo::testing::dateMenuLabels(
        DateTime::local(2024, 3, 5), runtime::ServiceRegistry::instance());
    // An exact count of one fails both when the entry is missing and when it is listed twice. The
    // label names Oura, the provider whose row SetUp stored for this day.
    EXPECT_EQ(labels.count(QStringLiteral("Open oura activity")), 1)
        << labels.join(u',').toStdString();
}

} // namespace
} // namespace tavrolo::activity
