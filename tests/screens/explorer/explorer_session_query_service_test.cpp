/*
 * Exercises the service behind the explorer's session list with a recorded fake in place of the
 * metric query. The service turns its columns, time range and filters into query parameters, loads
 * once on construction and again when a setting really changes, then strips prefixes from the
 * returned rows and sorts them. Loads are asynchronous, so the tests call settle() after a change
 * before they look at the recorded calls or the listed sessions. Most tests share the fixture's
 * own registry, which is empty unless a test adds a database, a metric provider or a worker pool.
 */
#include "screens/explorer/training/explorer_session_query_service.h"

#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "explorer_fakes.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/busy_workers.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::explorer {
namespace {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using metric_query::ValueList;
using testing::FakeMetricQuery;
using testing::settle;
using widget_spec::Json;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using widget_spec::TavroloTimeRange;

common::DateTime day(int d)
{
    return common::DateTime::utc(2025, 1, d);
}

// A range without a quick selection, as when the user picks the days by hand.
TavroloTimeRange customRange(int fromDay, int toDay)
{
    return {.start = day(fromDay), .end = day(toDay), .type = std::nullopt};
}

QStringList texts(const ValueList &values)
{
    QStringList out;
    for (const auto &value : values)
        out << value.toText();
    return out;
}

QStringList ids(const Rows &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << row.value(u"id").toText();
    return out;
}

class ExplorerSessionQueryServiceTest : public ::testing::Test
{
protected:
    // Settling here lets the opening load finish, so a test normally starts with one recorded call
    // and a filled list. With the query held, the service comes back still loading.
    std::unique_ptr<ExplorerSessionQueryService> makeService()
    {
        auto service =
            std::make_unique<ExplorerSessionQueryService>(m_registry, m_query.function());
        settle();
        return service;
    }

    // Fixes the clock at noon on 31 January 2025, so ranges counted back from now are the same on
    // each run.
    tavrolo::testing::ScopedNow m_time{common::DateTime::utc(2025, 1, 31, 12)};
    runtime::ServiceRegistry m_registry;
    // The function given to the service captures this object by pointer, so it must outlive the
    // service; the services are locals of the tests and go first.
    FakeMetricQuery m_query;
};

TEST_F(ExplorerSessionQueryServiceTest, ColumnsAndTheVariablesTheyAskFor)
{
    struct Case
    {
        // Unset means that no choice was made, which differs from an empty list, a choice of no
        // columns.
        std::optional<QStringList> chosen;
        QStringList columns;
        QStringList variables;
    };

    // A name without a dot gets the training prefix, so hr_max is asked as training.hr_max, while
    // sleep.score stays as it is. The id, start time and tags are added when not chosen. In the
    // last case all three are chosen, so nothing is added and their order is kept.
    const std::vector<Case> cases = {
        {std::nullopt,
         {},
         {"training.id",
          "training.start_time",
          "training.type",
          "training.distance",
          "training.duration",
          "training.hr_average",
          "tags"}},
        {QStringList{"hr_max", "sleep.score"},
         {"hr_max", "sleep.score"},
         {"training.id", "training.start_time", "training.hr_max", "sleep.score", "tags"}},
        {QStringList{}, {}, {"training.id", "training.start_time", "tags"}},
        {QStringList{"start_time", "id", "tags"},
         {"start_time", "id", "tags"},
         {"training.start_time", "training.id", "training.tags"}},
    };
    for (const auto &c : cases) {
        // The fake is shared by the cases, so calls of the previous one must not satisfy the check
        // below.
        m_query.calls.clear();
        auto service = makeService();
        if (c.chosen) {
            service->updateSelectedColumns(*c.chosen);
            settle();
        }
        ASSERT_FALSE(m_query.calls.empty());
        // The newest call counts: the opening load has already asked for the default variables
        // before the chosen columns trigger their own.
        const auto &asked = m_query.calls.back();
        EXPECT_EQ(service->selectedColumns(), c.columns) << c.columns.join(',').toStdString();
        EXPECT_EQ(asked.metrics, c.variables) << c.columns.join(',').toStdString();
        EXPECT_EQ(asked.orderBy, QStringLiteral("start_time"));
        EXPECT_EQ(asked.performDateCombining, false);
        EXPECT_FALSE(asked.filters.has_value());
        EXPECT_FALSE(asked.bypassCache);
    }
}

// A first start judges the catalogue over empty stores: no training metric counts as available,
// yet the sessions stored since are listed with the catalogue's columns.
TEST_F(ExplorerSessionQueryServiceTest,
       TheColumnsComeFromTheCatalogueThoughItWasJudgedOverEmptyStores)
{
    tavrolo::testing::TempAppFolder folder;
    m_registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    const auto provider =
        std::make_shared<metric_query_engine::QueryableMetricsProvider>(m_registry);
    // The provider judges availability while the database is still empty, which sets up the
    // situation under test; the checks below confirm it before the service is made.
    tavrolo::testing::awaitTask(provider->initialize());
    ASSERT_TRUE(provider->isLoaded());
    const auto &available = provider->availableMetrics();
    ASSERT_TRUE(std::none_of(available.begin(), available.end(), [](const auto &metric) {
        return metric.variable.startsWith(u"training.");
    }));
    // Registered before the service is built, since its columns are chosen from the catalogue as
    // it starts.
    m_registry.put(provider);

    auto service = makeService();
    QStringList catalogueColumns;
    for (const auto &metric : provider->allMetrics()) {
        // The expected columns are the first five training metrics in catalogue order. Cutting
        // nine characters removes the prefix: training.distance becomes distance.
        if (metric.variable.startsWith(u"training.") && catalogueColumns.size() < 5)
            catalogueColumns << metric.variable.mid(9);
    }
    ASSERT_EQ(catalogueColumns.size(), 5);
    EXPECT_EQ(service->selectedColumns(), catalogueColumns);
    EXPECT_TRUE(service->selectedColumns().contains(QStringLiteral("distance")));
    // Every shown column is read, besides the default variables.
    ASSERT_FALSE(m_query.calls.empty());
    for (const auto &column : catalogueColumns)
        EXPECT_TRUE(m_query.calls.back().metrics.contains(QStringLiteral("training.") + column))
            << column.toStdString();
    // The metrics on offer come from the whole catalogue too; taken from the available ones, this
    // list would be empty.
    const auto metrics = service->getAvailableTrainingMetrics();
    EXPECT_FALSE(metrics.empty());
    EXPECT_TRUE(std::all_of(metrics.begin(), metrics.end(), [](const auto &metric) {
        return metric.variable.startsWith(u"training.");
    }));
}

TEST_F(ExplorerSessionQueryServiceTest, InitialRangeIsTheLast28DaysAndTheSameRangeTwiceLoadsOnce)
{
    auto service = makeService();
    ASSERT_EQ(m_query.calls.size(), 1u);
    EXPECT_EQ(service->timeRange().type,
              widget_spec::TavroloTimeRangeQuickSelection::PastRolling28Days);
    ASSERT_TRUE(service->timeRange().start && service->timeRange().end);
    // 28 days of 86,400 seconds each make 2,419,200.
    EXPECT_EQ(service->timeRange().end->difference(*service->timeRange().start),
              std::chrono::seconds(2'419'200));

    service->setTimeRange(customRange(2, 9));
    settle();
    service->setTimeRange(customRange(2, 9));
    settle();
    // One opening load and one for the new range; setting the equal range again adds none.
    ASSERT_EQ(m_query.calls.size(), 2u);
    EXPECT_EQ(m_query.calls.back().range.start, day(2));
}

// Sessions stored long ago: the opening 28 days hold none, so the list turns to "All Time", which
// starts at the day of the earliest stored session rather than twenty years back.
TEST_F(ExplorerSessionQueryServiceTest, AnEmptyOpeningRangeTurnsToAllTimeFromTheFirstSession)
{
    const auto firstRide = common::DateTime::local(2013, 8, 16, 15, 35);
    // Answers by the start of the range. The opening range starts years after the ride and gets
    // nothing, while one from midnight of 16 August 2013 starts before 15:35 that day and gets the
    // ride.
    m_query.answer = [firstRide](const metric_query::MetricQueryParameters &parameters) {
        if (parameters.range.start.isAfter(firstRide))
            return Rows{};
        return Rows{
            Row{{"training.id", QStringLiteral("ride")}, {"training.start_time", firstRide}}};
    };
    // Counts how often the earliest session is looked up, to show that a range picked by the user
    // doesn't cause a lookup.
    int lookups = 0;
    ExplorerSessionQueryService service(
        m_registry,
        m_query.function(),
        nullptr,
        [&lookups, firstRide]() -> QCoro::Task<std::optional<common::DateTime>> {
            ++lookups;
            co_return firstRide;
        });
    settle();

    EXPECT_EQ(service.timeRange().type, widget_spec::TavroloTimeRangeQuickSelection::AllTime);
    // The start is cut to local midnight, so the first session itself, at 15:35, falls inside the
    // range.
    EXPECT_EQ(service.timeRange().start, common::DateTime::local(2013, 8, 16));
    // The empty opening load and the one for all time.
    ASSERT_EQ(m_query.calls.size(), 2u);
    EXPECT_EQ(m_query.calls.back().range.start, common::DateTime::local(2013, 8, 16));
    EXPECT_EQ(ids(service.sessions()), QStringList{"ride"});
    EXPECT_EQ(lookups, 1);

    // A range the user picks stays, empty or not.
    service.setTimeRange(customRange(2, 9));
    settle();
    EXPECT_EQ(service.timeRange(), customRange(2, 9));
    // The empty result is kept: turning to all time belongs to the opening range alone.
    EXPECT_TRUE(service.sessions().empty());
    EXPECT_EQ(lookups, 1);

    // "All Time" chosen from the picker, which knows no start, starts at the first session too.
    service.setTimeRange({.start = std::nullopt,
                          .end = std::nullopt,
                          .type = widget_spec::TavroloTimeRangeQuickSelection::AllTime});
    settle();
    EXPECT_EQ(service.timeRange().start, common::DateTime::local(2013, 8, 16));
    EXPECT_EQ(m_query.calls.back().range.start, common::DateTime::local(2013, 8, 16));
    // The picker's range has no end either, so the query gets the current time, which the fixed
    // clock makes comparable.
    EXPECT_EQ(m_query.calls.back().range.end, common::DateTime::now());
    EXPECT_EQ(ids(service.sessions()), QStringList{"ride"});
}

// Without any stored session the list stays on the last 28 days.
TEST_F(ExplorerSessionQueryServiceTest, AnEmptyStoreKeepsTheOpeningRange)
{
    ExplorerSessionQueryService service(
        m_registry,
        m_query.function(),
        nullptr,
        []() -> QCoro::Task<std::optional<common::DateTime>> { co_return std::nullopt; });
    settle();
    EXPECT_EQ(service.timeRange().type,
              widget_spec::TavroloTimeRangeQuickSelection::PastRolling28Days);
    // With no earliest session to start from, a second query isn't even tried.
    EXPECT_EQ(m_query.calls.size(), 1u);
}

TEST_F(ExplorerSessionQueryServiceTest, ARangeSetDuringALoadIsTheOneFinallyListed)
{
    // The row's id is the day on which the asked range starts, so the listed ids tell which query
    // they came from.
    m_query.answer = [](const metric_query::MetricQueryParameters &parameters) {
        return Rows{Row{{"training.id", QString::number(parameters.range.start.day())},
                        {"training.start_time", parameters.range.start}}};
    };
    // Held before the service is made, so the opening query is the one that waits.
    m_query.hold();
    auto service = makeService();
    EXPECT_TRUE(service->isLoading());
    // Arrives while the first answer is pending; that answer is outdated by the time it comes and
    // must not be what stays listed.
    service->setTimeRange(customRange(5, 9));
    // A caller that asks during the load hears back once the newest settings are listed.
    std::exception_ptr error;
    bool done = false;
    // The returned task is kept in a variable so that it stays alive during the wait, while done
    // reports when it ends.
    auto waiting = tavrolo::testing::detail::capture(
        service->loadTrainingSessionsWithMetricQuery(), error, done);
    settle();
    EXPECT_FALSE(done);
    // Opens the gate for the waiting query and clears it, so a query made afterwards answers
    // without waiting.
    m_query.release();
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(service->isLoading());
    // The opening query and one for the newest range; the caller that asked during the load joins
    // in without causing a third.
    ASSERT_EQ(m_query.calls.size(), 2u);
    EXPECT_EQ(m_query.calls.back().range.start, day(5));
    EXPECT_EQ(ids(service->sessions()), QStringList{"5"});
}

// The metric cache keeps its rows for a moment after a write (a burst of writes drops them once);
// the reload the write asks for must still list what the write stored.
TEST_F(ExplorerSessionQueryServiceTest, AWriteToTheSessionsListsTheStoredRowsAtOnce)
{
    tavrolo::testing::TempAppFolder folder;
    const auto database = std::make_shared<database::TavroloDatabase>();
    m_registry.put<database::TavroloDatabase>(database);
    metric_query::MetricQueryCache cache;
    // Passes the database's updates to the cache, as the same signal announces a write to both
    // sides.
    QObject::connect(database.get(),
                     &database::TavroloDatabase::tablesUpdated,
                     &cache,
                     [&cache](const database::TableUpdates &) { cache.onTablesUpdated({}); });
    int stored = 1;
    // Reads the count by reference on each run, so raising it later acts like a write to the
    // store.
    const auto rowsStored = [&stored]() -> QCoro::Task<Rows> {
        Rows rows;
        for (int i = 1; i <= stored; ++i)
            rows.push_back(
                Row{{"training.id", QString::number(i)}, {"training.start_time", day(i)}});
        co_return rows;
    };
    // As the engine answers: through the cache unless the query bypasses it.
    const ExplorerMetricQuery throughTheCache =
        [&cache, rowsStored](metric_query::MetricQueryParameters parameters) -> QCoro::Task<Rows> {
        // The path the test depends on: a reload that didn't ask to bypass the cache could be
        // given the single old row.
        if (parameters.bypassCache)
            co_return co_await rowsStored();
        co_return co_await cache.getOrCompute(metric_query::MetricQueryCacheKey::from(parameters),
                                              rowsStored);
    };
    ExplorerSessionQueryService service(m_registry, throughTheCache);
    settle();
    // This load has gone through the cache, which now holds one row under these parameters.
    ASSERT_EQ(ids(service.sessions()), QStringList{"1"});

    // Raised before the notification, because the reload it sets off must already find the second
    // row.
    stored = 2;
    database->notifyUpdates({{QStringLiteral("training_sessions"), database::UpdateKind::Insert}});
    settle();
    // Newest first, so the row of 2 January precedes that of 1 January.
    EXPECT_EQ(ids(service.sessions()), (QStringList{"2", "1"}));
}

TEST_F(ExplorerSessionQueryServiceTest, FilterChangesReloadWhenMetricComparisonOrValuesDiffer)
{
    const auto filter = [](QString metric, std::vector<Json> values) {
        return TavroloFilter{.metric = std::move(metric),
                             .comparison = QuerableItemFilterComparison::Equal,
                             .values = std::move(values)};
    };

    struct Case
    {
        const char *name;
        std::vector<TavroloFilter> before;
        std::vector<TavroloFilter> after;
        bool reloads;
    };

    // Filters compare by metric, comparison and values. The value a,b and the pair a and b would
    // look alike once joined by commas, yet they are different filters and must reload. The JSON
    // numbers 5 and 5.0 compare equal, so they don't.
    const std::vector<Case> cases = {
        {"empty to empty", {}, {}, false},
        {"same filter, new id",
         {filter("training.type", {"running"})},
         {filter("training.type", {"running"})},
         false},
        {"one value a,b to two values a and b",
         {filter("training.type", {"a,b"})},
         {filter("training.type", {"a", "b"})},
         true},
        {"number five to 5.0",
         {filter("training.hr_max", {5})},
         {filter("training.hr_max", {5.0})},
         false},
        {"other metric", {filter("training.type", {"a"})}, {filter("training.sport", {"a"})}, true},
    };
    for (const auto &c : cases) {
        auto service = makeService();
        service->updateFilters(c.before);
        settle();
        // Taken after the first filters have settled, so only a load caused by the second update
        // raises the count.
        const auto before = m_query.calls.size();
        service->updateFilters(c.after);
        settle();
        EXPECT_EQ(m_query.calls.size() > before, c.reloads) << c.name;
        EXPECT_EQ(service->filters().size(), c.after.size()) << c.name;
    }
    // Values are joined by commas and filters by a space, each with the sign of its comparison
    // between metric and values.
    EXPECT_EQ(explorerFilterText(
                  {filter("training.type", {"running", "cycling"}),
                   TavroloFilter{.metric = "training.hr_max",
                                 .comparison = QuerableItemFilterComparison::MoreThanOrEqual,
                                 .values = {150}}}),
              QStringLiteral("training.type=running,cycling training.hr_max>=150"));
}

// With a worker pool the rows are renamed and sorted on it: while it is busy the list is still
// loading and holds nothing, then it holds the same rows as without a pool.
TEST_F(ExplorerSessionQueryServiceTest, RowsAreNormalisedAndSortedNewestFirstWithUntimedRowsLast)
{
    const ValueList tagObjects = {Value(Row{{"id", "t1"}, {"customName", "Race"}})};
    // The rows cover the cases that matter for sorting: two with the same time, one without a time
    // and one whose time is text. The row called new also carries prefixed names, with two heart
    // rates that end up under the same key.
    m_query.answer = [&](const metric_query::MetricQueryParameters &) {
        return Rows{
            Row{{"training.id", "old"}, {"training.start_time", day(1)}},
            Row{{"training.id", "untimed-1"}},
            Row{{"training.id", "new"},
                {"garmin.training.start_time", day(9)},
                {"training.hr_average", 140},
                {"polar.training.hr_average", 150},
                {"tags", ValueList{"Race"}},
                {"_tagObjects", tagObjects}},
            Row{{"training.id", "text-time"}, {"training.start_time", "2025-01-05"}},
            Row{{"training.id", "old-too"}, {"training.start_time", day(1)}},
        };
    };
    // The round without a pool has to come first, since the pool stays in the shared registry once
    // it is put there.
    for (const bool onPool : {false, true}) {
        SCOPED_TRACE(onPool ? "on the worker pool" : "in place");
        std::optional<tavrolo::testing::BusyWorkers> busy;
        if (onPool) {
            const auto pool = std::make_shared<runtime::WorkerPool>();
            m_registry.put<runtime::WorkerPool>(pool);
            // Occupies the workers before the service is made, so its job can't start and the
            // loading state can be observed for certain.
            busy.emplace(*pool);
        }
        auto service = makeService();
        if (busy) {
            EXPECT_TRUE(service->isLoading());
            EXPECT_TRUE(service->sessions().empty());
            busy->release();
            // The result comes back through the event loop, so the test has to keep it running
            // while it waits.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isLoading(); }));
        }
        // The two rows of 1 January keep the order of the answer. A text such as 2025-01-05 isn't
        // read as a time, so that row goes last with the untimed one, again in the order of the
        // answer.
        EXPECT_EQ(ids(service->sessions()),
                  (QStringList{"new", "old", "old-too", "untimed-1", "text-time"}));
        const Row &newest = service->sessions().front();
        // Prefixes are gone, and the two heart rates have become a single key in the place of the
        // first; 150, the later one, is the value that stays.
        EXPECT_EQ(newest.keys(),
                  (QStringList{"id", "start_time", "hr_average", "tags", "_tagObjects"}));
        EXPECT_EQ(newest.value(u"hr_average").toInt(), 150);
        EXPECT_EQ(newest.value(u"start_time").toDateTime(), day(9));
    }
}

TEST_F(ExplorerSessionQueryServiceTest, TagEditsChangeTheListedRowAndAlwaysNotify)
{
    m_query.answer = [](const metric_query::MetricQueryParameters &) {
        return Rows{Row{{"training.id", "s1"}, {"training.start_time", day(3)}}};
    };
    auto service = makeService();
    // Created after the opening load, so the signals of that load aren't counted.
    QSignalSpy notified(service.get(), &ExplorerSessionQueryService::changed);
    const Row race{{"id", "t1"}, {"customName", "Race"}, {"tagTypeCode", "race"}};
    // Its null name makes the list show the type code, easy, instead.
    const Row easy{{"id", "t2"}, {"customName", nullptr}, {"tagTypeCode", "easy"}};

    service->addTagToSession("s1", race);
    service->addTagToSession("s1", easy);
    // A tag already on the session isn't added twice, and an unknown session changes no row, yet
    // both calls notify: four calls, four signals.
    service->addTagToSession("s1", race);
    service->addTagToSession("missing", race);
    EXPECT_EQ(notified.count(), 4);
    const Row &row = service->sessions().front();
    EXPECT_EQ(texts(row.value(u"tags").toList()), (QStringList{"Race", "easy"}));
    // The names and the tag objects are two parallel lists in the row, and an edit has to change
    // both.
    EXPECT_EQ(row.value(u"_tagObjects").toList().size(), 2u);

    service->removeTagFromSessionList("s1", "t1");
    EXPECT_EQ(texts(service->sessions().front().value(u"tags").toList()), QStringList{"easy"});
    service->removeTagFromSessionList("s1", "t2");
    // Fetched again after the removal instead of reusing the earlier reference, which an edit of
    // the list may have left stale.
    const Row &untagged = service->sessions().front();
    // Removing the last tag leaves an empty list, not a null value, so readers can go on treating
    // it as a list.
    ASSERT_TRUE(untagged.value(u"tags").isList());
    EXPECT_TRUE(untagged.value(u"tags").toList().empty());
    EXPECT_TRUE(untagged.value(u"_tagObjects").toList().empty());
    // The four additions and the two removals, one signal each.
    EXPECT_EQ(notified.count(), 6);
}

} // namespace
} // namespace tavrolo::explorer
