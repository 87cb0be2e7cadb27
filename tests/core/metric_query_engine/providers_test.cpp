/*
 * Checks value suggestions, metric availability and integration lists against fake sources or rows
 * stored by the test itself. The suggestion tests put the fakes in a ServiceRegistry and step a
 * ManualClock, so the fake's call count tells a cached answer from a fresh fetch. The suites built
 * on DatabaseTest store rows first and then load a provider or await a list function, because the
 * result depends on what is stored at that moment. Tasks are driven to their end by awaitTask;
 * where a provider reacts to writes with a delay, the test also has to let the event loop run.
 */
#include "core/metric_query_engine/integrations_with_data.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/temp_app_folder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::metric_query_engine {
namespace {

using metric_query::Value;
using tavrolo::testing::awaitTask;
using namespace std::chrono_literals;

// Answers a request of any kind with the current rows and counts the fetches. The request is
// ignored, so filtering or shaping seen in a result comes from the provider under test.
class RowsSource final : public MetricDomainSource
{
public:
    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest) override
    {
        ++calls;
        // The answer is built from rows at the time of the call, which lets a test swap the rows
        // between two fetches.
        co_return std::vector<FetchedItem>(rows.begin(), rows.end());
    }

    Rows rows;
    int calls = 0;
};

class TagNames final : public TagNameSuggestionSource
{
public:
    QCoro::Task<QStringList> tagNameSuggestions() override
    {
        co_return QStringList{QStringLiteral("Race"), QStringLiteral("Sick")};
    }
};

// Builds a row with the single key training.type. Empty text still gives a present key, unlike
// Row{}, which has no key at all.
Row typeRow(const char *type)
{
    return Row{{QStringLiteral("training.type"), QString::fromUtf8(type)}};
}

// Five rows shrink to two values: the second Run is a duplicate, the empty text is dropped and
// Row{} has no training.type. Bike comes before Run although it was stored after it, which shows
// the sorting.
TEST(MetricValueSuggestions, DistinctSortedAndCachedFor300Seconds)
{
    runtime::ServiceRegistry registry;
    auto source = std::make_shared<RowsSource>();
    source->rows = {typeRow("Run"), typeRow(""), typeRow("Run"), typeRow("Bike"), Row{}};
    registry.put<MetricDomainSource>(source, QStringLiteral("training"));
    auto clock = std::make_shared<runtime::ManualClock>();
    MetricValueSuggestionsProvider provider(registry, clock);

    const QStringList expected{QStringLiteral("Bike"), QStringLiteral("Run")};
    EXPECT_EQ(awaitTask(provider.getDistinctValues(QStringLiteral("training.type"))), expected);
    // The source changes while the old answer is cached, so Swim can appear only after a second
    // fetch.
    source->rows = {typeRow("Swim")};
    // The lifetime includes its end: at exactly 300 seconds the old list is still served, and one
    // second later, at 301, it is fetched again.
    clock->advance(300s);
    EXPECT_EQ(awaitTask(provider.getDistinctValues(QStringLiteral("training.type"))), expected);
    EXPECT_EQ(awaitTask(provider.getDistinctValues(QStringLiteral("training.type"))), expected);
    EXPECT_EQ(source->calls, 1);
    clock->advance(1s);
    EXPECT_EQ(awaitTask(provider.getDistinctValues(QStringLiteral("training.type"))),
              QStringList{QStringLiteral("Swim")});
    EXPECT_EQ(source->calls, 2);
}

TEST(MetricValueSuggestions, TagVariablesAskTheTagCatalogue)
{
    runtime::ServiceRegistry registry;
    auto source = std::make_shared<RowsSource>();
    // The sleep source is registered on purpose: zero calls then prove that the provider passed it
    // by for a tags variable, not that it found no source.
    registry.put<MetricDomainSource>(source, QStringLiteral("sleep"));
    registry.put<TagNameSuggestionSource>(std::make_shared<TagNames>());
    MetricValueSuggestionsProvider provider(registry, std::make_shared<runtime::ManualClock>());
    EXPECT_EQ(awaitTask(provider.getDistinctValues(QStringLiteral("sleep.tags"))),
              (QStringList{QStringLiteral("Race"), QStringLiteral("Sick")}));
    EXPECT_EQ(source->calls, 0);
}

// A value is found when the row's key equals the variable, equals its last part, or ends in the
// variable after a dot, as garmin.training.distance does for training.distance. Numbers become
// plain text, 12.5 as "12.5" and 3 as "3". A null value and a missing key both give no value.
TEST(MetricValueSuggestions, ExtractValueLooksUnderTheVariableItsLastPartOrADottedKey)
{
    struct Case
    {
        const char *name;
        Row row;
        const char *variable;
        std::optional<QString> expected;
    };

    const std::vector<Case> cases{
        {"exact",
         Row{{QStringLiteral("training.type"), QStringLiteral("Run")}},
         "training.type",
         QStringLiteral("Run")},
        {"last part",
         Row{{QStringLiteral("type"), QStringLiteral("Ride")}},
         "training.type",
         QStringLiteral("Ride")},
        {"dotted key",
         Row{{QStringLiteral("training.type"), QStringLiteral("Run")}},
         "type",
         QStringLiteral("Run")},
        {"integration prefix",
         Row{{QStringLiteral("garmin.training.distance"), 12.5}},
         "training.distance",
         QStringLiteral("12.5")},
        {"integer",
         Row{{QStringLiteral("training.laps"), 3}},
         "training.laps",
         QStringLiteral("3")},
        {"null", Row{{QStringLiteral("training.type"), nullptr}}, "training.type", std::nullopt},
        {"absent", Row{{QStringLiteral("sleep.score"), 80}}, "training.type", std::nullopt},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(MetricValueSuggestionsProvider::extractValue(
                      testCase.row, QString::fromUtf8(testCase.variable)),
                  testCase.expected);
    }
}

// Fixture with its own database for each test, since GoogleTest constructs a new fixture object
// every time. The suites below are aliases of it and differ in name only.
class DatabaseTest : public ::testing::Test
{
protected:
    void storeRow(const QString &table,
                  const std::vector<std::pair<QString, database::SqlValue>> &given)
    {
        tavrolo::testing::storeBareRow(*m_database, table, given);
    }

    // The integration is the one property of a session these tests vary; the id has to differ
    // between the sessions of one test.
    void storeSession(const QString &id, const QString &integration)
    {
        storeRow(QStringLiteral("training_sessions"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("integration"), integration}});
    }

    // Members are constructed in order and destroyed in reverse, so the folder exists before the
    // database object is made and outlasts the fixture's hold on it. Keep this order.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

using MetricAvailability = DatabaseTest;

// With nothing stored, six body and six wellness metrics remain. The total of 12 is what proves
// that no metric of another domain is offered, as the two counters alone would not notice one. The
// full catalogue is filled regardless of the stored data.
TEST_F(MetricAvailability, EmptyDatabaseOffersOnlyBodyAndWellness)
{
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    QueryableMetricsProvider provider(registry);
    awaitTask(provider.initialize());
    ASSERT_TRUE(provider.isLoaded());
    EXPECT_FALSE(provider.isLoading());
    EXPECT_FALSE(provider.allMetrics().empty());
    int body = 0;
    int wellness = 0;
    for (const auto &metric : provider.availableMetrics()) {
        body += metric.variable.startsWith(QLatin1String("body.")) ? 1 : 0;
        wellness += metric.variable.startsWith(QLatin1String("wellness.")) ? 1 : 0;
    }
    EXPECT_EQ(body, 6);
    EXPECT_EQ(wellness, 6);
    EXPECT_EQ(provider.availableMetrics().size(), 12u);
}

TEST_F(MetricAvailability, PolarSessionWithoutSamplesMakesSessionValuesAvailable)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("polar"));
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    QueryableMetricsProvider provider(registry);
    int changes = 0;
    // Connected before the refresh, otherwise the first signal would be missed. One refresh
    // signals twice, when loading starts and when it ends.
    QObject::connect(&provider, &QueryableMetricsProvider::changed, [&changes] { ++changes; });
    awaitTask(provider.refresh());
    EXPECT_EQ(changes, 2);
    // One session row is enough for training.distance. The sample, zone and power metrics need
    // data of their own, and none is stored here.
    const std::vector<std::pair<const char *, bool>> cases{
        {"training.distance", true},
        {"training.hr_samples", false},
        {"training.hr_zone_1", false},
        {"training.pace_zone_1", false},
        {"training.power_average", false},
        {"sleep.duration", false},
    };
    for (const auto &[variable, available] : cases) {
        SCOPED_TRACE(variable);
        const QString key = QString::fromUtf8(variable);
        if (!provider.availability().contains(key))
            continue; // not in the catalogue
        EXPECT_EQ(provider.availability().value(key), available);
    }
    // The loop skips keys that are not in the map, so this line makes sure that the one positive
    // case was really looked up: value() gives false for an absent key.
    EXPECT_TRUE(provider.availability().value(QStringLiteral("training.distance")));
}

// A file import stores its device's maker, "unknown" for most makers: every stored session
// counts for the training metrics, and the power of its laps for the lap power metrics.
TEST_F(MetricAvailability, AnyStoredSessionCountsWhateverItsIntegration)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("unknown"));
    // The lap carries power_average but no power_max, so just the first of the two power metrics
    // becomes available.
    storeRow(QStringLiteral("training_session_laps"),
             {{QStringLiteral("id"), QStringLiteral("lap-1")},
              {QStringLiteral("session_id"), QStringLiteral("s1")},
              {QStringLiteral("power_average"), 210.0}});
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    QueryableMetricsProvider provider(registry);
    awaitTask(provider.initialize());
    // training.hr_average is available although no heart rate is stored: for such metrics the
    // existence of a session counts, not the content of a column.
    for (const auto &[variable, available] : std::vector<std::pair<const char *, bool>>{
             {"training.distance", true},
             {"training.duration", true},
             {"training.hr_average", true},
             {"training.power_average", true},
             {"training.power_max", false},
             {"training.tavrolo_effort_score", true},
             {"training.hr_samples", false},
         }) {
        SCOPED_TRACE(variable);
        const QString key = QString::fromUtf8(variable);
        // Checked first because a missing key would also read as false and let the unavailable
        // cases pass unnoticed.
        ASSERT_TRUE(provider.availability().contains(key));
        EXPECT_EQ(provider.availability().value(key), available);
    }
}

// Once loaded, the lists follow the committed writes of the tables the rules read: the first
// stored session is offered without a reload, and a write elsewhere evaluates nothing.
TEST_F(MetricAvailability, TheAvailabilityFollowsCommittedWritesOfTheTablesItReads)
{
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    const auto provider = std::make_shared<QueryableMetricsProvider>(registry);
    // Before the first load a write evaluates nothing: that load reads the stores.
    provider->onTablesUpdated({QStringLiteral("training_sessions")});
    awaitTask(provider->initialize());
    const auto distance = [&provider] {
        return provider->availability().value(QStringLiteral("training.distance"));
    };
    ASSERT_FALSE(distance());
    int changes = 0;
    QObject::connect(provider.get(), &QueryableMetricsProvider::changed, [&changes] { ++changes; });
    // Waits 200 ms longer than the provider's own delay. qWait keeps processing events, so a
    // pending evaluation gets its chance to run, and an unchanged count afterwards means that none
    // was pending.
    const auto settle = [] {
        QTest::qWait(static_cast<int>(QueryableMetricsProvider::writeSettleDelay.count()) + 200);
    };

    // Storing the row does not reach the provider by itself; the test reports tables by hand.
    // Naming only dashboards, which no rule reads, must leave the signal count at 0 and the new
    // session unnoticed.
    storeSession(QStringLiteral("s1"), QStringLiteral("polar"));
    provider->onTablesUpdated({QStringLiteral("dashboards")});
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(distance());

    // A burst of writes is evaluated once, the lists kept meanwhile.
    const std::size_t offered = provider->availableMetrics().size();
    // Both reports arrive before the event loop runs again, well within the delay, so they must
    // merge into one evaluation. The second also names tags, and one table of interest in a set is
    // enough.
    provider->onTablesUpdated({QStringLiteral("training_sessions")});
    provider->onTablesUpdated({QStringLiteral("training_sessions"), QStringLiteral("tags")});
    EXPECT_EQ(provider->availableMetrics().size(), offered);
    // Waits for the two signals of a single evaluation and for loading to be over, for 10 seconds
    // at the longest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes >= 2 && !provider->isLoading(); }, 10'000));
    // A second evaluation would start only after another delay; without this wait the count of 2
    // could be read too early.
    settle();
    EXPECT_EQ(changes, 2) << "one evaluation: loading on, then off";
    EXPECT_TRUE(distance());
    EXPECT_GT(provider->availableMetrics().size(), offered);
    EXPECT_TRUE(provider->isLoaded());
}

// The sample checks run in the sample store; the application registers both stores.
TEST_F(MetricAvailability, SampleChecksAskTheSampleStore)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("polar"));
    const auto samples = std::make_shared<samplestore::DuckDBService>();
    // The sample store has to be initialized before a statement can run on its connection.
    awaitTask(samples->initialize());
    // The sample has a heart rate and no power, which separates training.hr_samples from
    // training.power_samples below. The returned true only gives the task a result.
    awaitTask(samples->executeWithConnection([](samplestore::Connection &connection) {
        (void)connection.query("INSERT INTO training_samples (duckdb_session_id, timestamp, hr) "
                               "VALUES (1, TIMESTAMP '2024-05-01 10:00:00', 140)");
        return true;
    }));
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    // Registered under the abstract type, as the explicit template argument decides which type the
    // service is filed under.
    registry.put<samplestore::AbstractDuckDbService>(samples);
    QueryableMetricsProvider provider(registry);
    awaitTask(provider.initialize());
    for (const auto &[variable, available] : std::vector<std::pair<const char *, bool>>{
             {"training.hr_samples", true}, {"training.power_samples", false}}) {
        SCOPED_TRACE(variable);
        const QString key = QString::fromUtf8(variable);
        ASSERT_TRUE(provider.availability().contains(key));
        EXPECT_EQ(provider.availability().value(key), available);
    }
    awaitTask(samples->close());
}

// Compares the exact SQL text. The argument polar never appears in it; the statement keeps the
// placeholder, and the value travels separately in whereArgs.
TEST(MetricAvailabilityRules, StatementsBindValuesAndNameOnlyFixedColumns)
{
    EXPECT_EQ(tableCheckStatement(TableCheck{.table = QStringLiteral("training_sessions"),
                                             .whereClause = QStringLiteral("integration = ?"),
                                             .whereArgs = {QStringLiteral("polar")}}),
              QStringLiteral("SELECT 1 FROM training_sessions WHERE integration = ? LIMIT 1"));
    // A clause of blanks counts as none, so the WHERE part consists of the required columns alone,
    // joined by AND.
    EXPECT_EQ(tableCheckStatement(TableCheck{
                  .table = QStringLiteral("training_samples"),
                  .whereClause = QStringLiteral("  "),
                  .requiredColumns = {QStringLiteral("latitude"), QStringLiteral("longitude")}}),
              QStringLiteral("SELECT 1 FROM training_samples WHERE latitude IS NOT NULL AND "
                             "longitude IS NOT NULL LIMIT 1"));
    // With neither clause nor columns the empty middle part leaves two spaces before LIMIT, and
    // the comparison depends on them.
    EXPECT_EQ(tableCheckStatement(TableCheck{.table = QStringLiteral("oura_sleeps")}),
              QStringLiteral("SELECT 1 FROM oura_sleeps  LIMIT 1"));
}

using IntegrationsWithData = DatabaseTest;

// intervals is stored before garmin, yet garmin is listed first: the order is fixed and does not
// follow the inserts. The same holds for apple_health, stored last and listed before file.
TEST_F(IntegrationsWithData, FixedOrderAndA30SecondCache)
{
    EXPECT_TRUE(awaitTask(getIntegrationsBasedOnDbData(*m_database)).isEmpty());
    storeSession(QStringLiteral("f1"), QStringLiteral("file"));
    EXPECT_EQ(awaitTask(getIntegrationsBasedOnDbData(*m_database)),
              QStringList{QStringLiteral("file")})
        << "sessions imported from files are data of their own source";
    storeSession(QStringLiteral("i1"), QStringLiteral("intervals"));
    storeSession(QStringLiteral("g1"), QStringLiteral("garmin"));
    const QStringList both{
        QStringLiteral("garmin"), QStringLiteral("intervals"), QStringLiteral("file")};
    EXPECT_EQ(awaitTask(getIntegrationsBasedOnDbData(*m_database)), both);

    auto clock = std::make_shared<runtime::ManualClock>();
    EXPECT_EQ(awaitTask(cachedGetIntegrationsBasedOnDbData(*m_database, clock)), both);
    // Stored after the cache was filled, so it stays invisible at 30 seconds and shows up at 31.
    storeSession(QStringLiteral("a1"), QStringLiteral("apple_health"));
    clock->advance(30s);
    EXPECT_EQ(awaitTask(cachedGetIntegrationsBasedOnDbData(*m_database, clock)), both);
    EXPECT_EQ(awaitTask(cachedGetIntegrationsBasedOnDbData(*m_database, clock)), both);
    clock->advance(1s);
    EXPECT_EQ(awaitTask(cachedGetIntegrationsBasedOnDbData(*m_database, clock)),
              (QStringList{QStringLiteral("garmin"),
                           QStringLiteral("intervals"),
                           QStringLiteral("apple_health"),
                           QStringLiteral("file")}));
}

// A file import stores the maker of the recording device as its integration: the stored data's
// integrations name it after the fixed ones.
TEST_F(IntegrationsWithData, TheStoredDataNamesFileImportsAfterTheFixedIntegrations)
{
    EXPECT_TRUE(awaitTask(getIntegrationsOfStoredData(*m_database)).isEmpty());
    // Stored as wahoo_fitness, garmin, bryton, bryton: garmin leads as a fixed integration, the
    // others follow alphabetically, and the second bryton session adds nothing.
    storeSession(QStringLiteral("w1"), QStringLiteral("wahoo_fitness"));
    storeSession(QStringLiteral("g1"), QStringLiteral("garmin"));
    storeSession(QStringLiteral("b1"), QStringLiteral("bryton"));
    storeSession(QStringLiteral("b2"), QStringLiteral("bryton"));
    // A session without an integration name must not add an entry to the list.
    storeSession(QStringLiteral("e1"), QString());
    EXPECT_EQ(awaitTask(getIntegrationsOfStoredData(*m_database)),
              (QStringList{QStringLiteral("garmin"),
                           QStringLiteral("bryton"),
                           QStringLiteral("wahoo_fitness")}));
}

} // namespace
} // namespace tavrolo::metric_query_engine
